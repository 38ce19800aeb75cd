// The command bytes the window senders and Send Setup build from the editors: the window
// command, the code lookups and the text window's message. Pure functions, no link.

#include "SetupFixture.h"
#include "device/SetupCommands.h"

using namespace qm;
using namespace qm::test;

namespace {
QByteArray bytes(const CommandList& c) {
    QByteArray b;
    for (quint8 x : c)
        b.append(char(x));
    return b;
}
} // namespace

// Tests the pure builders from SetupCommands: WindowCommandOf, the code lookups, WindowMessageOf
// with AnsiBytesOf, and WithNumber. Results are compared as upper-case hex of the built bytes.
class SetupCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from reset shared state with the setup reference loaded, so every row sees
    // the same lookup tables.
    void init() {
        resetState();
        useSetupReference();
    }

    void windowCommand_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("size");
        // Each box is a check state: 0 clear, 1 checked, and 2 for a greyed box.
        QTest::addColumn<QList<int>>("boxes"); // field, symbol, double size, slate, on
        QTest::addColumn<bool>("slateShown");
        QTest::addColumn<int>("highlight");
        QTest::addColumn<bool>("slateOnlyWhenShown");
        QTest::addColumn<QByteArray>("expected");
        // Only these exact strings count as the Large and Small sizes; any other text takes the
        // third size branch.
        const QString large = "Large (32 lines/field)";
        const QString small = "Small (16 lines/field)";
        const QList<int> none{0, 0, 0, 0, 0};
        // Number 5, Left 3, Length 12, Field Length 4, Symbol Length 2.
        QTest::newRow("large, top 30") << 30 << large << none << true << 0x80 << false
                                       << QByteArray("02082105800703"
                                                     "0C");
        // Top 40 Large ends in different bytes than top 30, while Small gives the same bytes at 37
        // and 40, so each size caps the top at its own limit.
        QTest::newRow("large, top 40 capped") << 40 << large << none << true << 0x80 << false
                                              << QByteArray("02082105800803"
                                                            "0C");
        QTest::newRow("small, top 37") << 37 << small << none << true << 0 << false
                                       << QByteArray("02082105001203"
                                                     "0C");
        QTest::newRow("small, top 40 capped") << 40 << small << none << true << 0 << false
                                              << QByteArray("02082105001203"
                                                            "0C");
        // An empty size is neither Large nor Small, yet still builds a full command with its own
        // capped top.
        QTest::newRow("other size, top 50 capped") << 50 << "" << none << true << 0 << false
                                                   << QByteArray("02082105002503"
                                                                 "0C");
        // Size matching is case-sensitive: lower-case "large" expects exactly the bytes of the
        // empty-size row, not those of Large.
        QTest::newRow("size text in another case")
            << 50 << "large (32 lines/field)" << none << true << 0 << false
            << QByteArray("02082105002503"
                          "0C");
        QTest::newRow("field and symbol") << 8 << large << QList<int>{1, 1, 0, 0, 0} << true << 0x80
                                          << false << QByteArray("0208210586020312");
        QTest::newRow("field, symbol, slate, on")
            << 8 << large << QList<int>{1, 1, 0, 1, 1} << true << 0x80 << false
            << QByteArray("02082105E6020312");
        // All boxes set to 2 expect the same bytes as all clear with highlight 0x80, so only 1
        // counts as checked.
        QTest::newRow("greyed boxes count as clear")
            << 8 << large << QList<int>{2, 2, 2, 2, 2} << true << 0x80 << false
            << QByteArray("020821058002030C");
        QTest::newRow("double size") << 8 << large << QList<int>{0, 0, 1, 0, 0} << true << 0
                                     << false << QByteArray("020821051002030C");
        // These two rows differ only in slateOnlyWhenShown. With the slate row hidden, the
        // single-window sender still counts a checked slate box, while Send Setup drops it.
        QTest::newRow("hidden slate box, single sender")
            << 8 << large << QList<int>{0, 0, 0, 1, 0} << false << 0 << false
            << QByteArray("020821052002030C");
        QTest::newRow("hidden slate box, Send Setup")
            << 8 << large << QList<int>{0, 0, 0, 1, 0} << false << 0 << true
            << QByteArray("020821050002030C");
    }
    void windowCommand() {
        QFETCH(int, top);
        QFETCH(QString, size);
        QFETCH(QList<int>, boxes);
        QFETCH(bool, slateShown);
        QFETCH(int, highlight);
        QFETCH(bool, slateOnlyWhenShown);
        // The record is fixed as listed in the data comment; only Top changes per row.
        WindowRecord w;
        w.Number = 5;
        w.Top = qint16(top);
        w.Left = 3;
        w.Length = 12;
        w.FieldLength = 4;
        w.SymbolLength = 2;
        // The row state takes the five boxes in column order, then whether the slate box is shown,
        // then a constant true.
        const WindowRowState row{boxes[0], boxes[1],   boxes[2], boxes[3],
                                 boxes[4], slateShown, true};
        // The last argument is optional; windowValuesBeyondAByte calls without it.
        QTEST(bytes(WindowCommandOf(w, row, size, quint8(highlight), slateOnlyWhenShown))
                  .toHex()
                  .toUpper(),
              "expected");
    }

    // Values beyond a byte go out by their low 8 bits, as the frame writer takes them.
    void windowValuesBeyondAByte() {
        WindowRecord w;
        // 300 is 0x12C, so only 0x2C reaches the command, as the expected bytes show.
        w.Number = 300;
        w.Left = -1;
        w.Top = -8;
        w.Length = 250;
        w.FieldLength = 10;
        const WindowRowState row{1, 0, 0, 0, 0, true, true};
        QCOMPARE(bytes(WindowCommandOf(w, row, "Large (32 lines/field)", 0)).toHex().toUpper(),
                 QByteArray("0208212C02FEFF04"));
    }

    // Names match exactly: a different case or an empty name gives 0. Where the reference lists a
    // name twice, the trailing comments say which row wins.
    void codeLookups() {
        QCOMPARE(SourceCodeOf("Recorder Time"), quint8(9)); // the later row
        QCOMPARE(SourceCodeOf("Reader UB"), quint8(17));
        QCOMPARE(SourceCodeOf("reader ub"), quint8(0)); // exact case
        QCOMPARE(SourceCodeOf(""), quint8(0));
        QCOMPARE(SlateModeCodeOf("On GPI"), quint8(5));            // the later row, ignored or not
        QCOMPARE(SdiOutputCodeOf("SD Down-Converted"), quint8(1)); // the earlier row
        QCOMPARE(ProcessModeCodeOf("Field Mode"), quint8(1));      // whatever its standard
        QCOMPARE(FilterCodeOf("Normal"), quint8(10));
        QCOMPARE(CharSizeCodeOf("Large (32 lines/field)"), quint8(32));
        QCOMPARE(CharStyleCodeOf("White on Black"), quint8(1));
        QCOMPARE(AspectCodeOf("Side Crop"), quint8(2));
        // Pillarbox maps to 0, the same value an unknown name returns.
        QCOMPARE(AspectCodeOf("Pillarbox"), quint8(0));
    }

    // The sent text is upper-cased and cut to 32 characters. AnsiBytesOf then gives one byte per
    // character.
    void windowMessage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QByteArray>("ansi");
        QTest::newRow("lower case") << "abc"
                                    << "ABC" << QByteArray("414243");
        QTest::newRow("empty") << ""
                               << "" << QByteArray();
        // 40 lower-case x characters become 32 upper-case X, i.e. 32 bytes of 0x58.
        QTest::newRow("cut at 32")
            << QString(40, 'x') << QString(32, 'X') << QByteArray(32, 'X').toHex().toUpper();
        // An upper case outside the code page keeps the character as it is.
        QTest::newRow("code page") << QString::fromUtf8("é µ ÿ ß") << QString::fromUtf8("É µ Ÿ ß")
                                   << QByteArray("C920B5209F20DF");
    }
    void windowMessage() {
        QFETCH(QString, text);
        const QString sent = WindowMessageOf(text);
        QTEST(sent, "sent");
        // The bytes are checked on the sent text, so the cut and the upper case both reach them.
        QTEST(AnsiBytesOf(sent).toHex().toUpper(), "ansi");
    }

    void numberedTexts() {
        QCOMPARE(WithNumber("VITC Enable error", 46), QString("VITC Enable error 46"));
        QCOMPARE(WithNumber("White FlagLine Set error", 0), QString("White FlagLine Set error 0"));
        // A space is added only before a non-negative number; -5 follows the text directly.
        QCOMPARE(WithNumber("x", -5), QString("x-5"));
    }
};

QTEST_GUILESS_MAIN(SetupCommandsTest)
#include "tst_setup_commands.moc"
