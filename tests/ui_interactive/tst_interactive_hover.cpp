// The window hover highlight and the focus of the main window against the simulated 7380:
// real mouse-move and focus events on the row controls, panels and headers, and the frames
// the device receives; and the video-standard list's handlers.
#include "InteractiveFixture.h"
#include "ui/controls/Visibility.h"
#include "ui/main/MessageBoxPrompt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMessageBox>
#include <QMouseEvent>

using namespace qm;
using namespace qm::test;

namespace {

// A pointer move without buttons over `control`, delivered as the window system would.
void moveOver(QWidget* control) {
    const QPointF at(1, 1);
    QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

void loseFocus(QWidget* control) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control, &out);
}

// The window frames received, as "+n" (window number n highlighted) or "-n" (plain).
QStringList windowTraffic(const QList<QByteArray>& frames) {
    QStringList traffic;
    for (const QByteArray& f : frames) {
        if (f.size() < 8 || quint8(f[4]) != SetWindowCode) {
            traffic << QStringLiteral("other");
            continue;
        }
        traffic << (quint8(f[6]) & 0x80 ? QStringLiteral("+") : QStringLiteral("-")) +
                       QString::number(quint8(f[5]));
    }
    return traffic;
}

} // namespace

class InteractiveHoverTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }
    QList<int> rows; // shown rows, in order

    QString number(int row) { return QString::number(state().CharWindows[row].Number); }
    QStringList traffic() { return windowTraffic(rig.framesAfter()); }
    void clear() {
        rig.settle();
        rig.sim.clearRecord();
    }

private slots:
    void initTestCase() {
        useShortTimings();
        // The hover delay well beyond the 60 ms in which a test finds nothing sent yet: a
        // loaded machine's late timers must not let the delay end inside that wait.
        uiTimings().Timer1 = 200;
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
        rig.loadInteractive();
        rows.clear();
        for (int i = 0; i < w().windows.windowRows.count(); ++i)
            if (isShown(w().windows.lName(i))) rows << i;
        QVERIFY(rows.size() >= 4);
        for (WindowRecord& r : state().CharWindows)
            QVERIFY(!r.Highlighted); // Send Setup leaves every shown window plain
    }

    // Across the rows: each highlight first switches the other one off; movement over the
    // highlighted row sends nothing; the names highlight after the pointer rested.
    void pointerAcrossTheRows() {
        const int a = rows[0], b = rows[1], c = rows[2], d = rows[3];
        moveOver(w().windows.chSlate(a));
        moveOver(w().windows.chSlate(a));
        moveOver(w().windows.tHor(a));
        QCOMPARE(traffic(), QStringList{"+" + number(a)});

        clear();
        moveOver(w().windows.udVer(b)->findChildren<QWidget*>().value(
            0, w().windows.udVer(b))); // its arrow
        QCOMPARE(traffic(), (QStringList{"-" + number(a), "+" + number(b)}));

        clear();
        moveOver(w().windows.lName(c));
        moveOver(w().windows.lName(d));     // within the hover delay: only d
        QCOMPARE(traffic(), QStringList()); // not yet
        QVERIFY(QTest::qWaitFor([this] { return rig.sim.frameCount() >= 2; }, 1000));
        QCOMPARE(traffic(), (QStringList{"-" + number(b), "+" + number(d)}));
        QVERIFY(!w().Timer1->enabled());

        clear();
        moveOver(w().windows.pWinOut);
        moveOver(w().windows.bName);
        QCOMPARE(traffic(), QStringList{"-" + number(d)});
        QVERIFY(!state().CharWindows[d].Highlighted);
    }

    // The inner panel's free area drops a pending hover; the "Position" frame does so offline
    // too.
    void panelsDropAPendingHover() {
        moveOver(w().windows.lName(rows[0]));
        moveOver(w().windows.pWinIn);
        QVERIFY(!w().Timer1->enabled());
        QTest::qWait(2 * uiTimings().Timer1);
        QCOMPARE(traffic(), QStringList());

        w().mnuOff_Click();
        clear();
        moveOver(w().windows.lName(rows[0]));
        QVERIFY(w().Timer1->enabled());
        moveOver(w().windows.fPosition);
        QVERIFY(!w().Timer1->enabled());
        moveOver(w().windows.chOnOff(rows[1]));
        loseFocus(w().windows.chOnOff(rows[1]));
        QCOMPARE(traffic(), QStringList()); // offline nothing is sent
    }

    // Leaving a row control puts its window back to plain, unless it is the highlighted one.
    void focusLossRestoresThePlainWindow() {
        const int a = rows[0], b = rows[1];
        moveOver(w().windows.chField(a));
        clear();
        loseFocus(w().windows.chField(a)); // highlighted: left alone
        loseFocus(w().windows.udHor(b));
        QCOMPARE(traffic(), QStringList{"-" + number(b)});
    }

    // Closing the window with the focus in a row: taking the window down moves the focus,
    // but no handler of the window runs any more (it would run on a window half gone and
    // send over a link already closed).
    void closingWithTheFocusInARowSendsNothing() {
        w().show();
        w().activateWindow();
        if (!QTest::qWaitForWindowActive(&w())) QSKIP("no window activation on this platform");
        QWidget* box = w().windows.chOnOff(rows[1]);
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        clear();
        rig.w.reset();
        QCOMPARE(windowTraffic(rig.framesAfter()), QStringList());
    }

    // A hidden row takes no part, and local mode holds every highlight back.
    void hiddenRowsAndLocalMode() {
        const int a = rows[0], b = rows[1];
        moveOver(w().windows.chSym(a));
        setShown(w().windows.lName(a), false);
        clear();
        moveOver(w().windows.chSym(b));
        QCOMPARE(traffic(), QStringList{"+" + number(b)});
        QVERIFY(state().CharWindows[a].Highlighted); // kept: the switch-off skipped it
        setShown(w().windows.lName(a), true);

        state().IsSendBlocked = true;
        clear();
        moveOver(w().windows.chSym(a));
        QCOMPARE(traffic(), QStringList());
        QVERIFY(state().CharWindows[b].Highlighted);
        state().IsSendBlocked = false;
    }

    // Another application taking the activation switches the highlights off and stops the
    // poll; a message box of the program's own does neither.
    void ownMessageBoxKeepsThePollAndTheHighlight() {
        const PromptHandler scripted = setPromptHandler({});
        installMessageBoxPrompts();
        const struct Restore {
            PromptHandler handler;
            ~Restore() { setPromptHandler(handler); }
        } restore{scripted};
        w().show();
        w().activateWindow();
        if (!QTest::qWaitForWindowActive(&w())) QSKIP("no window activation on this platform");
        const int a = rows[0];
        moveOver(w().windows.chOnOff(a));
        clear();
        QTimer::singleShot(100, &w(), [] {
            if (QWidget* box = QApplication::activeModalWidget())
                static_cast<QMessageBox*>(box)->accept();
        });
        MsgBox(QStringLiteral("Window Assignment error"));
        QTest::qWait(50);
        QVERIFY(state().IsPollAllowed);
        QCOMPARE(traffic(), QStringList());
        QVERIFY(state().CharWindows[a].Highlighted);

        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&w(), &deactivate);
        QVERIFY(!state().IsPollAllowed);
        QCOMPARE(traffic(), QStringList{"-" + number(a)});
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w(), &activate);
        QVERIFY(state().IsPollAllowed);
        w().hide();
    }

    // The list remembers the selection, makes the process modes follow and puts typed text
    // back; it sends nothing.
    void videoStandardList() {
        clear();
        state().IsSaved = true;
        w().comVS->setListIndex(1);
        QCOMPARE(state().LastStandardIndex, quint8(1));
        QCOMPARE(w().downConverter.ComDownConv[0]->entry(0).isEmpty(),
                 w().downConverter.ComDownConv[0]->listCount() == 0);
        for (int i = 0; i < w().downConverter.ComDownConv[0]->listCount(); ++i) {
            bool forStandard = false;
            for (const ProcessModeRecord& m : state().ProcessModes)
                forStandard |= m.Description == w().downConverter.ComDownConv[0]->entry(i) &&
                               m.VideoStandard == w().comVS->text();
            QVERIFY(forStandard);
        }
        w().comVS->setEditText(QStringLiteral("PALX"));
        w().comVS_Change();
        QCOMPARE(w().comVS->text(), w().comVS->entry(1));
        QTest::keyClick(w().comVS, Qt::Key_Down); // from the remembered entry
        QCOMPARE(w().comVS->listIndex(), 2);
        QCOMPARE(state().LastStandardIndex, quint8(2));
        QVERIFY(!state().IsSaved);
        QCOMPARE(traffic(), QStringList());

        w().comVS->clearList(); // empty: a key does nothing
        w().comVS_KeyDown(Qt::Key_A, Qt::NoModifier);
        QCOMPARE(state().LastStandardIndex, quint8(2));
    }
};

QM_UI_TEST_MAIN(InteractiveHoverTest)
#include "tst_interactive_hover.moc"
