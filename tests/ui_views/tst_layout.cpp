// The database defaults, the window grid by operating mode, the position and line limits by
// video standard and character size, and the window rows rebuilt after a file read.
#include "ViewsFixture.h"
#include "ui/UiTestSupport.h"
#include "ui/controls/Twips.h"
#include "ui/controls/Visibility.h"
#include "ui/views/LoadStuff.h"

#include <QPointer>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// Builds one window record per name with length 0 and default position 1, 1, in list order. Both
// default flags are set, so a row that ends up off was turned off by the layout and did not start
// that way.
QList<WindowRecord> windowsNamed(const QStringList& names) {
    QList<WindowRecord> windows;
    for (const QString& name : names) {
        WindowRecord w = window(name, 0, 1, 1);
        w.DefaultOnOff = w.DefaultSlateOnOff = true;
        windows << w;
    }
    return windows;
}

// "name@top" for every shown row, in row order.
QStringList shownRowTops(FrmStart& f) {
    // A row counts only if its name label is shown. Hidden rows are skipped, so the list can be
    // shorter than windowRows.
    QStringList rows;
    for (int i = 0; i < f.windows.windowRows.count(); ++i)
        if (isShown(f.windows.lName(i)))
            rows << QStringLiteral("%1@%2")
                        .arg(f.windows.lName(i)->caption())
                        .arg(f.windows.lName(i)->y());
    return rows;
}

// Replaces the whole list with the one text and selects it. The text need not match any name in
// the shared tables, which lets a case choose a standard or size that has no rows. Selecting it
// raises the list's click handler.
void choose(ComboList* list, const QString& text) {
    list->clearList();
    list->addEntry(text);
    list->setListIndex(0);
}

} // namespace

// Each slot reads and writes the process-wide shared state and builds its own window through the
// fixture. For this reason init resets that state before every test.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Without the reset, the tables and indexes that one test edits would carry into the next.
    void init() { resetState(); }

    // The defaults over an edited configuration: each write raises its handler where the
    // value changes, in the defaults' own order; the standard, the filters and the page stay.
    void defaultsWriteInOrder() {
        useSmallReference();
        auto f = makeWindow();
        // The controls are filled from the reference state first. The edits that follow move each
        // one off its default, so that every write in LoadDefaults is a change and shows in the
        // log.
        FillControls(*f);
        f->oVITC->setValue(0, true);
        f->comVS->setListIndex(1); // "B"
        f->outputs.chVITC->setValue(0);
        f->outputs.chDups->setValue(1);
        f->windows.chPrev->setValue(1);
        f->windows.UDDur->setValue(50);
        f->windows.tWinMess->setText("abc");
        f->windows.chSlate(1)->setValue(1);
        f->windows.udHor(0)->setValue(30);
        f->downConverter.ComDownConv[1]->setListIndex(3);
        f->oView->setValue(2, true);

        // The log is opened only after the edits, so it holds just the writes that LoadDefaults
        // makes and the handlers they raise.
        EventLog log(*f);
        LoadDefaults(*f);
        const QStringList expected = {
            "oVITC(1)", // enabled before it is selected
            "comTB(0)=0", "ComUB(0)=0", "chVITC=1", "chDups=0", "UpDown1=8",
            // two lines: each lead's change handler moves its follower first (the log shows a
            // write once the handlers it raised have run)
            "upVitc1(6)=21", "upVitc1(5)=20", "upVitc1(2)=20", "upVitc1(1)=19", "ComWin(2)=0",
            "ComWin(3)=0", "ComWin(1)=0", "chPrev=0", "UDDur=0", "tWinMess", "ComWin(0)=0",
            "chSlate(1)=0",              // rows 1 to the last, then row 0
            "udVer(0)=18", "udHor(0)=2", // 20 above the standard's lowest position 18
            "bClass"};
        QCOMPARE(log.entries, expected);
        // The video standard and the down-converter filter keep their edited values through the
        // defaults.
        QCOMPARE(f->comVS->text(), QStringLiteral("B"));
        QCOMPARE(f->downConverter.ComDownConv[1]->listIndex(), 3);
        QVERIFY(isShown(f->windows.fWindows));
        // The positions row in force is the last one for ("Small", "B") at hardware 200, which the
        // fixture lists at index 2.
        QCOMPARE(state().MaxPositionIndex, qint16(2)); // ("Small", "B"), hardware 200
        QCOMPARE(f->windows.udVer(0)->min(), 18);
        // The result is 19: the 32 columns less the terms that make up row 0's width. This is the
        // same sum windowRowDefaults checks, where 32 - 10 - 2 - 3 gives 17.
        QCOMPARE(f->windows.udHor(0)->max(), 32 - 11 - 1 - 1);
        QCOMPARE(f->windowTitle(), QStringLiteral("7380 Quillomark"));
    }

    void windowRowDefaults_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<WindowRecord>("w");
        QTest::addColumn<qint16>("maxHor");
        QTest::addColumn<bool>("fieldEnabled");
        QTest::addColumn<bool>("symbolEnabled");
        QTest::addColumn<int>("rightmost");
        QTest::addColumn<int>("hor");
        QTest::addColumn<int>("vert");

        // The arguments give length 10 and a default column and line of 3 and 5. With symbol
        // length 2 and no field, the rightmost column is 32 - 10 - 2 = 20.
        WindowRecord w = window("W", 10, 3, 5);
        w.SymbolLength = 2;
        QTest::newRow("no field: its box disabled")
            << 1 << w << qint16(32) << false << true << 20 << 3 << 5;
        // A field of length 3 enables its box and takes 3 more columns: 32 - 10 - 2 - 3 = 17.
        w.FieldLength = 3;
        QTest::newRow("lengths kept free whether shown or not")
            << 1 << w << qint16(32) << true << true << 17 << 3 << 5;
        w = window("W", 10, 30, 25);
        QTest::newRow("defaults beyond the limits take the limits")
            << 1 << w << qint16(32) << false << false << 22 << 22 << 20;
        // With only 5 columns the rightmost is 5 - 10 = -5. A default of -2 lies above that limit
        // and is taken as 0.
        w = window("W", 10, -2, 0);
        QTest::newRow("a negative default above a negative limit is 0")
            << 1 << w << qint16(5) << false << false << -5 << 0 << 0;
        // A default of -7 lies below the rightmost -5 and is kept as it is, not raised to the
        // limit.
        w = window("W", 10, -7, 0);
        QTest::newRow("a default below the limit stays")
            << 1 << w << qint16(5) << false << false << -5 << -7 << 0;
        // A field of length 1 gives a rightmost column of 32 - 10 - 1 = 21, and the default column
        // 30 is clamped to it.
        w = window("W", 10, 30, 0);
        w.FieldLength = 1;
        QTest::newRow("row 0 like the others")
            << 0 << w << qint16(32) << true << false << 21 << 21 << 0;
        QTest::newRow("row 13 not the text window: like the others")
            << 13 << w << qint16(32) << true << false << 21 << 21 << 0;
        // The text window's message governs its range, in whatever row the window stands.
        w.Name = QStringLiteral("Text");
        // The text window's range ignores its length and fields: the rightmost column is the full
        // 32, so the default 30 stays.
        QTest::newRow("the text window in row 13 has the full width")
            << 13 << w << qint16(32) << true << false << 32 << 30 << 0;
        // The name is matched after trimming spaces and without regard to case.
        w.Name = QStringLiteral(" TEXT ");
        QTest::newRow("the text window in row 3, its name as a file may spell it")
            << 3 << w << qint16(32) << true << false << 32 << 30 << 0;
    }
    void windowRowDefaults() {
        QFETCH(int, row);
        QFETCH(WindowRecord, w);
        QFETCH(qint16, maxHor);
        useSmallReference();
        SharedState& s = state();
        s.CharMaxPositions = {maxPositions("Small", "A", 1000, 20, maxHor)};
        s.CharWindows.clear();
        // Fourteen plain windows make row 13 exist. The case then replaces the one row under test.
        for (int i = 0; i < 14; ++i)
            s.CharWindows << window(QStringLiteral("W%1").arg(i));
        s.CharWindows[row] = w;
        auto f = makeWindow();
        FillControls(*f);

        QTEST(f->windows.chField(row)->isEnabled(), "fieldEnabled");
        QTEST(f->windows.chSym(row)->isEnabled(), "symbolEnabled");
        QTEST(f->windows.udHor(row)->max(), "rightmost");
        QTEST(f->windows.udHor(row)->value(), "hor");
        QTEST(f->windows.udVer(row)->value(), "vert");
        QCOMPARE(f->windows.udVer(row)->min(), 20);
        QCOMPARE(f->windows.udVer(row)->max(), 0);
    }

    void verticalStep_data() {
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<int>("step");
        // The step depends on the size name: "Large" sizes step by 4 and "Small" sizes by 2. Any
        // other name, a lower-case one, or no row at all steps by 1.
        QTest::newRow("large") << QStringList{"Large (32 lines/field)"} << 4;
        QTest::newRow("small") << QStringList{"Small (16 lines/field)"} << 2;
        QTest::newRow("other") << QStringList{"Tiny (8 lines/field)"} << 1;
        QTest::newRow("lower case is other") << QStringList{"large"} << 1;
        QTest::newRow("no size for the standard") << QStringList{} << 1;
    }
    void verticalStep() {
        QFETCH(QStringList, sizes);
        useSmallReference();
        SharedState& s = state();
        s.CharMaxPositions.clear();
        for (const QString& size : sizes)
            s.CharMaxPositions << maxPositions(size, "A", 1000, 28, 32);
        auto f = makeWindow();
        FillControls(*f);
        // Every row's line control takes the same step.
        for (int i = 0; i < f->windows.windowRows.count(); ++i)
            QTEST(f->windows.udVer(i)->increment(), "step");
    }

    // The size list after the defaults comes from the positions of the selected standard
    // for the hardware 1000 and 200, unfiltered; the last of a repeated size is in force.
    void sizesFromPositions() {
        useSmallReference();
        state().CharMaxPositions = {maxPositions("Small", "A", 1000, 28, 32),
                                    maxPositions("Tiny", "A", 100, 29, 32),
                                    maxPositions("Small", "A", 200, 26, 32)};
        auto f = makeWindow();
        FillControls(*f);
        QCOMPARE(f->windows.ComWin[3]->listCount(), 2);
        QCOMPARE(f->windows.ComWin[3]->entry(1), QStringLiteral("Small"));
        QCOMPARE(state().MaxPositionIndex, qint16(2));
        QCOMPARE(f->windows.udVer(0)->min(), 26);
    }

    void standardLimits_data() {
        QTest::addColumn<QList<CharMaxPositionRecord>>("positions");
        QTest::addColumn<QString>("standardName");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("rightmost");  // window of length 12
        QTest::addColumn<int>("rightmost2"); // window of length 40
        QTest::addColumn<int>("lastLine");   // largest VITC line

        // Builds three rows for "A": a fixed Small row, a second Small row with the case's lowest
        // line and width, and a Large row with 24 and 32.
        const auto rows = [](qint16 first, qint16 second) {
            return QList{maxPositions("Small", "A", 1000, 18, 40),
                         maxPositions("Small", "A", 1000, first, second),
                         maxPositions("Large", "A", 1000, 24, 32)};
        };
        // The second Small row wins over the first. With width 44 the rightmost columns are 44 -
        // 12 = 32 and 44 - 40 = 4.
        QTest::newRow("the later row of a standard and size")
            << rows(20, 44) << "A"
            << "Small" << 1 << 20 << 32 << 4 << 20;
        QTest::newRow("0 to 40 across, 20 down") << rows(20, 40) << "A"
                                                 << "Small" << 1 << 20 << 28 << 0 << 20;
        // "Tiny" has no row, so index 2, set before the call, stays in force. That row's width 32
        // gives 32 - 12 = 20 and 32 - 40 = -8.
        QTest::newRow("a size without a row keeps the row in force")
            << rows(20, 40) << "A"
            << "Tiny" << 2 << 24 << 20 << -8 << 20;
        // D appears twice in the standards table. The first entry supplies the largest VITC line,
        // 22, and the width 30 gives 18 and -10.
        QTest::newRow("a standard listed twice: its first row counts")
            << QList{maxPositions("Small", "D", 1000, 10, 30)} << "D"
            << "Small" << 0 << 10 << 18 << -10 << 22;
        // Z is not in the standards table, so the VITC line limits keep the value 20 that "A" set.
        QTest::newRow("a standard without lines keeps the line ranges")
            << QList{maxPositions("Small", "Z", 1000, 10, 30)} << "Z"
            << "Small" << 0 << 10 << 18 << -10 << 20;
    }
    void standardLimits() {
        QFETCH(QList<CharMaxPositionRecord>, positions);
        QFETCH(QString, standardName);
        QFETCH(QString, size);
        useSmallReference();
        SharedState& s = state();
        // The two windows have lengths 12 and 40. The second is wider than some widths in the
        // data, so negative rightmost columns appear.
        s.CharWindows = {window("One", 12), window("Two", 40)};
        auto f = makeWindow();
        FillControls(*f); // "A", Small: lines 10 to 20
        // The two D entries go into the table after the fill, so only the later selection of D can
        // use them.
        s.VideoStandards << standard("D", 8, 22, 9, 12) << standard("D", 1, 30, 2, 3);
        s.CharMaxPositions = positions;
        choose(f->comVS, standardName); // its click applies the limits already
        choose(f->windows.ComWin[3], size);
        // A case whose size has no row keeps this index, which shows that the call leaves the
        // index alone when it finds nothing.
        s.MaxPositionIndex = 2; // the row in force before this call

        ApplyStandardLimits(*f);
        QTEST(int(s.MaxPositionIndex), "index");
        for (int i = 0; i < 2; ++i) {
            QTEST(f->windows.udVer(i)->min(), "lowest");
            QCOMPARE(f->windows.udVer(i)->max(), 0);
            QCOMPARE(f->windows.udHor(i)->min(), 0);
        }
        QTEST(f->windows.udHor(0)->max(), "rightmost");
        QTEST(f->windows.udHor(1)->max(), "rightmost2");
        // All seven VITC line controls take the standard's largest line as their minimum.
        for (UpDown* line : {f->outputs.UpDown1, f->outputs.upVitc1[1], f->outputs.upVitc1[2],
                             f->outputs.upVitc1[3], f->outputs.upVitc1[5], f->outputs.upVitc1[6],
                             f->outputs.upVitc1[7]})
            QTEST(line->min(), "lastLine");
    }

    // The standard list's handler reports a limit that leaves the 16-bit range, as the load
    // does, and the window goes on: no exception reaches the event loop.
    void standardLimitOverflowIsReported() {
        useSmallReference();
        SharedState& s = state();
        auto f = makeWindow();
        FillControls(*f); // "A", Small
        // A width of -32768 is already the smallest 16-bit value. Subtracting any window length
        // from it overflows.
        s.CharMaxPositions << maxPositions("Small", "B", 1000, 18, -32768);
        ScriptedPrompts prompts;
        // The scripted prompt must see exactly this message. prompts.done() below fails if it
        // never came.
        prompts.expect(QStringLiteral("6  Overflow"));
        f->comVS->setListIndex(1); // "B": the last column is -32768 less the window's length
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        // Even after the report, the selection stands and the last standard index moves to 1.
        QCOMPARE(f->comVS->text(), QStringLiteral("B"));
        QCOMPARE(int(s.LastStandardIndex), 1);
    }

    void windowGrid_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("shown");

        // "Text" and "Debug" are matched as written, so the lower-case "text" in the last row is
        // not one of HD's windows.
        const QStringList mixed = {"A0", "A1", "A2", "Text", "A4", "A5", "A6", "Debug", "text"};
        // Each shown row sits 26 px below the one before, starting at 4.
        QTest::newRow("other modes show every window")
            << "M" << mixed << QStringList{"A0@4",   "A1@30",  "A2@56",     "Text@82", "A4@108",
                                           "A5@134", "A6@160", "Debug@186", "text@212"};
        // In HD mode only the matching windows are shown, and they are packed from the top at 4
        // and 30 rather than left at their own rows.
        QTest::newRow("HD shows its windows only, packed")
            << "HD Video Downconvert" << mixed << QStringList{"Text@4", "Debug@30"};
        QTest::newRow("HD without any of its windows")
            << "HD Video Downconvert" << QStringList{"A0", "A1"} << QStringList{};
        QStringList many;
        for (int i = 0; i < 22; ++i)
            many << QStringLiteral("W%1").arg(i);
        QStringList tops;
        for (int i = 0; i < 22; ++i)
            tops << QStringLiteral("W%1@%2").arg(i).arg(4 + 26 * i);
        // 22 rows overflow the outer panel, and this case exercises the scroll bar.
        QTest::newRow("more rows than the panel shows") << "M" << many << tops;
    }
    void windowGrid() {
        QFETCH(QString, mode);
        QFETCH(QStringList, names);
        QFETCH(QStringList, shown);
        useSmallReference();
        SharedState& s = state();
        s.OperatingModeName = mode;
        s.CharWindows = windowsNamed(names);
        auto f = makeWindow();
        FillControls(*f);

        QCOMPARE(shownRowTops(*f), shown);
        for (int i = 0; i < f->windows.windowRows.count(); ++i) {
            // Each row's controls are shown or hidden together with its name label.
            const bool rowShown = isShown(f->windows.lName(i));
            for (QWidget* w : std::initializer_list<QWidget*>{
                     f->windows.chSlate(i), f->windows.chOnOff(i), f->windows.chField(i),
                     f->windows.chSym(i), f->windows.chDblSize(i), f->windows.tVert(i),
                     f->windows.udVer(i), f->windows.tHor(i), f->windows.udHor(i)})
                QCOMPARE(isShown(w), rowShown);
            // Every window starts on (see windowsNamed), so a 0 here means the layout turned a
            // hidden row off.
            QCOMPARE(f->windows.chOnOff(i)->value(), rowShown ? 1 : 0); // a hidden window is off
            QCOMPARE(f->windows.chSlate(i)->value(), rowShown ? 1 : 0);
            // The line spin control sits right after its text, and the text sits 5 px to the right
            // of the bVer heading.
            QCOMPARE(f->windows.udVer(i)->x(),
                     f->windows.tVert(i)->x() + f->windows.tVert(i)->width());
            QCOMPARE(f->windows.tVert(i)->x(), f->windows.bVer->x() + 5);
        }
        // The inner panel's height is 26 px per shown row, converted to twips, plus 20 twips. For
        // example, 2 shown rows give 52 px plus 20 twips, and no rows give 20 twips alone.
        const int lastSeparator = shown.isEmpty() ? 0 : 26 * int(shown.size());
        QCOMPARE(f->windows.pWinIn->height(), px(twips(lastSeparator) + 20));
        // The layout keeps one separator per window plus one, whether or not the window is shown.
        QCOMPARE(f->windows.Line2.count(), int(names.size()) + 1);
        // The scroll bar turns on once the inner panel is at least as tall as the outer one. Its
        // maximum is that difference in twips plus 350.
        const double overhang =
            twips(f->windows.pWinIn->height()) - twips(f->windows.pWinOut->height()) + 350;
        QCOMPARE(f->windows.VScroll1->isEnabled(), overhang >= 350);
        if (f->windows.VScroll1->isEnabled())
            QCOMPARE(f->windows.VScroll1->maximum(), qRound(overhang));
        QCOMPARE(f->windows.VScroll1->value(), 0);
        // The layout always leaves the inner panel scrolled to the top, at 255 twips.
        QCOMPARE(f->windows.pWinIn->y(), px(255));
    }

    // The layout empties the byte monitor for good: the next display refresh, which draws the
    // monitor from the link's state, does not bring the old bytes back.
    void layoutEmptiesTheByteMonitor() {
        useSmallReference();
        state().CharWindows = windowsNamed({"A0", "A1"});
        auto f = makeWindow();
        FillControls(*f);
        // The byte monitor text is put into the link state and flushed to the display. This proves
        // the text is shown before the layout runs.
        f->linkState().setTInputVisible(true);
        f->linkState().setTInput(QStringLiteral("2,4,"));
        flushDisplay();
        QCOMPARE(f->tInput->toPlainText(), QStringLiteral("2,4,"));
        ArrangeWindowGrid(*f);
        QCOMPARE(f->tInput->toPlainText(), QString());
        // A refresh redraws the monitor from the link state. It stays empty only because the
        // layout also cleared that state.
        f->refreshDisplay();
        QCOMPARE(f->tInput->toPlainText(), QString());
        QCOMPARE(f->linkState().tInput(), QString());
    }

    void reloadWindowRows_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("fewer windows") << 4 << 2;
        QTest::newRow("more windows") << 2 << 5;
        QTest::newRow("the same number") << 3 << 3;
    }
    void reloadWindowRows() {
        QFETCH(int, before);
        QFETCH(int, after);
        useSmallReference();
        SharedState& s = state();
        QStringList names;
        for (int i = 0; i < before; ++i)
            names << QStringLiteral("Old%1").arg(i);
        s.CharWindows = windowsNamed(names);
        auto f = makeWindow();
        FillControls(*f);
        // QPointer becomes null once the label is deleted. This lets the test see that row 1 was
        // destroyed and not reused.
        const QPointer<Label> oldRow1 = f->windows.lName(1);

        s.CharWindows.clear();
        for (int i = 0; i < after; ++i)
            s.CharWindows << window(QStringLiteral("New%1").arg(i), 0, 3, 4);
        ReloadWindowRows(*f);

        QVERIFY(oldRow1.isNull()); // every row from 1 up is made anew
        QCOMPARE(f->windows.windowRows.count(), after);
        QCOMPARE(f->windows.Line2.count(), after);
        QCOMPARE(f->windows.lName(0)->caption(), QStringLiteral("New0"));
        for (int i = 0; i < after; ++i) {
            QCOMPARE(f->windows.chSlate(i)->value(), 0);
            QCOMPARE(f->windows.chOnOff(i)->value(), 0);
            QCOMPARE(f->windows.udVer(i)->value(), 4);
            // Length 0 leaves the rightmost column at the full 32.
            QCOMPARE(f->windows.udVer(i)->min(), 30);
            QCOMPARE(f->windows.udHor(i)->max(), 32);
            // Only row 0 is shown straight after the reload. The other rows wait for the grid to
            // be arranged.
            if (i > 0) QVERIFY(!isShown(f->windows.lName(i)));
        }
        ArrangeWindowGrid(*f);
        // Arranging adds the trailing separator and shows every row, since the mode here is not
        // HD.
        QCOMPARE(f->windows.Line2.count(), after + 1);
        QCOMPARE(shownRowTops(*f).size(), after);
    }
};

QM_UI_TEST_MAIN(LayoutTest)
#include "tst_layout.moc"
