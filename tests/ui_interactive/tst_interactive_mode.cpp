// Interactive mode against the simulated 7380: entering it from the load and from the Mode
// menu, the poll's cases, the device's standard changing, the fall-back to offline, and the
// device option menus.
#include "InteractiveFixture.h"
#include "ui/controls/FormTimer.h"

#include <QTimer>
#include <algorithm>

using namespace qm;
using namespace qm::test;

class InteractiveModeTest : public QObject {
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
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60"))); // the list's first
        rig.sim.clearRecord();
    }

    // The load with "InMode" "On" and Yes: the identification, then exactly what the Send
    // Setup button sends, then the poll runs at its interval.
    void loadGoesInteractiveAndSendsTheSetup() {
        rig.load(QStringLiteral("On"), true);
        QVERIFY(w().mnuInter->checked());
        QVERIFY(!w().mnuOff->checked());
        QVERIFY(w().InterTime->enabled());
        QVERIFY(!w().mnuHD7380->isEnabled() && !w().mnuHD7380Q->isEnabled());
        QVERIFY(w().linkState().image1Visible(0));
        QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
        const QList<QByteArray> entered = rig.framesAfter();
        QVERIFY(entered.size() > 10);
        QCOMPARE(entered.first(), IdFrame);

        w().InterTime->setEnabled(false);
        rig.settle();
        rig.sim.clearRecord();
        w().bSConfig->press();
        QCOMPARE(rig.framesAfter(), entered.mid(1));
        QCOMPARE(rig.boxes, QStringList());

        // The poll, at a short interval: identification, status request, and again.
        rig.sim.clearRecord();
        w().InterTime->setInterval(300);
        w().InterTime->setEnabled(true);
        QVERIFY(QTest::qWaitFor([this] { return rig.sim.frameCount() >= 4; }, 3000));
        w().InterTime->setEnabled(false);
        QCOMPARE(rig.sim.frames().mid(0, 4),
                 (QList<QByteArray>{IdFrame, StatusFrame, IdFrame, StatusFrame}));
    }

    // A refused identity leaves the program offline with the hardware menu usable; "InMode"
    // still becomes "On".
    void refusedIdentityStaysOffline() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setIdentity(QByteArray::fromHex("99"));
        rig.sim.clearRecord();
        w().mnuInter_Click();
        QVERIFY(!w().mnuInter->checked());
        QVERIFY(w().mnuOff->checked());
        QVERIFY(!w().InterTime->enabled());
        QVERIFY(w().mnuHD7380->isEnabled() && w().mnuHD7380Q->isEnabled());
        for (int i = 0; i < 5; ++i)
            QVERIFY(!w().linkState().image1Visible(i));
        QCOMPARE(rig.sim.frames(), QList<QByteArray>{IdFrame});
        QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
    }

    void modeMenuWhenAlreadyInThatMode() {
        rig.loadInteractive();
        w().mnuInter_Click(); // already interactive: only the key
        QCOMPARE(rig.framesAfter(), QList<QByteArray>());
        w().mnuOff_Click();
        QVERIFY(w().mnuOff->checked());
        QCOMPARE(w().panelText(2), QStringLiteral("Offline"));
        QCOMPARE(w().linkState().pComBut(), LinkState::Indicator::Red);
        QCOMPARE(rig.stored("InMode"), QStringLiteral("Off"));
        w().setChecks(QStringLiteral("Inter")); // neither "inter" nor "off"
        SaveSetting(WindowSection, QStringLiteral("InMode"), QStringLiteral("x"));
        w().mnuOff_Click(); // already offline: only the key
        QCOMPARE(rig.stored("InMode"), QStringLiteral("Off"));
        QCOMPARE(rig.framesAfter(), QList<QByteArray>());
        QVERIFY(w().mnuOff->checked() && !w().mnuInter->checked());
    }

    // One tick of the poll by where the link's handshake stands and by its guards.
    void pollTick_data() {
        using H = DeviceLink::Handshake;
        QTest::addColumn<H>("handshake");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("ackWaitRunning");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("stillInteractive");
        const QList<QByteArray> none;
        const QStringList quiet;
        const QString commError =
            QStringLiteral("Comm Error, Interactive mode suspended, click OK to continue.");
        QTest::newRow("finished exchange")
            << H::AckIn << true << false << QList{IdFrame, StatusFrame} << quiet << true;
        QTest::newRow("refused exchange")
            << H::NackIn << true << false << QList{IdFrame, StatusFrame} << quiet << true;
        QTest::newRow("none") << H::None << true << false << QList{IdFrame, StatusFrame} << quiet
                              << true;
        QTest::newRow("not allowed") << H::AckIn << false << false << none << quiet << true;
        QTest::newRow("acknowledgement wait running")
            << H::AckIn << true << true << none << quiet << true;
        QTest::newRow("local mode")
            << H::LocalMode << true << false << QList{StatusFrame} << quiet << true;
        // Left by a wait that has ended and was judged: no answer is on its way.
        QTest::newRow("sent, the link free")
            << H::Sent << true << false << QList{IdFrame, StatusFrame} << quiet << true;
        QTest::newRow("lost highlight")
            << H::AckLost << true << false << none << QStringList{commError} << false;
    }
    void pollTick() {
        QFETCH(DeviceLink::Handshake, handshake);
        QFETCH(bool, allowed);
        QFETCH(bool, ackWaitRunning);
        rig.loadInteractive();
        state().IsPollAllowed = allowed;
        w().link.SetHandshake(handshake);
        if (ackWaitRunning) {
            w().link.dPause.setInterval(5000);
            w().link.dPause.setEnabled(true);
        }
        const int step = state().AnimationStep;
        w().InterTime_Timer();
        QTEST(rig.framesAfter(), "frames");
        QTEST(rig.boxes, "boxes");
        QTEST(w().mnuInter->checked(), "stillInteractive");
        // The guards leave even the animation alone.
        QCOMPARE(state().AnimationStep, allowed && !ackWaitRunning ? (step + 1) % 5 : step);
        if (handshake == DeviceLink::Handshake::LocalMode) {
            QVERIFY(w().InterTime->enabled()); // the probe gives the poll back
            QCOMPARE(w().panelText(1), QString());
        }
        if (!w().mnuInter->checked()) {
            QVERIFY(w().mnuOff->checked());
            QVERIFY(!w().InterTime->enabled());
            QCOMPARE(rig.stored("InMode"), QStringLiteral("Off"));
        }
        w().link.dPause.setEnabled(false);
        w().InterTime->setEnabled(false);
    }

    // The device going silent in the middle of Send Setup: two steps without any answer end
    // the run with one message, and the program goes offline, its poll stopped.
    void silentInTheMiddleOfSendSetupGoesOffline() {
        // The steps' waits as every test has them: shortened, the answered run before the
        // silent one timed out on a loaded machine.
        rig.loadInteractive();
        w().bSConfig->press();
        const int wholeRun = int(rig.framesAfter().size());
        rig.sim.clearRecord();
        rig.sim.goSilentAfter(wholeRun - 4); // the identification counts too
        w().bSConfig->press();
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY2(rig.boxes[0].startsWith(
                     "Comm Error, 7380 stopped answering during Send Setup, at the "),
                 qPrintable(rig.boxes[0]));
        QVERIFY(!w().mnuInter->checked() && w().mnuOff->checked());
        QVERIFY(!w().InterTime->enabled());
        QCOMPARE(w().panelText(2), QString("Offline"));
        QCOMPARE(w().linkState().panel3Picture(), LinkState::OfflinePicture);
        QCOMPARE(rig.stored("InMode"), QString("On")); // offline by itself: kept as asked
        rig.boxes.clear();
        rig.sim.clearRecord();
        QCOMPARE(rig.framesAfter(), QList<QByteArray>());
        QCOMPARE(rig.boxes, QStringList());
    }

    // The poll that gives up takes the program offline before its box: nothing is sent, and
    // the editors send nothing, while the operator reads it.
    void pollGoesOfflineBeforeItsBox_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("silent identification") << "silent";
        QTest::newRow("highlight's acknowledgement lost") << "ACK LOST";
    }
    void pollGoesOfflineBeforeItsBox() {
        QFETCH(QString, failure);
        rig.loadInteractive();
        if (failure == "silent")
            rig.sim.goSilentAfter(0);
        else
            w().link.SetHandshake(DeviceLink::Handshake::AckLost);
        QStringList interactiveAtBox;
        rig.whileBoxUp = [&](const QString& text) {
            if (w().mnuInter->checked()) interactiveAtBox << text;
        };
        w().InterTime_Timer();
        rig.whileBoxUp = nullptr;
        QCOMPARE(rig.boxes.size(), 1);
        QCOMPARE(interactiveAtBox, QStringList());
        QVERIFY(!w().mnuInter->checked() && !w().InterTime->enabled());
        QCOMPARE(rig.stored("InMode"), QStringLiteral("Off"));
    }

    // One Ack lost on the line: the device leaves the run's last acknowledgement step (the
    // closing slate) unanswered and answers what follows it. The run reports that step and
    // stays interactive; "Sent" is left in the handshake, and the poll's next ticks ask as
    // usual: no "Comm Error", nothing stored.
    void unansweredLastStepLeavesThePollAsUsual() {
        rig.loadInteractive();
        const auto isSlateMode = [](const QByteArray& f) {
            return f.size() > 4 && quint8(f[4]) == SetSlateModeCode;
        };
        w().bSConfig->press();
        const QList<QByteArray> run = rig.framesAfter();
        QCOMPARE(rig.boxes, QStringList());
        rig.sim.dropAnswer(SetSlateModeCode,
                           int(std::count_if(run.begin(), run.end(), isSlateMode)) - 1);
        rig.sim.clearRecord();
        w().bSConfig->press();
        QCOMPARE(rig.framesAfter(), run);
        QCOMPARE(rig.boxes.size(), 1);
        QCOMPARE(w().link.LastHandshake(), DeviceLink::Handshake::Sent);
        QVERIFY(w().mode().interactive());
        rig.boxes.clear();
        rig.sim.clearRecord();
        w().InterTime_Timer();
        rig.settle();
        w().InterTime_Timer();
        QCOMPARE(rig.framesAfter(), (QList{IdFrame, StatusFrame, IdFrame, StatusFrame}));
        QCOMPARE(rig.boxes, QStringList());
        QVERIFY(w().mode().interactive() && w().mnuInter->checked());
        QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
        w().InterTime->setEnabled(false);
    }

    // A handshake left by what happened offline, "Sent" by Char Inserter > On unanswered (with
    // or without a status clear period after it), "Local Mode" by its refusal under local
    // control, or "ACK LOST" as a lost highlight leaves it in interactive mode just before
    // Mode > OffLine: the device answers again, on
    // another input standard, and Mode > Interactive identifies it; the operator declines
    // the switch to manual mode, so the run ends before any step could write the handshake.
    // The poll's next two periods see only what they saw themselves: two normal polls, the
    // standard question once, still interactive.
    void reenteringForgetsWhatHappenedOffline_data() {
        QTest::addColumn<QString>("offline");
        QTest::newRow("Char On unanswered") << "Sent";
        QTest::newRow("Char On unanswered, a status clear period after it") << "Sent, cleared";
        QTest::newRow("Char On refused under local control") << "Local Mode";
        QTest::newRow("a highlight's acknowledgement lost, then OffLine") << "ACK LOST";
    }
    void reenteringForgetsWhatHappenedOffline() {
        QFETCH(QString, offline);
        if (offline == "ACK LOST") {
            rig.loadInteractive();
            w().link.SetHandshake(DeviceLink::Handshake::AckLost);
            w().mnuOff_Click();
        } else {
            rig.load(QStringLiteral("Off"), false);
            rig.sim.setAnswer(SetCharInserterCode,
                              offline == "Local Mode" ? sim::Answer::LocalMode
                                                      : sim::Answer::Silent,
                              0, CharAddress);
            w().mnuCharOn_Click();
            QCOMPARE(rig.boxes, QStringList{"Char On error"});
        }
        if (offline.endsWith("cleared")) {
            w().SetTimer(1);
            w().tClearStat->setInterval(20);
            QTRY_VERIFY(w().panelText(1).isEmpty());
            w().SetTimer(5);
        }
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("PAL")));
        rig.boxes.clear();
        rig.answers = {false}; // "Video Standard Mismatch, Switch to Manual Mode?" No
        w().mnuInter_Click();
        w().InterTime->setEnabled(false);
        QCOMPARE(rig.boxes.value(1), QStringLiteral("Change Input Source Video, or select the "
                                                    "appropriate Video Standard."));
        QVERIFY(w().mnuInter->checked());
        rig.settle();
        rig.sim.clearRecord();
        rig.boxes.clear();
        for (int tick = 0; tick < 2; ++tick) {
            w().InterTime_Timer();
            rig.settle();
        }
        QCOMPARE(rig.boxes, QStringList{"Video Standard from box changed. Change "
                                        "7380-Quillomark Video Standard?"});
        QCOMPARE(rig.sim.frames(), (QList<QByteArray>{IdFrame, StatusFrame, IdFrame, StatusFrame}));
        QVERIFY(w().mnuInter->checked());
        QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
        w().mnuOff_Click();
    }

    // Mode > OffLine and then Mode > Interactive while entering waits for the identification's
    // reply: that entering ends offline (going offline made the link forget the device it is
    // identifying) and the one asked for last runs afresh, so the program ends interactive
    // with the device identified, not interactive with none.
    void offlineThenInteractiveWhileIdentifying() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setAnswer(IdentificationCode, sim::Answer::Reply, 150, SystemAddress);
        QTimer choices;
        choices.setInterval(5);
        connect(&choices, &QTimer::timeout, this, [&] {
            if (!rig.sim.frames().contains(IdFrame)) return;
            choices.stop();
            w().mnuOff_Click();
            w().mnuInter_Click();
        });
        choices.start();
        w().mnuInter_Click();
        QVERIFY(!choices.isActive());
        rig.settle(300);
        QVERIFY(w().mode().interactive() && w().mnuInter->checked());
        QVERIFY(w().link.Identified());
        // The first entering's request, then the second's own and its setup's.
        QCOMPARE(rig.sim.frames().count(IdFrame), 3);
        QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
        QVERIFY(rig.boxes.isEmpty());
        w().mnuOff_Click();
    }

    // The status-bar clear timer ticking all through an offline Send Setup: every command
    // still counts as answered and the HD7380Q's own settings still go out.
    void statusClearDuringSendSetup() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setIdentity(QByteArray::fromHex("20"));
        w().SetTimer(1);
        w().tClearStat->setInterval(1);
        rig.sim.clearRecord();
        w().bSConfig->press();
        w().SetTimer(5);
        QCOMPARE(rig.boxes, QStringList());
        const QList<QByteArray> frames = rig.framesAfter();
        const auto sent = [&frames](quint8 code) {
            return std::any_of(frames.begin(), frames.end(), [code](const QByteArray& f) {
                return quint8(f[2]) == CharAddress && quint8(f[4]) == code;
            });
        };
        QVERIFY(sent(SetSdiProgramOutCode));
        QVERIFY(sent(SetDownConverterControlCode));
        QCOMPARE(frames.last(), StatusFrame);
    }

    // Offline, the closing step of Send Setup gets no answer: its box comes at the very end of
    // the run, and the operator answers it just before the status-bar clear timer ticks. The
    // closing text in panel 3 stays a whole clear period from there, then the bar is cleared.
    void closingTextStaysAWholeClearPeriod() {
        constexpr int Period = 300;
        rig.load(QStringLiteral("Off"), false);
        w().mnuCharOn->setCheckMark(false); // the characters are switched off at the close only
        w().mnuCharOff->setCheckMark(true);
        rig.sim.setAnswer(SetCharInserterCode, sim::Answer::Silent, 0, CharAddress);
        w().SetTimer(1);
        w().tClearStat->setInterval(Period);
        QObject ticking;
        int ticks = 0;
        connect(w().tClearStat, &FormTimer::tick, &ticking, [&ticks] { ++ticks; });
        QStringList shown;
        const PromptHandler rigBoxes = setPromptHandler([&](const Prompt& p) {
            shown << p.text;
            const int before = ticks;
            if (QTest::qWaitFor([&] { return ticks > before; }, 4 * Period))
                QTest::qWait(Period - 60); // answered just before the next tick
            return PromptAnswer::Ok;
        });
        w().bSConfig->press();
        setPromptHandler(rigBoxes);
        QCOMPARE(shown, QStringList{"Char Off error"});
        QCOMPARE(w().panelText(3), QString("1 step not acknowledged. "));
        QTest::qWait(Period / 2);
        QCOMPARE(w().panelText(3), QString("1 step not acknowledged. "));
        QTRY_COMPARE_WITH_TIMEOUT(w().panelText(3), QString(), 2 * Period);
        w().SetTimer(5);
    }

    // Answered polls turn the activity images 1, 2, 3, 4, 0, 1.
    void animationRunsWhileTheStandardMatches() {
        rig.loadInteractive();
        QString shown;
        for (int tick = 0; tick < 6; ++tick) {
            w().InterTime_Timer();
            rig.settle();
            for (int i = 0; i < 5; ++i)
                if (w().linkState().image1Visible(i)) shown += QString::number(i);
        }
        QCOMPARE(shown, QStringLiteral("123401"));
        QCOMPARE(rig.boxes, QStringList());
    }

    void deviceStandardChanged_data() {
        QTest::addColumn<int>("deviceCode");
        QTest::addColumn<bool>("listLacksIt");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("boxes");
        const QString question =
            "Video Standard from box changed. Change 7380-Quillomark Video Standard?";
        QTest::newRow("Yes selects it") << 2 << false << true << "PAL" << QStringList{question};
        QTest::newRow("No keeps the configuration's")
            << 2 << false << false << "1080i/60" << QStringList{question};
        QTest::newRow("not in the list")
            << 2 << true << true << "1080i/60"
            << QStringList{question, "PAL Input Video Standard not supported. No changes made."};
        QTest::newRow("a reply that names no standard: nothing asked")
            << 0 << false << true << "1080i/60" << QStringList();
    }
    void deviceStandardChanged() {
        QFETCH(int, deviceCode);
        QFETCH(bool, listLacksIt);
        QFETCH(bool, yes);
        rig.loadInteractive();
        if (listLacksIt) w().comVS->removeItem(w().comVS->findText(QStringLiteral("PAL")));
        rig.sim.setVideoStatus(quint8(deviceCode));
        rig.answers = {yes};
        w().InterTime_Timer();
        QTEST(rig.boxes, "boxes");
        QTEST(w().comVS->text(), "selected");
        QCOMPARE(state().LastStandardIndex, quint8(w().comVS->listIndex()));
        // Nothing is sent for the standard itself.
        QCOMPARE(rig.framesAfter(), (QList<QByteArray>{IdFrame, StatusFrame}));
        QVERIFY(w().mnuInter->checked());
    }

    // Status replies that are corrupt, or none at all, from the start of interactive mode:
    // Send Setup says once that it found no standard; the poll then asks nothing, however
    // often it runs, and stays interactive.
    void noValidStatusReplyAsksNothing_data() {
        QTest::addColumn<QByteArray>("reply"); // empty: no reply
        QTest::newRow("bad checksum") << QByteArray::fromHex("02040F003402B6");
        QTest::newRow("count claiming more than arrives") << QByteArray::fromHex("02090F003402B7");
        QTest::newRow("no reply") << QByteArray();
    }
    void noValidStatusReplyAsksNothing() {
        QFETCH(QByteArray, reply);
        rig.load(QStringLiteral("Off"), false);
        if (reply.isEmpty())
            rig.sim.setAnswer(VideoStatusCode, sim::Answer::Silent);
        else
            rig.sim.setRawAnswer(VideoStatusCode, reply);
        w().mnuInter_Click();
        // A device that answers nothing at all to Send Setup's request is silent: its one
        // message, and offline, with no poll to ask again.
        if (reply.isEmpty()) {
            QCOMPARE(rig.boxes, QStringList{"Video Standard not detected. Verify communications."});
            QVERIFY(!w().mnuInter->checked());
            QVERIFY(!w().InterTime->enabled());
            for (int i = 0; i < 5; ++i)
                QVERIFY(!w().linkState().image1Visible(i));
            rig.sim.reset();
            rig.settle(300);
            return;
        }
        w().InterTime->setEnabled(false);
        for (int tick = 0; tick < 3; ++tick) {
            w().InterTime_Timer();
            rig.settle(60);
        }
        QCOMPARE(rig.boxes, QStringList{"Video Standard not detected. Verify communications."});
        QCOMPARE(w().comVS->text(), QStringLiteral("1080i/60"));
        QVERIFY(w().mnuInter->checked());
        for (int i = 0; i < 5; ++i)
            QVERIFY(!w().linkState().image1Visible(i));
        rig.sim.reset();
        rig.settle(300); // the last request's repeat is over before the next test
    }

    // Going offline while the local-mode probe waits does not bring the poll back.
    void offlineDuringTheLocalModeProbeStaysOffline() {
        rig.loadInteractive();
        rig.sim.setAnswer(VideoStatusCode, sim::Answer::Silent);
        w().link.SetHandshake(DeviceLink::Handshake::LocalMode);
        QTimer::singleShot(50, &w(), [this] { w().mnuOff_Click(); });
        w().InterTime_Timer();
        QVERIFY(w().mnuOff->checked());
        QVERIFY(!w().InterTime->enabled());
        rig.sim.reset();
        rig.settle(300); // the unanswered request's repeat is over before the next test
    }

    void standardSelectMode_data() {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("deviceStatus"); // -1: no reply; -2: no reply, interactive
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QString>("panel3");
        QTest::addColumn<QStringList>("boxes");
        const QByteArray toAuto = framed(StandardSelectModeCommand(0));
        const QByteArray toManual = framed(StandardSelectModeCommand(1));
        QTest::newRow("Auto, device in auto")
            << false << 0x04 << QList{StatusFrame} << "In Auto Mode" << QStringList();
        QTest::newRow("Manual, device in auto") << true << 0x04 << QList{StatusFrame, toManual}
                                                << "Changed to Manual Mode" << QStringList();
        QTest::newRow("Auto, device in manual") << false << 0x84 << QList{StatusFrame, toAuto}
                                                << "Changed to Auto Mode" << QStringList();
        QTest::newRow("Manual, device in manual")
            << true << 0x84 << QList{StatusFrame} << "In Manual Mode" << QStringList();
        QTest::newRow("no reply") << false << -1 << QList{StatusFrame} << "Video Sense Sent"
                                  << QStringList{"Mode Set error"};
        // A silent device in interactive mode is lost: the poll's box, offline at once.
        QTest::newRow("no reply, interactive")
            << false << -2 << QList{StatusFrame} << "Video Sense Sent"
            << QStringList{CommErrorMessage};
    }
    void standardSelectMode() {
        QFETCH(bool, manual);
        QFETCH(int, deviceStatus);
        if (deviceStatus == -2)
            rig.loadInteractive();
        else
            rig.load(QStringLiteral("Off"), false); // works offline: opens the port itself
        if (deviceStatus < 0)
            rig.sim.setAnswer(VideoStatusCode, sim::Answer::Silent);
        else
            rig.sim.setVideoStatus(quint8(deviceStatus));
        rig.sim.clearRecord();
        w().mnuAuto->setCheckMark(true);
        state().IsSaved = true;
        manual ? w().mnuMan_Click() : w().mnuAuto_Click();
        QTEST(rig.framesAfter(), "frames");
        QTEST(w().panelText(3), "panel3");
        QTEST(rig.boxes, "boxes");
        QVERIFY(state().IsSaved);
        if (deviceStatus < 0) {
            QVERIFY(!w().mnuAuto->checked() && !w().mnuMan->checked());
            QCOMPARE(w().linkState().pComBut(), LinkState::Indicator::Red);
            QVERIFY(!w().mnuInter->checked() && w().mnuOff->checked());
        } else {
            // The marks follow the device's reply, not the choice.
            QCOMPARE(w().mnuMan->checked(), deviceStatus > 127);
        }
    }

    void charInserter_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("marks"); // on, off
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("Char Off acknowledged")
            << false << int(sim::Answer::Ack) << "01" << QStringList();
        QTest::newRow("Char On acknowledged")
            << true << int(sim::Answer::Ack) << "10" << QStringList();
        QTest::newRow("Char On refused")
            << true << int(sim::Answer::Nack) << "00" << QStringList{"Char On error"};
        QTest::newRow("Char Off unanswered")
            << false << int(sim::Answer::Silent) << "00" << QStringList{"Char Off error"};
    }
    void charInserter() {
        QFETCH(bool, on);
        QFETCH(int, answer);
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setAnswer(SetCharInserterCode, sim::Answer(answer), 0, CharAddress);
        rig.sim.clearRecord();
        state().IsSaved = true;
        on ? w().mnuCharOn_Click() : w().mnuCharOff_Click();
        QCOMPARE(rig.framesAfter(), QList<QByteArray>{framed(SetCharInserterCommand(on))});
        const QString marks = QString::number(int(w().mnuCharOn->checked())) +
                              QString::number(int(w().mnuCharOff->checked()));
        QTEST(marks, "marks");
        QTEST(rig.boxes, "boxes");
        QVERIFY(!state().IsSaved);
    }

    void hardwareType() {
        rig.load(QStringLiteral("Off"), false);
        w().mnuHD7380Q_Click();
        QCOMPARE(state().CurrentHardwareType, QStringLiteral("HD7380Q"));
        QVERIFY(w().mnuHD7380Q->checked() && !w().mnuHD7380->checked());
        QVERIFY(!w().downConverter.fSDIProgramOut->isHidden());
        rig.loadInteractive(); // the simulator says "HD7380"
        w().mnuHD7380Q_Click();
        QCOMPARE(state().CurrentHardwareType, QStringLiteral("HD7380"));
        QVERIFY(w().mnuHD7380->checked() && !w().mnuHD7380Q->checked());
        QVERIFY(w().downConverter.fSDIProgramOut->isHidden());
    }
};

QM_UI_TEST_MAIN(InteractiveModeTest)
#include "tst_interactive_mode.moc"
