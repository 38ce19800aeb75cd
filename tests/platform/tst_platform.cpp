// The platform layers: numbers kept as texts, the settings store's file and keys, and the
// guard at handler entries.
#include "platform/HandlerGuard.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

using namespace qm;

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a text with the number Val reads from its leading part and with whether
    // IsNumeric accepts the whole text, so the two can disagree: "12abc" gives 12 from Val but is
    // not numeric, and "1,5" stops at the comma and gives 1.
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("whole") << "7200" << 7200.0 << true;
        QTest::newRow("fraction") << "7234.5" << 7234.5 << true;
        QTest::newRow("negative") << "-300" << -300.0 << true;
        QTest::newRow("blanks around") << "  12  " << 12.0 << true;
        QTest::newRow("exponent") << "1E3" << 1000.0 << true;
        QTest::newRow("trailing letters") << "12abc" << 12.0 << false;
        QTest::newRow("letters") << "abc" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("decimal comma") << "1,5" << 1.0 << false;
        QTest::newRow("lone sign") << "-" << 0.0 << false;
    }
    // Both functions are checked on the same text, so each row shows the leading-number reading
    // and the whole-text test side by side.
    void val() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, numeric);
        QCOMPARE(Val(text), value);
        QCOMPARE(IsNumeric(text), numeric);
    }

    void roundingAndSingleText() {
        // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0, while a value
        // that is not a tie, such as 2.6, goes to the nearest whole number, 3.
        QCOMPARE(RoundHalfEven(2.5), 2);
        QCOMPARE(RoundHalfEven(3.5), 4);
        QCOMPARE(RoundHalfEven(-0.5), 0);
        QCOMPARE(RoundHalfEven(2.6), 3);
        // SingleText writes a whole value with no fraction part and keeps a fraction only when
        // there is one.
        QCOMPARE(SingleText(7200), QString("7200"));
        QCOMPARE(SingleText(7234.5), QString("7234.5"));
    }

    // Stored texts become numbers in one place: a number that is not finite or lies beyond
    // the range of an int is no number, as a text without one is, and the caller takes its
    // default.
    void numberSettings_data() {
        QTest::addColumn<QString>("stored"); // null: the key is not stored
        QTest::addColumn<double>("leading"); // NaN: nothing
        QTest::addColumn<double>("wholeText");
        QTest::addColumn<int>("rounded"); // -1: nothing
        // NaN marks "nothing" because no expected reading is ever NaN; the test turns it into an
        // empty optional before comparing.
        const double none = qQNaN();
        QTest::newRow("not stored") << QString() << none << none << -1;
        QTest::newRow("empty") << "" << none << none << -1;
        QTest::newRow("letters") << "abc" << none << none << -1;
        // The default reading takes the leading 12, the WholeText reading needs the whole text to
        // be a number and gives nothing, and the whole-number reading rounds the leading value.
        QTest::newRow("number and text") << "12abc" << 12.0 << none << 12;
        // Surrounding blanks are accepted by every reading, and 2.5 becomes 2 under half-even
        // rounding rather than 3.
        QTest::newRow("fraction") << " 2.5 " << 2.5 << 2.5 << 2;
        QTest::newRow("largest int") << "2147483647" << 2147483647.0 << 2147483647.0 << 2147483647;
        // The range check applies to the double readings too: this text is rejected by all three,
        // not only by the int reading.
        QTest::newRow("a fraction past the largest int") << "2147483647.4" << none << none << -1;
        QTest::newRow("one past the largest int") << "2147483648" << none << none << -1;
        QTest::newRow("smallest int")
            << "-2147483648" << -2147483648.0 << -2147483648.0 << std::numeric_limits<int>::min();
        QTest::newRow("one below the smallest int") << "-2147483649" << none << none << -1;
        // 1e300 is a finite double but lies far outside int range, so even the leading reading
        // gives nothing.
        QTest::newRow("1e300") << "1e300" << none << none << -1;
        QTest::newRow("-1e19") << "-1e19" << none << none << -1;
        QTest::newRow("beyond a double") << "1e400" << none << none << -1;
        // Trailing letters after a value that overflows a double give nothing as well, even though
        // the leading reading otherwise ignores letters.
        QTest::newRow("beyond a double, negative") << "-1e400x" << none << none << -1;
    }
    void numberSettings() {
        QFETCH(QString, stored);
        QFETCH(double, leading);
        QFETCH(double, wholeText);
        QFETCH(int, rounded);
        // A null text reads a key that is never saved, which covers the not-stored path; every
        // other row overwrites the same key first, so no row sees an earlier row's value.
        const QString key = stored.isNull() ? QStringLiteral("Unstored") : QStringLiteral("Number");
        // SaveSetting reports success, so a failed write stops the row here instead of showing up
        // as a wrong reading.
        if (!stored.isNull()) QVERIFY(SaveSetting(WindowSection, key, stored));
        const auto expected = [](double value) {
            return qIsNaN(value) ? std::optional<double>() : std::optional<double>(value);
        };
        // Without a mode argument the leading-number reading is used, so this call differs from
        // the next only in the StoredNumber argument.
        QCOMPARE(GetNumberSetting(WindowSection, key), expected(leading));
        QCOMPARE(GetNumberSetting(WindowSection, key, StoredNumber::WholeText),
                 expected(wholeText));
        QCOMPARE(GetWholeNumberSetting(WindowSection, key),
                 rounded == -1 ? std::optional<int>() : std::optional<int>(rounded));
    }

    void storeFileAndKeysInAnyCase() {
        // XDG_CONFIG_HOME is set in main, so only the end of the path is fixed and checked.
        QVERIFY(settingsFilePath().endsWith("/7380-Quillomark/7380-Quillomark.conf"));
        SaveSetting(WindowSection, "load", "/data/configs/");
        // Keys match regardless of case: a value saved under "load" is found as "Load".
        QCOMPARE(GetSetting(WindowSection, "Load", "x"), QString("/data/configs/"));
        // Saving under another spelling replaces the stored value instead of adding a second
        // entry, as the file check below confirms.
        SaveSetting(WindowSection, "LOAD", "/other/");
        QCOMPARE(GetSetting(WindowSection, "load", "x"), QString("/other/"));
        QCOMPARE(GetSetting(WindowSection, "Missing", "fallback"), QString("fallback"));
        // A value holding a comma and a semicolon comes back verbatim, so the store does not split
        // it into a list.
        SaveSetting(WindowSection, "Note", "a, b; c");
        QCOMPARE(GetSetting(WindowSection, "note", ""), QString("a, b; c"));

        // Reading the raw file checks the layout itself: the section heading comes first, and one
        // entry remains under the spelling first saved, with the later value.
        QFile file(settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.startsWith("[Window]"));
        QCOMPARE(text.count("load=", Qt::CaseInsensitive), 1); // one entry, first spelling
        QVERIFY(text.contains("load=/other/"));
    }

    // A failure inside a guarded handler ends the handler and is shown once as "number, two
    // blanks, description"; nothing passes to the caller (the event loop).
    void guardReportsAndStops_data() {
        QTest::addColumn<std::function<void()>>("failure");
        QTest::addColumn<QStringList>("boxes");
        // With no failure, nothing is shown and both handlers run to their end.
        QTest::newRow("no failure") << std::function<void()>([] {}) << QStringList{};
        QTest::newRow("run-time error") << std::function<void()>([] {
            throw RunTimeError(RunTimeError::Overflow, QStringLiteral("Overflow"));
        }) << QStringList{"6  Overflow"};
        QTest::newRow("database error") << std::function<void()>([] {
            throw RunTimeError(RunTimeError::TableNotFound, QStringLiteral("no table"));
        }) << QStringList{"3078  no table"};
        // A standard exception that is not a RunTimeError is reported under 51, with its what()
        // text as the description.
        QTest::newRow("other standard exception")
            << std::function<void()>([] { throw std::out_of_range("index 7"); })
            << QStringList{"51  index 7"};
    }
    void guardReportsAndStops() {
        QFETCH(std::function<void()>, failure);
        QStringList shown;
        // The replacement records each prompt's text and answers Ok, so no box waits for input;
        // the handler it returns is put back after both runs.
        const PromptHandler previous = setPromptHandler([&shown](const Prompt& p) {
            shown << p.text;
            return PromptAnswer::Ok;
        });
        bool finished = false;
        // finished becomes true only if failure returns normally, so a thrown failure must end the
        // handler at that point.
        runGuarded([&] {
            failure();
            finished = true;
        });
        // Connected to a signal that carries more than the handler reads.
        QObject sender;
        bool connectedRan = false;
        // The connection is direct and within one thread, so the slot runs during setObjectName,
        // while the recording prompt handler is still installed.
        QObject::connect(&sender, &QObject::objectNameChanged, &sender, guarded([&] {
            connectedRan = true;
            failure();
        }));
        // A new QObject has an empty name, so this change emits objectNameChanged exactly once.
        sender.setObjectName(QStringLiteral("changed"));
        setPromptHandler(previous);

        QFETCH(QStringList, boxes);
        // Each failure is expected twice in all, once from runGuarded and once from the connected
        // slot: one box per run.
        QCOMPARE(shown, boxes + boxes);
        QCOMPARE(finished, boxes.isEmpty());
        // The slot must have run even in rows where failure throws, which shows the signal reached
        // it.
        QVERIFY(connectedRan);
    }

    // Several values in one write: the stored spelling of a key is kept, a later value of the
    // same key wins, and the rest of the file stays.
    void storeSeveralValuesAtOnce() {
        // A value in another section checks that writing several values leaves the rest of the
        // file alone.
        SaveSetting(PortsSection, "Com1", "/dev/ttyUSB0");
        // The key is first stored as "page", so its lower-case spelling must survive the writes of
        // "Page" and "PAGE".
        SaveSetting(WindowSection, "page", "1");
        // List order decides between duplicates: "PAGE" with 4 comes after "Page" with 2, so 4 is
        // the value kept.
        SaveSettings(WindowSection,
                     {{"Page", "2"}, {"Timer", "3"}, {"PAGE", "4"}, {"Height", "9000"}});
        QCOMPARE(GetSetting(WindowSection, "Page", "x"), QString("4"));
        QCOMPARE(GetSetting(WindowSection, "timer", "x"), QString("3"));
        QCOMPARE(GetSetting(WindowSection, "height", "x"), QString("9000"));
        QCOMPARE(GetSetting(PortsSection, "Com1", "x"), QString("/dev/ttyUSB0"));

        QFile file(settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The file must still hold a single entry for the key, under its stored spelling and with
        // the last value.
        QCOMPARE(text.count("page=", Qt::CaseInsensitive), 1);
        QVERIFY(text.contains("page=4"));
    }
};

int main(int argc, char* argv[]) {
    // QTemporaryDir removes its directory when it goes out of scope, so the settings the tests
    // write are gone afterwards and each run starts with no stored settings.
    QTemporaryDir settingsHome;
    // The variable is set before the application object exists, so anything reading it while the
    // application starts up already sees the temporary directory.
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
