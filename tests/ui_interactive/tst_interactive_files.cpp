// The File menu's commands in interactive mode, against the simulated 7380: each suspends
// interactive mode by its own steps while it works (the poll stopped, panel 3 saying so), New
// and Open then send the whole configuration, also when Open was cancelled but not when the
// file was refused (which leaves the device's identity in panel 4), and every command resumes
// the poll; what was loaded stays saved.
#include "InteractiveFixture.h"
#include "files/ConfigFileIo.h"
#include "platform/FileDialogService.h"
#include "ui/main/FileProcedures.h"

#include <QFile>

using namespace qm;
using namespace qm::test;

namespace {

// What interactive mode looked like while a file dialog was open.
struct SeenDuringWork {
    bool seen = false;
    QString panel3;
    bool interChecked = true;
    bool offChecked = false;
    bool pollRunning = true;
};

} // namespace

class InteractiveFilesTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    QTemporaryDir files;
    FrmStart& w() { return *rig.w; }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
        QVERIFY(files.isValid());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
    }

    void suspendedAroundTheWork_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("sendsConfiguration");
        QTest::newRow("New") << "New" << true;
        QTest::newRow("Open") << "Open" << true;
        QTest::newRow("Open cancelled") << "Open cancelled" << true;
        QTest::newRow("Open refused") << "Open refused" << false;
        QTest::newRow("Save As") << "Save As" << false;
    }
    void suspendedAroundTheWork() {
        QFETCH(QString, command);
        QFETCH(bool, sendsConfiguration);
        rig.loadInteractive();
        state().IsSaved = true; // no question first
        // A message in small letters, which the setup shows in capitals as the device takes it.
        ConfigFileContents contents = GatherConfigFile(w());
        contents.WindowMessage = QStringLiteral("kept as typed");
        const QString saved = files.filePath("interactive.qmk");
        QVERIFY(!WriteConfigFile(saved, contents));
        const QString refused = files.filePath("refused.qmk");
        QFile corrupt(refused);
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("XMK\0\0\1", 6);
        corrupt.close();
        rig.sim.clearRecord();
        const QString identity = w().panelText(4);

        SeenDuringWork during;
        const FileDialogHandler previous =
            setFileDialogHandler([&](const FileDialogRequest& r) -> std::optional<QString> {
                during = {true, w().panelText(3), w().mnuInter->checked(), w().mnuOff->checked(),
                          w().InterTime->enabled()};
                if (command == "Open cancelled") return std::nullopt;
                if (command == "Open refused") return refused;
                return r.kind == FileDialogKind::Open ? saved : files.filePath("as.qmk");
            });
        if (command == "New")
            w().mnuNew_Click();
        else if (command == "Save As")
            w().mnuSave_Click();
        else
            w().mnuOpen_Click();
        setFileDialogHandler(previous);

        if (command != "New") {
            QVERIFY(during.seen);
            QCOMPARE(during.panel3, QStringLiteral("Interactive mode disabled "));
            QVERIFY(!during.interChecked && during.offChecked && !during.pollRunning);
        }
        const QList<QByteArray> frames = rig.framesAfter();
        QCOMPARE(frames.contains(IdFrame), sendsConfiguration);
        if (sendsConfiguration) QVERIFY(frames.size() > 10); // the whole configuration
        if (command == "Open refused") {
            QVERIFY(frames.isEmpty());            // nothing changed, nothing sent
            QCOMPARE(w().panelText(4), identity); // which the HD7380Q's editors go by
        }
        QCOMPARE(w().panelText(3), QStringLiteral("Interactive mode enabled "));
        QVERIFY(w().mnuInter->checked() && !w().mnuOff->checked());
        QVERIFY(w().InterTime->enabled());
        const QStringList expectedBoxes =
            command == "Open refused"
                ? QStringList{QStringLiteral(
                      "Data Process Error, file header corrupt or unreadable")}
                : QStringList();
        QCOMPARE(rig.boxes, expectedBoxes);
        // What was loaded, or kept, is saved: the message written back in capitals is no edit.
        QVERIFY(state().IsSaved);
        w().InterTime->setEnabled(false);
    }

    // Print suspends and resumes by the same steps.
    void printResumes() {
        rig.loadInteractive();
        w().mnuPrint_Click();
        QCOMPARE(w().panelText(3), QStringLiteral("Interactive mode enabled "));
        QVERIFY(w().mnuInter->checked() && w().InterTime->enabled());
        QVERIFY(rig.framesAfter().isEmpty());
        w().InterTime->setEnabled(false);
    }
};

QM_UI_TEST_MAIN(InteractiveFilesTest)
#include "tst_interactive_files.moc"
