// The operator meanwhile and afterwards: a sort of the parameter grid, clicked through the
// window system's own queue while Send Setup runs, costs no parameter and sends none twice; a
// Save meanwhile costs an HD7380Q none of its own settings; "InMode" keeps the mode the
// operator last asked for, whatever took the program offline, also an OffLine chosen while
// entering interactive mode runs; a device under local control at Send Setup's identification
// ends the run but not interactive mode.
#include "InteractiveFixture.h"
#include "device/SetupCommands.h"
#include "platform/FileDialogService.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <qpa/qwindowsysteminterface.h>
#include <utility>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

namespace {

const QString MissingPort = QStringLiteral("/dev/does-not-exist");

// A left click on `widget` through the window system's queue, as a real mouse's press and
// release reach the program.
void clickThroughWindowSystem(QWidget* widget) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPointF local = widget->mapTo(top, widget->rect().center());
    for (const bool press : {true, false})
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, window->mapToGlobal(local), press ? Qt::LeftButton : Qt::NoButton,
            Qt::LeftButton, press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
}

bool isParameterFrame(const QByteArray& frame) {
    return frame.size() > 4 && quint8(frame[2]) == SystemAddress &&
           quint8(frame[4]) == SetParameterCode;
}

// How many of `frames` carry command `code` of the character unit.
int charCommands(const QList<QByteArray>& frames, int code) {
    return int(std::count_if(frames.begin(), frames.end(), [code](const QByteArray& f) {
        return f.size() > 4 && quint8(f[2]) == CharAddress && quint8(f[4]) == code;
    }));
}

} // namespace

class SetupOperatorTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
    }
    void init() { rig.sim.reset(); }
    void cleanup() { rig.settle(100); }

    // The "Description" header clicked while Send Setup runs: every parameter of the list
    // reaches the device once, with its value, and the run completes.
    void headerSortDuringSendSetup_data() {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<int>("clickAfterMs");
        QTest::newRow("offline, 150 ms in") << false << 150;
        QTest::newRow("offline, 500 ms in") << false << 500;
        QTest::newRow("interactive, 150 ms in") << true << 150;
    }
    void headerSortDuringSendSetup() {
        QFETCH(bool, interactive);
        QFETCH(int, clickAfterMs);
        if (interactive)
            rig.loadInteractive();
        else
            rig.load(QStringLiteral("Off"), false);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        w().oView_Click(3); // the Parameters page
        QApplication::processEvents();
        QList<QByteArray> expected;
        for (const ParameterRecord& p : state().ParameterList)
            if (p.Class != 1 && p.Class != 25)
                expected << framed(SetParameterCommand(p.Parameter, p.Class, p.Value));
        QVERIFY(expected.size() > 10);
        const QList<ParameterRecord> before = state().ParameterList;
        rig.sim.setDefaultAnswer(Answer::Ack, 40);
        rig.sim.clearRecord();
        QTimer::singleShot(clickAfterMs, &w(),
                           [this] { clickThroughWindowSystem(w().parameters.bDesc); });
        w().bSConfig->press();
        const QString panel3 = w().panelText(3); // before work put off meanwhile runs
        rig.settle(200);

        QVERIFY2(before.size() == state().ParameterList.size() &&
                     !std::equal(before.begin(), before.end(), state().ParameterList.begin(),
                                 [](const ParameterRecord& a, const ParameterRecord& b) {
                                     return a.Description == b.Description;
                                 }),
                 "the grid was sorted during the run");
        // The run's own frames, up to its closing status request: in interactive mode the rows
        // laid out again may send a parameter of their own after the run.
        QList<QByteArray> frames = rig.sim.frames();
        frames.resize(frames.lastIndexOf(StatusFrame));
        QList<QByteArray> sent;
        for (const QByteArray& f : frames)
            if (isParameterFrame(f)) sent << f;
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sent, expected);
        QVERIFY2(rig.boxes.isEmpty(), qPrintable(rig.boxes.join(" | ")));
        QCOMPARE(panel3, QStringLiteral("7380 Configuration Complete. "));
        QCOMPARE(w().mnuInter->checked(), interactive);
        w().hide();
    }

    // Offline Send Setup to an HD7380Q, the file saved while the run waits for the character
    // style's answer: Save writes its own text into panel 4, yet the run still sends the
    // HD7380Q's SDI program output and down-converter control, and completes.
    void saveDuringSendSetupToAnHD7380Q_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("File > Save") << "Save";
        QTest::newRow("File > Save As") << "Save As";
    }
    void saveDuringSendSetupToAnHD7380Q() {
        QFETCH(QString, command);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("mine.qmk");
        const FileDialogHandler previous = setFileDialogHandler(
            [path](const FileDialogRequest&) -> std::optional<QString> { return path; });
        const auto restore = qScopeGuard([&] { setFileDialogHandler(previous); });
        // The answer comes well inside its wait, also on a loaded machine.
        const LinkTimingForTest longWait(&LinkTimings::TimerNew, 1000);
        rig.sim.setIdentity(QByteArray::fromHex("20"));
        rig.load(QStringLiteral("Off"), false);
        if (command == "Save") { // the file this configuration was saved to before
            w().CD1.FileName = path;
            w().ownsConfigFile = true;
        }
        rig.sim.setAnswer(SetCharStyleCode, Answer::Ack, 150, CharAddress);
        rig.sim.clearRecord();
        rig.boxes.clear();
        bool savedInsideTheWait = false;
        WhenReady save([this] { return charCommands(rig.sim.frames(), SetCharStyleCode) > 0; },
                       [&] {
                           savedInsideTheWait = w().link.ExchangeInProgress();
                           if (command == "Save")
                               w().mnuSav_Click();
                           else
                               w().mnuSave_Click();
                       });
        w().bSConfig->press();
        const QString panel3 = w().panelText(3);
        rig.settle(100);

        QVERIFY(save.done && savedInsideTheWait);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(w().panelText(4), QStringLiteral("File mine Saved "));
        const QList<QByteArray> frames = rig.sim.frames();
        QCOMPARE(charCommands(frames, SetSdiProgramOutCode), 1);
        QCOMPARE(charCommands(frames, SetDownConverterControlCode), 1);
        QCOMPARE(rig.boxes, QStringList());
        QCOMPARE(panel3, QStringLiteral("7380 Configuration Complete. "));
    }

    // "InMode" records the mode the operator last asked for: asking for interactive mode
    // writes "On" whatever comes of it; going offline by itself writes nothing; Mode > OffLine
    // (also while entering interactive mode runs) and the poll when it gives up write "Off".
    void inModeKeepsTheModeAskedFor_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("interactive, the port cannot be opened")
            << "port cannot be opened" << 1 << "On";
        QTest::newRow("interactive, then the port vanishes") << "port vanishes" << 1 << "On";
        QTest::newRow("interactive, then Mode > OffLine") << "Mode > OffLine" << 0 << "Off";
        QTest::newRow("interactive, then the poll gives up") << "poll gives up" << 1 << "Off";
        QTest::newRow("Mode > OffLine while entering identifies the device")
            << "OffLine while identifying" << 0 << "Off";
        QTest::newRow("Mode > OffLine while entering sends the setup")
            << "OffLine while sending" << 0 << "Off";
    }
    void inModeKeepsTheModeAskedFor() {
        QFETCH(QString, what);
        QFETCH(int, boxes);
        // A device that hung up is started again for the next test, whatever this one found.
        const auto restart = qScopeGuard([&] {
            if (what != "port vanishes") return;
            rig.sim.stop();
            if (!rig.sim.start()) qWarning("the simulator did not start again");
        });
        if (what == "port cannot be opened") {
            rig.load(QStringLiteral("Off"), false);
            SaveSetting(PortsSection, QStringLiteral("Com1"), MissingPort);
            rig.boxes.clear();
            w().mnuInter_Click();
        } else if (what.startsWith("OffLine while")) {
            rig.load(QStringLiteral("Off"), false);
            rig.sim.clearRecord();
            rig.boxes.clear();
            // Chosen inside the wait for the first identification's reply, or deep in the setup.
            const bool identifying = what.endsWith("identifying");
            if (identifying)
                rig.sim.setAnswer(IdentificationCode, Answer::Reply, 150, SystemAddress);
            else
                rig.sim.setDefaultAnswer(Answer::Ack, 30);
            const int framesIn = identifying ? 1 : 10;
            WhenReady offLine([this, framesIn] { return rig.sim.frameCount() >= framesIn; },
                              [this] { w().mnuOff_Click(); });
            w().mnuInter_Click(); // entering runs at once: the link is free
            QVERIFY(offLine.done);
            if (identifying) QCOMPARE(rig.sim.frames(), QList<QByteArray>{IdFrame});
        } else {
            rig.loadInteractive();
            QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
            if (what == "port vanishes") {
                rig.sim.hangUp();
                QVERIFY(QTest::qWaitFor([this] { return !w().link.PortOpen(); }, 2000));
            } else if (what == "Mode > OffLine") {
                w().mnuOff_Click();
            } else {
                rig.sim.goSilentAfter(0);
                w().InterTime_Timer();
            }
        }
        rig.settle(300);
        QVERIFY(!w().mnuInter->checked() && w().mnuOff->checked());
        QVERIFY(!w().InterTime->enabled());
        QCOMPARE(int(rig.boxes.size()), boxes);
        QTEST(rig.stored("InMode"), "stored");
    }

    // Offline Send Setup to a device under local control: the status-bar clear timer empties
    // the panels while the operator reads the identification's box, longer than a clear
    // period. The run still ends there: the link kept the device's answer, not panel 1's text.
    void localModeOutlivesTheStatusClear() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setAnswer(IdentificationCode, Answer::LocalMode);
        w().SetTimer(1);
        w().tClearStat->setInterval(20);
        QStringList panel1AfterTheBox;
        rig.whileBoxUp = [&](const QString&) {
            QVERIFY(QTest::qWaitFor([&] { return w().panelText(1).isEmpty(); }));
            QTest::qWait(40); // two more clear periods
            panel1AfterTheBox << w().panelText(1);
        };
        rig.sim.clearRecord();
        w().bSConfig->press();
        rig.whileBoxUp = nullptr;
        w().SetTimer(5);
        QCOMPARE(panel1AfterTheBox, QStringList{QString()}); // the bar was cleared meanwhile
        QCOMPARE(rig.boxes, QStringList{"Local Mode detected, Interactive mode suspended."});
        QCOMPARE(rig.framesAfter(), QList<QByteArray>{IdFrame}); // nothing of the run
        QVERIFY(w().panelText(3) != QStringLiteral("7380 Configuration Complete. "));
        rig.sim.reset();
    }

    // A device under local control when Send Setup identifies it, from the button or from
    // entering interactive mode's own run: the run ends with one box, interactive mode stays
    // on, and the poll watches the device until it is released.
    void localModeAtSendSetupsIdentification() {
        rig.loadInteractive();
        rig.sim.setAnswer(IdentificationCode, Answer::LocalMode);
        rig.sim.setAnswer(VideoStatusCode, Answer::LocalMode);
        w().InterTime->setEnabled(true);
        w().bSConfig->press();
        QCOMPARE(rig.boxes, QStringList{"Local Mode detected, Interactive mode suspended."});
        QCOMPARE(rig.sim.frames(), QList<QByteArray>{IdFrame}); // nothing of the run
        QVERIFY(w().mnuInter->checked());
        QVERIFY(w().InterTime->enabled());
        QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
        QVERIFY(w().panelText(3) != QStringLiteral("7380 Configuration Complete. "));

        // The poll's local-mode probe watches it; released, the device is polled as before. A
        // bare Local Mode byte is no status reply: the probe's wait sends the request once more
        // at its tick, before it ends. The simulator may take that frame only after the tick
        // has returned: its record is waited for.
        w().InterTime->setEnabled(false);
        rig.sim.clearRecord();
        w().InterTime_Timer();
        QTRY_COMPARE(rig.sim.frames(), (QList<QByteArray>{StatusFrame, StatusFrame}));
        QVERIFY(w().mnuInter->checked());
        rig.sim.reset();
        rig.settle(300);
        w().InterTime_Timer(); // the probe finds it released
        QVERIFY(w().panelText(1).isEmpty());
        rig.sim.clearRecord();
        w().InterTime_Timer();
        QCOMPARE(rig.framesAfter(), (QList<QByteArray>{IdFrame, StatusFrame}));
        QVERIFY(w().mnuInter->checked());
        QCOMPARE(rig.boxes.size(), 1);
        w().mnuOff_Click();
    }
};

QM_UI_TEST_MAIN(SetupOperatorTest)
#include "tst_setup_operator.moc"
