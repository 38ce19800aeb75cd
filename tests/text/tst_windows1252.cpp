/*
 * Checks the Windows-1252 conversion in both directions. Decoding maps each byte to exactly one
 * character. Encoding returns the bytes, or no value when any character has no code, and
 * firstUnencodableWindows1252 gives the index of the first such character. Data-driven rows pair a
 * byte with its code point, including the five undefined bytes, which decode to the code point of
 * the same value.
 */
#include "text/Windows1252.h"

#include <QTest>

using namespace qm;

class Windows1252Test : public QObject {
    Q_OBJECT

private slots:
    // Every byte, the five undefined codes included, reads as one character and writes back
    // as the same byte, so a file's texts survive a read and a save unchanged.
    void everyByteRoundTrips() {
        // Byte i holds value i, so the array covers 0x00 to 0xFF once each. char(i) turns 128 to
        // 255 into negative chars, which QByteArray stores as the same bytes.
        QByteArray all(256, 0);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = decodeWindows1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(encodeWindows1252(text), std::optional<QByteArray>(all));
    }

    void mapsTheCodePage_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("A") << 0x41 << 0x41;
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("S caron") << 0x8A << 0x0160;
        QTest::newRow("left single quote") << 0x91 << 0x2018;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("no-break space") << 0xA0 << 0xA0;
        QTest::newRow("y diaeresis") << 0xFF << 0xFF;
        QTest::newRow("undefined 81") << 0x81 << 0x81;
        QTest::newRow("undefined 8D") << 0x8D << 0x8D;
        QTest::newRow("undefined 8F") << 0x8F << 0x8F;
        QTest::newRow("undefined 90") << 0x90 << 0x90;
        QTest::newRow("undefined 9D") << 0x9D << 0x9D;
    }
    // Each row is checked both ways, so a decoded character must also encode back to the single
    // byte it came from.
    void mapsTheCodePage() {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        const QByteArray bytes(1, char(byte));
        QCOMPARE(decodeWindows1252(bytes), QString(QChar(unicode)));
        QCOMPARE(encodeWindows1252(QString(QChar(unicode))), std::optional<QByteArray>(bytes));
    }

    void refusesCharactersWithoutACode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        // U+0080 is refused although byte 0x80 exists, because that byte decodes to the euro sign
        // and not to U+0080. The expected index is 2, right after "ab".
        QTest::newRow("control 80 (0x80 is the euro)") << QString::fromUtf16(u"ab\u0080") << 2;
        QTest::newRow("A macron") << QString::fromUtf16(u"\u0100") << 0;
        QTest::newRow("omega") << QString::fromUtf16(u"x\u03A9y") << 1;
        QTest::newRow("replacement character") << QString::fromUtf16(u"\uFFFD") << 0;
        // The emoji is a surrogate pair in UTF-16. The expected index 1 is the position of its
        // first unit, right after "a".
        QTest::newRow("beyond 16 bits") << QString::fromUtf16(u"a\U0001F600") << 1;
    }
    void refusesCharactersWithoutACode() {
        QFETCH(QString, text);
        QFETCH(int, at);
        QCOMPARE(encodeWindows1252(text), std::nullopt);
        QCOMPARE(firstUnencodableWindows1252(text), at);
    }
};

QTEST_APPLESS_MAIN(Windows1252Test)
#include "tst_windows1252.moc"
