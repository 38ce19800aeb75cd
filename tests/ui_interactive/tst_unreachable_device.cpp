// A device the program cannot reach or that stops answering, against the simulated 7380: a
// port that cannot be opened, also one not found at start, ends every command that needs it
// with one box (Char On and Char Off still set the configuration's setting); the poll goes
// offline at the first identification the device no longer answers; the poll's standard
// question, answered No, is not asked again until something changes.
#include "InteractiveFixture.h"

#include <functional>
#include <map>

using namespace qm;
using namespace qm::test;

namespace {

const QString MissingPort = QStringLiteral("/dev/does-not-exist");
const QString NotOpened =
    QStringLiteral("Com1 (/dev/does-not-exist) could not be opened: No such file or directory");
const QString Unreachable = QStringLiteral(
    "Ensure that the PC is properly connected and the proper Com Port is selected from the "
    "Options Menu.");
const QString StandardQuestion =
    QStringLiteral("Video Standard from box changed. Change 7380-Quillomark Video Standard?");

} // namespace

class UnreachableDeviceTest : public QObject {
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

    // Every command that opens the port itself says once which port could not be opened,
    // where and why, whether the port went after the start or was not found at start, and
    // goes no further: nothing is sent, the program stays offline, the configuration and the
    // check marks are as they were. Char On and Char Off count as acknowledged: their entry
    // is checked and the configuration changed, as an operator without a device needs.
    void portThatCannotBeOpened_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("missingAtStart");
        for (const QString command :
             {"Open", "Get ID", "Send Setup", "Interactive", "Go Interactive at start", "Char On",
              "Char Off", "Auto", "Send", "Broad"}) {
            QTest::addRow("%s", qPrintable(command)) << command << false;
            if (command != "Go Interactive at start")
                QTest::addRow("%s, missing at start", qPrintable(command)) << command << true;
        }
    }
    void portThatCannotBeOpened() {
        QFETCH(QString, command);
        QFETCH(bool, missingAtStart);
        if (command == "Go Interactive at start") {
            // The port was there when the start probed it and is gone when the operator says
            // Yes.
            const PromptHandler rigs = setPromptHandler({});
            QStringList afterYes; // the load clears the rig's own record at its end
            bool asked = false;
            setPromptHandler([&](const Prompt& p) {
                if (asked) afterYes << p.text;
                if (p.text == QLatin1String("Go Interactive? ")) {
                    asked = true;
                    SaveSetting(PortsSection, QStringLiteral("Com1"), MissingPort);
                }
                return rigs(p);
            });
            rig.sim.clearRecord();
            rig.load(QStringLiteral("On"), true);
            setPromptHandler(rigs);
            QVERIFY(asked);
            rig.boxes = afterYes;
            QCOMPARE(rig.stored("InMode"), QStringLiteral("On"));
        } else {
            if (missingAtStart) {
                rig.load(QStringLiteral("Off"), false, MissingPort);
                QCOMPARE(state().PortNumber, 0);
            } else {
                rig.load(QStringLiteral("Off"), false);
                SaveSetting(PortsSection, QStringLiteral("Com1"), MissingPort);
            }
            rig.sim.clearRecord();
            state().IsSaved = true;
            const std::map<QString, std::function<void()>> commands{
                {"Open", [this] { w().bOpen->press(); }},
                {"Get ID", [this] { w().bGetID->press(); }},
                {"Send Setup", [this] { w().bSConfig->press(); }},
                {"Interactive", [this] { w().mnuInter_Click(); }},
                {"Char On", [this] { w().mnuCharOn_Click(); }},
                {"Char Off", [this] { w().mnuCharOff_Click(); }},
                {"Auto", [this] { w().mnuAuto_Click(); }},
                {"Send", [this] { w().bSend->press(); }},
                {"Broad", [this] { w().bBroad->press(); }}};
            // The character inserter set the other way than the entry to be chosen.
            w().mnuCharOn->setCheckMark(command == "Char Off");
            w().mnuCharOff->setCheckMark(command != "Char Off");
            const bool charOn = w().mnuCharOn->checked();
            const bool autoMark = w().mnuAuto->checked();
            commands.at(command)();
            if (command.startsWith("Char O")) {
                QCOMPARE(w().mnuCharOn->checked(), command == "Char On");
                QCOMPARE(w().mnuCharOff->checked(), command == "Char Off");
                QVERIFY(!state().IsSaved);
            } else {
                QCOMPARE(w().mnuCharOn->checked(), charOn);
                QVERIFY(state().IsSaved);
            }
            QCOMPARE(w().mnuAuto->checked(), autoMark);
        }
        QCOMPARE(rig.boxes, QStringList{NotOpened});
        QVERIFY(!w().link.PortOpen());
        QVERIFY(w().mnuOff->checked() && !w().mnuInter->checked());
        QVERIFY(!w().InterTime->enabled());
        QVERIFY(w().mnuHD7380->isEnabled() && w().mnuHD7380Q->isEnabled());
        QCOMPARE(w().linkState().pComBut(), LinkState::Indicator::Red);
        for (int b = LinkState::bOpen; b < LinkState::ButtonCount; ++b)
            QVERIFY(w().linkState().buttonEnabled(LinkState::Button(b)));
        QCOMPARE(rig.framesAfter(), QList<QByteArray>());
        QCOMPARE(rig.boxes.size(), 1); // no late box either
    }

    // The device stops answering the poll's identification (silent, or with an identity it
    // does not know): the poll says so once and goes offline; nothing more is sent or shown.
    // A device in local mode is also reported once, but stays polled: the local-mode probe
    // brings it back when it is released.
    void pollIdentificationFails_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("lastBox");
        QTest::addColumn<bool>("stillInteractive");
        QTest::newRow("silent") << "silent" << Unreachable << false;
        QTest::newRow("unknown identity") << "unknown identity" << Unreachable << false;
        QTest::newRow("local mode") << "local mode"
                                    << "Local Mode detected, Interactive mode suspended." << true;
    }
    void pollIdentificationFails() {
        QFETCH(QString, device);
        QFETCH(bool, stillInteractive);
        rig.loadInteractive();
        if (device == "silent") rig.sim.goSilentAfter(0);
        if (device == "unknown identity") rig.sim.setIdentity(QByteArray::fromHex("9900"));
        if (device == "local mode") {
            rig.sim.setAnswer(IdentificationCode, sim::Answer::LocalMode);
            rig.sim.setAnswer(VideoStatusCode, sim::Answer::LocalMode);
        }
        // The poll at a short period, for several periods past the first failure.
        w().InterTime->setInterval(50);
        w().InterTime->setEnabled(true);
        QVERIFY(QTest::qWaitFor([this] { return !rig.boxes.isEmpty(); }, 3000));
        QTest::qWait(600);
        const bool polling = w().InterTime->enabled();
        w().InterTime->setEnabled(false);
        rig.settle();

        QTEST(rig.boxes.last(), "lastBox");
        QCOMPARE(rig.boxes.count(rig.boxes.last()), 1);
        QVERIFY(rig.boxes.size() <= 2); // the unknown identity's own notice, and the above
        QTEST(w().mnuInter->checked(), "stillInteractive");
        QCOMPARE(polling, stillInteractive);
        const QList<QByteArray> frames = rig.sim.frames();
        if (stillInteractive) {
            QVERIFY(frames.count(StatusFrame) > 1); // the local-mode probe goes on
            QCOMPARE(frames.count(IdFrame), 1);
        } else {
            QCOMPARE(frames, QList<QByteArray>{IdFrame});
            QVERIFY(w().mnuOff->checked());
            QCOMPARE(w().panelText(2), QStringLiteral("Offline"));
            QCOMPARE(w().linkState().panel3Picture(), LinkState::OfflinePicture);
            QCOMPARE(rig.stored("InMode"), QStringLiteral("Off"));
            QVERIFY(!w().comVS->text().isEmpty());
        }
        rig.sim.reset();
        rig.settle(300); // a late repeat of a request is over before the next test
    }

    // No to the poll's standard question holds while the device reports the same standard
    // and the selection stays; another report, or another selection, asks again. Yes for a
    // standard the list lacks changes nothing either, and holds the same way.
    void declinedStandardIsNotAskedAgain_data() {
        QTest::addColumn<bool>("listLacksIt");
        QTest::addColumn<QStringList>("firstBoxes");
        QTest::newRow("No") << false << QStringList{StandardQuestion};
        QTest::newRow("Yes, not in the list")
            << true
            << QStringList{StandardQuestion,
                           "PAL Input Video Standard not supported. No changes made."};
    }
    void declinedStandardIsNotAskedAgain() {
        QFETCH(bool, listLacksIt);
        QFETCH(QStringList, firstBoxes);
        rig.loadInteractive();
        if (listLacksIt) {
            w().comVS->removeItem(w().comVS->findText(QStringLiteral("PAL")));
            rig.answers = {true};
        }
        const auto ticks = [this](int count) {
            for (int i = 0; i < count; ++i) {
                w().InterTime_Timer();
                rig.settle();
            }
        };
        rig.sim.setVideoStatus(statusFor(QStringLiteral("PAL")));
        ticks(3);
        QCOMPARE(rig.boxes, firstBoxes);
        QCOMPARE(w().comVS->text(), QStringLiteral("1080i/60"));
        rig.boxes.clear();

        // Another report.
        rig.sim.setVideoStatus(statusFor(QStringLiteral("NTSC")));
        ticks(2);
        QCOMPARE(rig.boxes.size(), 1);

        // Another selection.
        w().comVS->setListIndex(w().comVS->findText(QStringLiteral("720p/60")));
        ticks(2);
        QCOMPARE(rig.boxes.size(), 2);

        // A report that matches ends the refusal: the same mismatch later asks again.
        rig.sim.setVideoStatus(statusFor(QStringLiteral("720p/60")));
        ticks(1);
        QCOMPARE(rig.boxes.size(), 2);
        rig.sim.setVideoStatus(statusFor(QStringLiteral("NTSC")));
        rig.answers = {true};
        ticks(2);
        QCOMPARE(rig.boxes, QStringList(3, StandardQuestion));
        QCOMPARE(w().comVS->text(), QStringLiteral("NTSC")); // Yes took it; nothing more asked
        QVERIFY(w().mnuInter->checked());
        QList<QByteArray> polls; // the poll's own exchanges, nothing else
        for (int tick = 0; tick < 10; ++tick)
            polls << IdFrame << StatusFrame;
        QCOMPARE(rig.framesAfter(), polls);
    }
};

QM_UI_TEST_MAIN(UnreachableDeviceTest)
#include "tst_unreachable_device.moc"
