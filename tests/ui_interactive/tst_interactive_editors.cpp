// The spin-control editors of the real main window against the simulated 7380: the number
// boxes follow the spin controls, positions reach `CharWindows`, and in interactive mode each
// change sends its one command (a window, the VITC lines) with its failure message.
#include "InteractiveFixture.h"
#include "ui/controls/Visibility.h"

#include <QTimer>
#include <algorithm>

using namespace qm;
using namespace qm::test;

namespace {

using Bytes = QList<int>;

CommandList commandOf(const Bytes& bytes) {
    CommandList c;
    for (const int b : bytes)
        c << quint8(b);
    return c;
}

} // namespace

class InteractiveEditorsTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    // Sets the VITC mode, duplicates and line numbers without their handlers sending.
    void setLines(int lines, bool dups, const QList<int>& numbers) {
        state().IsVitcUpdating = true;
        w().oVITC->setValue(lines - 1, true);
        w().outputs.chDups->setValue(dups ? CheckBox::Set : CheckBox::Clear);
        w().outputs.chSync->setValue(CheckBox::Clear);
        const int elements[] = {1, 2, 3, 5, 6, 7};
        for (int k = 0; k < 6; ++k)
            w().outputs.upVitc1[elements[k]]->setValue(numbers[k]);
        state().IsVitcUpdating = false;
        rig.settle();
        rig.sim.clearRecord();
        state().IsSaved = true;
    }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
    }

    // After the load every number box beside a spin control shows the control's value.
    void numberBoxesShowTheirValues() {
        rig.load(QStringLiteral("Off"), false);
        for (int i = 0; i < w().windows.windowRows.count(); ++i) {
            QCOMPARE(w().windows.tVert(i)->text(),
                     QString::number(std::abs(w().windows.udVer(i)->value())));
            QCOMPARE(w().windows.tHor(i)->text(), QString::number(w().windows.udHor(i)->value()));
        }
        for (const int n : {1, 2, 3, 5, 6, 7})
            QCOMPARE(w().outputs.tLineNumber[n]->text(),
                     QString::number(std::abs(w().outputs.upVitc1[n]->value())));
    }

    void windowPositions_data() {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("window"); // its name; empty: the first shown
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("vertical 5") << true << 5 << QString() << "5" << 5;
        QTest::newRow("vertical -5 as its absolute value") << true << -5 << QString() << "5" << 5;
        QTest::newRow("horizontal -3 as it is") << false << -3 << QString() << "-3" << -3;
        QTest::newRow("horizontal 12") << false << 12 << QString() << "12" << 12;
        QTest::newRow("horizontal 12, the second of two windows numbered 0")
            << false << 12 << "Studio B"
            << "12" << 12;
    }
    // Shown, stored and sent once: the window highlighted at its own new position, then the
    // slate that follows every window sent in interactive mode.
    void windowPositions() {
        QFETCH(bool, vertical);
        QFETCH(int, value);
        QFETCH(QString, window);
        rig.loadInteractive(!window.isEmpty());
        int row = rig.firstShownWindowRow();
        for (int i = 0; i < state().CharWindows.size() && !window.isEmpty(); ++i)
            if (state().CharWindows[i].Name == window) row = i;
        QVERIFY(row >= 0 && isShown(w().windows.lName(row)));
        QVERIFY(window.isEmpty() || state().CharWindows[row].Name == window);
        state().IsSaved = true;
        UpDown* spin = vertical ? w().windows.udVer(row) : w().windows.udHor(row);
        spin->setValue(value);
        const QLineEdit* box = vertical ? w().windows.tVert(row) : w().windows.tHor(row);
        QTEST(box->text(), "shown");
        const WindowRecord& r = state().CharWindows[row];
        QTEST(int(vertical ? r.Top : r.Left), "stored");
        QVERIFY(!state().IsSaved);
        const QList<QByteArray> frames = rig.framesAfter();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(quint8(frames[0][4]), quint8(SetWindowCode));
        QCOMPARE(quint8(frames[0][5]), quint8(r.Number));
        QVERIFY(quint8(frames[0][6]) & 0x80);
        if (!vertical) QCOMPARE(quint8(frames[0][8]), quint8(value));
        QCOMPARE(quint8(frames[1][4]), quint8(SetSlateModeCode));
        QVERIFY(rig.boxes.isEmpty());
    }

    void vitcLineChangeSendsOnce_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("dups");
        QTest::addColumn<QList<int>>("before"); // lines 1, 2, 3, duplicates 5, 6, 7
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<Bytes>("sent"); // L1 D1 L2 D2 L3 D3
        QTest::newRow("three lines follow the first, duplicates off go out as 0")
            << 3 << false << QList<int>{14, 15, 16, 18, 19, 20} << 12 << Bytes{12, 0, 13, 0, 14, 0};
        QTest::newRow("duplicates on go out as they stand")
            << 3 << true << QList<int>{14, 15, 16, 18, 19, 20} << 12
            << Bytes{12, 18, 13, 19, 14, 20};
        QTest::newRow("one line: the others stay")
            << 1 << true << QList<int>{14, 15, 16, 18, 19, 20} << 17
            << Bytes{17, 18, 15, 19, 16, 20};
    }
    void vitcLineChangeSendsOnce() {
        QFETCH(int, lines);
        QFETCH(bool, dups);
        QFETCH(QList<int>, before);
        QFETCH(int, firstLine);
        QFETCH(Bytes, sent);
        rig.loadInteractive();
        setLines(lines, dups, before);
        w().outputs.upVitc1[1]->setValue(firstLine);
        const QList<QByteArray> frames = rig.framesAfter();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0], framed(commandOf(Bytes{0x01, 0x05, SetVitcLinesCode} + sent)));
        QCOMPARE(w().outputs.tLineNumber[1]->text(), QString::number(firstLine));
        QVERIFY(!state().IsSaved);
        QVERIFY(!state().IsVitcUpdating);
        QVERIFY(rig.boxes.isEmpty());
    }

    void vitcLinesNotAcknowledged() {
        rig.loadInteractive();
        setLines(2, false, {14, 15, 16, 18, 19, 20});
        rig.sim.setAnswer(SetVitcLinesCode, sim::Answer::Nack);
        w().outputs.upVitc1[1]->setValue(12);
        QCOMPARE(rig.boxes, QStringList{"Input assignment VUB error"});
        QCOMPARE(w().outputs.upVitc1[2]->value(), 13); // the new numbers stay
        QVERIFY(!state().IsSaved);
    }

    void parameterChangeSendsOneFrame_data() {
        QTest::addColumn<QString>("description"); // of the row edited; empty: the first shown
        QTest::newRow("the first row shown") << QString();
        QTest::newRow("a pair held twice: its first copy") << "Zebra: first copy";
        QTest::newRow("a pair held twice: its second copy") << "Alpha: second copy";
    }
    // A changed value sends its own record once, also where another entry shares its class and
    // number, and marks the configuration changed; a row of class 25 sends nothing.
    void parameterChangeSendsOneFrame() {
        QFETCH(QString, description);
        rig.loadInteractive(!description.isEmpty());
        ParametersPage& p = w().parameters;
        int shown = -1;
        int factory = -1;
        for (int i = 0; i < state().ParameterList.size(); ++i) {
            if (state().ParameterList[i].Class == 25) factory = i;
            if (shown < 0 && p.lClass(i).shown() &&
                (description.isEmpty() || state().ParameterList[i].Description == description))
                shown = i;
        }
        QVERIFY(shown >= 0 && factory >= 0);
        const ParameterRecord before = state().ParameterList[shown];
        state().IsSaved = true;
        p.udVal(shown).setValue(before.Value - 3);
        QCOMPARE(state().ParameterList[shown].Value, qint16(before.Value - 3));
        QCOMPARE(p.tVal(shown).text(), QString::number(before.Value - 3));
        QVERIFY(!state().IsSaved);
        QCOMPARE(rig.framesAfter(), QList<QByteArray>{framed(SetParameterCommand(
                                        before.Parameter, before.Class, before.Value - 3))});
        rig.sim.clearRecord();
        p.udVal(factory).setValue(p.udVal(factory).value() + 1);
        QVERIFY(rig.framesAfter().isEmpty());
        QVERIFY(rig.boxes.isEmpty());
    }

    void doubledPairEditedDuringAWait_data() {
        QTest::addColumn<bool>("sortedMeanwhile");
        QTest::newRow("in place") << false;
        QTest::newRow("the grid sorted by description meanwhile") << true;
    }
    // Both copies of a pair edited while another command waits for its answer: each copy's
    // send is put off on its own and goes out once, with that copy's value, wherever a sort
    // meanwhile moved it.
    void doubledPairEditedDuringAWait() {
        QFETCH(bool, sortedMeanwhile);
        rig.loadInteractive(true);
        setLines(3, false, {14, 15, 16, 18, 19, 20});
        const auto rowOf = [](const QString& description) {
            const QList<ParameterRecord>& list = state().ParameterList;
            for (int i = 0; i < list.size(); ++i)
                if (list[i].Description == description) return i;
            return -1;
        };
        QVERIFY(rowOf("Zebra: first copy") >= 0 && rowOf("Alpha: second copy") >= 0);
        rig.sim.setAnswer(SetVitcLinesCode, sim::Answer::Ack, 100);
        bool edited = false;
        QTimer::singleShot(20, this, [&] {
            w().parameters.udVal(rowOf("Zebra: first copy")).setValue(112);
            w().parameters.udVal(rowOf("Alpha: second copy")).setValue(223);
            if (sortedMeanwhile) w().parameters.bDesc->press();
            edited = true;
        });
        w().outputs.upVitc1[1]->setValue(12);
        QVERIFY(edited);
        QTRY_VERIFY(!w().link.ExchangeInProgress() && w().link.putOffCount() == 0);
        QList<QByteArray> pairFrames;
        for (const QByteArray& f : rig.framesAfter())
            if (f.size() > 6 && quint8(f[4]) == SetParameterCode && quint8(f[5]) == 5 &&
                quint8(f[6]) == 30)
                pairFrames << f;
        std::sort(pairFrames.begin(), pairFrames.end());
        QList<QByteArray> expected{framed(SetParameterCommand(5, 30, 112)),
                                   framed(SetParameterCommand(5, 30, 223))};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(pairFrames, expected);
        QVERIFY(rig.boxes.isEmpty());
    }

    // A value typed into a parameter's value box is sent as an arrow step sends it: one frame
    // with the typed value, no box.
    void typedParameterValueIsSent() {
        rig.loadInteractive();
        ParametersPage& p = w().parameters;
        w().oView_Click(3);
        w().show();
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        p.view->refresh();
        int shown = 0;
        while (shown <= p.grid.ubound() && !p.lClass(shown).shown())
            ++shown;
        const ParameterRowWidgets* row = p.view->widgetsOf(shown);
        QVERIFY(row);
        const ParameterRecord before = state().ParameterList[shown];
        const qint16 typed = before.Value == 500 ? 501 : 500;
        row->tVal->setFocus();
        QTRY_VERIFY(row->tVal->hasFocus());
        row->tVal->selectAll();
        QTest::keyClicks(row->tVal, QString::number(typed));
        QTest::keyClick(row->tVal, Qt::Key_Return);
        QCOMPARE(state().ParameterList[shown].Value, typed);
        QCOMPARE(
            rig.framesAfter(),
            QList<QByteArray>{framed(SetParameterCommand(before.Parameter, before.Class, typed))});
        QVERIFY(rig.boxes.isEmpty());
    }

    // Sorting a sorted list again changes no value: nothing is sent, nothing marked unsaved.
    void resortingSendsNothing() {
        rig.loadInteractive();
        state().IsSaved = true;
        w().parameters.bClass->press();
        QVERIFY(rig.framesAfter().isEmpty());
        QVERIFY(state().IsSaved);
    }

    // Offline the boxes and records follow and the configuration counts as changed, but
    // nothing goes out.
    void offlineSendsNothing() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.clearRecord();
        const int row = rig.firstShownWindowRow();
        state().IsSaved = true;
        w().windows.udHor(row)->setValue(7);
        w().parameters.udVal(0).setValue(w().parameters.udVal(0).value() + 1);
        w().outputs.upVitc1[1]->setValue(w().outputs.upVitc1[1]->value() - 1);
        QCOMPARE(w().windows.tHor(row)->text(), QStringLiteral("7"));
        QCOMPARE(state().CharWindows[row].Left, qint16(7));
        QVERIFY(!state().IsSaved);
        QVERIFY(rig.framesAfter().isEmpty());
        QVERIFY(rig.boxes.isEmpty());
    }
};

QM_UI_TEST_MAIN(InteractiveEditorsTest)
#include "tst_interactive_editors.moc"
