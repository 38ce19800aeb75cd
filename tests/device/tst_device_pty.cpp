// Integration: the program's real QSerialPort path against the simulated 7380 on a
// pseudo-terminal, "Com1" mapped to it through the settings store's section "Ports".

#include "LinkFixture.h"
#include "Sim7380.h"
#include "device/Commands.h"
#include "device/QtSerialLine.h"
#include "platform/SettingsStore.h"
#include "support/CpuTime.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;
using qm::sim::Sim7380;

namespace {
// A link on the real serial line with a fake host.
struct PtyRig {
    // Declared before host and prompts, so it is constructed first: members are built in
    // declaration order, and host takes a reference to link.
    DeviceLink link;
    FakeHost host{link};
    PromptRecorder prompts;
    // Resets the shared state before choosing port 1, so each rig starts from the same state. The
    // host is attached only after link exists.
    explicit PtyRig(const LinkTimings& timings = testTimings()) : link(timings) {
        resetState();
        // Port 1 is the Com1 that initTestCase maps to the simulator's slave path.
        state().PortNumber = 1;
        link.setHost(&host);
    }
    QString panel(int n) const { return link.StatBar().panel(n); }
};

// For replies sent in pieces a few milliseconds apart: the silence that gives a partial frame
// up and the status wait far longer than those gaps, which a loaded machine stretches.
LinkTimings piecesTimings() {
    // Starts from the test timings and widens only the partial-frame silence and the status wait,
    // to 150 and 300 ms. The reply pieces in the tests that use these timings arrive 8 to 10 ms
    // apart.
    LinkTimings t = testTimings();
    t.FrameGap = 150;
    t.timeRes = 300;
    return t;
}
} // namespace

// One simulator and one temporary configuration directory serve every test. init resets the
// simulator and its record between tests, but settings a test saves stay in the store for the
// tests after it.
class PtyTest : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    Sim7380 sim_;

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // XDG_CONFIG_HOME is set before any setting is saved, so the settings file lands inside
        // the temporary directory.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        QString error;
        // On failure, start fills error with its reason, which QVERIFY2 prints.
        QVERIFY2(sim_.start(&error), qPrintable(error));
        // Every test reaches the simulator through this mapping, so a test that remaps Com1 must
        // put it back.
        SaveSetting(PortsSection, "Com1", sim_.slavePath());
    }
    void init() {
        sim_.reset();
        sim_.clearRecord();
    }

    void portNamesComeFromTheSettingsStore() {
        QCOMPARE(ComPortName(1), sim_.slavePath());
        // Com2 has no mapping yet, so the default is used: port n falls back to /dev/ttyS(n-1),
        // for example 4 gives /dev/ttyS3.
        QCOMPARE(ComPortName(2), QString("/dev/ttyS1")); // default
        QCOMPARE(DefaultComPortName(4), QString("/dev/ttyS3"));
        // The key is saved in lower case but read back for port 2, so the lookup does not depend
        // on the key's case.
        SaveSetting(PortsSection, "com2", "/dev/pts/none"); // any case of the key
        QCOMPARE(ComPortName(2), QString("/dev/pts/none"));
        // It is the INI file of the section "Window", under XDG_CONFIG_HOME.
        QVERIFY(
            settingsFilePath().startsWith(config_.filePath("7380-Quillomark/7380-Quillomark.")));
        // The raw file text shows the section header and the Com1 entry exactly as written.
        QFile file(settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("[Ports]"));
        QVERIFY(text.contains("Com1=" + sim_.slavePath().toLocal8Bit()));
    }

    void probeGoesThroughTheSameMap() {
        // A second simulator gives Com3 a real pseudo-terminal, while Com2 and Com4 point at files
        // that do not exist.
        Sim7380 other;
        QVERIFY(other.start());
        SaveSetting(PortsSection, "Com2", config_.filePath("no-such-port"));
        SaveSetting(PortsSection, "Com3", other.slavePath());
        SaveSetting(PortsSection, "Com4", config_.filePath("no-such-port-either"));
        PtyRig rig;
        // The probe returns the digits of the ports that opened, here "13". It marks the others
        // unavailable and leaves every port closed.
        QCOMPARE(rig.link.ProbeComPorts(), QString("13"));
        QVERIFY(state().PortAvailable[1] && state().PortAvailable[3]);
        QVERIFY(!state().PortAvailable[2] && !state().PortAvailable[4]);
        QVERIFY(!rig.link.PortOpen());
    }

    // The system's own reason for a path that does not exist; the port stays closed.
    void openFailureKeepsThePortClosed() {
        PtyRig rig;
        // Com2 is remapped after the rig is built, and the message still names the new path, so
        // the map is read when the port is opened.
        SaveSetting(PortsSection, "Com2", config_.filePath("does-not-exist"));
        state().PortNumber = 2;
        rig.link.bOpen_Click();
        QVERIFY(!rig.link.PortOpen());
        QCOMPARE(rig.panel(2), QString("Port Open Failed "));
        QCOMPARE(rig.prompts.texts,
                 QStringList{QString("Com2 (%1) could not be opened: No such file or directory")
                                 .arg(config_.filePath("does-not-exist"))});
        // With the port closed, SendPacket returns false and prompts the operator instead of
        // writing.
        QVERIFY(!inChange(rig.link, [&] { return rig.link.SendPacket(SelectModeCommand()); }));
        QCOMPARE(rig.prompts.texts.last(), QString("Open Com Port before sending cmmands."));
    }

    // No port opened at start: opening names the port the settings choose ("Comm", else
    // Com1), its path and the system's reason the start's probe got; nothing is opened.
    void portNotFoundAtStart_data() {
        // comm is the Window section's Comm value. named is the port the message must name: an
        // empty choice, or an unmapped one such as 7, falls back to Com1.
        QTest::addColumn<QString>("comm");
        QTest::addColumn<int>("named");
        QTest::newRow("Com3 chosen") << "3" << 3;
        QTest::newRow("empty choice") << QString() << 1;
        QTest::newRow("no such port chosen") << "7" << 1;
    }
    void portNotFoundAtStart() {
        QFETCH(QString, comm);
        QFETCH(int, named);
        // Every port from Com1 to Com4 points at a missing file, so the probe finds none.
        for (int n = 1; n <= 4; ++n)
            SaveSetting(PortsSection, QString("Com%1").arg(n),
                        config_.filePath(QString("gone%1").arg(n)));
        SaveSetting(WindowSection, "Comm", comm);
        PtyRig rig;
        QCOMPARE(rig.link.ProbeComPorts(), QString());
        // PortNumber 0 leaves bOpen_Click to pick the port from the Comm setting.
        state().PortNumber = 0;
        rig.link.bOpen_Click();
        // Restored before the checks: a failing QCOMPARE returns at once, and the tests after this
        // one still need Com1 on the simulator.
        SaveSetting(PortsSection, "Com1", sim_.slavePath());
        SaveSetting(WindowSection, "Comm", "1");
        QVERIFY(!rig.link.PortOpen());
        QCOMPARE(rig.panel(2), QString("Port Open Failed "));
        QCOMPARE(rig.prompts.texts,
                 QStringList{QString("Com%1 (%2) could not be opened: No such file or directory")
                                 .arg(named)
                                 .arg(config_.filePath(QString("gone%1").arg(named)))});
    }

    void identification() {
        PtyRig rig;
        // bGetID_Click opens the port itself. The default identity gives HD7380, and after
        // setIdentity a second click gives HD7380Q.
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QVERIFY(rig.link.PortOpen());
        QCOMPARE(rig.panel(4), QString("HD7380"));
        // A successful identification leaves dPause at the dPauseAfterId interval.
        QCOMPARE(rig.link.dPause.Interval(), testTimings().dPauseAfterId);
        // Only the identification request was written, with no resend.
        QCOMPARE(sim_.frames(), QList<QByteArray>{hex("02030F0035B9")});
        QVERIFY(rig.prompts.texts.isEmpty());
        sim_.setIdentity(hex("20"));
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), QString("HD7380Q"));
        QCOMPARE(state().CurrentHardwareType, QString("HD7380Q"));
    }

    void identificationInLocalMode() {
        PtyRig rig;
        // The simulator answers code 0x35 in local mode, so the identification fails and the
        // operator is told once.
        sim_.setAnswer(0x35, Answer::LocalMode, 0, 0x0F);
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), QString("Get Id Failed. "));
        QCOMPARE(rig.prompts.texts,
                 QStringList{"Local Mode detected, Interactive mode suspended."});
    }

    void acknowledgedCommand() {
        PtyRig rig;
        rig.link.bOpen_Click();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        // Ended by the Ack, well before the wait's tick (400 ms).
        QVERIFY(clock.elapsed() < testTimings().dPause - 100);
        QCOMPARE(sim_.frames(), QList<QByteArray>{hex("0204020822"
                                                      "01CF")});
    }

    void delayedAcknowledgement() {
        PtyRig rig;
        rig.link.bOpen_Click();
        // Every Ack is delayed by 60 ms. The 55 ms bound sits just under that delay and proves the
        // wait held on until the Ack came.
        sim_.setDefaultAnswer(Answer::Ack, 60);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharStyleCommand(3), rig.link.dPause);
        }));
        QVERIFY(clock.elapsed() >= 55);
    }

    void refusedCommandRunsToItsTimer() {
        PtyRig rig;
        rig.link.bOpen_Click();
        // The Nack is shown in panel 1 but does not end the wait. dPause is cut to 100 ms, and the
        // wait returns false only when that interval runs out.
        sim_.setAnswer(0x22, Answer::Nack, 0, 0x02);
        rig.link.dPause.setInterval(100);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(false), rig.link.dPause);
        }));
        QVERIFY(clock.elapsed() >= 100);
        QCOMPARE(rig.panel(1), QString("Nack In"));
    }

    void statusWaitWithASplitReply() {
        PtyRig rig(piecesTimings());
        rig.link.bOpen_Click();
        sim_.setVideoStatus(0xC7);
        // The reply is cut into pieces 10 ms apart, well under the widened 150 ms frame gap, so it
        // is assembled rather than given up.
        sim_.setReplySplit({1, 3}, 10); // 02 | 04 0F 00 | 34 C7 CS, 10 ms apart
        inChange(rig.link, [&] { rig.link.StatusWait(VideoStatusRequest()); });
        QCOMPARE(state().DeviceVideoStandard, QString("625i/50"));
        QCOMPARE(rig.panel(3), QString("No Video Present "));
        QCOMPARE(sim_.frameCount(), 1); // answered before timeRes: no resend
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void statusWaitUnanswered() {
        PtyRig rig;
        rig.link.bOpen_Click();
        // With code 0x34 unanswered, the status wait sends once more when timeRes expires and then
        // stops.
        sim_.setAnswer(0x34, Answer::Silent, 0, 0x0F);
        inChange(rig.link, [&] { rig.link.StatusWait(VideoStatusRequest()); });
        QTRY_COMPARE(sim_.frameCount(), 2);
        // Two more timeRes periods pass with no third frame, and no standard is set.
        QTest::qWait(2 * testTimings().timeRes);
        QCOMPARE(sim_.frameCount(), 2);
        QCOMPARE(state().DeviceVideoStandard, QString());
    }

    void firmwareInPieces() {
        PtyRig rig(piecesTimings());
        rig.link.bOpen_Click();
        sim_.setFirmware(hex("4142434445464748"
                             "01020A"
                             "42"
                             "030405"));
        // Pieces of five bytes, 8 ms apart, all within the widened frame gap. The firmware request
        // is written once.
        sim_.setReplySplit({5, 5, 5}, 8);
        inChange(rig.link, [&] { rig.link.GetFirmwareVersion(); });
        QCOMPARE(state().FirmwareVersion, QString("ABCDEFGH 01020A B 030405"));
        QCOMPARE(sim_.frames(), QList<QByteArray>{hex("02040F003601B6")});
    }

    void broadcastNotice() {
        PtyRig rig;
        rig.link.bOpen_Click();
        // The link answers the notice on its own, from the event loop, hence the QTRY checks. It
        // shows one box, writes one Select Mode frame and reports the switch in panel 3.
        sim_.sendBroadcastNotice();
        QTRY_COMPARE(rig.prompts.texts,
                     QStringList{"Broadcast Mode detected, switched to Select Mode"});
        QTRY_COMPARE(sim_.frames(), QList<QByteArray>{hex("02030F0021CD")});
        QCOMPARE(rig.panel(3), QString("Mode Switched to Select"));
    }

    void garbageAndBadChecksum() {
        PtyRig rig;
        rig.link.bOpen_Click();
        // Bytes that start no message are dropped without a box or a panel text.
        sim_.sendRaw(hex("FFFE7F"));
        QTest::qWait(20);
        QVERIFY(rig.prompts.texts.isEmpty());
        QCOMPARE(rig.panel(3), QString());
        sim_.sendRaw(hex("02040F003405B5")); // bad checksum
        // A bad checksum only sets panel 3. Nothing is dispatched, and the next identification
        // still succeeds.
        QTRY_COMPARE(rig.panel(3), QString("Checksum Error"));
        QCOMPARE(state().VideoStatus, 0);
        // The link still works.
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), QString("HD7380"));
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    // A line with noise in front of the device's answers: every exchange still gets its
    // answer, at the first attempt.
    void noisyLine_data() {
        QTest::addColumn<QByteArray>("everyAnswer"); // noise before every answer
        QTest::addColumn<QByteArray>("replies");     // noise before the reply frames
        QTest::addColumn<bool>("split");             // the noise's first byte arrives alone
        QTest::newRow("stray 02 before the replies") << QByteArray() << hex("02") << false;
        QTest::newRow("stray 02 arriving alone before the replies")
            << QByteArray() << hex("02") << true;
        QTest::newRow("garbage before every answer") << hex("FF137F") << QByteArray() << false;
        QTest::newRow("garbage and a stray 02") << hex("FE") << hex("1102") << false;
    }
    void noisyLine() {
        QFETCH(QByteArray, everyAnswer);
        QFETCH(QByteArray, replies);
        QFETCH(bool, split);
        // setNoise without a code puts noise before every answer; with a code, only before the
        // replies to that code.
        sim_.setNoise(everyAnswer);
        sim_.setNoise(replies, 0x35);
        sim_.setNoise(replies, 0x34);
        // The noise's first byte is sent 10 ms ahead of the rest, which needs the widened frame
        // gap so the receiver waits for it.
        if (split) sim_.setReplySplit({1}, 10);
        PtyRig rig(split ? piecesTimings() : testTimings());
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), QString("HD7380"));
        inChange(rig.link, [&] { rig.link.StatusWait(VideoStatusRequest()); });
        QTRY_COMPARE(state().DeviceVideoStandard, QString("1080i/60"));
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QVERIFY(rig.prompts.texts.isEmpty());
        QCOMPARE(sim_.frameCount(), 3); // nothing asked twice
    }

    void loneStxThenSilence() {
        PtyRig rig;
        rig.link.bOpen_Click();
        sim_.sendRaw(hex("02"));
        // After the frame gap, the recovery reports Buff Over and turns the com indicator yellow,
        // yet the next identification still works.
        QTRY_COMPARE(rig.panel(3), QString("Buff Over"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Yellow);
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), QString("HD7380"));
    }

    // A reply too short for its handler, and a good one behind it in the same read: the
    // recovery drops the short one only, and the good one is taken.
    void shortReplyThenGoodOne() {
        // The answer to code 0x35 is a reply without its data byte, followed by a complete reply,
        // sent in one write.
        sim_.setRawAnswer(0x35, hex("02030F0035B9") + sim::Sim7380::frame(hex("0F003502")));
        PtyRig rig;
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), QString("HD7380"));
        QCOMPARE(rig.panel(3), QString("Buff Over"));
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void recordsEveryFrame() {
        PtyRig rig;
        rig.link.bOpen_Click();
        // bSend, bBroad and the parameter command each write exactly one frame. The simulator
        // records them in order, with no bad frame and no junk.
        inChange(rig.link, [&] { rig.link.bSend_Click(); });
        inChange(rig.link, [&] { rig.link.bBroad_Click(); });
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetParameterCommand(3, 2, -1), rig.link.dPause);
        }));
        QTRY_COMPARE(sim_.frameCount(), 3);
        QCOMPARE(sim_.frames(), (QList<QByteArray>{hex("02030F0021CD"), hex("02030F0022CC"),
                                                   hex("02090F00C00302FFFFFFFF27")}));
        QVERIFY(sim_.badFrames().isEmpty());
        QVERIFY(sim_.junk().isEmpty());
    }

    // A vanished device goes offline once, without spinning, with one box that names the
    // port and its path.
    void vanishedDeviceGoesOffline() {
        Sim7380 doomed;
        QVERIFY(doomed.start());
        // A second simulator on Com2 never answers, so only its hang-up, 30 ms in, can end the
        // 1500 ms wait early.
        doomed.setDefaultAnswer(Answer::Silent);
        SaveSetting(PortsSection, "Com2", doomed.slavePath());
        PtyRig rig;
        state().PortNumber = 2;
        rig.host.mnuInter = true;
        rig.host.mnuOff = false;
        rig.link.bOpen_Click();
        QVERIFY(rig.link.PortOpen());
        rig.link.dPause.setInterval(1500);
        QTimer::singleShot(30, [&] { doomed.hangUp(); });
        // threadCpuMs measures this thread's CPU time. Less than 50 ms over the wait and the 100
        // ms after it shows the link does not spin on the lost line.
        const double cpuBefore = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(
            rig.prompts.texts,
            QStringList{QString("Com2 (%1) is no longer available. The program is offline.")
                            .arg(doomed.slavePath())});
        // Gives a second box or a second offline pass time to appear; neither may.
        QTest::qWait(100);
        const double cpu = threadCpuMs() - cpuBefore;
        QVERIFY2(cpu < 50, qPrintable(QString::number(cpu)));
        QCOMPARE(rig.prompts.texts.size(), 1);
        QVERIFY(!rig.link.PortOpen());
        QCOMPARE(rig.panel(2), QString("Offline"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        QVERIFY(rig.host.mnuOff);
        // The host is switched offline through exactly these calls, in this order, and counts one
        // lost device.
        QCOMPARE(rig.host.calls, (QStringList{"setChecks off", "stopPoll", "setModeMenuOffline"}));
        QCOMPARE(rig.host.devicesLost, 1);
    }

    // Stops the simulator shared by every test.
    void cleanupTestCase() { sim_.stop(); }
};

// Runs without a GUI application; the event loop still drives the timers and the QTRY waits.
QTEST_GUILESS_MAIN(PtyTest)
#include "tst_device_pty.moc"
