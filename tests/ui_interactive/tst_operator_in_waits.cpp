// The operator's commands that run inside a wait (the list at the top of LinkGate.h), each
// given inside each kind of long work against the simulated 7380: Send Setup from its button,
// entering interactive mode, the setup New and Open send (also Open with its dialog
// cancelled), the poll's tick, and the poll's tick to a device that has gone silent. What the
// operator relies on holds in every pair: a file written holds the configuration its name says,
// and a print shows it under that name; the mode ends as last asked and "InMode" says so,
// interactive with the device identified (an OffLine then an Interactive enter anew) and the
// Hardware Type menu enabled only offline; an edit stays unsaved; every entry goes out once; no
// box but the command's own. The silent device takes the program offline with the
// identification's one box, and "InMode" keeps an Interactive chosen during that wait.
#include "InteractiveFixture.h"
#include "files/ConfigFileIo.h"
#include "files/print/PrintService.h"
#include "platform/FileDialogService.h"
#include "ui/main/ParameterMaintenance.h"

#include <QDir>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

namespace {

// An entry of keep.qmk only, which Remove Parameter takes out; one Add Parameter puts in.
const ParameterRecord KeptEntry{9, 39, QStringLiteral("KEPT ENTRY"), 17, 0};
const ParameterRecord AddedEntry{9, 38, QStringLiteral("ADDED ENTRY"), 5, 0};
const QString AddedBox = QStringLiteral("The new parameter has been added to this configuration.");
const QString StandardQuestion =
    QStringLiteral("Video Standard from box changed. Change 7380-Quillomark Video Standard?");
const QString NoDevice = QStringLiteral("Ensure that the PC is properly connected and the proper "
                                        "Com Port is selected from the Options Menu.");
const QString SilentPoll = QStringLiteral("poll, silent device");

QByteArray parameterFrame(const ParameterRecord& r) {
    return framed(SetParameterCommand(r.Parameter, r.Class, r.Value));
}

bool isParameterFrame(const QByteArray& frame) {
    return frame.size() > 4 && quint8(frame[2]) == SystemAddress &&
           quint8(frame[4]) == SetParameterCode;
}

bool sentBySetup(const ParameterRecord& r) {
    return r.Class != 1 && r.Class != 25;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The configuration files of `folder`, by name, with their bytes.
QMap<QString, QByteArray> filesIn(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.qmk")}, QDir::Files))
        files[name] = bytesOf(QDir(folder).filePath(name));
    return files;
}

} // namespace

class OperatorInWaitsTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    QTemporaryDir files;
    QTemporaryDir scratch;
    FrmStart& w() { return *rig.w; }

    // What the file dialogs answer, and which of them opened.
    std::optional<QString> openChoice;
    std::optional<QString> saveChoice;
    QList<FileDialogKind> dialogs;
    FileDialogHandler previousDialogs;
    PrinterFactory previousPrinters;
    // The window's title and message when the sheet was printed.
    std::optional<std::pair<QString, QString>> printed;

    QString keep() const { return files.filePath(QStringLiteral("keep.qmk")); }
    QString other() const { return files.filePath(QStringLiteral("other.qmk")); }

    // The long work's window: keep.qmk open, interactive (but for entering, which makes it so),
    // the poll's own timer running at its long interval, the record cleared.
    void prepare(const QString& work) {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setVideoStatus(statusFor(w().comVS->text())); // the poll asks nothing
        openChoice = keep();
        w().mnuOpen_Click();
        QCOMPARE(w().CD1.FileName, keep());
        if (work != "entering") {
            w().mnuInter_Click();
            QVERIFY(w().mode().interactive());
            rig.settle();
        }
        for (const char* made : {"New.qmk", "as.qmk"})
            QFile::remove(files.filePath(made));
        dialogs.clear();
        printed.reset();
        rig.sim.clearRecord();
        rig.boxes.clear();
    }

    void runWork(const QString& work) {
        openChoice = work == "Open cancelled" ? std::nullopt : std::optional(other());
        if (work == "Send Setup") w().bSConfig->press();
        if (work == "entering") w().mnuInter_Click();
        if (work == "New") w().mnuNew_Click();
        if (work.startsWith("Open")) w().mnuOpen_Click();
        if (work.startsWith("poll")) w().InterTime_Timer();
    }

    // The long work waits for the answer the device gives late: the character style's in a
    // setup, the status reply in the poll; or for the identification a silent device leaves
    // unanswered.
    bool inTheWait(const QString& work) const {
        const QList<QByteArray> frames = rig.sim.frames();
        if (work == "poll") return frames.contains(StatusFrame);
        if (work == SilentPoll) return frames.contains(IdFrame);
        return std::any_of(frames.begin(), frames.end(), [](const QByteArray& f) {
            return f.size() > 4 && quint8(f[2]) == CharAddress && quint8(f[4]) == SetCharStyleCode;
        });
    }

    void runCommand(const QString& command) {
        MainWindowParameterHost parameters(w());
        if (command == "Save") w().mnuSav_Click();
        if (command == "Save As") w().mnuSave_Click();
        if (command == "Print") w().mnuPrint_Click();
        if (command == "OffLine") w().mnuOff_Click();
        if (command == "OffLine, Interactive") {
            w().mnuOff_Click();
            w().mnuInter_Click();
        }
        if (command == "Add Parameter") parameters.addParameter(AddedEntry);
        if (command == "Remove Parameter")
            parameters.removeParameter(KeptEntry.Class, KeptEntry.Parameter);
        if (command == "Hardware Type") w().mnuHD7380Q->trigger();
        if (command == "Class sort") w().bClass_Click();
        if (command == "Description sort") w().bDesc_Click();
        if (command == "display base") w().bValue_Click();
        if (command == "video standard list")
            w().comVS->setListIndex((w().comVS->listIndex() + 1) % w().comVS->listCount());
    }

    // The configuration the window holds, as Save would write it.
    QByteArray windowAsFile() {
        const QString path = scratch.filePath(QStringLiteral("window.qmk"));
        if (WriteConfigFile(path, GatherConfigFile(w()))) return QByteArray();
        return bytesOf(path);
    }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
        QVERIFY(files.isValid() && scratch.isValid());
        previousDialogs =
            setFileDialogHandler([this](const FileDialogRequest& r) -> std::optional<QString> {
                dialogs << r.kind;
                return r.kind == FileDialogKind::Open ? openChoice : saveChoice;
            });
        previousPrinters = setPrinterFactory([this]() -> std::unique_ptr<QPrinter> {
            if (!printed) printed.emplace(w().windowTitle(), w().windows.tWinMess->text());
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(scratch.filePath(QStringLiteral("sheet.pdf")));
            return printer;
        });
        // Two configurations told apart by their message (capitals: Send Setup writes it back
        // in capitals) and keep.qmk's own entry.
        rig.load(QStringLiteral("Off"), false);
        ConfigFileContents kept = GatherConfigFile(w());
        ConfigFileContents another = kept;
        kept.WindowMessage = QStringLiteral("KEEP");
        kept.Parameters << KeptEntry;
        another.WindowMessage = QStringLiteral("OTHER");
        QVERIFY(!WriteConfigFile(keep(), kept));
        QVERIFY(!WriteConfigFile(other(), another));
    }

    void cleanupTestCase() {
        setFileDialogHandler(previousDialogs);
        setPrinterFactory(previousPrinters);
    }

    void init() {
        rig.sim.reset();
        saveChoice = files.filePath(QStringLiteral("as.qmk"));
    }

    // What the row's commands put off is dropped with its window: after a sort or a removal in
    // interactive mode the rows laid out again send their parameters, each waiting out its
    // acknowledgement time.
    void cleanup() {
        rig.w->link.ClosePort(1);
        rig.w.reset();
        QTest::qWait(30);
    }

    // File > Save during New's setup with a New.qmk of another day in the folder: the new
    // configuration was never written, so Save asks through the Save dialog; the file that was
    // open and the New.qmk there stay as they were.
    void saveDuringNewAsksForANewNeverWritten_data() {
        QTest::addColumn<bool>("named"); // the dialog names a file; else it is cancelled
        QTest::newRow("dialog cancelled") << false;
        QTest::newRow("another name chosen") << true;
    }
    void saveDuringNewAsksForANewNeverWritten() {
        QFETCH(bool, named);
        const LinkTimingForTest longAckWait(&LinkTimings::TimerNew, 1000);
        prepare(QStringLiteral("New"));
        QFile there(files.filePath(QStringLiteral("New.qmk")));
        QVERIFY(there.open(QIODevice::WriteOnly) && there.write("another day's") > 0);
        there.close();
        const QMap<QString, QByteArray> filesBefore = filesIn(files.path());
        const QString mine = files.filePath(QStringLiteral("mine.qmk"));
        QFile::remove(mine);
        saveChoice = named ? std::optional(mine) : std::nullopt;
        rig.sim.setAnswer(SetCharStyleCode, Answer::Ack, 150, CharAddress);
        WhenReady save([this] { return inTheWait(QStringLiteral("New")); },
                       [this] { w().mnuSav_Click(); });
        w().mnuNew_Click();
        rig.settle();

        QVERIFY(save.done);
        QCOMPARE(dialogs, QList<FileDialogKind>{FileDialogKind::Save});
        QMap<QString, QByteArray> expected = filesBefore;
        if (named) expected[QStringLiteral("mine.qmk")] = windowAsFile();
        QCOMPARE(filesIn(files.path()), expected);
        QCOMPARE(w().CD1.FileName, named ? mine : files.filePath(QStringLiteral("New.qmk")));
        QCOMPARE(w().windowTitle(), named ? QStringLiteral("7380 Quillomark - mine")
                                          : QStringLiteral("7380 Quillomark - New"));
        QVERIFY(w().mode().interactive());
        QVERIFY(rig.boxes.isEmpty());
    }

    void commandInsideLongWork_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("work");
        for (const char* command :
             {"Save", "Save As", "Print", "OffLine", "OffLine, Interactive", "Add Parameter",
              "Remove Parameter", "Hardware Type", "Class sort", "Description sort", "display base",
              "video standard list"})
            for (const char* work : {"Send Setup", "entering", "New", "Open", "Open cancelled",
                                     "poll", "poll, silent device"})
                QTest::addRow("%s during %s", command, work) << command << work;
    }
    void commandInsideLongWork() {
        QFETCH(QString, command);
        QFETCH(QString, work);
        // The waits of the window built here are long enough for the late answer below.
        const LinkTimingForTest longAckWait(&LinkTimings::TimerNew, 1000);
        const LinkTimingForTest statusWait(&LinkTimings::timeRes, 1000);
        const LinkTimingForTest identificationWait(&LinkTimings::dPauseAfterId, 1000);
        prepare(work);
        const QMap<QString, QByteArray> filesBefore = filesIn(files.path());
        // The device answers at once but for one late answer, which comes well inside its
        // wait, also on a loaded machine: the command is given while it is awaited.
        const bool silent = work == SilentPoll;
        if (silent)
            rig.sim.goSilentAfter(0);
        else if (work == "poll")
            rig.sim.setAnswer(VideoStatusCode, Answer::Reply, 150);
        else
            rig.sim.setAnswer(SetCharStyleCode, Answer::Ack, 150, CharAddress);
        bool insideAWait = false;
        WhenReady operatorCommand([&] { return inTheWait(work); },
                                  [&] {
                                      insideAWait = w().link.ExchangeInProgress();
                                      runCommand(command);
                                  });
        runWork(work);
        const QList<QByteArray> runFrames = rig.sim.frames();
        rig.settle();
        QVERIFY(operatorCommand.done && insideAWait);

        // A file written holds the configuration that bears its name; no other file changed.
        const QByteArray window = windowAsFile();
        QVERIFY(!window.isEmpty());
        const QMap<QString, QByteArray> filesAfter = filesIn(files.path());
        for (auto f = filesAfter.begin(); f != filesAfter.end(); ++f) {
            if (filesBefore.value(f.key()) == f.value()) continue;
            QCOMPARE(files.filePath(f.key()), w().CD1.FileName);
            QVERIFY2(f.value() == window, qPrintable(f.key()));
        }
        if (command == "Print") {
            QVERIFY(printed);
            QCOMPARE(printed->first, w().windowTitle());
            QCOMPARE(printed->second, w().windows.tWinMess->text());
        }

        // The mode as last asked, shown and stored; offline from a device that went silent,
        // "InMode" then as the poll that gave up stores it unless the operator chose a mode
        // meanwhile.
        const bool offline = command == "OffLine" || silent;
        const bool storedOn = !offline || command == "OffLine, Interactive";
        QCOMPARE(w().mode().state(),
                 offline ? ProgramMode::State::Offline : ProgramMode::State::Interactive);
        QCOMPARE(w().mnuInter->checked(), !offline);
        QCOMPARE(w().mnuOff->checked(), offline);
        QCOMPARE(w().InterTime->enabled(), !offline);
        QCOMPARE(rig.stored("InMode"), storedOn ? QStringLiteral("On") : QStringLiteral("Off"));
        QCOMPARE(w().mnuHD7380->isEnabled(), offline);
        QCOMPARE(w().mnuHD7380Q->isEnabled(), offline);
        // Interactive with the device identified: an Interactive after an OffLine (which made
        // the link forget the device) enters anew once the work has ended (and, the device
        // silent, ends offline with the identification's box).
        QCOMPARE(w().link.Identified(), !offline);

        // An edit made during the work is an unsaved change, also when the work was New's or
        // Open's, which mark what they loaded saved. (other.qmk has no entry to remove.)
        const bool edits = command == "Add Parameter" || command == "video standard list" ||
                           (command == "Remove Parameter" && work != "Open");
        if (edits) QVERIFY(!state().IsSaved);

        // Every entry of the list once in the run (up to its closing status request); one
        // added meanwhile goes out once by itself, one removed at most once before it went.
        if (!work.startsWith("poll")) {
            QList<QByteArray> sent;
            for (qsizetype i = 0; i < runFrames.lastIndexOf(StatusFrame); ++i)
                if (isParameterFrame(runFrames[i])) sent << runFrames[i];
            if (command == "Remove Parameter" && sent.contains(parameterFrame(KeptEntry)))
                sent.removeOne(parameterFrame(KeptEntry));
            QList<QByteArray> expected;
            for (const ParameterRecord& r : state().ParameterList)
                if (sentBySetup(r) && r != AddedEntry) expected << parameterFrame(r);
            std::sort(sent.begin(), sent.end());
            std::sort(expected.begin(), expected.end());
            QCOMPARE(sent, expected);
        }
        if (command == "Add Parameter" && !silent) // its own send, the first work put off
            QTRY_COMPARE(rig.sim.frames().count(parameterFrame(AddedEntry)), 1);

        // No box but the command's own; offline, nothing more goes out.
        // (A standard chosen during the poll's wait is not the one the device reports: the
        // poll asks about it.)
        QStringList boxes;
        if (command == "Add Parameter") boxes << AddedBox;
        if (command == "video standard list" && work == "poll") boxes << StandardQuestion;
        if (silent) boxes << NoDevice;
        if (silent && command == "OffLine, Interactive") boxes << NoDevice;
        QCOMPARE(rig.boxes, boxes);
        if (offline) {
            const QList<QByteArray> frames = rig.sim.frames();
            rig.settle(100);
            QCOMPARE(rig.sim.frames(), frames);
        }
    }
};

QM_UI_TEST_MAIN(OperatorInWaitsTest)
#include "tst_operator_in_waits.moc"
