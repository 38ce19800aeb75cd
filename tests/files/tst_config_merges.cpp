// The passes that bring a read configuration up to the reference data, over plain lists: the
// old names, the retired and the missing system parameters, the character-window merge and
// sort; and the names of the shipped files.
#include "files/FileNames.h"
#include "model/ConfigMerges.h"

#include <QTest>

using namespace qm;

// Registers a list of ParameterRecord as a metatype so it can be a data-table column.
Q_DECLARE_METATYPE(QList<qm::ParameterRecord>)

namespace {

// Builds a record whose last field is 0, so rows only state class and parameter plus, where it
// matters, description and value.
ParameterRecord param(qint16 Class, qint16 Parameter, const QString& description = QString(),
                      qint16 value = 0) {
    return ParameterRecord{Class, Parameter, description, value, 0};
}

QList<ParameterRecord> params(std::initializer_list<std::pair<int, int>> pairs) {
    QList<ParameterRecord> list;
    for (auto [c, p] : pairs)
        list << param(qint16(c), qint16(p), QStringLiteral("P%1.%2").arg(c).arg(p), qint16(c + p));
    return list;
}

// A window with only its name and number set; every other field keeps WindowRecord's default, as a
// file window without device data does.
WindowRecord window(const QString& name, qint16 number = 0) {
    WindowRecord w;
    w.Name = name;
    w.Number = number;
    return w;
}

// A table row with every device field and setting distinct from a file window's.
WindowRecord tableRow(const QString& name, qint16 number) {
    // Every device field and every saved setting is moved away from its default, so the merge
    // tests can tell which fields came from the row.
    WindowRecord w = window(name, number);
    w.On = true;
    w.Top = 3;
    w.Left = 4;
    w.Length = 12;
    w.SlateOn = true;
    w.SymbolOn = true;
    w.SymbolLength = 2;
    w.FieldOn = true;
    w.FieldLength = 1;
    w.Ignore1 = true;
    w.DefaultHorPosn = 7;
    w.DefaultVertPosn = 9;
    w.DefaultOnOff = true;
    w.DefaultSlateOnOff = true;
    w.DefaultSymbolOnOff = true;
    w.DefaultFieldOnOff = true;
    w.DoubleHeight = true;
    return w;
}

// Names in list order, used to check the order after a merge or a sort.
QStringList names(const QList<WindowRecord>& windows) {
    QStringList n;
    for (const WindowRecord& w : windows)
        n << w.Name;
    return n;
}

} // namespace

class ConfigMergesTest : public QObject {
    Q_OBJECT

private slots:
    // MapOperatingModeName maps only the listed names with an exact "HD " prefix to their current
    // names.
    void operatingModeNames_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::newRow("bi-phase") << "HD Bi-Phase Accuracy Test"
                                  << "Bi-Phase Accuracy Test";
        QTest::newRow("keykode") << "HD KeyKode Accuracy Test"
                                 << "KeyKode Accuracy Test";
        QTest::newRow("episodic") << "HD Multi-Camera Episodic"
                                  << "Multi-Camera Episodic";
        QTest::newRow("test") << "HD Test"
                              << "Test";
        QTest::newRow("pre-stripe") << "HD Pre-stripe Timecode"
                                    << "Pre-stripe Timecode";
        // A change of case, or a blank before or after, leaves the stored name as it is, as do a
        // current name and an empty one.
        QTest::newRow("other case") << "HD test"
                                    << "HD test";
        QTest::newRow("leading blank") << " HD Test"
                                       << " HD Test";
        QTest::newRow("trailing blank") << "HD Test "
                                        << "HD Test ";
        QTest::newRow("current name") << "Bi-Phase Accuracy Test"
                                      << "Bi-Phase Accuracy Test";
        QTest::newRow("empty") << ""
                               << "";
    }
    void operatingModeNames() {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QCOMPARE(MapOperatingModeName(stored), current);
    }

    void codeSourceNames_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("list"); // "" : no target
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("current");
        const QString recorder = QStringLiteral("Video Recorder Time");
        // The "7380 " prefix is dropped. The prefixed recorder time always becomes the output
        // recorder time, with a target or without one.
        QTest::newRow("prefixed reader time") << "7380 Video LTC Reader Time"
                                              << "" << 0 << "Video LTC Reader Time";
        QTest::newRow("prefixed reader bits") << "7380 Video LTC Reader User Bits"
                                              << "ComUB" << 4 << "Video LTC Reader User Bits";
        QTest::newRow("prefixed recorder time") << "7380 Video Recorder Time"
                                                << "comTB" << 1 << "Output Video Recorder Time";
        QTest::newRow("prefixed recorder time, none") << "7380 Video Recorder Time"
                                                      << "" << 0 << "Output Video Recorder Time";
        QTest::newRow("prefixed recorder bits") << "7380 Video Recorder User Bits"
                                                << "" << 0 << "Video Recorder User Bits";
        // The unprefixed recorder time depends on its target. comTB element 1 keeps it and comTB
        // element 2 gives the output name. ComUB element 2, with the list name matched in any
        // case, gives the input name. ComUB element 1, comTB element 0 or no target clears it.
        QTest::newRow("recorder, LTC time") << recorder << "comTB" << 1 << recorder;
        QTest::newRow("recorder, VITC1 time")
            << recorder << "comTB" << 2 << "Output Video Recorder Time";
        QTest::newRow("recorder, VITC1 user, any case")
            << recorder << "comub" << 2 << "Input Video Recorder Time";
        QTest::newRow("recorder, LTC user") << recorder << "ComUB" << 1 << "";
        QTest::newRow("recorder, input time") << recorder << "comTB" << 0 << "";
        QTest::newRow("recorder, no target") << recorder << "" << 0 << "";
        // The stored name must match in case, and a result fed back in is not mapped a second
        // time.
        QTest::newRow("recorder in other case") << "video recorder time"
                                                << "comTB" << 2 << "video recorder time";
        QTest::newRow("result not mapped again") << "Output Video Recorder Time"
                                                 << "comTB" << 2 << "Output Video Recorder Time";
        QTest::newRow("empty") << ""
                               << "comTB" << 1 << "";
    }
    void codeSourceNames() {
        QFETCH(QString, stored);
        QFETCH(QString, list);
        QFETCH(int, element);
        QFETCH(QString, current);
        // The target is passed by address only when the row names a list; otherwise the call gets
        // nullptr.
        const SourceListTarget target{list, element};
        QCOMPARE(MapCodeSourceName(stored, list.isEmpty() ? nullptr : &target), current);
    }

    // RemoveRetiredParameters drops every entry whose class and parameter pair appears in the
    // retired table. It keeps the others in their order and returns whether any entry went.
    void retiredParameters_data() {
        QTest::addColumn<QList<ParameterRecord>>("list");
        QTest::addColumn<QList<ParameterRecord>>("retired");
        QTest::addColumn<QList<ParameterRecord>>("kept");
        QTest::addColumn<bool>("removed");
        const auto five = params({{2, 1}, {2, 2}, {3, 7}, {4, 1}, {5, 0}});
        QTest::newRow("none retired") << five << params({{9, 9}}) << five << false;
        // Only {3, 7} goes, and the four other entries keep their order.
        QTest::newRow("third of five")
            << five << params({{3, 7}}) << params({{2, 1}, {2, 2}, {4, 1}, {5, 0}}) << true;
        // Both entries of {3, 7} are removed, not just the first.
        QTest::newRow("two entries of one pair")
            << params({{3, 7}, {2, 1}, {3, 7}}) << params({{3, 7}}) << params({{2, 1}}) << true;
        QTest::newRow("pair listed twice")
            << five << params({{4, 1}, {4, 1}}) << params({{2, 1}, {2, 2}, {3, 7}, {5, 0}}) << true;
        // {3, 8} shares only the class and {6, 7} only the parameter with {3, 7}, so nothing
        // matches.
        QTest::newRow("class or parameter alone stays")
            << five << params({{3, 8}, {6, 7}}) << five << false;
        // Only the pair counts: {3, 7} is removed despite a different description, and {4, 4}
        // stays despite an equal one.
        QTest::newRow("description plays no part")
            << QList<ParameterRecord>{param(3, 7, "same"), param(4, 4, "same")}
            << QList<ParameterRecord>{param(4, 5, "same"), param(3, 7, "other")}
            << QList<ParameterRecord>{param(4, 4, "same")} << true;
        QTest::newRow("empty table") << five << QList<ParameterRecord>{} << five << false;
        QTest::newRow("every entry")
            << params({{2, 1}}) << params({{2, 1}}) << QList<ParameterRecord>{} << true;
    }
    void retiredParameters() {
        QFETCH(QList<ParameterRecord>, list);
        QFETCH(QList<ParameterRecord>, retired);
        QFETCH(QList<ParameterRecord>, kept);
        QFETCH(bool, removed);
        QCOMPARE(RemoveRetiredParameters(list, retired), removed);
        QCOMPARE(list, kept);
    }

    // AppendMissingSystemParameters appends, in table order, each system entry whose pair the file
    // list lacks, with the table's description and value, and returns the appended entries. A pair
    // already present keeps the file's own description and value.
    void newSystemParameters_data() {
        QTest::addColumn<QList<ParameterRecord>>("list");
        QTest::addColumn<QList<ParameterRecord>>("system");
        QTest::addColumn<QList<ParameterRecord>>("appended");
        const auto file = params({{2, 1}, {3, 3}});
        QTest::newRow("all present, other description and value")
            << file << QList<ParameterRecord>{param(3, 3, "table", -5)} << QList<ParameterRecord>{};
        QTest::newRow("three missing, table order")
            << file
            << QList<ParameterRecord>{param(9, 1, "c", 3), param(2, 1), param(4, 0, "a", -1),
                                      param(3, 4, "b", 2)}
            << QList<ParameterRecord>{param(9, 1, "c", 3), param(4, 0, "a", -1),
                                      param(3, 4, "b", 2)};
        // Pairs match on both numbers, so parameter 1 of class 4 is missing even though class 2
        // has a parameter 1.
        QTest::newRow("same parameter, other class")
            << file << QList<ParameterRecord>{param(4, 1, "x", 1)}
            << QList<ParameterRecord>{param(4, 1, "x", 1)};
        // Table entries of classes 1 and 25 are never appended, even when missing.
        QTest::newRow("classes 1 and 25 never")
            << file << QList<ParameterRecord>{param(1, 5, "hidden"), param(25, 0, "hidden")}
            << QList<ParameterRecord>{};
        // Of two table entries with one pair only the first is appended, so the second then finds
        // its pair present.
        QTest::newRow("a pair twice in the table, once appended")
            << file << QList<ParameterRecord>{param(6, 2, "first", 1), param(6, 2, "second", 2)}
            << QList<ParameterRecord>{param(6, 2, "first", 1)};
        QTest::newRow("empty table")
            << file << QList<ParameterRecord>{} << QList<ParameterRecord>{};
        QTest::newRow("empty file list")
            << QList<ParameterRecord>{} << QList<ParameterRecord>{param(2, 1, "d", 4)}
            << QList<ParameterRecord>{param(2, 1, "d", 4)};
    }
    void newSystemParameters() {
        QFETCH(QList<ParameterRecord>, list);
        QFETCH(QList<ParameterRecord>, system);
        QFETCH(QList<ParameterRecord>, appended);
        const QList<ParameterRecord> before = list;
        QCOMPARE(AppendMissingSystemParameters(list, system), appended);
        QCOMPARE(list, before + appended); // the file's entries first, unchanged
    }

    // A window of the file takes the device data of the row of its name and keeps its own
    // spelling and saved settings; a row no window names is appended whole.
    void windowMergeTakesDeviceDataByName() {
        // The name differs from the row's "Time Code" in case and in outer blanks, yet the two are
        // treated as the same name.
        WindowRecord fileWindow = window(QStringLiteral("  time CODE "));
        // These saved settings are set to differ from the row's, so the merge must leave them as
        // the file had them.
        fileWindow.DefaultHorPosn = 40;
        fileWindow.DefaultOnOff = false;
        fileWindow.DoubleHeight = false;
        fileWindow.Highlighted = true;
        QList<WindowRecord> windows{fileWindow, window(QStringLiteral("Unknown"))};
        const WindowRecord row = tableRow(QStringLiteral("Time Code"), 5);
        const QList<WindowRecord> table{row, tableRow(QStringLiteral(" Slate"), 2),
                                        tableRow(QStringLiteral("User"), 3)};

        // The merge returns true because rows were appended.
        QVERIFY(MergeCharacterWindows(windows, table));

        QCOMPARE(names(windows),
                 (QStringList{"  time CODE ", "Unknown", " Slate", "User"})); // appended after
        // The expected window is the file window with the row's number and device fields added.
        // Its own name, saved settings, double height and Highlighted are kept.
        WindowRecord expected = fileWindow;
        expected.Number = 5;
        expected.On = expected.SlateOn = expected.SymbolOn = expected.FieldOn = true;
        expected.Ignore1 = true;
        expected.Top = 3;
        expected.Left = 4;
        expected.Length = 12;
        expected.SymbolLength = 2;
        expected.FieldLength = 1;
        QCOMPARE(windows[0], expected);
        QCOMPARE(windows[1], window(QStringLiteral("Unknown"))); // no row: all 0
        // Appended rows are copied unchanged, including the leading blank of " Slate".
        QCOMPARE(windows[2], table[1]);
        QCOMPARE(windows[3], table[2]);
    }

    // Rows are numbered by position from 1, so a window's number shows which row gave it data, and
    // 0 means none did.
    void windowMergeEdges_data() {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty table")
            << QStringList{"A"} << QStringList{} << QStringList{"A"} << QList<int>{0} << false;
        // Case is ignored both ways: "a" takes row 2 ("A") and "B" takes row 1 ("b"). Nothing is
        // appended, so the result is false.
        QTest::newRow("all named") << QStringList{"a", "B"} << QStringList{"b", "A"}
                                   << QStringList{"a", "B"} << QList<int>{2, 1} << false;
        // The later row of one name finds the window the earlier one appended.
        QTest::newRow("a name twice in the table, file lacks it")
            << QStringList{"A"} << QStringList{"X", "X"} << QStringList{"A", "X"}
            << QList<int>{0, 2} << true;
        // Only the first of two windows of one name takes the data.
        QTest::newRow("a name twice in the file")
            << QStringList{"X", "x"} << QStringList{"X"} << QStringList{"X", "x"}
            << QList<int>{1, 0} << false;
        // A name made only of blanks matches the empty row name, so row 1 is merged rather than
        // appended.
        QTest::newRow("empty row name matches blanks")
            << QStringList{"   "} << QStringList{""} << QStringList{"   "} << QList<int>{1}
            << false;
        // With no file windows, every row is appended in table order and the result is true.
        QTest::newRow("empty file") << QStringList{} << QStringList{"A", "B"}
                                    << QStringList{"A", "B"} << QList<int>{1, 2} << true;
    }
    void windowMergeEdges() {
        QFETCH(QStringList, file);
        QFETCH(QStringList, table);
        QFETCH(QStringList, merged);
        QFETCH(QList<int>, numbers);
        QFETCH(bool, added);
        QList<WindowRecord> windows;
        for (const QString& n : file)
            windows << window(n);
        QList<WindowRecord> rows;
        for (int i = 0; i < table.size(); ++i)
            rows << tableRow(table[i], qint16(i + 1));
        // Returns true only when at least one row was appended.
        QCOMPARE(MergeCharacterWindows(windows, rows), added);
        QCOMPARE(names(windows), merged);
        QList<int> got;
        for (const WindowRecord& w : windows)
            got << w.Number;
        QCOMPARE(got, numbers);
    }

    // SortCharacterWindows orders windows by number, smallest first, and keeps equal numbers in
    // their given order. The exception is a window numbered 0 whose name, ignoring case and outer
    // blanks, matches a numbered window: it stands right behind that window.
    void windowSort_data() {
        QTest::addColumn<QStringList>("given"); // names
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("order");
        const QStringList abc{"A", "B", "C"};
        QTest::newRow("2, 2, 1: equal numbers keep their order")
            << abc << QList<int>{2, 2, 1} << QStringList{"C", "A", "B"};
        QTest::newRow("sorted stays") << abc << QList<int>{1, 2, 3} << abc;
        QTest::newRow("one") << QStringList{"A"} << QList<int>{7} << QStringList{"A"};
        // Numbers compare as signed, so -2 sorts before 0.
        QTest::newRow("negative before 0")
            << abc << QList<int>{0, 3, -2} << QStringList{"C", "A", "B"};
        QTest::newRow("equal kept") << abc << QList<int>{5, 5, 5} << abc;
        // A further copy of a window's name (numbered 0 by the merge) stands right behind the
        // first copy, not before the numbered windows.
        QTest::newRow("a copy behind its first")
            << QStringList{"X", "B", " x ", "A"} << QList<int>{3, 2, 0, 1}
            << QStringList{"A", "B", "X", " x "};
        // "x" has number 1 and "X" is its copy, so "X" follows "x" and both come before "B" at 2.
        QTest::newRow("a copy before a higher number")
            << QStringList{"B", "x", "X"} << QList<int>{2, 1, 0} << QStringList{"x", "X", "B"};
        // "Q" and "q " have no numbered first copy, so both sort as 0, in their given order, ahead
        // of "A".
        QTest::newRow("copies of a window the table lacks, before the numbered")
            << QStringList{"A", "Q", "q "} << QList<int>{1, 0, 0} << QStringList{"Q", "q ", "A"};
    }
    void windowSort() {
        QFETCH(QStringList, given);
        QFETCH(QList<int>, numbers);
        QList<WindowRecord> windows;
        for (int i = 0; i < numbers.size(); ++i)
            windows << window(given[i], qint16(numbers[i]));
        SortCharacterWindows(windows);
        // QTEST compares the names against the row's "order" column.
        QTEST(names(windows), "order");
        const QList<WindowRecord> sorted = windows;
        // Sorting an already sorted list must move nothing, so repeated opens keep the same order.
        SortCharacterWindows(windows);
        QCOMPARE(windows, sorted); // sorted again, nothing moves
    }

    // A file's windows merged and sorted as an open does, then stored in that order (names and
    // settings only) and merged and sorted again: the same list, every copy in its place.
    void windowsMergedAndSortedOpenBackTheSame() {
        QList<WindowRecord> file;
        // Six file windows: "a" and " A " name row A, "Lacking" and "lacking" name no row, and
        // positions 0 to 5 mark each copy.
        for (const char* name : {"B", "a", "Lacking", " A ", "lacking", "C"}) {
            WindowRecord w = window(QString::fromLatin1(name));
            w.DefaultHorPosn = qint16(file.size()); // tells the copies apart
            file << w;
        }
        const QList<WindowRecord> table{tableRow("A", 1), tableRow("B", 2), tableRow("C", 3),
                                        tableRow("D", 4)};
        QList<WindowRecord> opened = file;
        // Merging as an open does gives "a" row A's data, leaves " A " a copy numbered 0, and
        // appends D with number 4.
        MergeCharacterWindows(opened, table);
        SortCharacterWindows(opened);
        // "Lacking" and "lacking", numbered 0 with no numbered window of their name, lead the
        // list. " A " stands behind "a", and B, C and D follow by number.
        QCOMPARE(names(opened), (QStringList{"Lacking", "lacking", "a", " A ", "B", "C", "D"}));

        QList<WindowRecord> stored;
        // Only the name, saved settings and double height are kept, as a file stores them. Number
        // and device data are dropped and must come back from the table.
        for (const WindowRecord& w : opened) {
            WindowRecord kept = window(w.Name);
            kept.DefaultHorPosn = w.DefaultHorPosn;
            kept.DefaultVertPosn = w.DefaultVertPosn;
            kept.DefaultOnOff = w.DefaultOnOff;
            kept.DefaultSlateOnOff = w.DefaultSlateOnOff;
            kept.DefaultSymbolOnOff = w.DefaultSymbolOnOff;
            kept.DefaultFieldOnOff = w.DefaultFieldOnOff;
            kept.DoubleHeight = w.DoubleHeight;
            stored << kept;
        }
        // D is now a stored window and is merged rather than appended, so this second pass must
        // reproduce the first exactly.
        MergeCharacterWindows(stored, table);
        SortCharacterWindows(stored);
        QCOMPARE(stored, opened);
    }

    // IsSystemDefaultFile takes a file name, not a path. After any leading blanks, the name must
    // start with "System Default" in any case; anything may follow, but nothing may come before
    // it.
    void systemDefaultNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shipped");
        QTest::newRow("shipped") << "System Default Video.qmk" << true;
        QTest::newRow("lower case") << "system default video.qmk" << true;
        QTest::newRow("capitals") << "SYSTEM DEFAULT VIDEO.QMK" << true;
        QTest::newRow("leading blanks") << "   System Default Video.qmk" << true;
        QTest::newRow("runs on after the prefix") << "System Defaults.qmk" << true;
        QTest::newRow("the prefix alone") << "System Default" << true;
        QTest::newRow("one letter short") << "System Defaul.qmk" << false;
        QTest::newRow("word in front") << "My System Default Video.qmk" << false;
        QTest::newRow("empty") << "" << false;
        // A path is not recognised even when its last part would be; GetFileName must be applied
        // first, as fileNameOfAPath shows.
        QTest::newRow("with its folder") << "/opt/q/System Default Video.qmk" << false;
    }
    void systemDefaultNames() {
        QFETCH(QString, name);
        QFETCH(bool, shipped);
        QCOMPARE(IsSystemDefaultFile(name), shipped);
    }

    // GetFileName keeps what follows the last slash. A dot in the folder or in the name does not
    // cut it, and a bare name comes back unchanged.
    void fileNameOfAPath() {
        QCOMPARE(GetFileName(QStringLiteral("/opt/q.d/System Default Video.qmk")),
                 QStringLiteral("System Default Video.qmk"));
        QVERIFY(IsSystemDefaultFile(GetFileName(QStringLiteral("/x/System Default Video.qmk"))));
        QCOMPARE(GetFileName(QStringLiteral("a.b.qmk")), QStringLiteral("a.b.qmk"));
    }
};

// Generates main without creating an application object.
QTEST_APPLESS_MAIN(ConfigMergesTest)
#include "tst_config_merges.moc"
