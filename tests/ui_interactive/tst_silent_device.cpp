// A device that falls silent, answers too late, is under local control or refuses everything,
// in the real main window against the simulated 7380: a silent device costs the operator the
// identification's message and at most one more box, on every path that sends the whole
// configuration and for an editor's change; the program then is offline and the poll says
// nothing more. A device under local control ends Send Setup with one box; refusals keep
// their messages; "Complete" only when every step was acknowledged.
#include "InteractiveFixture.h"
#include "files/ConfigFileIo.h"
#include "platform/FileDialogService.h"
#include "ui/main/FileProcedures.h"

#include <QHash>
#include <QScopeGuard>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

namespace {

const QString StartUpQuestion = QStringLiteral("Go Interactive? ");

} // namespace

class SilentDeviceTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    QTemporaryDir files;
    FileDialogHandler previousDialogs_;
    FrmStart& w() { return *rig.w; }

    QHash<QString, int> framesOf_;

    // Runs `starter` with the device answering, once, and returns how many frames it sent.
    int framesOf(const QString& starter) {
        if (framesOf_.contains(starter)) return framesOf_[starter];
        prepare(starter);
        run(starter);
        const int frames = int(rig.framesAfter(100).size());
        if (!rig.boxes.isEmpty()) // the answered run that counts must not have failed
            qWarning("%s: %s", qPrintable(starter), qPrintable(rig.boxes.join(" | ")));
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
        framesOf_[starter] = frames;
        return frames;
    }

    // The window as each starter finds it, the record cleared.
    void prepare(const QString& starter) {
        if (starter == "entering interactive mode" || starter == "start-up question")
            rig.load(QStringLiteral("Off"), false);
        else
            rig.loadInteractive();
        state().IsSaved = true; // no question before New and Open
        rig.sim.clearRecord();
        rig.boxes.clear();
    }

    void run(const QString& starter) {
        if (starter == "Send Setup button") w().bSConfig->press();
        if (starter == "File New") w().mnuNew_Click();
        if (starter == "File Open") w().mnuOpen_Click();
        if (starter == "entering interactive mode") w().mnuInter_Click();
        if (starter == "start-up question") {
            rig.load(QStringLiteral("On"), true);
            rig.boxes = rig.boxesAtLoad;
            rig.boxes.removeAll(StartUpQuestion);
            rig.boxes.removeIf([](const QString& b) { return b.startsWith("Restart"); });
        }
    }

    void verifyOfflineAndQuiet() {
        QVERIFY(!w().mnuInter->checked());
        QVERIFY(w().mnuOff->checked());
        QVERIFY(!w().InterTime->enabled());
        for (int i = 0; i < 5; ++i)
            QVERIFY(!w().linkState().image1Visible(i));
        const QStringList boxes = rig.boxes;
        rig.settle(300);
        QCOMPARE(rig.boxes, boxes);
    }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
        QVERIFY(files.isValid());
        // Open reads a file written from the database defaults.
        rig.load(QStringLiteral("Off"), false);
        const QString saved = files.filePath("silent.qmk");
        QVERIFY(!WriteConfigFile(saved, GatherConfigFile(w())));
        previousDialogs_ = setFileDialogHandler(
            [saved](const FileDialogRequest&) -> std::optional<QString> { return saved; });
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
    }

    void cleanup() { rig.settle(100); }

    void silentDeviceIsReportedOnce_data() {
        QTest::addColumn<QString>("starter");
        QTest::addColumn<QString>("when"); // at the start, in the middle, at the end
        for (const char* starter : {"Send Setup button", "File New", "File Open",
                                    "entering interactive mode", "start-up question"})
            for (const char* when : {"start", "middle", "end"})
                QTest::addRow("%s, silent at the %s", starter, when) << starter << when;
    }
    void silentDeviceIsReportedOnce() {
        QFETCH(QString, starter);
        QFETCH(QString, when);
        const int whole = framesOf(starter);
        QVERIFY2(whole > 20, qPrintable(QString::number(whole)));
        // "end": everything answered but the closing status request.
        const int answered = when == "start" ? 0 : when == "middle" ? whole / 2 : whole - 1;
        prepare(starter);
        if (starter == "start-up question") rig.w.reset(); // the load makes it afresh
        rig.sim.goSilentAfter(answered);
        run(starter);

        QVERIFY2(!rig.boxes.isEmpty() && rig.boxes.size() <= 2, qPrintable(rig.boxes.join(" | ")));
        for (const QString& box : rig.boxes)
            QVERIFY2(!box.startsWith("Comm Error, Interactive"), qPrintable(box));
        verifyOfflineAndQuiet();
    }

    // One change in interactive mode with the device silent, or answering later than the
    // waits: one box for the whole change, then offline.
    void editorChangeWithoutAnswers_data() {
        QTest::addColumn<int>("delay"); // -1: silent
        QTest::addColumn<QString>("box");
        QTest::newRow("silent") << -1 << CommErrorMessage;
        // Half a wait after the wait: in the middle of the period that lets a late answer come
        // (one wait long here), not at its end, where a loaded machine decides the race.
        QTest::newRow("answering later than the waits")
            << 3 * uiTimings().link.dPauseAfterId / 2 << LinkText::CommErrorLate;
    }
    void editorChangeWithoutAnswers() {
        QFETCH(int, delay);
        prepare("Send Setup button");
        const int row = rig.firstShownWindowRow();
        QVERIFY(row >= 0);
        if (delay < 0)
            rig.sim.goSilentAfter(0);
        else
            rig.sim.setDefaultAnswer(Answer::Ack, delay);
        CheckBox* on = w().windows.chOnOff(row); // the window, its slate, characters off and on
        on->setValue(on->value() == CheckBox::Set ? CheckBox::Clear : CheckBox::Set);
        QFETCH(QString, box);
        QCOMPARE(rig.boxes, QStringList{box});
        verifyOfflineAndQuiet();
        QCOMPARE(rig.sim.frames().size(), 1); // nothing more of the change went out
    }

    // Send Setup against a device that answers later than every wait: one box and offline.
    void sendSetupWithALateDevice() {
        prepare("Send Setup button");
        // Half a wait after each wait, in the middle of the while that lets a late answer come:
        // at its end (twice the wait) a loaded machine would decide whether the answer is taken
        // as late or by the next step.
        rig.sim.setDefaultAnswer(Answer::Ack, 3 * uiTimings().link.dPauseAfterId / 2);
        w().bSConfig->press();
        QVERIFY2(rig.boxes.size() == 1, qPrintable(rig.boxes.join(" | ")));
        verifyOfflineAndQuiet();
    }

    // The number of VITC lines gets no answer, and the device vanishes at the next step: the
    // loss is the run's one box. The step's own message, kept back until the next step was
    // answered, does not follow it.
    void silentStepThenVanishedPort_data() {
        QTest::addColumn<bool>("interactive");
        QTest::newRow("offline") << false;
        QTest::newRow("interactive") << true;
    }
    void silentStepThenVanishedPort() {
        QFETCH(bool, interactive);
        const auto restart = qScopeGuard([this] { // for the tests after this one
            rig.sim.stop();
            if (!rig.sim.start()) qWarning("the simulator did not start again");
        });
        if (interactive)
            rig.loadInteractive();
        else
            rig.load(QStringLiteral("Off"), false);
        rig.boxes.clear();
        rig.sim.setAnswer(SetVitcModeCode, Answer::Silent);
        rig.sim.setTrigger(SetInputAssignmentCode, sim::Sim7380::Trigger::HangUp);
        w().bSConfig->press();
        rig.settle(300);
        QVERIFY2(rig.boxes.size() == 1 && rig.boxes.first().endsWith(QStringLiteral(
                                              "is no longer available. The program is offline.")),
                 qPrintable(rig.boxes.join(" | ")));
        QVERIFY(!w().link.PortOpen());
        QVERIFY(w().panelText(3) != QStringLiteral("7380 Configuration Complete. "));
        verifyOfflineAndQuiet();
    }

    // Under local control the device takes nothing: the run ends at its first answer with
    // one box. A device that refuses everything: each step's own message, and the status bar
    // says how many steps were not acknowledged.
    void localModeAndRefusals_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("local mode") << int(Answer::LocalMode);
        QTest::newRow("refusing every command") << int(Answer::Nack);
    }
    void localModeAndRefusals() {
        QFETCH(int, answer);
        // Every refused step waits out its timer: short ones, for some seventy steps.
        const LinkTimings kept = uiTimings().link;
        uiTimings().link.dPauseAfterId = 30;
        uiTimings().link.TimerNew = 30;
        prepare("Send Setup button");
        uiTimings().link = kept;
        rig.sim.setDefaultAnswer(Answer(answer));
        w().bSConfig->press();
        const QString panel3 = w().panelText(3);
        QVERIFY2(!panel3.contains("Complete"), qPrintable(panel3));
        if (Answer(answer) == Answer::LocalMode) {
            QCOMPARE(rig.boxes, QStringList{"Local Mode detected, Send Setup ended."});
            return;
        }
        QVERIFY(rig.boxes.size() > 20);
        QVERIFY(rig.boxes.contains("Problem with parameter."));
        QVERIFY(rig.boxes.contains("Char Size Assignment error"));
        for (const QString& box : rig.boxes)
            QVERIFY2(!box.startsWith("Comm Error"), qPrintable(box));
        QVERIFY2(panel3.endsWith(" steps not acknowledged. "), qPrintable(panel3));
        QVERIFY(w().mnuInter->checked()); // a device that answers stays polled
    }

    void cleanupTestCase() {
        setFileDialogHandler(previousDialogs_);
        rig.sim.stop();
    }
};

QM_UI_TEST_MAIN(SilentDeviceTest)
#include "tst_silent_device.moc"
