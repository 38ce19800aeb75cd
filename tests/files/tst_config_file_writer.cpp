/*
 * Checks encodeConfigFile. The sample value must produce the sample fixture byte for byte, numbers
 * are written most significant byte first, and texts are a four-byte count followed by one
 * Windows-1252 byte per character. Whatever version or model list a value was read with, the
 * output is version 2 with one model code. Values that do not fit their encoding, lists with too
 * many entries, or a file beyond the size limit give a refusal with a fixed message, a detail
 * naming the first failing field in file order, and no bytes. The refusal rows each apply a Change
 * to a fresh copy of the sample value.
 */
#include "files/QmkFixtures.h"

#include "files/ConfigFileReader.h"
#include "files/ConfigFileWriter.h"

#include <QTest>
#include <functional>

using namespace qm;
using namespace qmtest;

using Change = std::function<void(ConfigFileContents&)>;
// Registers Change as a metatype so each refusal row can carry the edit it applies.
Q_DECLARE_METATYPE(Change)

class ConfigFileWriterTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheLayoutByteForByte() {
        const EncodedConfigFile encoded = encodeConfigFile(sampleContents());
        QVERIFY(encoded.ok());
        // The bytes are compared as spaced hex so that a mismatch shows which bytes differ.
        QCOMPARE(encoded.bytes.toHex(' '), sampleFile().toHex(' '));
        // The identification block with these three items is 19 bytes plus the two texts.
        QCOMPARE(encoded.bytes.mid(6, 4), be32(19 + 15 + 5));
    }

    // Whatever version and model list a value was read with, the writer writes version 2 and
    // the one 7380 code.
    void alwaysWritesVersionTwoAndThe7380Model() {
        ConfigFileContents contents = sampleContents(1);
        // A foreign code alongside Model7380Code still yields only the single standard code.
        contents.ModelCodes = {0x01020304, Model7380Code};
        // These settings match the version-2 sample. After them, the writer's fixed version and
        // model list are all that turn this version-1 value into sampleFile(2).
        contents.Windows[0].DoubleHeight = 1;
        contents.HorizontalFilter = "H";
        contents.VerticalFilter = "V";
        QCOMPARE(encodeConfigFile(contents).bytes, sampleFile(2));
    }

    void numbersAreMostSignificantByteFirst_data() {
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<QByteArray>("bytes");
        // 70000 is 0x00011170 and 16777216 is 2^24 (01 00 00 00), so every byte position is
        // checked. frames is a qint64 so that 4294967295, the largest four-byte value, can be
        // passed.
        QTest::newRow("0") << qint64(0) << hex("00 00 00 00");
        QTest::newRow("70000") << qint64(70000) << hex("00 01 11 70");
        QTest::newRow("65536") << qint64(65536) << hex("00 01 00 00");
        QTest::newRow("16777216") << qint64(16777216) << hex("01 00 00 00");
        QTest::newRow("4294967295") << qint64(4294967295) << hex("FF FF FF FF");
    }
    void numbersAreMostSignificantByteFirst() {
        QFETCH(qint64, frames);
        QFETCH(QByteArray, bytes);
        ConfigFileContents contents = sampleContents();
        contents.SlateDuration = frames;
        // Only the SlateDuration piece differs from the sample, so the rest of the file must come
        // out unchanged.
        QCOMPARE(encodeConfigFile(contents).bytes.toHex(' '),
                 sampleFileWith("SlateDuration", bytes).toHex(' '));
    }

    void textsAreCountedSingleBytes_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("bytes");
        // An empty text is just a zero count. 300 is 0x12C (00 00 01 2C), and 65536 needs the
        // third count byte, so the count is not limited to two bytes. In Windows-1252 the euro
        // sign, e acute and Y diaeresis are 80, E9 and 9F, one byte each, with a count of 3.
        QTest::newRow("empty") << QString() << hex("00 00 00 00");
        QTest::newRow("300 characters")
            << QString(300, 'x') << hex("00 00 01 2C") + QByteArray(300, 'x');
        QTest::newRow("65536 characters")
            << QString(65536, 'y') << hex("00 01 00 00") + QByteArray(65536, 'y');
        QTest::newRow("Windows-1252")
            << QString::fromUtf16(u"\u20AC\u00E9\u0178") << hex("00 00 00 03 80 E9 9F");
    }
    void textsAreCountedSingleBytes() {
        QFETCH(QString, message);
        QFETCH(QByteArray, bytes);
        ConfigFileContents contents = sampleContents();
        contents.WindowMessage = message;
        QCOMPARE(encodeConfigFile(contents).bytes, sampleFileWith("WindowMessage", bytes));
    }

    void refusesWhatDoesNotFitItsEncoding_data() {
        // Byte fields take 0 to 255. Each detail names the item by index and quoted description or
        // name, then the field and the offending value.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("detail");
        QTest::newRow("class 256")
            << Change([](auto& c) { c.Parameters[0].Class = 256; })
            << "Parameter 0 (\"P\") class: 256 does not fit in a byte (0 to 255)";
        QTest::newRow("class -1") << Change([](auto& c) {
            c.Parameters[2].Class = -1;
        }) << "Parameter 2 (\"Q\") class: -1 does not fit in a byte (0 to 255)";
        QTest::newRow("parameter number 256")
            << Change([](auto& c) { c.Parameters[1].Parameter = 256; })
            << "Parameter 1 (\"\") number: 256 does not fit in a byte (0 to 255)";
        QTest::newRow("window position 300")
            << Change([](auto& c) { c.Windows[0].DefaultVertPosn = 300; })
            << "Window 0 (\"Text\") vertical position: 300 does not fit in a byte (0 to 255)";
        QTest::newRow("window position -1")
            << Change([](auto& c) { c.Windows[1].DefaultHorPosn = -1; })
            << "Window 1 (\"\") horizontal position: -1 does not fit in a byte (0 to 255)";
        QTest::newRow("VITC line 256")
            << Change([](auto& c) { c.Vitc2DupLine = 256; })
            << "VITC2 duplicate line: 256 does not fit in a byte (0 to 255)";
        QTest::newRow("white flag line -1")
            << Change([](auto& c) { c.WhiteFlagLine = -1; })
            << "White flag line: -1 does not fit in a byte (0 to 255)";
        QTest::newRow("negative slate duration") << Change([](auto& c) { c.SlateDuration = -1; })
                                                 << "Slate duration: -1 frames cannot be stored";
        // Omega (U+03A9) has no Windows-1252 byte, so the whole save is refused.
        QTest::newRow("message outside the code page")
            << Change([](auto& c) { c.WindowMessage = QString::fromUtf16(u"ab\u03A9"); })
            << QString::fromUtf16(
                   u"Window message: the character \"\u03A9\" (U+03A9) cannot be stored in a "
                   u"configuration file");
        // U+1F600 is held in QString as two code units, yet the detail quotes it as one character
        // with its code point.
        QTest::newRow("description beyond 16 bits")
            << Change(
                   [](auto& c) { c.Parameters[3].Description = QString::fromUtf16(u"\U0001F600"); })
            << QString::fromUtf16(
                   u"Parameter 3 (\"\U0001F600\") description: the character "
                   u"\"\U0001F600\" (U+1F600) cannot be stored in a configuration file");
        QTest::newRow("mode name")
            << Change([](auto& c) { c.ModeName = QString(QChar(0x100)); })
            << QString::fromUtf16(u"Operating mode: the character \"\u0100\" "
                                  u"(U+0100) cannot be stored in a "
                                  u"configuration file");
        // A list the reader would refuse: the file could not be opened again.
        QTest::newRow("4097 parameters") << Change([](auto& c) {
            // Copies of the first entry fill the list to 4097, so the limit counts entries
            // whatever they hold.
            while (c.Parameters.size() < 4097)
                c.Parameters.append(c.Parameters.first());
        }) << "Parameters: 4097 entries, more than the 4096 a configuration holds";
        QTest::newRow("257 windows") << Change([](auto& c) {
            while (c.Windows.size() < 257)
                c.Windows.append(c.Windows.first());
        }) << "Windows: 257 entries, more than the 256 a configuration holds";
        // The first field in file order is the one reported.
        QTest::newRow("first of two") << Change([](auto& c) {
            // The parameter's class is also out of range, but the white flag line comes earlier in
            // the file, so only it is reported.
            c.Parameters[0].Class = 256;
            c.WhiteFlagLine = 256;
        }) << "White flag line: 256 does not fit in a byte (0 to 255)";
    }
    void refusesWhatDoesNotFitItsEncoding() {
        QFETCH(Change, change);
        QFETCH(QString, detail);
        ConfigFileContents contents = sampleContents();
        change(contents);
        const EncodedConfigFile encoded = encodeConfigFile(contents);
        QVERIFY(!encoded.ok());
        // The message is fixed and the detail is specific, and bytes must be empty so that no
        // partial file can be saved.
        QCOMPARE(encoded.refusal->message, "Error during save, save aborted!");
        QCOMPARE(encoded.refusal->detail, detail);
        QVERIFY(encoded.bytes.isEmpty());
    }

    // The whole file is refused beyond the largest configuration file, which File > Open
    // refuses unread; a file of exactly that size is written.
    void refusesAFileLargerThanAConfigurationFile() {
        // fileBytes is an inclusive limit. With size - 1 the sample is refused and the detail
        // gives both sizes; with size itself the sample is written unchanged.
        const qint64 size = sampleFile().size();
        ConfigFileLimits limits;
        limits.fileBytes = size - 1;
        const EncodedConfigFile larger = encodeConfigFile(sampleContents(), limits);
        QVERIFY(!larger.ok());
        QCOMPARE(larger.refusal->message, "Error during save, save aborted!");
        QCOMPARE(larger.refusal->detail,
                 QStringLiteral("The file would be %1 bytes, more than the %2 a configuration "
                                "file holds")
                     .arg(size)
                     .arg(size - 1));
        QVERIFY(larger.bytes.isEmpty());
        limits.fileBytes = size;
        QCOMPARE(encodeConfigFile(sampleContents(), limits).bytes, sampleFile());
    }

    // The three version parts are joined with dots, in the given order.
    void versionText() { QCOMPARE(programVersionText(1, 4, 3), "1.4.3"); }
};

// Generates main without creating an application object.
QTEST_APPLESS_MAIN(ConfigFileWriterTest)
#include "tst_config_file_writer.moc"
