// SendWindow, SetWindowHighlight, SendParameter and SendSlate against the simulated 7380:
// the frames the device receives, the boxes, and what each records.

#include "SetupFixture.h"
#include "device/SetupSenders.h"

#include <QElapsedTimer>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

// Drives the senders over an open link against one simulated device shared by all tests. The
// device is started once in initTestCase and reset before each test, and the test then checks the
// frames it received, the message boxes and the recorded state.
class SetupSendersTest : public QObject {
    Q_OBJECT
    SimulatedDevice device_;

    // Shorthand for the simulator inside the shared device.
    sim::Sim7380& sim() { return device_.sim; }
    // An open port with the acknowledgement timer at its interval after identification.
    void open(SetupRig& rig) {
        // Opening goes through the button handler, as a user would. The dPause interval set
        // afterwards is the one sendParameter measures against.
        rig.link.bOpen_Click();
        QVERIFY(rig.link.PortOpen());
        rig.link.dPause.setInterval(setupTimings().dPauseAfterId);
    }
    // The frames received, after a pause long enough for a stray one to arrive.
    QList<QByteArray> framesSettled(int expected) {
        // Waits until the expected number of frames has arrived. If more turn up within 30 ms, all
        // of them are returned, so the comparison fails on the stray frame.
        const QList<QByteArray> frames = device_.framesWhenCount(expected);
        QTest::qWait(30);
        return sim().frameCount() == expected ? frames : sim().frames();
    }

private slots:
    // Every test needs the simulated device; if it fails to start, the whole suite fails here.
    void initTestCase() { QVERIFY(device_.start()); }
    void init() {
        // Clears refusals set by earlier rows and the frames they recorded, so nothing carries
        // over between rows.
        sim().reset();
        sim().clearRecord();
    }

    // Always highlighted; in interactive mode the slate follows, also after a refusal.
    void sendWindow_data() {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("boxes");
        const QByteArray window = framed("02082101C60A020D"); // on, field, symbol, highlighted
        // Offline means not interactive: only the window frame goes out, with no slate after it.
        QTest::newRow("offline") << false << false << QList<QByteArray>{window} << QStringList();
        QTest::newRow("interactive")
            << true << false << QList<QByteArray>{window, framed("02082505")} << QStringList();
        // A refusal of command 0x21 raises the Window Assignment box, yet the slate frame is still
        // sent.
        QTest::newRow("interactive, refused")
            << true << true << QList<QByteArray>{window, framed("02082505")}
            << QStringList{"Window Assignment error"};
    }
    void sendWindow() {
        QFETCH(bool, interactive);
        QFETCH(bool, refused);
        QFETCH(QList<QByteArray>, frames);
        SetupRig rig;
        open(rig);
        rig.host.interactive = interactive;
        // The simulator answers command 0x21 with a Nack carrying the values given.
        if (refused) sim().setAnswer(0x21, Answer::Nack, 0, 0x02);
        SendWindow(rig.link, rig.host, 0);
        QCOMPARE(framesSettled(int(frames.size())), frames);
        QTEST(rig.prompts.texts, "boxes");
        QCOMPARE(state().CharWindows[0].Highlighted, false); // never written by SendWindow
    }

    void setWindowHighlight_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("sendBlocked");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<QString>("panel1");
        QTest::newRow("highlighted")
            << 0 << 0x80 << false << false << QList<QByteArray>{framed("02082101C60A020D")} << true
            << "Ack In";
        QTest::newRow("plain") << 2 << 0 << false << false
                               << QList<QByteArray>{framed("0208210E00000000")} << false
                               << "Ack In";
        // Camera Roll's row is hidden: its slate box counts here, its name label stops it.
        QTest::newRow("name label hidden")
            << 1 << 0x80 << false << false << QList<QByteArray>() << false << "";
        // With sending blocked, nothing goes out, Highlighted stays false and panel 1 stays empty.
        QTest::newRow("sending blocked")
            << 0 << 0x80 << true << false << QList<QByteArray>() << false << "";
        // Even when the device refuses, Highlighted is recorded as true; panel 1 reads ACK LOST
        // instead of Ack In.
        QTest::newRow("refused, still recorded")
            << 0 << 0x80 << false << true << QList<QByteArray>{framed("02082101C60A020D")} << true
            << "ACK LOST";
    }
    void setWindowHighlight() {
        QFETCH(int, window);
        QFETCH(int, flag);
        QFETCH(bool, refused);
        QFETCH(QList<QByteArray>, frames);
        SetupRig rig;
        open(rig);
        // The sendBlocked column is never fetched; the data tag alone decides IsSendBlocked.
        state().IsSendBlocked = QTest::currentDataTag() == QLatin1String("sending blocked");
        if (refused) sim().setAnswer(0x21, Answer::Nack, 0, 0x02);
        rig.host.interactive = true; // no slate follows a highlight
        SetWindowHighlight(rig.link, rig.host, qint16(window), qint16(flag));
        QCOMPARE(framesSettled(int(frames.size())), frames);
        QTEST(state().CharWindows[window].Highlighted, "highlighted");
        // Panel 1 reads "Ack In" after an acknowledged frame and stays empty when no frame was
        // sent.
        QTEST(rig.panel(1), "panel1");
        // A refused highlight raises no message box, unlike SendWindow.
        QCOMPARE(rig.prompts.texts, QStringList());
    }

    void sendParameter_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("boxes");
        // Values go out as four bytes with the low byte first: -2 as FE FF FF FF, and 300 as 2C 01
        // 00 00.
        QTest::newRow("value 0") << 0 << framedAll({"0F00C0010000000000"}) << QStringList();
        QTest::newRow("value -2") << 2 << framedAll({"0F00C00208FEFFFFFF"}) << QStringList();
        QTest::newRow("value 300") << 4 << framedAll({"0F00C001092C010000"}) << QStringList();
        // The parameters at indices 1 and 3 send no frame.
        QTest::newRow("class 1") << 1 << QList<QByteArray>() << QStringList();
        QTest::newRow("class 25") << 3 << QList<QByteArray>() << QStringList();
        // A refusal of command 0xC0 shows "Problem with parameter."; the frame itself is
        // unchanged.
        QTest::newRow("refused") << 0 << framedAll({"0F00C0010000000000"})
                                 << QStringList{"Problem with parameter."};
    }
    void sendParameter() {
        QFETCH(int, index);
        QFETCH(QList<QByteArray>, frames);
        SetupRig rig;
        open(rig);
        if (QTest::currentDataTag() == QLatin1String("refused"))
            sim().setAnswer(0xC0, Answer::Nack, 0, 0x0F);
        QElapsedTimer clock;
        clock.start();
        SendParameter(rig.link, qint16(index));
        // An answered parameter still waits the whole interval.
        if (!frames.isEmpty()) QVERIFY(clock.elapsed() >= setupTimings().dPauseAfterId - 5);
        QCOMPARE(framesSettled(int(frames.size())), frames);
        QTEST(rig.prompts.texts, "boxes");
    }

    void sendSlate_data() {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("sendBlocked");
        QTest::addColumn<int>("preview");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("boxes");
        // A preview state of 1 sends the preview frame. 0 and the greyed 2 both send the slate
        // mode frame instead.
        QTest::newRow("preview") << true << false << 1 << false << framedAll({"02082501"})
                                 << QStringList();
        QTest::newRow("preview refused") << true << false << 1 << true << framedAll({"02082501"})
                                         << QStringList{"Slate On error"};
        QTest::newRow("mode, the later row")
            << true << false << 0 << false << framedAll({"02082505"}) << QStringList();
        QTest::newRow("greyed preview sends the mode")
            << true << false << 2 << false << framedAll({"02082505"}) << QStringList();
        QTest::newRow("mode refused") << true << false << 0 << true << framedAll({"02082505"})
                                      << QStringList{"Slate Mode Assignment error"};
        // Offline or blocked, SendSlate sends nothing and raises no box.
        QTest::newRow("offline") << false << false << 1 << false << QList<QByteArray>()
                                 << QStringList();
        QTest::newRow("sending blocked")
            << true << true << 1 << false << QList<QByteArray>() << QStringList();
    }
    void sendSlate() {
        QFETCH(bool, interactive);
        QFETCH(bool, sendBlocked);
        QFETCH(int, preview);
        QFETCH(bool, refused);
        QFETCH(QList<QByteArray>, frames);
        SetupRig rig;
        open(rig);
        rig.host.interactive = interactive;
        state().IsSendBlocked = sendBlocked;
        // chPrev is the preview check state, using the same 0/1/2 values as the window boxes.
        rig.host.editors.chPrev = preview;
        if (refused) sim().setAnswer(0x25, Answer::Nack, 0, 0x02);
        SendSlate(rig.link, rig.host);
        QCOMPARE(framesSettled(int(frames.size())), frames);
        QTEST(rig.prompts.texts, "boxes");
    }

    // Stops the simulator shared by all tests once they have run.
    void cleanupTestCase() { sim().stop(); }
};

QTEST_GUILESS_MAIN(SetupSendersTest)
#include "tst_setup_senders.moc"
