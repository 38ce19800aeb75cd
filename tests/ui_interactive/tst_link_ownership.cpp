// The link owns every exchange, in the real main window against the simulated 7380: a step is
// judged on its own answer even when the device's broadcast notice comes during it; put-off
// work waits for the top of the event loop, not only for the end of an exchange; a change's own
// commands go out inside it, ahead of what was put off meanwhile; put-off work follows what it
// changes across a sort; a vanished port, a late device and a device late at start-up end
// offline with few boxes that say what happened. Every test runs with the strict gate.
#include "InteractiveFixture.h"
#include "device/SetupCommands.h"
#include "ui/main/ParameterGridView.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

namespace {

int codeOf(const QByteArray& frame) {
    return frame.size() > 4 ? quint8(frame[4]) : -1;
}
int addressOf(const QByteArray& frame) {
    return frame.size() > 2 ? quint8(frame[2]) : -1;
}
bool isSelectMode(const QByteArray& frame) {
    return addressOf(frame) == SystemAddress && codeOf(frame) == SelectModeCode;
}
bool isCharCommand(const QByteArray& frame, int code) {
    return addressOf(frame) == CharAddress && codeOf(frame) == code;
}

} // namespace

class LinkOwnershipTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    // Sent in interactive mode with characters on; the record cleared.
    void interactiveWithCharactersOn() {
        rig.loadInteractive();
        w().mnuCharOn->setCheckMark(true);
        w().mnuCharOff->setCheckMark(false);
        rig.sim.clearRecord();
        rig.boxes.clear();
    }

    void verifyOfflineAndQuiet() {
        QVERIFY(!w().mnuInter->checked());
        QVERIFY(w().mnuOff->checked());
        QVERIFY(!w().InterTime->enabled());
        // Offline by itself: "InMode" keeps the mode the operator last asked for.
        QCOMPARE(rig.stored(QStringLiteral("InMode")), QStringLiteral("On"));
        QVERIFY(w().panelText(3) != QStringLiteral("Interactive mode enabled "));
        const QStringList boxes = rig.boxes;
        const int frames = rig.sim.frameCount();
        rig.settle(400);
        QCOMPARE(rig.boxes, boxes);
        QCOMPARE(rig.sim.frameCount(), frames);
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

    void cleanup() { rig.settle(100); }

    // The device sends its broadcast notice as the character style command arrives and refuses
    // that command a little later: the refusal is reported, and Select Mode goes out after the
    // run, not in the step's place.
    void noticeDuringAStepLeavesTheStepItsOwnAnswer() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setTrigger(SetCharStyleCode, sim::Sim7380::Trigger::Notice);
        rig.sim.setAnswer(SetCharStyleCode, Answer::Nack, 30, CharAddress);
        rig.sim.clearRecord();
        w().bSConfig->press();
        const QList<QByteArray> frames = rig.framesAfter(300);
        QVERIFY2(rig.boxes.contains(QStringLiteral("Char Style Assignment error")),
                 qPrintable(rig.boxes.join(" | ")));
        QVERIFY(
            rig.boxes.contains(QStringLiteral("Broadcast Mode detected, switched to Select Mode")));
        QCOMPARE(std::count_if(frames.begin(), frames.end(), isSelectMode), 1);
        QVERIFY2(isSelectMode(frames.last()), "Select Mode goes out after the run");
        QVERIFY(w().panelText(3) != QStringLiteral("7380 Configuration Complete. "));
    }

    // Send Setup asked for while the poll's own question is open (a box), or while a dialog of
    // the window is open, waits until it is closed: nothing goes out meanwhile, and no box or
    // question opens over another.
    void putOffWorkWaitsForTheTopOfTheEventLoop_data() {
        QTest::addColumn<QString>("inside");
        QTest::newRow("the poll's standard question") << "box";
        QTest::newRow("a dialog") << "dialog";
    }
    void putOffWorkWaitsForTheTopOfTheEventLoop() {
        QFETCH(QString, inside);
        rig.loadInteractive();
        int framesWhileOpen = -1;
        int deepestBox = 0;
        const PromptHandler boxes = setPromptHandler([&](const Prompt& p) {
            rig.boxes << p.text;
            deepestBox = std::max(deepestBox, promptsOpen());
            if (p.text.startsWith(QStringLiteral("Video Standard from box changed"))) {
                const int before = rig.sim.frameCount();
                w().bSConfig->press(); // the operator's click, inside the question
                QTest::qWait(300);
                framesWhileOpen = rig.sim.frameCount() - before;
                return PromptAnswer::Yes; // the configuration takes the device's standard
            }
            return p.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::No;
        });
        if (inside == "box") {
            rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/50")));
            w().InterTime_Timer();
        } else {
            QDialog dialog(&w());
            QTimer::singleShot(0, &dialog, [&] {
                const int before = rig.sim.frameCount();
                w().bSConfig->press();
                QTest::qWait(300);
                framesWhileOpen = rig.sim.frameCount() - before;
                dialog.reject();
            });
            dialog.exec();
        }
        QCOMPARE(framesWhileOpen, 0);
        const QList<QByteArray> frames = rig.framesAfter(600);
        setPromptHandler(boxes);
        QVERIFY(deepestBox <= 1);
        QVERIFY2(rig.boxes.size() <= 1, qPrintable(rig.boxes.join(" | ")));
        QVERIFY2(frames.size() > 20, "Send Setup ran once the box or dialog was closed");
    }

    // A change's own commands go out inside it: the character size answered late, and the
    // slate duration changed during that wait, goes out after the windows at their new size
    // and the characters on again. With the device silent from the size on, the change says so
    // once and sends nothing more, and the edit made meanwhile finds the program offline.
    void changeSendsItsOwnCommandsFirst_data() {
        QTest::addColumn<bool>("silent");
        QTest::newRow("size answered late") << false;
        QTest::newRow("silent from the size on") << true;
    }
    void changeSendsItsOwnCommandsFirst() {
        QFETCH(bool, silent);
        interactiveWithCharactersOn();
        if (silent)
            rig.sim.goSilentAfter(1); // the characters go off, then nothing is answered
        else
            rig.sim.setAnswer(SetCharSizeCode, Answer::Ack, 150, CharAddress);
        QTimer::singleShot(60, &w(),
                           [this] { w().windows.UDDur->setValue(w().windows.UDDur->value() + 1); });
        ComboList* size = w().windows.ComWin[3];
        size->setListIndex(size->listIndex() == 0 ? 1 : 0);
        const QList<QByteArray> frames = rig.framesAfter(300);
        if (silent) {
            QCOMPARE(rig.boxes, QStringList{CommErrorMessage});
            QCOMPARE(frames.size(), 2); // characters off, the size: nothing after
            verifyOfflineAndQuiet();
            return;
        }
        QVERIFY2(rig.boxes.isEmpty(), qPrintable(rig.boxes.join(" | ")));
        int lastWindow = -1, lastOn = -1, duration = -1;
        for (int i = 0; i < frames.size(); ++i) {
            if (isCharCommand(frames[i], SetWindowCode)) lastWindow = i;
            if (isCharCommand(frames[i], SetCharInserterCode)) lastOn = i;
            if (isCharCommand(frames[i], SetSlateDurationCode)) duration = i;
        }
        QVERIFY(lastWindow > 0);
        QVERIFY2(lastOn > lastWindow, "the characters come back after the windows");
        QVERIFY2(duration > lastOn, "the edit made during the change goes out after it");
    }

    // A parameter changed inside another exchange's wait, then the rows sorted by description
    // before it is sent: the device gets that parameter with its new value, and no other.
    void parameterPutOffFollowsItsRecordAcrossASort() {
        rig.loadInteractive();
        const ParameterRecord before = state().ParameterList.value(0);
        QVERIFY(!before.Description.isEmpty());
        // Halfway into the size's wait: the edit comes inside the change, and the Ack well
        // inside the wait, also on a loaded machine.
        rig.sim.setAnswer(SetCharSizeCode, Answer::Ack, uiTimings().link.dPauseAfterId / 2,
                          CharAddress);
        QTimer::singleShot(60, &w(), [this] {
            auto value = w().parameters.udVal(0);
            value.setValue(value.value() + 1);
            w().bDesc_Click();
        });
        ComboList* size = w().windows.ComWin[3];
        size->setListIndex(size->listIndex() == 0 ? 1 : 0);
        const QList<QByteArray> frames = rig.framesAfter(400);
        QList<QByteArray> parameters;
        for (const QByteArray& f : frames)
            if (addressOf(f) == SystemAddress && codeOf(f) == SetParameterCode) parameters << f;
        // The rows laid out again may send other parameters, each with its own value.
        QCOMPARE(parameters.value(0), framed(SetParameterCommand(before.Parameter, before.Class,
                                                                 qint16(before.Value + 1))));
        for (const QByteArray& f : parameters) {
            const auto& list = state().ParameterList;
            QVERIFY2(std::any_of(list.begin(), list.end(),
                                 [&](const ParameterRecord& p) {
                                     return f == framed(SetParameterCommand(p.Parameter, p.Class,
                                                                            p.Value));
                                 }),
                     qPrintable(f.toHex(' ')));
        }
    }

    // Answers that come only after their waits: the answer a step gets late does not hide the
    // refusal of the next step; a device late from the start is reported as answering too
    // late, in few boxes, with the main window up within seconds.
    void lateAnswerDoesNotHideTheNextRefusal() {
        rig.load(QStringLiteral("Off"), false);
        const int late = uiTimings().link.dPauseAfterId * 3 / 2;
        for (const int code : {EnableVitcCode, DisableVitcCode})
            rig.sim.setAnswer(code, Answer::Ack, late, TimecodeAddress);
        for (const int code : {EnableWhiteFlagCode, DisableWhiteFlagCode})
            rig.sim.setAnswer(code, Answer::Nack, 0, TimecodeAddress);
        w().bSConfig->press();
        rig.settle(200);
        const bool whiteFlag =
            std::any_of(rig.boxes.begin(), rig.boxes.end(), [](const QString& b) {
                return b == QStringLiteral("White Flag Enable error 56") ||
                       b == QStringLiteral("White Flag Enable error 57");
            });
        QVERIFY2(whiteFlag, qPrintable(rig.boxes.join(" | ")));
        QVERIFY(w().panelText(3) != QStringLiteral("7380 Configuration Complete. "));
    }
    // Answers are counted as answers. Offline, the VITC output step's wait takes only a noise
    // byte and its Ack comes after the wait: the late Ack does not acknowledge the white flag
    // step, whose refusal is reported. Interactive, the device's broadcast notice comes at the
    // character style step and the operator switches VITC output while its box is up: Select
    // Mode goes out, and its Ack, 10 ms later, does not acknowledge the VITC command, which the
    // device refuses after 40 ms.
    void sendSetupStepsGetTheirOwnAnswers_data() {
        QTest::addColumn<bool>("interactive");
        QTest::newRow("noise in a step's wait, its Ack after it") << false;
        QTest::newRow("Select Mode's Ack, then a refusal") << true;
    }
    void sendSetupStepsGetTheirOwnAnswers() {
        QFETCH(bool, interactive);
        if (interactive)
            rig.loadInteractive();
        else
            rig.load(QStringLiteral("Off"), false);
        const int vitc = w().outputs.chVITC->value() == 1 ? EnableVitcCode : DisableVitcCode;
        int expectedVitc = vitc;
        if (interactive) {
            rig.sim.setTrigger(SetCharStyleCode, sim::Sim7380::Trigger::Notice);
            rig.sim.setAnswer(SelectModeCode, Answer::Ack, 10, SystemAddress);
            rig.whileBoxUp = [&](const QString& box) {
                if (!box.startsWith(QStringLiteral("Broadcast Mode detected"))) return;
                rig.whileBoxUp = nullptr;
                for (const int code : {EnableVitcCode, DisableVitcCode})
                    rig.sim.setAnswer(code, Answer::Nack, 40, TimecodeAddress);
                const int value = w().outputs.chVITC->value();
                expectedVitc = value == 1 ? DisableVitcCode : EnableVitcCode;
                w().outputs.chVITC->setValue(1 - value); // put off while the box is up
            };
        } else {
            // The Ack halfway into the quiet period after the wait (LateAnswerWait), so that a
            // loaded machine's late timers move it neither into the wait nor past the period.
            // Were it not let come there, it would arrive in the white flag step's wait ahead
            // of that step's own refusal.
            const int lateAck = uiTimings().link.LateAnswerWait / 2;
            rig.sim.setAnswer(vitc, Answer::Ack, uiTimings().link.dPauseAfterId + lateAck,
                              TimecodeAddress);
            rig.sim.setAlso(vitc, QByteArray(1, char(0x55)), 1);
            for (const int code : {EnableWhiteFlagCode, DisableWhiteFlagCode})
                rig.sim.setAnswer(code, Answer::Nack, lateAck + 75, TimecodeAddress);
        }
        rig.sim.clearRecord();
        w().bSConfig->press();
        rig.settle(600);
        const QString vitcError = QStringLiteral("VITC Enable error %1").arg(expectedVitc);
        QTRY_VERIFY2_WITH_TIMEOUT(rig.boxes.contains(vitcError), qPrintable(rig.boxes.join(" | ")),
                                  5000);
        rig.whileBoxUp = nullptr;
        if (!interactive) {
            QTRY_VERIFY2_WITH_TIMEOUT(
                rig.boxes.contains(QStringLiteral("White Flag Enable error 56")) ||
                    rig.boxes.contains(QStringLiteral("White Flag Enable error 57")),
                qPrintable(rig.boxes.join(" | ")), 5000);
            return;
        }
        const QList<QByteArray> frames = rig.sim.frames();
        const auto selectMode = std::find_if(frames.begin(), frames.end(), isSelectMode);
        QVERIFY(selectMode != frames.end());
        QCOMPARE(*(selectMode + 1), framedBytes({0x01, 0x05, expectedVitc}));
        QVERIFY(w().mnuInter->checked()); // refused, not silent
    }

    // The device answers the status request with a refusal, after the request's tick: the
    // poll's repeat gets one too. A parameter's arrow clicked while the poll runs goes out only
    // once the repeat's answer has come, and is judged on its own Ack: no "Problem with
    // parameter." for a value the device took.
    void pollRepeatAnswerIsNotTheNextCommands() {
        // The bound on a late answer raised for this window, so that the refusal can come well
        // after the tick and the repeat's refusal still well inside that bound, on a loaded
        // machine too.
        const LinkTimingForTest longerLateAnswers(&LinkTimings::LateAnswerWait, 500);
        rig.loadInteractive();
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        w().oView_Click(3); // the Parameters page
        QApplication::processEvents();
        int row = -1;
        const QList<ParameterRecord>& list = state().ParameterList;
        for (int i = 0; i < list.size() && row < 0; ++i)
            if (list[i].Class != 1 && list[i].Class != 25 && w().parameters.view->widgetsOf(i))
                row = i;
        QVERIFY(row >= 0);
        QToolButton* up =
            w().parameters.view->widgetsOf(row)->udVal->findChildren<QToolButton*>().value(0);
        QVERIFY(up && up->isVisible());
        // Each request refused 100 ms past the status wait's tick: the first 100 ms after the
        // tick, the repeat's 200 ms before the bound in which the link lets it come.
        rig.sim.setAnswer(VideoStatusCode, Answer::Nack, uiTimings().link.timeRes + 100,
                          SystemAddress);
        rig.sim.clearRecord();
        state().IsPollAllowed = true;
        QTimer::singleShot(uiTimings().link.timeRes / 2, up,
                           [up] { QTest::mouseClick(up, Qt::LeftButton); });
        w().InterTime_Timer();
        rig.settle(3 * uiTimings().link.dPauseAfterId);
        QVERIFY2(!rig.boxes.contains(QStringLiteral("Problem with parameter.")),
                 qPrintable(rig.boxes.join(" | ")));
        const ParameterRecord& p = state().ParameterList[row];
        const QList<QByteArray> frames = rig.sim.frames();
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames.last(), framed(SetParameterCommand(p.Parameter, p.Class, p.Value)));
        QCOMPARE(std::count(frames.begin(), frames.end(), StatusFrame), 2);
        w().hide();
    }

    // The device answers the identification only after the identification has given up (its
    // wait and its quiet period), while the operator reads its failure box: the reply
    // identifies nothing, and the command ends there, whether it was entering interactive
    // mode, Send Setup offline or the poll. Nothing but the request goes out, no box follows,
    // and the program is offline with "InMode" as the command leaves it.
    void lateIdentificationReplyEndsTheCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("inMode");
        QTest::newRow("entering interactive mode") << "enter"
                                                   << "On";
        QTest::newRow("Send Setup offline") << "Send Setup"
                                            << "Off";
        QTest::newRow("the poll") << "poll"
                                  << "Off";
    }
    void lateIdentificationReplyEndsTheCommand() {
        QFETCH(QString, command);
        if (command == "poll") {
            rig.loadInteractive();
        } else {
            rig.load(QStringLiteral("Off"), false);
            w().bGetID->press(); // identified once: the identification's wait is dPauseAfterId
        }
        // The wait and its quiet period are over at 2 * dPauseAfterId; the reply comes a
        // further 300 ms on, while the box is read.
        rig.sim.setAnswer(IdentificationCode, Answer::Reply,
                          2 * uiTimings().link.dPauseAfterId + 300);
        rig.sim.clearRecord();
        rig.boxes.clear();
        bool replyTaken = false;
        rig.whileBoxUp = [&](const QString&) {
            const quint64 before = w().link.messagesTaken();
            replyTaken = QTest::qWaitFor([&] { return w().link.messagesTaken() > before; }, 3000);
        };
        if (command == "enter")
            w().mnuInter_Click();
        else if (command == "Send Setup")
            w().bSConfig->press();
        else
            w().InterTime_Timer();
        rig.whileBoxUp = nullptr;
        QVERIFY(replyTaken);
        QCOMPARE(rig.boxes, QStringList{"Ensure that the PC is properly connected and the proper "
                                        "Com Port is selected from the Options Menu."});
        QVERIFY(!w().link.Identified());
        QCOMPARE(w().panelText(4), QStringLiteral("Get Id Failed. "));
        QCOMPARE(rig.sim.frames(), QList<QByteArray>{IdFrame});
        QVERIFY(w().panelText(3) != QStringLiteral("7380 Configuration Complete. "));
        QVERIFY(!w().mnuInter->checked() && w().mnuOff->checked());
        QVERIFY(!w().InterTime->enabled());
        QTEST(rig.stored(QStringLiteral("InMode")), "inMode");
        rig.sim.reset();
    }

    // Mode > OffLine while Send Setup sends to an identified HD7380Q (chosen while the box of
    // a refused step is read): the run goes on to its end with the device it identified, its
    // own settings (the SDI program output, the down converter control) included, and the
    // program is offline when it ends.
    void offlineDuringSendSetupKeepsTheIdentifiedDevice() {
        rig.sim.setIdentity(QByteArray::fromHex("20"));
        rig.loadInteractive();
        rig.sim.setAnswer(SetCharStyleCode, Answer::Nack, 0, CharAddress);
        rig.whileBoxUp = [this](const QString&) { w().mnuOff_Click(); };
        w().bSConfig->press();
        rig.whileBoxUp = nullptr;
        QCOMPARE(rig.boxes, QStringList{"Char Style Assignment error"});
        const QList<QByteArray> frames = rig.framesAfter();
        const auto sent = [&frames](int code) {
            return std::any_of(frames.begin(), frames.end(), [code](const QByteArray& f) {
                return addressOf(f) == CharAddress && codeOf(f) == code;
            });
        };
        QVERIFY(sent(SetSdiProgramOutCode));
        QVERIFY(sent(SetDownConverterControlCode));
        QVERIFY(w().mnuOff->checked() && !w().InterTime->enabled());
        QVERIFY(!w().link.Identified()); // forgotten once the run ended
    }

    void deviceLateAtStartUp() {
        rig.sim.setDefaultAnswer(Answer::Ack, uiTimings().link.dPauseAfterId * 8 / 5);
        QElapsedTimer clock;
        rig.boxes.clear();
        clock.start();
        rig.load(QStringLiteral("On"), true);
        QVERIFY(clock.elapsed() < 5000);
        QStringList boxes = rig.boxesAtLoad;
        boxes.removeAll(QStringLiteral("Go Interactive? "));
        boxes.removeIf([](const QString& b) { return b.startsWith("Default file"); });
        QVERIFY2(!boxes.isEmpty() && boxes.size() <= 2, qPrintable(boxes.join(" | ")));
        QVERIFY2(boxes.last().contains(QStringLiteral("answers too late")),
                 qPrintable(boxes.join(" | ")));
        for (const QString& box : boxes)
            QVERIFY2(!box.startsWith(QStringLiteral("Ensure")) &&
                         !box.contains(QStringLiteral("stopped answering")),
                     qPrintable(box));
        verifyOfflineAndQuiet();
    }

    // The adapter vanishes while New identifies the device: its box, perhaps the closed
    // port's, and then offline and quiet: interactive mode does not come back on a closed port.
    // Last: the simulator is started afresh after it.
    void portVanishingDuringNewEndsOffline() {
        rig.loadInteractive();
        state().IsSaved = true;
        rig.sim.setTrigger(IdentificationCode, sim::Sim7380::Trigger::HangUp);
        w().mnuNew_Click();
        rig.settle(300);
        QVERIFY2(!rig.boxes.isEmpty() && rig.boxes.size() <= 2, qPrintable(rig.boxes.join(" | ")));
        QVERIFY2(rig.boxes.first().endsWith(
                     QStringLiteral("is no longer available. The program is offline.")),
                 qPrintable(rig.boxes.first()));
        QVERIFY(!w().link.PortOpen());
        verifyOfflineAndQuiet();
        rig.sim.stop();
        QVERIFY(rig.sim.start());
    }
};

QM_UI_TEST_MAIN(LinkOwnershipTest)
#include "tst_link_ownership.moc"
