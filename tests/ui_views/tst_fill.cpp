// The start-up fill: the order of its writes and the handlers they raise, the time-code
// assignment rule, the filter lists, the process modes, the start-up rows, and the fill of the
// shipped reference database for every operating mode.
#include "ViewsFixture.h"
#include "model/Loaders.h"
#include "platform/RunTimeError.h"
#include "ui/UiTestSupport.h"
#include "ui/controls/Visibility.h"
#include "ui/views/LoadStuff.h"

#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// The entries of a list in index order; an empty list gives an empty list of texts.
QStringList entries(const ComboList* list) {
    QStringList texts;
    for (int i = 0; i < list->listCount(); ++i)
        texts << list->entry(i);
    return texts;
}

// One character per option, '1' where the test holds, so three options give strings such as "101"
// to compare with the data rows.
QString flags(const OptionGroup* options, bool (*test)(const OptionGroup*, int)) {
    QString text;
    for (int i = 0; i < options->count(); ++i)
        text += test(options, i) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}
bool enabledAt(const OptionGroup* o, int i) {
    return (*o)[i]->isEnabled();
}
bool selectedAt(const OptionGroup* o, int i) {
    return o->value(i);
}

// One character per VITC line frame in the order fVITC1, fVITC2, fVITC3; "110" means the first two
// are shown.
QString shownFrames(FrmStart& f) {
    QString text;
    for (const QWidget* frame : {f.outputs.fVITC1, f.outputs.fVITC2, f.outputs.fVITC3})
        text += isShown(frame) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The names of the window rows shown, in row order.
QStringList shownRows(FrmStart& f) {
    QStringList names;
    for (int i = 0; i < f.windows.windowRows.count(); ++i)
        if (isShown(f.windows.lName(i))) names << f.windows.lName(i)->caption();
    return names;
}

} // namespace

// Each slot builds its own window on shared state that init resets, so reference data set by one
// slot cannot reach the next.
class FillTest : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before each test function.
    void init() { resetState(); }

    // Every write of the fill in its order, with the handler it raises: only changed values
    // raise one; the database defaults at the end repeat what is already in place silently.
    void fillWritesInOrder() {
        useSmallReference();
        auto f = makeWindow();
        // The log must exist before FillControls to catch every write, including rows created
        // during the fill.
        EventLog log(*f);
        FillControls(*f);
        // The whole list is compared at once, so any reordering of fill steps, or an extra or
        // missing handler call, fails the test.
        const QStringList expected = {
            "upVitc1(1)=10", "upVitc1(2)=10", "upVitc1(3)=10",
            "oVITC(1) disabled", // selected before it is enabled
            "comTB(0)=0", "ComUB(0)=0", "chVITC=1", "UpDown1=12",
            // Two lines: a lead's change handler puts its follower one line below; the
            // follower's range is still the design's, so the lead steps back once first (the
            // log shows a write once the handlers it raised have run).
            "upVitc1(1)=13", "upVitc1(2)=14", "upVitc1(1)=13", "upVitc1(5)=14", "upVitc1(6)=15",
            "upVitc1(5)=14", "upVitc1(2)=16", "upVitc1(6)=17", "upVitc1(3)=18", "upVitc1(7)=19",
            "ComWin(2)=0", "ComWin(3)=0", "ComWin(1)=0", "ComWin(4)=0", "ComDownConv(1)=9",
            "ComDownConv(2)=9", "ComWin(0)=0",
            // row 1 (the text window) copies row 0 before row 0 is filled: nothing changes
            "chOnOff(0)=1", "chField(0)=1", "chSym(0)=1", "udVer(0)=20", "udHor(0)=2",
            "udVal(1)=-1", "udVal(0)=5",
            // selecting the standard fills its process modes, whose first entry is selected
            // inside the standard's own click
            "ComDownConv(0)=0", "comVS=0",
            // the database defaults
            "comTB(0)=0", "ComUB(0)=0", "upVitc1(6)=16", "upVitc1(5)=15", "upVitc1(2)=15",
            "upVitc1(1)=14", "ComWin(2)=0", "ComWin(3)=0", "ComWin(1)=0", "ComWin(0)=0", "bClass"};
        QCOMPARE(log.entries, expected);
        // Besides its writes, the fill sets the title, hides the fifth view option and shows the
        // input codes frame.
        QCOMPARE(f->windowTitle(), QStringLiteral("7380 Quillomark"));
        QVERIFY(!isShown((*f->oView)[4]));
        QVERIFY(isShown(f->inputs.fCodes));
    }

    // Each row gives the assignments for the mode and the expected enabled and selected strings
    // for the three VITC options, the shown line frames, and the entries of three output lists.
    void timeCodeRule_data() {
        QTest::addColumn<QList<TimeCodeAssignmentRecord>>("rows");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QStringList>("inputTime");
        QTest::addColumn<QStringList>("secondLineTime");
        QTest::addColumn<QStringList>("secondLineUser");

        const QStringList none;
        // No row names mode "M", so no option is enabled, yet the first stays selected and its
        // frame shown.
        QTest::newRow("no row for the mode")
            << QList{assignment("Other", 3, "VTRT", "TB-1")} << "000"
            << "100"
            << "100" << none << none << none;
        QTest::newRow("two time rows for the input append in order")
            << QList{assignment("M", 1, "VTRT", "TB-1"), assignment("M", 1, "VTRT", "TB-2")}
            << "100"
            << "100"
            << "100" << QStringList{"a", "b", "c"} << none << none;
        // Rows for modes 1 and 3 enable options one and three; the later row wins the selection
        // and all three frames show.
        QTest::newRow("modes 1 and 3: the last one is selected")
            << QList{assignment("M", 1, "VTRT", "TB-1"), assignment("M", 3, "VTRT", "TB-2")}
            << "101"
            << "001"
            << "111" << QStringList{"a", "b", "c"} << none << none;
        QTest::newRow("an ignored row enables nothing")
            << QList{assignment("M", 1, "VTRT", "TB-1"), assignment("M", 2, "VTRT", "TB-2", true)}
            << "100"
            << "100"
            << "100" << QStringList{"a", "b"} << none << none;
        QTest::newRow("fields this device lacks enable their mode and fill nothing")
            << QList{assignment("M", 2, "ATRT", "TB-1"), assignment("M", 2, "LOGKK", "TB-1"),
                     assignment("M", 2, "vtrt", "TB-1")}
            << "010"
            << "010"
            << "110" << none << none << none;
        QTest::newRow("VITC2 fills only the 2nd line's time bits")
            << QList{assignment("M", 2, "VITC2", "TB-2")} << "010"
            << "010"
            << "110" << none << QStringList{"c"} << none;
    }
    void timeCodeRule() {
        QFETCH(QList<TimeCodeAssignmentRecord>, rows);
        useSmallReference();
        // Two sources share "TB-1" with "TB-2" between them. With assignments for TB-1 then TB-2,
        // the input list gets "a" and "b" (the TB-1 sources in table order) and then "c", so
        // entries follow the assignments' order rather than the table's.
        state().CodeSources = {CodeSourceRecord{"TB-1", "a", 1, ""},
                               CodeSourceRecord{"TB-2", "c", 3, ""},
                               CodeSourceRecord{"TB-1", "b", 2, ""}};
        state().TimeCodeAssignments = rows;
        auto f = makeWindow();
        FillControls(*f);

        QTEST(flags(f->oVITC, enabledAt), "enabled");
        QTEST(flags(f->oVITC, selectedAt), "selected");
        QTEST(shownFrames(*f), "frames");
        QTEST(entries(f->outputs.comTB[0]), "inputTime");
        QTEST(entries(f->outputs.comTB[3]), "secondLineTime");
        QTEST(entries(f->outputs.ComUB[3]), "secondLineUser");
        // Every filled output list ends at its first entry; an empty one has index -1.
        for (int k = 0; k <= 4; ++k) {
            for (const ComboList* list : {f->outputs.comTB[k], f->outputs.ComUB[k]})
                QCOMPARE(list->listIndex(), list->listCount() > 0 ? 0 : -1);
        }
    }

    // The database defaults with no assignment for the mode leave the option chosen before
    // selected (disabled) and show its line frames.
    void defaultsWithoutAssignmentsKeepTheOption() {
        useSmallReference();
        auto f = makeWindow();
        FillControls(*f);
        // Option three is chosen by hand after the fill; the unknown mode then leaves no
        // assignment, so the defaults disable every option but keep that choice.
        f->oVITC->setValue(2, true);
        state().OperatingModeName = QStringLiteral("Unknown");
        LoadDefaults(*f);
        QCOMPARE(flags(f->oVITC, enabledAt), QStringLiteral("000"));
        QCOMPARE(flags(f->oVITC, selectedAt), QStringLiteral("001"));
        QCOMPARE(shownFrames(*f), QStringLiteral("111"));
        QCOMPARE(f->outputs.comTB[0]->listCount(), 0);
    }

    void filterLists_data() {
        QTest::addColumn<int>("usable");
        QTest::addColumn<int>("ignored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        // With at least ten usable rows the tenth (index 9) is chosen. With three ignored rows
        // first, the tenth usable row is F13, since filters are named F1 to F13 in order.
        QTest::newRow("twelve usable rows: the tenth") << 12 << 0 << 9 << "F10";
        QTest::newRow("ignored rows count for nothing") << 10 << 3 << 9 << "F13";
        QTest::newRow("every row ignored: empty, unselected") << 0 << 4 << -1 << "";
        QTest::newRow("fewer than ten: no tenth, unselected") << 6 << 0 << -1 << "";
    }
    void filterLists() {
        QFETCH(int, usable);
        QFETCH(int, ignored);
        useSmallReference();
        // The ignored rows come first, so the tenth usable row is the tenth entry.
        QList<DownConverterFilterRecord> rows = filters(usable + ignored);
        for (int i = 0; i < ignored; ++i)
            rows[i].Ignore1 = true;
        state().DownConverterFilters = rows;
        auto f = makeWindow();
        EventLog log(*f);
        FillControls(*f);
        for (const ComboList* list :
             {f->downConverter.ComDownConv[1], f->downConverter.ComDownConv[2]}) {
            QCOMPARE(list->listCount(), usable);
            QTEST(list->listIndex(), "selected");
            QTEST(list->text(), "text");
        }
        // The write of index 9 appears only when ten usable rows exist, and the second list's
        // write follows it directly.
        const qsizetype horizontal = log.entries.indexOf("ComDownConv(1)=9");
        QCOMPARE(horizontal >= 0, usable >= 10);
        if (horizontal >= 0) QCOMPARE(log.entries.indexOf("ComDownConv(2)=9"), horizontal + 1);
    }

    // Rows marked "Ignore1" never reach a list; every matching source does.
    void ignoredRowsAreLeftOut() {
        useSmallReference();
        SharedState& s = state();
        // "X" is marked ignored and sits between "A" and "B", so the standard list must skip it
        // and keep the order.
        s.VideoStandards.insert(1, standard("X", 10, 20, 12, 14, true));
        s.CharStyles[1].Ignore1 = true;
        s.SlateModes << SlateModeRecord{"Hidden", 9, true};
        s.SdiOutputs << SdiOutputRecord{2, "HD", 2, true};
        s.DownConverterModes << DownConverterModeRecord{"Crop", 2, true};
        auto f = makeWindow();
        FillControls(*f);
        QCOMPARE(entries(f->comVS), (QStringList{"A", "B"}));
        QCOMPARE(entries(f->windows.ComWin[2]), QStringList{"White"});
        QCOMPARE(entries(f->windows.ComWin[1]), QStringList{"Off"});
        QCOMPARE(entries(f->windows.ComWin[4]), QStringList{"SD"});
        QCOMPARE(entries(f->windows.ComWin[0]), QStringList{"Letterbox"});
    }

    // The start-up preset of the VITC lines comes from the table's first row even when that
    // row is not offered; the selected standard's own defaults follow.
    void firstStandardRowPresetsTheLines() {
        useSmallReference();
        state().VideoStandards.prepend(standard("Hidden", 5, 40, 7, 20, true));
        auto f = makeWindow();
        EventLog log(*f);
        FillControls(*f);
        // the hidden row's white flag line 7 and third line 24 come before the selection
        const qsizetype selection = log.entries.indexOf("comVS=0");
        QVERIFY(log.entries.indexOf("UpDown1=7") >= 0);
        QVERIFY(log.entries.indexOf("UpDown1=7") < selection);
        QVERIFY(log.entries.indexOf("upVitc1(3)=24") >= 0);
        QVERIFY(log.entries.indexOf("upVitc1(3)=24") < selection);
        QCOMPARE(f->comVS->text(), QStringLiteral("A"));
        // "A" was built with a first line of 14, its own default once it is selected.
        QCOMPARE(f->outputs.upVitc1[1]->value(), 14); // the defaults of "A"
        QCOMPARE(f->outputs.upVitc1[1]->min(), 20);
        QCOMPARE(f->outputs.upVitc1[1]->max(), 10);
    }

    void duplicateLineOverflowStopsTheFill() {
        useSmallReference();
        // The largest qint16 as the first line: the following line one below would need 32768,
        // which does not fit, so the fill throws an Overflow error.
        state().VideoStandards[0].VITC1Line1NumDefault2 = 32767;
        auto f = makeWindow();
        try {
            FillControls(*f);
            QFAIL("the fill went on past the overflow");
        } catch (const RunTimeError& e) {
            QCOMPARE(e.number(), int(RunTimeError::Overflow));
        }
        QCOMPARE(f->outputs.upVitc1[5]->value(), 0);    // its line overflows before the write
        QCOMPARE(f->windows.ComWin[2]->listCount(), 0); // later steps not done
    }

    void processModes_data() {
        QTest::addColumn<int>("standard");
        QTest::addColumn<QStringList>("modes");
        QTest::newRow("A: its three, the ignored and the miscased left out")
            << 0 << QStringList{"A1", "A2", "A3"};
        QTest::newRow("B: only its two") << 1 << QStringList{"B1", "B2"};
        QTest::newRow("C: none") << 2 << QStringList{};
    }
    void processModes() {
        QFETCH(int, standard);
        useSmallReference();
        // Standard "A" has four rows, one ignored, and "a1" belongs to a lower-case "a", so only
        // A1, A2 and A3 match "A" and they keep table order.
        state().ProcessModes = {{1, "A1", 1, "A", false}, {2, "B1", 2, "B", false},
                                {3, "A2", 3, "A", false}, {4, "AX", 4, "A", true},
                                {5, "A3", 5, "A", false}, {6, "a1", 6, "a", false},
                                {7, "B2", 7, "B", false}};
        auto f = makeWindow();
        for (const char* name : {"A", "B", "C"})
            f->comVS->addEntry(QString::fromLatin1(name));
        // A stale entry is selected first; it never appears in the expected lists, so the fill
        // must clear the list before refilling it.
        f->downConverter.ComDownConv[0]->addEntry("stale");
        f->downConverter.ComDownConv[0]->setListIndex(0);
        f->comVS->setListIndex(standard);
        // The log starts after the setup, so only FillProcessModes' own writes count: one
        // selection of index 0, or nothing for an empty list.
        EventLog log(*f);
        FillProcessModes(*f);
        QTEST(entries(f->downConverter.ComDownConv[0]), "modes");
        const bool any = f->downConverter.ComDownConv[0]->listCount() > 0;
        QCOMPARE(f->downConverter.ComDownConv[0]->listIndex(), any ? 0 : -1);
        QCOMPARE(log.entries, any ? QStringList{"ComDownConv(0)=0"} : QStringList{});
    }

    // Parameter rows: classes 1 and 25 take no place (compared as text: 250 shows), row 0
    // shows whatever its class, and the panel ends below the last shown row.
    void parameterRows() {
        useSmallReference();
        // The first field is the class: rows 1 and 2 have classes 1 and 25 and take no place, row
        // 0 shows despite class 1, and class 250 shows.
        state().ParameterList = {{1, 1, "Zero", 0, 0},
                                 {1, 2, "One", 1, 0},
                                 {25, 1, "Factory", 2, 0},
                                 {3, 1, "Three", -1, 0},
                                 {250, 1, "Big", 4, 0}};
        auto f = makeWindow();
        // The defaults end with the grid's class sort, which lays the rows out anew (tested
        // with the grid); here the rows stand as the fill builds them.
        QObject::disconnect(f->parameters.bClass, nullptr, f.get(), nullptr);
        FillControls(*f);
        ParametersPage& p = f->parameters;
        QVERIFY(p.lClass(0).shown());
        for (const int hidden : {1, 2})
            QVERIFY(!p.lClass(hidden).shown() && !p.udVal(hidden).shown());
        // One row's height plus 14 separates successive shown rows.
        const int pitch = p.tVal(0).height() + 14;
        // Row 3 comes straight after row 0, since rows 1 and 2 take no room.
        QCOMPARE(p.lClass(3).y(), p.lPara2(0).y1() + 7);
        QCOMPARE(p.lPara2(3).y1(), p.tVal(3).y() + p.tVal(3).height() + 7);
        QCOMPARE(p.lClass(4).y(), p.lClass(3).y() + pitch);
        // The panel ends 20 below the lower line of row 4, the last shown row.
        QCOMPARE(p.pParIn->height(), p.lPara2(4).y1() + 20);
        QCOMPARE(p.udVal(3).value(), -1);
        QCOMPARE(p.udVal(3).min(), -32768);
        QCOMPARE(p.udVal(3).max(), 32767);
        QCOMPARE(f->parameters.lPara1.count(), 3);
        QCOMPARE(f->parameters.lPara1[1]->x1(), f->parameters.bDesc->x());
        QCOMPARE(f->parameters.lPara1[2]->x1(), f->parameters.bValue->x());
        QCOMPARE(f->windows.Line1.count(), 7);
        // The small reference has two windows, so Line2 has two per-window lines and one under the
        // last.
        QCOMPARE(f->windows.Line2.count(), 3); // one per window and one under the last
    }

    // The shipped database for every operating mode, started by name.
    void shippedDatabase_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("secondLineTime");
        QTest::addColumn<int>("rows");
        QTest::newRow("HD Video Downconvert") << "HD Video Downconvert"
                                              << "100"
                                              << "100" << QStringList{} << 7;
        QTest::newRow("Pre-stripe Timecode") << "Pre-stripe Timecode"
                                             << "100"
                                             << "100" << QStringList{} << 17;
        QTest::newRow("Multi-Camera Episodic")
            << "Multi-Camera Episodic"
            << "110"
            << "010" << QStringList{"Audio Recorder Time", "Input Video Recorder Time"} << 17;
        QTest::newRow("Bi-Phase Accuracy Test")
            << "Bi-Phase Accuracy Test"
            << "010"
            << "010" << QStringList{"Bi-Phase Time", "Output Video Recorder Time"} << 17;
        QTest::newRow("KeyKode Accuracy Test")
            << "KeyKode Accuracy Test"
            << "001"
            << "001" << QStringList{"Audio Recorder Time", "Input Video Recorder Time"} << 17;
        QTest::newRow("Test") << "Test"
                              << "111"
                              << "100"
                              << QStringList{"Audio Recorder Time", "Input Video Recorder Time"}
                              << 17;
    }
    void shippedDatabase() {
        QFETCH(QString, mode);
        // The shipped tables are read from the folder named by QM_BIN_DIR, and LoadArrays puts
        // every table into the shared state before the mode is chosen.
        setApplicationFolder(qEnvironmentVariable("QM_BIN_DIR"));
        LoadArrays();
        state().OperatingModeName = mode;
        auto f = makeWindow();
        FillControls(*f);

        QTEST(flags(f->oVITC, enabledAt), "enabled");
        QTEST(flags(f->oVITC, selectedAt), "selected");
        QTEST(entries(f->outputs.comTB[3]), "secondLineTime");
        // The number of shown window rows depends on the mode: 7 for the downconvert mode and 17
        // for the others.
        QTEST(int(shownRows(*f).size()), "rows");
        QCOMPARE(f->comVS->text(), QStringLiteral("1080i/60"));
        QCOMPARE(f->windows.ComWin[3]->text(), QStringLiteral("Small (16 lines/field)"));
        // The fill leaves the max-position index at 0 for every mode.
        QCOMPARE(state().MaxPositionIndex, qint16(0));
        QCOMPARE(f->windows.ComWin[2]->text(), QStringLiteral("White on Black"));
        QCOMPARE(f->windows.ComWin[1]->text(), QStringLiteral("Off"));
        QCOMPARE(f->windows.ComWin[0]->text(), QStringLiteral("Letterbox"));
        QCOMPARE(f->windows.ComWin[4]->text(), QStringLiteral("SD Down-Converted"));
        QCOMPARE(f->downConverter.ComDownConv[1]->text(), QStringLiteral("Normal"));
        QCOMPARE(f->downConverter.ComDownConv[2]->text(), QStringLiteral("Normal"));
        QCOMPARE(f->outputs.comTB[0]->text(), QStringLiteral("Video LTC Reader Time"));
        QCOMPARE(f->outputs.ComUB[0]->text(), QStringLiteral("Video LTC Reader User Bits"));
        QCOMPARE(f->outputs.UpDown1->value(), 12);
        QCOMPARE(f->outputs.upVitc1[1]->value(), 14);
        QCOMPARE(f->outputs.upVitc1[1]->min(), 20);
        QCOMPARE(f->outputs.upVitc1[1]->max(), 10);
        QCOMPARE(f->windows.lName(13)->caption(), QStringLiteral("Text"));
        QCOMPARE(f->windows.udHor(13)->max(), 32);
        // In the shipped data the first row's vertical position starts at 28 and steps by 2.
        QCOMPARE(f->windows.udVer(0)->min(), 28);
        QCOMPARE(f->windows.udVer(0)->increment(), 2);
        QVERIFY(isShown(f->inputs.fCodes));
        // Only this mode also checks its shown row names and the other two output slots.
        if (mode == QLatin1String("HD Video Downconvert")) {
            QCOMPARE(shownRows(*f), (QStringList{"Video Timecode", "Video User Bits", "PullDown",
                                                 "Text", "Debug", "Debug2", "Debug3"}));
            QCOMPARE(f->outputs.comTB[1]->text(), QStringLiteral("Video Recorder Time"));
            QCOMPARE(f->outputs.ComUB[1]->text(), QStringLiteral("Video Recorder User Bits"));
            QCOMPARE(f->outputs.comTB[2]->text(), QStringLiteral("Output Video Recorder Time"));
            QCOMPARE(f->outputs.ComUB[2]->text(), QStringLiteral("Input Video Recorder Time"));
            QCOMPARE(f->outputs.upVitc1[5]->value(), 15);
        }
    }
};

QM_UI_TEST_MAIN(FillTest)
#include "tst_fill.moc"
