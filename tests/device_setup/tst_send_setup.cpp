// Send Setup against the simulated 7380 on a pseudo-terminal, through the real serial path:
// the exact frames the device receives, the boxes and questions, and what is restored at
// the end of every path.

#include "SetupFixture.h"
#include "device/SetupCommands.h"
#include "device/SetupSenders.h"
#include "model/ParameterSort.h"

#include <QTimer>
#include <algorithm>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

namespace {

const QByteArray StatusRequest = framed("0F0034");

QByteArray framedCommand(const CommandList& command) {
    QByteArray body;
    for (const quint8 b : command)
        body.append(char(b));
    return sim::Sim7380::frame(body);
}

// What varies between the runs of the configuration from setupEditors().
struct Run {
    bool hd7380q = false;
    bool charOn = true; // mnuCharOn checked (else mnuCharOff)
    bool dups = true;   // chDups
    bool interactive = false;
    QByteArray messageHex = "414243"; // the text window's message as sent
    bool charOffRefused = false;      // the device refuses the characters-off command
};

// Every frame of a whole run of setupEditors() over useSetupReference(), status requests
// included, written out byte by byte.
QList<QByteArray> expectedFrames(const Run& r) {
    QList<QByteArray> c; // command bytes in hex
    c << "0F0034";
    c << "0F00C0010000000000"  // Reference Source 0
      << "0F00C00208FEFFFFFF"  // class 8 parameter 2, -2 (classes 1 and 25 never)
      << "0F00C001092C010000"; // class 9 parameter 1, 300
    c << "01058A01";           // one VITC line
    c << "0105A02001"
      << "0105A02111"
      << "0105A02200"
      << "0105A02300"
      << "0105A02500"
      << "0105A02400"
      << "0105A03009" /* the later "Recorder Time" row */ << "0105A03115";
    c << "01052E"
      << "010538"
      << "0105A90C0C";
    c << "0105A03206"
      << "0105A03307"
      << "0105A03400"
      << "0105A03500"
      << "0105A03600";
    c << (r.dups ? "0105A30E0F0F101011" : "0105A30E000F001000");
    c << "02082301";
    if (r.charOn) c << "02082200";
    c << "02082010";
    if (r.charOn && !r.charOffRefused) c << "02082201";
    c << "020824012C";
    c << "02082505";                // "On GPI": the last row wins, ignored or not
    if (r.hd7380q) c << "02082E01"; // the first "SD Down-Converted" row wins
    c << "02082B01";
    if (r.hd7380q) c << "02082D010A01";
    c << "02082101460A020D" // Video Timecode: on, field, symbol; row 20 / 2
      << "0208210800020206" // Camera Roll: slate box hidden, symbol box greyed
      << "0208280E" + r.messageHex << "0208210E00000000";
    c << "02082101460A020D"
      << "0208210E00000000"; // highlights off; Camera Roll's row hidden
    c << "02082505";
    if (!r.charOn) c << "02082200";
    if (r.charOn && !r.charOffRefused) c << "02082201";
    if (r.interactive) c << "02082505"; // SendSlate
    c << "0F0034";

    QList<QByteArray> frames;
    for (const QByteArray& hex : c)
        frames << sim::Sim7380::frame(QByteArray::fromHex(hex));
    return frames;
}

} // namespace

class SendSetupTest : public QObject {
    Q_OBJECT
    SimulatedDevice device_;

    sim::Sim7380& sim() { return device_.sim; }
    // Opens the port and identifies the device as the Send Setup button does, then clears
    // the simulator's record.
    void identify(SetupRig& rig, const QByteArray& identity = QByteArray::fromHex("02")) {
        sim().setIdentity(identity);
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QVERIFY(rig.link.PortOpen());
        QTRY_VERIFY(sim().frameCount() == 1);
        sim().clearRecord();
    }
    void verifyRestored(SetupRig& rig, bool interactive) {
        QVERIFY(rig.buttonsEnabled());
        QCOMPARE(rig.host.pollChanges,
                 interactive ? QStringList({"off", "on"}) : QStringList({"off"}));
    }

private slots:
    void initTestCase() { QVERIFY(device_.start()); }
    void init() {
        sim().reset();
        sim().clearRecord();
    }

    void wholeRun_data() {
        QTest::addColumn<QByteArray>("identity");
        QTest::addColumn<bool>("charOn");
        QTest::addColumn<bool>("dups");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown"); // the message as the box shows it afterwards
        QTest::addColumn<QByteArray>("messageHex");
        QTest::newRow("HD7380, characters on, duplicate lines on")
            << QByteArray::fromHex("02") << true << true << false << "abc"
            << "ABC" << QByteArray("414243");
        QTest::newRow("HD7380Q, characters off, duplicate lines off, interactive")
            << QByteArray::fromHex("20") << false << false << true
            << QString::fromUtf8("Quillomark café – µ 7380, a message past thirty-two")
            << QString::fromUtf8("QUILLOMARK CAFÉ – µ 7380, A MESS")
            << QByteArray("5155494C4C4F4D41524B20434146C9209620B520373338302C2041204D455353");
        QTest::newRow("HD7380Q, characters on, no message")
            << QByteArray::fromHex("20") << true << false << false << ""
            << "" << QByteArray();
    }
    void wholeRun() {
        QFETCH(QByteArray, identity);
        QFETCH(bool, charOn);
        QFETCH(bool, dups);
        QFETCH(bool, interactive);
        QFETCH(QString, message);
        SetupRig rig;
        identify(rig, identity);
        rig.host.interactive = interactive;
        rig.host.editors.mnuCharOn = charOn;
        rig.host.editors.mnuCharOff = !charOn;
        rig.host.editors.chDups = dups ? 1 : 0;
        rig.host.editors.tWinMess = message;
        for (WindowRecord& w : state().CharWindows)
            w.Highlighted = true;

        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        Run run;
        run.hd7380q = identity == QByteArray::fromHex("20");
        run.charOn = charOn;
        run.dups = dups;
        run.interactive = interactive;
        QFETCH(QByteArray, messageHex);
        run.messageHex = messageHex;
        const QList<QByteArray> expected = expectedFrames(run);
        QCOMPARE(device_.framesWhenCount(int(expected.size())), expected);
        QCOMPARE(rig.prompts.texts, QStringList());
        QCOMPARE(rig.panel(3), QString("7380 Configuration Complete. "));
        QTEST(rig.host.editors.tWinMess, "shown");
        QCOMPARE(rig.host.charMenus,
                 charOn ? QStringList({"on=1 off=0", "on=1 off=0"}) : QStringList());
        // Shown highlighted no more, except the window whose row is hidden.
        QCOMPARE(state().CharWindows[0].Highlighted, false);
        QCOMPARE(state().CharWindows[1].Highlighted, true);
        QCOMPARE(state().CharWindows[2].Highlighted, false);
        // Every control went back to its colour; the buttons were off meanwhile.
        QVERIFY(rig.host.highlights > 0);
        QVERIFY(rig.host.yellow.empty());
        QVERIFY(rig.host.buttonsOffWhileSending);
        verifyRestored(rig, interactive);
        // The character size's long wait gave the acknowledgement timer back.
        QCOMPARE(rig.link.dPause.Interval(), setupTimings().dPauseAfterId);
    }

    void standardMismatch_data() {
        QTest::addColumn<quint8>("status"); // the device's video status byte
        QTest::addColumn<QString>("standard");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<QByteArray>>("settle"); // what goes out before the run starts over
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("comVSYellow");
        const QString manualQuestion = "Video Standard will be changed!";
        const QString autoQuestion = "Video Standard Mismatch, Switch to Manual Mode?";
        // Manual selection (bit 7), the device on 1080i/50.
        QTest::newRow("manual, Yes")
            << quint8(0x85) << "1080i/60" << true << framedAll({"0F002404"})
            << QStringList{manualQuestion} << false;
        QTest::newRow("manual, Yes, 720p/60 as code 8")
            << quint8(0x85) << "720p/60" << true << framedAll({"0F002408"})
            << QStringList{manualQuestion} << false;
        QTest::newRow("manual, No") << quint8(0x85) << "1080i/60" << false << QList<QByteArray>()
                                    << QStringList{manualQuestion} << true;
        QTest::newRow("manual, Yes, a standard the device has no code for")
            << quint8(0x85) << "1080p/25" << true << QList<QByteArray>()
            << QStringList{manualQuestion} << true;
        // Automatic selection.
        QTest::newRow("automatic, Yes")
            << quint8(0x05) << "1080i/60" << true << framedAll({"0F00C0000001000000", "0F002404"})
            << QStringList{autoQuestion} << false;
        QTest::newRow("automatic, No")
            << quint8(0x05) << "1080i/60" << false << QList<QByteArray>()
            << QStringList{autoQuestion,
                           "Change Input Source Video, or select the appropriate Video Standard."}
            << false;
    }
    void standardMismatch() {
        QFETCH(quint8, status);
        QFETCH(QString, standard);
        QFETCH(bool, yes);
        QFETCH(QList<QByteArray>, settle);
        SetupRig rig;
        identify(rig);
        sim().setVideoStatus(status);
        rig.host.interactive = true;
        rig.host.editors.comVS = standard;
        // After Yes the simulator, like the device, takes the standard and the manual
        // selection it is sent: one question, then the whole run.
        rig.prompts.answers << ScriptedQuestions::Answer{yes, {}};
        QStringList panel3;
        connect(&rig.link.StatBar(), &LinkState::changed, this, [&] { panel3 << rig.panel(3); });

        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        QList<QByteArray> expected{StatusRequest};
        expected << settle;
        const bool startedOver = !settle.isEmpty();
        if (startedOver) {
            Run run;
            run.interactive = true;
            expected << expectedFrames(run); // the whole run, from its status request
        }
        QList<QByteArray> frames = device_.framesWhenCount(int(expected.size()));
        if (startedOver) {
            // The device's Ack of the standard command may come in one read with the
            // status reply, which the receiver then drops: the request's repeat brings the
            // standard. Either way the new round starts once the standard is known.
            (void)QTest::qWaitFor([&] { return sim().frames().last() == StatusRequest; }, 2000);
            frames = sim().frames();
            const int newRound = 1 + int(settle.size());
            if (frames.size() == expected.size() + 1 && frames.value(newRound + 1) == StatusRequest)
                frames.removeAt(newRound + 1);
        }
        QCOMPARE(frames, expected);
        QTEST(rig.prompts.texts, "boxes");
        QTEST(rig.host.yellow.count({SetupControl::comVS, 0}) == 1, "comVSYellow");
        QCOMPARE(rig.panel(3) == "7380 Configuration Complete. ", startedOver);
        QCOMPARE(panel3.contains("Changed to Manual Mode"), status == 0x05 && yes);
        QVERIFY(rig.buttonsEnabled());
        // The poll was stopped once for each round and restarted once at the end.
        QCOMPARE(rig.host.pollChanges.last(), QString("on"));
        QCOMPARE(rig.host.pollChanges.count("on"), 1);
    }

    void noStatusReply() {
        SetupRig rig;
        identify(rig);
        sim().setAnswer(0x34, Answer::Silent, 0, 0x0F);
        rig.host.interactive = true;
        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });
        // The request and its one repeat, nothing else.
        QCOMPARE(device_.framesWhenCount(2), (QList<QByteArray>{StatusRequest, StatusRequest}));
        QCOMPARE(rig.prompts.texts,
                 QStringList{"Video Standard not detected. Verify communications."});
        QVERIFY(rig.host.yellow.empty());
        // No answer at all: the device is silent, and the program goes offline rather than
        // poll it into a second message.
        QCOMPARE(rig.linkHost.devicesLost, 1);
        QVERIFY(rig.buttonsEnabled());
        QCOMPARE(rig.host.pollChanges, QStringList{"off"});
        QTest::qWait(2 * setupTimings().timeRes);
        QCOMPARE(sim().frameCount(), 2);
    }

    // A refused step shows its text and the run goes on; the first local-mode answer ends the
    // run with one message. "Complete" only when every step was acknowledged; otherwise panel
    // 3 says how many were not.
    void refusedStep_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("notAcknowledged"); // -1: local mode, the run ends
        const int nack = int(Answer::Nack);
        const int local = int(Answer::LocalMode);
        QTest::newRow("parameter")
            << 0xC0 << 0x0F << nack << QStringList(3, "Problem with parameter.") << 3;
        QTest::newRow("VITC output")
            << 0x2E << 0x01 << nack << QStringList{"VITC Enable error 46"} << 1;
        // One step without any answer among answered ones: its own message, the run goes on.
        QTest::newRow("VITC output, no answer")
            << 0x2E << 0x01 << int(Answer::Silent) << QStringList{"VITC Enable error 46"} << 1;
        QTest::newRow("text, no answer")
            << 0x28 << 0x02 << int(Answer::Silent) << QStringList{"Text Assignment error"} << 1;
        QTest::newRow("white flag line")
            << 0xA9 << 0x01 << nack << QStringList{"White FlagLine Set error 12"} << 1;
        QTest::newRow("VITC lines, local mode")
            << 0xA3 << 0x01 << local << QStringList{"Local Mode detected, Send Setup ended."} << -1;
        QTest::newRow("input assignment")
            << 0xA0 << 0x01 << nack
            << QStringList{"Input assignment TC error",  "Input assignment UB error",
                           "Input assignment AT error",  "Input assignment AU error",
                           "Input assignment LI error",  "Input assignment LK error",
                           "Input assignment LTB error", "Input assignment LUB error",
                           "Input assignment VTB error", "Input assignment VUB error",
                           "Input assignment V2 error",  "Input assignment V3TB error",
                           "Input assignment V3UB error"}
            << 13;
        QTest::newRow("character style")
            << 0x23 << 0x02 << nack << QStringList{"Char Style Assignment error"} << 1;
        QTest::newRow("characters off")
            << 0x22 << 0x02 << nack << QStringList{"Char Off error"} << 1;
        QTest::newRow("text") << 0x28 << 0x02 << nack << QStringList{"Text Assignment error"} << 1;
        QTest::newRow("window") << 0x21 << 0x02 << nack << QStringList(3, "Window Assignment error")
                                << 5;
        QTest::newRow("down converter, local mode")
            << 0x2B << 0x02 << local << QStringList{"Local Mode detected, Send Setup ended."} << -1;
    }
    void refusedStep() {
        QFETCH(int, code);
        QFETCH(int, unit);
        QFETCH(int, answer);
        SetupRig rig;
        identify(rig);
        sim().setAnswer(code, Answer(answer), 0, unit);
        // The indicator as the character size goes out, right after the characters-off step.
        LinkState::Indicator indicatorAfterCharOff = LinkState::Indicator::Yellow;
        rig.host.onHighlight = [&](SetupControl control, int index, bool on) {
            if (control == SetupControl::ComWin && index == 3 && on)
                indicatorAfterCharOff = rig.link.StatBar().pComBut();
        };
        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        Run run;
        run.charOffRefused = code == 0x22;
        QList<QByteArray> expected = expectedFrames(run);
        const bool local = Answer(answer) == Answer::LocalMode;
        if (local) { // nothing after the step the device answered under local control
            for (int i = 0; i < expected.size(); ++i)
                if (quint8(expected[i][2]) == unit && quint8(expected[i][4]) == code) {
                    expected = expected.mid(0, i + 1);
                    break;
                }
            QTest::qWait(100);
        }
        QCOMPARE(device_.framesWhenCount(int(expected.size())), expected);
        QTEST(rig.prompts.texts, "boxes");
        QFETCH(int, notAcknowledged);
        if (local)
            QVERIFY(!rig.panel(3).contains("Complete"));
        else
            QCOMPARE(rig.panel(3),
                     notAcknowledged == 1
                         ? QStringLiteral("1 step not acknowledged. ")
                         : QStringLiteral("%1 steps not acknowledged. ").arg(notAcknowledged));
        if (code == 0x22) { // the characters menus lose both marks, the indicator turns red
            QCOMPARE(rig.host.charMenus, QStringList{"on=0 off=0"});
            QCOMPARE(indicatorAfterCharOff, LinkState::Indicator::Red);
        }
        QVERIFY(rig.host.yellow.empty());
        verifyRestored(rig, false);
    }

    // A step answered under local control ends the run by the answer the link took, also when
    // panel 1 is emptied meanwhile (as the status clear timer does offline).
    void localModeStepWithPanel1Emptied() {
        SetupRig rig;
        identify(rig);
        sim().setAnswer(0xA3, Answer::LocalMode, 0, 0x01);
        QTimer clearing;
        clearing.setInterval(1);
        connect(&clearing, &QTimer::timeout, this, [&] { rig.link.StatBar().setPanel(1, {}); });
        clearing.start();
        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });
        clearing.stop();
        QCOMPARE(rig.prompts.texts, QStringList{"Local Mode detected, Send Setup ended."});
        QVERIFY(!rig.panel(3).contains("Complete"));
    }

    // Edits made while the run goes on (inside the first parameter's wait): every later step
    // sends what the editors and the lists hold then, and the text box keeps the new message.
    void editsDuringTheRun() {
        SetupRig rig;
        identify(rig);
        sim().setAnswer(0xC0, Answer::Ack, 40, 0x0F); // the parameters' waits last a while
        QTimer operatorEdits;
        operatorEdits.setInterval(1);
        bool edited = false;
        connect(&operatorEdits, &QTimer::timeout, this, [&] {
            if (sim().frameCount() < 2) return; // the status request and the first parameter
            operatorEdits.stop();
            edited = true;
            rig.host.editors.tWinMess = "new";
            rig.host.editors.windowRows[0].chOnOff = 0; // Video Timecode off
            state().ParameterList[4].Value = 301;       // Film Rate
        });
        operatorEdits.start();

        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        QVERIFY(edited);
        Run run;
        run.messageHex = "4E4557";
        QList<QByteArray> expected = expectedFrames(run);
        const QByteArray oldWindow = framed("02082101460A020D");
        const QByteArray newWindow = framedCommand(WindowCommandOf(
            state().CharWindows[0], rig.host.editors.row(0), rig.host.editors.ComWin[3], 0, true));
        QVERIFY(newWindow != oldWindow);
        std::replace(expected.begin(), expected.end(), oldWindow, newWindow);
        expected.replace(expected.indexOf(framed("0F00C001092C010000")),
                         framed("0F00C001092D010000"));
        QCOMPARE(device_.framesWhenCount(int(expected.size())), expected);
        QCOMPARE(rig.host.editors.tWinMess, QString("NEW"));
        QCOMPARE(rig.prompts.texts, QStringList());
    }

    // The lists the run walks changed inside one of its waits (the operator sorts the grid,
    // deletes or adds an entry): every parameter and window the run began with goes out once,
    // as it stands when its turn comes; one deleted meanwhile is skipped, one added is left for
    // the next run; the run completes. Entries that share a key (a pair held twice, windows the
    // table does not name, all numbered 0) go out once each, with their own values.
    void listsChangedDuringTheRun_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("firstOfList"); // the frame whose wait sees the change
        QTest::addColumn<QByteArray>("notSent");     // dropped from the whole run's frames
        // The highlights step starts after the change: it goes by the windows' new order.
        QTest::addColumn<bool>("highlightsReordered");
        // The lists also hold a pair twice and, first, two windows the table does not name.
        QTest::addColumn<bool>("doubled");
        const QByteArray firstParameter = framed("0F00C0010000000000");
        const QByteArray firstWindow = framed("02082101460A020D");
        QTest::newRow("parameters sorted the other way")
            << "reverse parameters" << firstParameter << QByteArray() << false << false;
        QTest::newRow("a parameter deleted") << "delete parameter" << firstParameter
                                             << framed("0F00C001092C010000") << false << false;
        QTest::newRow("a parameter added")
            << "add parameter" << firstParameter << QByteArray() << false << false;
        QTest::newRow("windows in the other order")
            << "reverse windows" << firstWindow << QByteArray() << true << false;
        QTest::newRow("a window deleted")
            << "delete window" << firstWindow << framed("0208210800020206") << false << false;
        QTest::newRow("keys held twice, nothing changed")
            << "none" << firstParameter << QByteArray() << false << true;
        QTest::newRow("keys held twice, parameters sorted the other way")
            << "reverse parameters" << firstParameter << QByteArray() << false << true;
        QTest::newRow("keys held twice, parameters sorted by description")
            << "sort by description" << framed("0F00C0051E6F000000") << QByteArray() << false
            << true; // between the two copies
        QTest::newRow("keys held twice, windows in the other order")
            << "reverse windows" << framed("0208210040000000") << QByteArray() << true << true;
    }
    void listsChangedDuringTheRun() {
        QFETCH(QString, change);
        QFETCH(QByteArray, firstOfList);
        QFETCH(QByteArray, notSent);
        QFETCH(bool, highlightsReordered);
        QFETCH(bool, doubled);
        SetupRig rig;
        identify(rig);
        sim().setDefaultAnswer(Answer::Ack, 20);
        QList<QByteArray> expected = expectedFrames(Run{});
        if (doubled) {
            const auto insertAt = [&](qsizetype at, const QList<QByteArray>& frames) {
                for (qsizetype k = 0; k < frames.size(); ++k)
                    expected.insert(at + k, frames[k]);
            };
            // The second copy's description sorts first: the description sort swaps the copies.
            state().ParameterList << ParameterRecord{30, 5, "Zebra: first copy", 111, 0}
                                  << ParameterRecord{30, 5, "Alpha: second copy", 222, 0};
            insertAt(expected.indexOf(framed("0F00C001092C010000")) + 1,
                     framedAll({"0F00C0051E6F000000", "0F00C0051EDE000000"}));
            WindowRecord studioA;
            studioA.Name = "Studio A";
            WindowRecord studioB = studioA;
            studioB.Name = "Studio B";
            state().CharWindows = QList<WindowRecord>{studioA, studioB} + state().CharWindows;
            rig.host.editors.windowRows.prepend({0, 0, 0, 0, 0, true, true}); // B: off
            rig.host.editors.windowRows.prepend({0, 0, 0, 0, 1, true, true}); // A: on
            const QList<QByteArray> studios = framedAll({"0208210040000000", "0208210000000000"});
            const QByteArray timecode = framed("02082101460A020D");
            insertAt(expected.lastIndexOf(timecode), studios); // the highlights
            insertAt(expected.indexOf(timecode), studios);     // the windows
        }
        const int trigger = int(expected.indexOf(firstOfList)) + 1;
        QTimer operatorEdits;
        operatorEdits.setInterval(1);
        bool edited = false;
        connect(&operatorEdits, &QTimer::timeout, this, [&] {
            if (sim().frameCount() < trigger) return;
            operatorEdits.stop();
            edited = true;
            QList<ParameterRecord>& parameters = state().ParameterList;
            QList<WindowRecord>& windows = state().CharWindows;
            QList<WindowRowState>& rows = rig.host.editors.windowRows;
            if (change == "reverse parameters") std::reverse(parameters.begin(), parameters.end());
            if (change == "sort by description") SortByDescription(parameters);
            if (change == "delete parameter") parameters.removeAt(4); // Film Rate
            if (change == "add parameter") parameters.append({7, 3, "Added", 5, 0});
            if (change == "reverse windows") {
                std::reverse(windows.begin(), windows.end());
                std::reverse(rows.begin(), rows.end());
            }
            if (change == "delete window") { // Camera Roll
                windows.removeAt(1);
                rows.removeAt(1);
            }
        });
        operatorEdits.start();

        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        QVERIFY(edited);
        if (!notSent.isEmpty()) QVERIFY(expected.removeOne(notSent));
        if (highlightsReordered) { // each shown window's highlight, in the reversed order
            const qsizetype first = expected.indexOf(firstOfList, trigger);
            const auto& rows = rig.host.editors.windowRows;
            const auto shown = std::count_if(
                rows.cbegin(), rows.cend(), [](const WindowRowState& r) { return r.lNameVisible; });
            std::reverse(expected.begin() + first, expected.begin() + first + shown);
        }
        QCOMPARE(device_.framesWhenCount(int(expected.size())), expected);
        QCOMPARE(rig.prompts.texts, QStringList());
        QCOMPARE(rig.panel(3), QString("7380 Configuration Complete. "));
        QVERIFY(rig.host.yellow.empty());
    }

    // A device that falls silent: the step where it went silent and the next one go out, then
    // one message naming what that step sent ends the run; in interactive mode the program
    // goes offline. The closing slate and the closing status request count as steps; the
    // status request alone without an answer, at the very end, shows its own message.
    void deviceFallsSilent_data() {
        QTest::addColumn<QByteArray>("firstSilent"); // the first frame left unanswered ...
        QTest::addColumn<int>("fromEnd");            // ... or the one this far from the end
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("interactive");
        const auto stopped = [](const char* step) {
            return QString("Comm Error, 7380 stopped answering during Send Setup, at the %1. It "
                           "now holds only part of the configuration. Send Setup ended.")
                .arg(QLatin1String(step));
        };
        QTest::newRow("at the first parameter, interactive")
            << framed("0F00C0010000000000") << 0 << stopped("parameter \"Reference Source\"")
            << true;
        QTest::newRow("at the text window")
            << framed("0208280E414243") << 0 << stopped("text window message") << false;
        QTest::newRow("at the last window")
            << framed("0208210E00000000") << 0 << stopped("window \"Text\"") << true;
        // The closing slate, the characters on, the status request.
        QTest::newRow("at the closing slate")
            << QByteArray() << 3 << stopped("slate mode") << false;
        QTest::newRow("at the closing status request")
            << QByteArray() << 1 << QString("Video Standard not detected. Verify communications.")
            << false;
    }
    void deviceFallsSilent() {
        QFETCH(QByteArray, firstSilent);
        QFETCH(int, fromEnd);
        QFETCH(QString, box);
        QFETCH(bool, interactive);
        SetupRig rig;
        identify(rig);
        const QList<QByteArray> whole = expectedFrames(Run{});
        // frame 0 is the status request
        const int silentAt =
            fromEnd > 0 ? int(whole.size()) - fromEnd : int(whole.indexOf(firstSilent));
        QVERIFY(silentAt > 0);
        sim().goSilentAfter(silentAt);
        rig.host.interactive = interactive;

        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        // The step and the next one; an unanswered status request goes out once more.
        const int sent = std::min(silentAt + 2, int(whole.size()));
        const int repeats = silentAt + 2 >= int(whole.size()) ? 1 : 0;
        QCOMPARE(device_.framesWhenCount(sent + repeats).mid(0, sent), whole.mid(0, sent));
        QCOMPARE(rig.prompts.texts, QStringList{box});
        QCOMPARE(rig.linkHost.devicesLost, 1);
        QVERIFY(rig.panel(3) != QString("7380 Configuration Complete. "));
        QVERIFY(rig.host.yellow.empty());
        verifyRestored(rig, false); // the poll stays off: the program went offline
        QTest::qWait(100);
        QCOMPARE(sim().frameCount(), sent + repeats);
    }

    // A device whose answers come only after the waits (but within the while the link lets a
    // late answer come): two steps in a row end the run with one box that says so, and the
    // program goes offline.
    void deviceAnswersTooLate() {
        SetupRig rig;
        identify(rig);
        // Half a wait past the parameters' wait: in the middle of the while that lets a late
        // answer come (one wait long here), clear of both its ends on a loaded machine too.
        const int late = 3 * setupTimings().dPauseAfterId / 2;
        sim().setAnswer(0xC0, Answer::Ack, late, 0x0F);
        rig.host.interactive = true;

        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        const QList<QByteArray> whole = expectedFrames(Run{});
        QCOMPARE(device_.framesWhenCount(3), whole.mid(0, 3)); // the request, two parameters
        QCOMPARE(rig.prompts.texts,
                 QStringList{"Comm Error, 7380 answers too late during Send Setup, at the "
                             "parameter \"Reference Source\". It now holds only part of the "
                             "configuration. Send Setup ended."});
        QCOMPARE(rig.linkHost.devicesLost, 1);
        QVERIFY(rig.host.yellow.empty());
        verifyRestored(rig, false); // the poll stays off: the program went offline
        QTest::qWait(100);
        QCOMPARE(sim().frameCount(), 3);
    }

    // A device that cannot take the selected standard: the run starts over once, then says so
    // and ends, whatever the operator answers.
    void deviceKeepsAnotherStandard_data() {
        QTest::addColumn<quint8>("status");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QList<QByteArray>>("settle");
        QTest::newRow("manual") << quint8(0x85) << "Video Standard will be changed!"
                                << framedAll({"0F002404"});
        QTest::newRow("automatic")
            << quint8(0x05) << "Video Standard Mismatch, Switch to Manual Mode?"
            << framedAll({"0F00C0000001000000", "0F002404"});
    }
    void deviceKeepsAnotherStandard() {
        QFETCH(quint8, status);
        QFETCH(QString, question);
        QFETCH(QList<QByteArray>, settle);
        SetupRig rig;
        identify(rig);
        sim().setVideoStatus(status); // 1080i/50, the editors 1080i/60
        sim().setKeepsStandard(true);
        rig.host.interactive = true;
        for (int i = 0; i < 5; ++i)
            rig.prompts.answers << ScriptedQuestions::Answer{true, {}};

        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });

        QCOMPARE(rig.prompts.texts,
                 (QStringList{question, "Video Standard not changed, 7380 still reports "
                                        "1080i/50. Send Setup ended."}));
        QTest::qWait(2 * setupTimings().timeRes);
        QList<QByteArray> frames = sim().frames();
        frames.removeAll(StatusRequest); // one per round, and a repeat when the Ack came first
        QCOMPARE(frames, settle);
        QVERIFY(rig.host.yellow.empty());
        QVERIFY(rig.buttonsEnabled());
        QCOMPARE(rig.host.pollChanges, QStringList({"off", "off", "on"})); // two rounds
    }

    // A closed port is no acknowledgement: one box, and the program goes offline.
    void closedPort() {
        SetupRig rig;
        rig.host.interactive = true;
        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });
        QCOMPARE(rig.prompts.texts, QStringList{"Open Com Port before sending cmmands."});
        QCOMPARE(rig.linkHost.devicesLost, 1);
        QVERIFY(rig.host.yellow.empty());
        verifyRestored(rig, false); // the poll stays off: the program went offline
        QTest::qWait(50);
        QCOMPARE(sim().frameCount(), 0);
    }

    // The device vanishing in the middle: the link goes offline with its one message and
    // the run sends nothing more.
    void deviceVanishes() {
        sim::Sim7380 doomed;
        QVERIFY(doomed.start());
        SaveSetting(PortsSection, "Com2", doomed.slavePath());
        SetupRig rig;
        state().PortNumber = 2;
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QVERIFY(rig.link.PortOpen());
        doomed.setAnswer(0x20, Answer::Silent, 0, 0x02);
        rig.host.onHighlight = [&](SetupControl control, int index, bool on) {
            if (control == SetupControl::ComWin && index == 3 && on)
                QTimer::singleShot(20, [&] { doomed.hangUp(); });
        };
        inChange(rig.link, [&] { SendSetup(rig.link, rig.host); });
        // The lost port's message comes with the serial event, once the run has ended.
        QTRY_COMPARE(
            rig.prompts.texts,
            QStringList{QString("Com2 (%1) is no longer available. The program is offline.")
                            .arg(doomed.slavePath())});
        QVERIFY(!rig.link.PortOpen());
        const QList<QByteArray> frames = doomed.frames();
        QCOMPARE(frames.last(), framed("02082010")); // the character size, then nothing
        QVERIFY(rig.host.yellow.empty());
        verifyRestored(rig, false);
    }

    void cleanupTestCase() { sim().stop(); }
};

QTEST_GUILESS_MAIN(SendSetupTest)
#include "tst_send_setup.moc"
