// One exchange with the device at a time, in the real main window against the simulated
// 7380: a sender reached by a timer while another exchange waits goes out after it, the
// poll starts nothing inside a wait, and an operator's edits made while Send Setup runs end
// on the device and in the editors as they were left.
#include "InteractiveFixture.h"
#include "device/SetupCommands.h"
#include "ui/controls/Visibility.h"

#include <QTimer>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

namespace {

QList<QByteArray> withCode(const QList<QByteArray>& frames, quint8 code) {
    QList<QByteArray> found;
    for (const QByteArray& f : frames)
        if (f.size() > 4 && quint8(f[4]) == code) found << f;
    return found;
}

// Frames for window `number`.
QList<QByteArray> forWindow(const QList<QByteArray>& frames, int number) {
    QList<QByteArray> found;
    for (const QByteArray& f : withCode(frames, SetWindowCode))
        if (f.size() > 5 && quint8(f[5]) == number) found << f;
    return found;
}

} // namespace

class OneExchangeTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }
private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
        rig.loadInteractive();
    }

    // The device refuses a command after a while; the hover timer ticks inside that command's
    // wait. The refusal is reported, and the highlight goes out after the command, not inside
    // its wait, where its Ack would end the wait as if the command had been taken.
    void refusedCommandWithAHoverInsideItsWait() {
        const int row = rig.firstShownWindowRow();
        QVERIFY(row >= 0);
        rig.sim.setAnswer(SetCharInserterCode, Answer::Nack, 120, CharAddress);
        w().lName_MouseMove(row); // the hover timer (60 ms) ticks inside the wait (250 ms)
        w().mnuCharOn_Click();
        QCOMPARE(rig.boxes, QStringList{"Char On error"});
        QVERIFY(!w().mnuCharOn->checked());
        const QList<QByteArray> frames = rig.framesAfter();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0], framed(SetCharInserterCommand(true)));
        const QList<QByteArray> highlight = forWindow(frames, state().CharWindows[row].Number);
        QCOMPARE(highlight.size(), 1);
        QCOMPARE(frames[1], highlight[0]);
        QVERIFY(quint8(highlight[0][6]) & HighlightBit);
        QVERIFY(state().CharWindows[row].Highlighted);
    }

    // A poll tick inside an editor's wait on the longer timer starts no exchange, also when
    // the device has already refused the command ("Nack In" reads as a finished exchange).
    void pollTickInsideAWait() {
        rig.sim.setAnswer(SetDownConverterModeCode, Answer::Nack, 5, CharAddress);
        state().IsPollAllowed = true;
        bool ticked = false;
        QTimer::singleShot(30, this, [&] {
            w().InterTime_Timer();
            ticked = true;
        });
        ComboList* aspect = w().windows.ComWin[0];
        QVERIFY(aspect->listCount() > 1);
        aspect->setListIndex(aspect->listIndex() == 0 ? 1 : 0);
        QVERIFY(ticked);
        const QList<QByteArray> frames = rig.framesAfter();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(quint8(frames[0][4]), SetDownConverterModeCode);
        QCOMPARE(rig.boxes, QStringList{"Down Converter Assignment error"});
    }

    // The operator types a new text window message and turns a window off while Send Setup
    // waits for a parameter's answer. The run holds the link: every later step sends what
    // they left, and their own commands go out once the run has ended. The device and the
    // box end with the new message, the window off.
    void editsDuringSendSetup() {
        const int row = rig.firstShownWindowRow();
        QVERIFY(row >= 0);
        CheckBox* on = w().windows.chOnOff(row);
        const int newOn = on->value() == CheckBox::Set ? CheckBox::Clear : CheckBox::Set;
        const QString message = QStringLiteral("NEW TEXT");
        rig.sim.setAnswer(SetParameterCode, Answer::Ack, 15, SystemAddress);
        QTimer operatorEdits;
        operatorEdits.setInterval(1);
        int editedAfter = -1; // frames the device had when the edits were made
        connect(&operatorEdits, &QTimer::timeout, this, [&] {
            if (rig.sim.frameCount() < 3) return; // identification, status, first parameter
            operatorEdits.stop();
            editedAfter = rig.sim.frameCount();
            w().windows.tWinMess->setText(message);
            on->setValue(newOn);
        });
        operatorEdits.start();

        w().bSConfig->press();

        QCOMPARE(editedAfter, 3);
        QCOMPARE(rig.boxes, QStringList());
        QCOMPARE(w().panelText(3), QString("7380 Configuration Complete. "));
        // Every frame of the run has been answered, so the device has them all; nothing of
        // the edits has gone out yet.
        const int runFrames = int(rig.sim.frames().size());
        const QByteArray text = framed(SetWindowTextCommand(AnsiBytesOf(message)));
        // The run's own text step already carries the new message.
        QCOMPARE(withCode(rig.sim.frames(), SetWindowTextCode), QList<QByteArray>{text});
        // The edits' own commands after the run, in the order they were made: the text, then
        // the window with its slate mode and the characters off and on.
        const auto codesAfterRun = [&] {
            QList<int> codes;
            for (const QByteArray& f : rig.sim.frames().mid(runFrames))
                codes << quint8(f[4]);
            return codes;
        };
        QTRY_COMPARE(codesAfterRun(),
                     (QList<int>{SetWindowTextCode, SetWindowCode, SetSlateModeCode,
                                 SetCharInserterCode, SetCharInserterCode}));
        const QList<QByteArray> frames = rig.framesAfter();
        const QList<QByteArray> afterRun = frames.mid(runFrames);
        QCOMPARE(withCode(afterRun, SetWindowTextCode), QList<QByteArray>{text});
        QCOMPARE(w().windows.tWinMess->text(), message);
        // The run's step that switches the window's highlight off has the row as it was left,
        // and so has the edit's own window command after the run.
        const SetupConfiguration now = w().gatherSetup();
        QCOMPARE(now.row(row).chOnOff, newOn);
        const WindowRecord& window = state().CharWindows[row];
        QVERIFY(forWindow(frames.mid(0, runFrames), window.Number)
                    .contains(framed(WindowCommandOf(window, now.row(row), now.ComWin[3], 0))));
        QCOMPARE(forWindow(afterRun, window.Number),
                 QList<QByteArray>{
                     framed(WindowCommandOf(window, now.row(row), now.ComWin[3], HighlightBit))});
    }

    void cleanupTestCase() { rig.sim.stop(); }
};

QM_UI_TEST_MAIN(OneExchangeTest)
#include "tst_one_exchange.moc"
