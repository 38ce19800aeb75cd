// The File menu's New, Open, Save and Save As through the real main window, offscreen and
// offline, with scripted message boxes and file dialogs: the shipped starting configuration,
// a configuration saved and opened again, the reader's messages and refusals, the reference
// data's merges, and when the current file, its title and the saved state change.
#include "UiTestSupport.h"
#include "files/ConfigFileFormat.h"
#include "files/ConfigFileIo.h"
#include "files/ConfigFileReader.h"
#include "files/ConfigFileWriter.h"
#include "model/ConfigMerges.h"
#include "model/Loaders.h"
#include "model/ParameterEdits.h"
#include "model/SharedState.h"
#include "platform/FileDialogService.h"
#include "platform/SettingsStore.h"
#include "support/FileSizeLimit.h"
#include "support/JetFixture.h"
#include "support/PdfPages.h"
#include "support/WindowSystemKeys.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FileProcedures.h"
#include "ui/main/FrmStart.h"
#include "ui/main/ParameterGridView.h"
#include "ui/main/ParameterMaintenance.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/UiTimings.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

const QString ShippedName = QStringLiteral("System Default Video.qmk");
const QString MayBeCorrupt = QStringLiteral("Data Process Error, file may be corrupt");
const QString SaveFailed = QStringLiteral("Error during save, save aborted!");
const QString SaveFirst = QStringLiteral("Save changes before opening a new configuration?");

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Longer lists than a configuration holds are written too: the open must refuse them.
void writeContents(const QString& path, const ConfigFileContents& c) {
    const EncodedConfigFile encoded = encodeConfigFile(c, {UINT32_MAX, UINT32_MAX});
    QVERIFY(encoded.ok());
    writeFile(path, encoded.bytes);
}

// The operator types a number into a number box and presses Enter.
void typeNumber(QLineEdit* box, int number) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::number(number));
    QTest::keyClick(box, Qt::Key_Return);
}

// The operator chooses the entry of that text.
void selectEntry(ComboList* list, const QString& text) {
    for (int i = 0; i < list->listCount(); ++i)
        if (list->entry(i) == text) {
            list->setListIndex(i);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no entry ") + text));
}

// The list fields of the file with the name its not-found message gives them.
struct ListField {
    const char* name;
    QString ConfigFileContents::*field;
};
const ListField ListFields[] = {
    {"Video Standard", &ConfigFileContents::VideoStandard},
    {"Input Time Bits", &ConfigFileContents::InputTimeBits},
    {"Input User Bits", &ConfigFileContents::InputUserBits},
    {"Output LTC Time Bit", &ConfigFileContents::OutputLtcTimeBit},
    {"Output LTC User Bit", &ConfigFileContents::OutputLtcUserBit},
    {"Output VITC1 Time Bit", &ConfigFileContents::OutputVitc1TimeBit},
    {"Output VITC1 User Bit", &ConfigFileContents::OutputVitc1UserBit},
    {"Output VITC2 Time Bit", &ConfigFileContents::OutputVitc2TimeBit},
    {"Output VITC3 Time Bit", &ConfigFileContents::OutputVitc3TimeBit},
    {"Output VITC3 User Bit", &ConfigFileContents::OutputVitc3UserBit},
    {"Window Style", &ConfigFileContents::WindowStyle},
    {"Font Size", &ConfigFileContents::FontSize},
    {"Slate Mode", &ConfigFileContents::SlateMode},
    {"Downconverter Mode", &ConfigFileContents::DownconverterMode},
    {"Downconverter Processing Mode", &ConfigFileContents::DownconverterProcessingMode},
    {"Horizontal Filter", &ConfigFileContents::HorizontalFilter},
    {"Vertical Filter", &ConfigFileContents::VerticalFilter},
    {"SDI Program Out", &ConfigFileContents::SdiProgramOut},
};

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir appDir;
    QTemporaryDir files; // where the tests save and open
    std::unique_ptr<FrmStart> w;

    QString filePath(const QString& name) const { return files.filePath(name); }

    // A new main window, not loaded yet, in place of the one there was.
    void unloadedWindow() {
        w.reset();
        resetState();
        startupEnvironment().programFolder = appDir.path();
        startupEnvironment().commandLine.clear();
        w = std::make_unique<FrmStart>();
        w->link.setSerialLine(std::make_unique<FakeSerialLine>());
    }

    // A window loaded as at a first start: the shipped file, no question.
    void start() {
        unloadedWindow();
        ScriptedPrompts prompts;
        w->Form_Load();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
    }

    // Some editors changed by hand, as an operator would.
    void editSeveral() {
        w->outputs.chVITC->setValue(0);
        w->windows.UDDur->setValue(37);
        w->windows.tWinMess->setText(QStringLiteral("Take 4"));
        w->windows.ComWin[3]->setListIndex(w->windows.ComWin[3]->listCount() - 1);
        // A row the operating mode shows (a hidden row's window is switched off on reading).
        int row = 0;
        while (!isShown(w->windows.lName(row)))
            ++row;
        w->windows.chOnOff(row)->setValue(w->windows.chOnOff(row)->value() == 1 ? 0 : 1);
        w->windows.udHor(row)->setValue(w->windows.udHor(row)->value() + 1);
        w->parameters.udVal(3).setValue(77);
        w->outputs.comTB[0]->setListIndex(w->outputs.comTB[0]->listCount() - 1);
    }

    // What a refused file must leave as it was: every editor as the file would store it, the
    // shown line numbers and choices the editors derive, the window and parameter lists and
    // their rows, the current file, the title, the saved state and panel 4 (the device's
    // identity, by which the HD7380Q's editors send).
    QStringList look() {
        const SharedState& s = state();
        QStringList l;
        const EncodedConfigFile editors = encodeConfigFile(GatherConfigFile(*w));
        l << QStringLiteral("editors ") + QString::fromLatin1(editors.bytes.toHex());
        for (const int k : {1, 5, 2, 6, 3, 7})
            l << QStringLiteral("line %1 shows ").arg(k) + w->outputs.tLineNumber[k]->text();
        l << QStringLiteral("white flag shows ") + w->outputs.tLineNumber[0]->text();
        QStringList processModes;
        for (int i = 0; i < w->downConverter.ComDownConv[0]->listCount(); ++i)
            processModes << w->downConverter.ComDownConv[0]->entry(i);
        l << QStringLiteral("process modes ") + processModes.join(QLatin1Char('|'));
        l << QStringLiteral("sync enabled %1").arg(w->outputs.chSync->isEnabled());
        l << QStringLiteral("mode ") + s.OperatingModeName;
        l << QStringLiteral("windows %1, rows %2")
                 .arg(s.CharWindows.size())
                 .arg(w->windows.windowRows.count());
        for (const WindowRecord& r : s.CharWindows)
            l << QStringLiteral("window %1 %2 %3 %4 %5")
                     .arg(r.Name)
                     .arg(r.Number)
                     .arg(r.Top)
                     .arg(r.Left)
                     .arg(r.On);
        l << QStringLiteral("parameters %1, rows %2, last row %3")
                 .arg(s.ParameterList.size())
                 .arg(w->parameters.grid.count())
                 .arg(s.LastParameterRow);
        for (int i = 0; i < s.ParameterList.size(); ++i)
            l << QStringLiteral("row %1: %2 %3")
                     .arg(i)
                     .arg(w->parameters.lDesc(i).caption(), w->parameters.tVal(i).text());
        l << QStringLiteral("name ") + s.ConfigFileName << QStringLiteral("path ") + w->CD1.FileName
          << QStringLiteral("title ") + w->windowTitle()
          << QStringLiteral("saved %1").arg(s.IsSaved)
          << QStringLiteral("panel 4 ") + w->panelText(4);
        return l;
    }

    // The source list a field of the file is read into, by the field's name in its message.
    ComboList* sourceList(const QString& field) {
        OutputsPage& o = w->outputs;
        const QMap<QString, ComboList*> lists{
            {QStringLiteral("Input Time Bits"), o.comTB[0]},
            {QStringLiteral("Input User Bits"), o.ComUB[0]},
            {QStringLiteral("Output LTC Time Bit"), o.comTB[1]},
            {QStringLiteral("Output LTC User Bit"), o.ComUB[1]},
            {QStringLiteral("Output VITC1 Time Bit"), o.comTB[2]},
            {QStringLiteral("Output VITC1 User Bit"), o.ComUB[2]},
            {QStringLiteral("Output VITC2 Time Bit"), o.comTB[3]},
            {QStringLiteral("Output VITC3 Time Bit"), o.comTB[4]},
            {QStringLiteral("Output VITC3 User Bit"), o.ComUB[4]},
        };
        return lists.value(field);
    }

    // Opens `path` through File > Open with the prompts expected.
    void open(const QString& path, ScriptedPrompts& prompts) {
        ScriptedFileDialogs dialogs;
        dialogs.answers << path;
        w->mnuOpen_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
    }

    // A path to what is no configuration file of the program's: "larger" and "terabyte"
    // sparse files (nothing of them on the disk), a "fifo", a "device" or a "folder". Empty
    // when it could not be made. A FIFO gets a writer kept open, so a reader that opened it
    // would find no bytes instead of waiting for ever, and is watched: fifoOpened tells
    // whether anything opened it since.
    QString noConfigurationFile(const QString& kind) {
        const QString target = filePath(kind + QStringLiteral(".qmk"));
        QFile::remove(target);
        if (kind == "folder") return files.path();
        if (kind == "device") return QStringLiteral("/dev/zero");
        if (kind == "fifo") {
            if (mkfifo(QFile::encodeName(target).constData(), 0600) != 0) return QString();
            fifoWriter = ::open(QFile::encodeName(target).constData(), O_RDWR | O_NONBLOCK);
            fifoWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            const bool watched =
                fifoWatch >= 0 &&
                inotify_add_watch(fifoWatch, QFile::encodeName(target).constData(), IN_OPEN) >= 0;
            return fifoWriter >= 0 && watched ? target : QString();
        }
        writeFile(target, bytesOf(appDir.filePath(ShippedName)));
        const qint64 size = kind == "larger" ? configfile::MaxConfigFileSize + 1 : qint64(1) << 40;
        return QFile::resize(target, size) ? target : QString();
    }
    int fifoWriter = -1;
    int fifoWatch = -1;

    bool fifoOpened() const {
        char events[4096];
        return ::read(fifoWatch, events, sizeof events) > 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(appDir.isValid() && files.isValid());
        const QString bin = qEnvironmentVariable("QM_BIN_DIR");
        QVERIFY(QFile::copy(bin + "/nerlsys.mdb", appDir.filePath("nerlsys.mdb")));
        QVERIFY2(QFile::copy(bin + "/" + ShippedName, appDir.filePath(ShippedName)),
                 "the build writes the shipped starting configuration beside the program");
        uiTimings().link.dPause = 40;
    }

    void init() { start(); }
    void cleanup() {
        w.reset();
        for (int* fd : {&fifoWriter, &fifoWatch}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

    // A first start loads the shipped file silently and names it; it is the reference data's
    // defaults for "HD Video Downconvert", exactly as the program gathers them.
    void firstStartLoadsTheShippedFile() {
        const SharedState& s = state();
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - System Default Video"));
        QCOMPARE(w->panelText(4), QStringLiteral("File System Default Video Loaded "));
        QVERIFY(s.IsSaved);
        QCOMPARE(s.OperatingModeName, QStringLiteral("HD Video Downconvert"));
        QCOMPARE(w->CD1.FileName, appDir.filePath(ShippedName));
        QCOMPARE(w->windows.windowRows.count(), s.CharWindows.size());

        const ParsedConfigFile shipped = parseConfigFile(bytesOf(appDir.filePath(ShippedName)));
        QCOMPARE(shipped.outcome, ReadOutcome::Accepted);
        ConfigFileContents gathered = GatherConfigFile(*w);
        gathered.ProgramVersion = shipped.contents.ProgramVersion;
        QCOMPARE(gathered.Windows, shipped.contents.Windows);
        QCOMPARE(gathered.VideoStandard, shipped.contents.VideoStandard);
        QCOMPARE(gathered.InputTimeBits, shipped.contents.InputTimeBits);
    }

    // A starting file that is refused is reported once and neither named nor counted as saved;
    // the window holds the database defaults, as when there is no starting file at all.
    void refusedStartingFileIsNotNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("corrupt header") << "header"
                                        << "Data Process Error, file header corrupt or unreadable";
        QTest::newRow("empty") << "empty" << MayBeCorrupt;
        QTest::newRow("truncated") << "truncated" << MayBeCorrupt;
        QTest::newRow("slate duration above its range") << "slate" << MayBeCorrupt;
        // Refused unread: no file the program writes.
        QTest::newRow("a terabyte") << "terabyte" << MayBeCorrupt;
        QTest::newRow("FIFO") << "fifo" << MayBeCorrupt;
    }
    void refusedStartingFileIsNotNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QByteArray shipped = bytesOf(appDir.filePath(ShippedName));
        ConfigFileContents c = parseConfigFile(shipped).contents;
        c.SlateDuration = 500;
        const QByteArray bytes = kind == "header"      ? QByteArray("XMK\0\0\1", 6)
                                 : kind == "empty"     ? QByteArray()
                                 : kind == "truncated" ? shipped.left(shipped.size() / 2)
                                                       : encodeConfigFile(c).bytes;
        QString start = filePath("bad start.qmk");
        writeFile(start, bytes);
        if (kind == "terabyte" || kind == "fifo") {
            start = noConfigurationFile(kind);
            QVERIFY(!start.isEmpty());
        }

        // The database defaults: a start without a starting file, browsing declined.
        SaveSetting(WindowSection, "Default", filePath("no such start.qmk"));
        unloadedWindow();
        {
            ScriptedPrompts prompts;
            prompts.expectStart(QStringLiteral("Default file "), PromptAnswer::No);
            w->Form_Load();
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        }
        const ConfigFileContents defaults = GatherConfigFile(*w);

        SaveSetting(WindowSection, "Default", start);
        unloadedWindow();
        ScriptedPrompts prompts;
        prompts.expect(message);
        w->Form_Load();
        SaveSetting(WindowSection, "Default", "None");
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        if (kind == "fifo") QVERIFY2(!fifoOpened(), "the FIFO was opened");
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark"));
        QVERIFY(!state().IsSaved);
        QVERIFY(w->CD1.FileName.isEmpty());
        QCOMPARE(state().ConfigFileName, QStringLiteral("Unsaved"));
        QVERIFY(GatherConfigFile(*w) == defaults);
    }

    // Save As, New, then Open of the saved file restores every editor.
    void savedConfigurationOpensAsItWasSaved() {
        editSeveral();
        QVERIFY(!state().IsSaved);
        const ConfigFileContents edited = GatherConfigFile(*w);
        {
            ScriptedFileDialogs dialogs;
            dialogs.answers << filePath("Mine.qmk");
            w->mnuSave_Click();
            QCOMPARE(dialogs.requests.size(), 1);
            QCOMPARE(dialogs.requests[0].kind, FileDialogKind::Save);
            QCOMPARE(dialogs.requests[0].proposedName, ShippedName);
            QCOMPARE(dialogs.requests[0].filter, QStringLiteral("Tarvix Quillomark File (*.qmk)"));
        }
        QVERIFY(state().IsSaved);
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - Mine"));
        QCOMPARE(w->panelText(4), QStringLiteral("File Mine Saved "));
        QCOMPARE(GetSetting(WindowSection, "Load", QString()), files.path() + "/");

        w->mnuNew_Click();
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - New"));
        QVERIFY(!(GatherConfigFile(*w) == edited));
        QVERIFY(!QFile::exists(filePath("New.qmk")));

        ScriptedPrompts prompts;
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("Mine.qmk");
        w->mnuOpen_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(dialogs.requests[0].initialFolder, files.path() + "/");
        QCOMPARE(GatherConfigFile(*w), edited);
        QVERIFY(state().IsSaved);
        QCOMPARE(w->panelText(4), QStringLiteral("File Mine Loaded "));
        QCOMPARE(w->windows.windowRows.count(), state().CharWindows.size());
    }

    // Save goes back to the very file opened: several dots and its letter case kept.
    void saveWritesBackToTheFileOpened() {
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("Show.Take.QMK");
        w->mnuSave_Click();
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - Show"));
        const QByteArray first = bytesOf(filePath("Show.Take.QMK"));
        w->windows.UDDur->setValue(12);
        w->mnuSav_Click();
        QCOMPARE(dialogs.requests.size(), 1); // no dialog for Save
        QVERIFY(bytesOf(filePath("Show.Take.QMK")) != first);
        QVERIFY(!QFile::exists(filePath("Show.qmk")));
        QVERIFY(state().IsSaved);
        QCOMPARE(parseConfigFile(bytesOf(filePath("Show.Take.QMK"))).contents.SlateDuration, 12);
    }

    // Save never replaces a file the configuration was neither opened from nor saved to in this
    // run (a New.qmk or Unsaved.qmk of another day): the Save dialog opens on its name, and the
    // file is replaced only when chosen there (the dialog asks first); once written, the file
    // is the configuration's own and Save writes it silently. With no such file there, and for
    // an opened file, Save shows nothing.
    void saveAsksBeforeReplacingAnotherFile_data() {
        QTest::addColumn<QString>("start"); // New, Unsaved (a start without a file), Opened
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("choice"); // the Save dialog's: "" cancelled, else a name
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("New, New.qmk there, cancelled") << "New" << true << "" << true << false;
        QTest::newRow("New, New.qmk there, chosen again")
            << "New" << true << "New.qmk" << true << true;
        QTest::newRow("New, New.qmk there, another name")
            << "New" << true << "Other.qmk" << true << false;
        QTest::newRow("New, no New.qmk") << "New" << false << "" << false << true;
        QTest::newRow("Unsaved, Unsaved.qmk there, cancelled")
            << "Unsaved" << true << "" << true << false;
        QTest::newRow("Unsaved, Unsaved.qmk there, chosen again")
            << "Unsaved" << true << "Unsaved.qmk" << true << true;
        QTest::newRow("Unsaved, no Unsaved.qmk") << "Unsaved" << false << "" << false << true;
        QTest::newRow("New.qmk opened") << "Opened" << true << "" << false << true;
    }
    void saveAsksBeforeReplacingAnotherFile() {
        QFETCH(QString, start);
        QFETCH(bool, fileThere);
        QFETCH(QString, choice);
        QFETCH(bool, dialog);
        QFETCH(bool, replaced);
        QTemporaryDir folder; // the remembered folder
        const QString name = start == "Unsaved" ? QStringLiteral("Unsaved.qmk") : "New.qmk";
        const QString earlier = folder.filePath(name);
        SaveSetting(WindowSection, "Load", folder.path() + "/");
        if (fileThere) {
            ConfigFileContents c = GatherConfigFile(*w);
            c.SlateDuration = 21;
            writeContents(earlier, c);
        }
        if (start == "Unsaved") {
            SaveSetting(WindowSection, "Default", filePath("no such start.qmk"));
            unloadedWindow();
            ScriptedPrompts prompts;
            prompts.expectStart(QStringLiteral("Default file "), PromptAnswer::No);
            w->Form_Load();
            SaveSetting(WindowSection, "Default", "None");
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        } else if (start == "New") {
            w->mnuNew_Click();
        } else {
            ScriptedPrompts prompts;
            open(earlier, prompts);
        }
        QCOMPARE(state().ConfigFileName, QFileInfo(name).baseName());

        w->windows.UDDur->setValue(33);
        ScriptedPrompts prompts;
        ScriptedFileDialogs dialogs;
        dialogs.answers << (choice.isEmpty() ? QString() : folder.filePath(choice));
        w->mnuSav_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(dialogs.requests.size(), dialog ? 1 : 0);
        if (dialog) {
            QCOMPARE(dialogs.requests[0].kind, FileDialogKind::Save);
            QCOMPARE(dialogs.requests[0].initialFolder, folder.path() + "/");
            QCOMPARE(dialogs.requests[0].proposedName, name);
        }
        QCOMPARE(parseConfigFile(bytesOf(earlier)).contents.SlateDuration, replaced ? 33 : 21);
        const bool saved = !dialog || !choice.isEmpty();
        QCOMPARE(state().IsSaved, saved);
        if (!saved) return;
        const QString written = choice.isEmpty() ? earlier : folder.filePath(choice);
        QCOMPARE(w->CD1.FileName, written);

        w->windows.UDDur->setValue(34);
        w->mnuSav_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(dialogs.requests.size(), dialog ? 1 : 0); // no dialog for the own file
        QCOMPARE(parseConfigFile(bytesOf(written)).contents.SlateDuration, 34);
    }

    // The shipped file is never overwritten: Save turns into Save As, which refuses its name
    // in any folder and letter case until another is chosen or the dialog is cancelled.
    void shippedNamesAreRefused() {
        const QByteArray shipped = bytesOf(appDir.filePath(ShippedName));
        w->windows.UDDur->setValue(5);
        ScriptedPrompts prompts;
        const QString refusal = QStringLiteral(
            "Cannot overwrite a system default QMK file. Please choose another file name");
        prompts.expect(refusal);
        prompts.expect(refusal);
        ScriptedFileDialogs dialogs;
        dialogs.answers << appDir.filePath(ShippedName) << filePath("  system default b.qmk")
                        << QString();
        w->mnuSav_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(dialogs.requests.size(), 3);
        QCOMPARE(dialogs.requests[2].proposedName, QStringLiteral("  system default b.qmk"));
        QCOMPARE(bytesOf(appDir.filePath(ShippedName)), shipped);
        QVERIFY(!state().IsSaved); // cancelled: still unsaved
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - System Default Video"));
    }

    // A save that cannot be written is reported with its reason: the field and the character
    // the file cannot hold, or the system's reason for a write that failed (a file-size limit
    // fails the write as a full disk does) or for a sync that failed (a disk that reports its
    // error only there). It changes neither the saved state, nor the title, nor panel 4, nor
    // the file the next Save writes to; the file there stays byte for byte and Save As leaves
    // no file under the new name.
    void failedSaveChangesNothing_data() {
        QTest::addColumn<QString>("cause");
        QTest::newRow("a character the file cannot hold") << "character";
        QTest::newRow("a write past a file-size limit") << "size limit";
        QTest::newRow("a sync that fails") << "sync";
    }
    void failedSaveChangesNothing() {
        QFETCH(QString, cause);
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("kept.qmk");
        w->mnuSave_Click();
        const QByteArray kept = bytesOf(filePath("kept.qmk"));
        const QString panel4 = w->panelText(4);
        if (cause == "character") // a description the file's code page cannot hold
            state().ParameterList[0].Description = QString::fromUtf8("Ж");
        w->windows.UDDur->setValue(9);
        ScriptedPrompts prompts;
        const auto why = [&cause](const QString& path) {
            if (cause == "character")
                return SaveFailed +
                       QString::fromUtf8("\n\nParameter 0 (\"\u0416\") description: the "
                                         "character \"\u0416\" (U+0416) cannot be "
                                         "stored in a configuration file");
            return SaveFailed + QStringLiteral("\n\n") + path + QStringLiteral(": ") +
                   qt_error_string(cause == "sync" ? EIO : EFBIG);
        };
        prompts.expect(why(filePath("other.qmk")));
        prompts.expect(why(filePath("kept.qmk")));
        dialogs.answers << filePath("other.qmk");
        {
            // Half the file fits: the system takes a part of it, then refuses the rest.
            std::optional<FileSizeLimit> limit;
            if (cause == "size limit") QVERIFY(limit.emplace(rlim_t(kept.size() / 2)).ok());
            const FileSync sync =
                setFileSync(cause == "sync" ? FileSync([](int) { return EIO; }) : FileSync());
            w->mnuSave_Click();
            w->mnuSav_Click();
            setFileSync(sync);
        }
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(!state().IsSaved);
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - kept"));
        QCOMPARE(w->panelText(4), panel4);
        QCOMPARE(w->CD1.FileName, filePath("kept.qmk"));
        QCOMPARE(bytesOf(filePath("kept.qmk")), kept);
        QCOMPARE(
            QDir(files.path()).entryList({"kept.qmk*", "other.qmk*"}, QDir::Files | QDir::Hidden),
            QStringList{"kept.qmk"});

        // Unsaved, so New asks first.
        prompts.expect(SaveFirst, PromptAnswer::No);
        w->mnuNew_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
    }

    // A save whose folder the disk does not confirm has replaced the file all the same: the box
    // says so with the folder and the reason, never that the save was aborted; the title and
    // the next Save name the new file, but the configuration stays unsaved and panel 4 says it is
    // not confirmed, not that it or the file saved before was saved. The next Save, confirmed,
    // goes there without a dialog. Each row starts from a confirmed save.
    void unconfirmedSaveNamesTheNewFile_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("edited");
        QTest::newRow("Save As, edited") << true << true;
        QTest::newRow("Save As, no edit since the last save") << true << false;
        QTest::newRow("Save over the file saved last") << false << true;
    }
    void unconfirmedSaveNamesTheNewFile() {
        QFETCH(bool, saveAs);
        QFETCH(bool, edited);
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("first.qmk");
        w->mnuSave_Click();
        QVERIFY(state().IsSaved);
        QCOMPARE(w->panelText(4), QStringLiteral("File first Saved "));

        if (edited) w->windows.UDDur->setValue(9);
        const QString name = saveAs ? QStringLiteral("second") : QStringLiteral("first");
        ScriptedPrompts prompts;
        prompts.expect(configfile::SaveNotConfirmedMessage + QStringLiteral("\n\n") + files.path() +
                       QStringLiteral(": ") + qt_error_string(EIO));
        dialogs.answers << filePath(name + ".qmk");
        {
            const FileSync sync = setFolderSync([](int) { return EIO; });
            saveAs ? w->mnuSave_Click() : w->mnuSav_Click();
            setFolderSync(sync);
        }
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(dialogs.requests.size(), saveAs ? 2 : 1);
        QVERIFY(!state().IsSaved);
        QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - ") + name);
        QCOMPARE(w->panelText(4),
                 QStringLiteral("File ") + name + QStringLiteral(" not confirmed "));
        QCOMPARE(bytesOf(filePath(name + ".qmk")), encodeConfigFile(GatherConfigFile(*w)).bytes);

        w->windows.UDDur->setValue(10);
        w->mnuSav_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(dialogs.requests.size(), saveAs ? 2 : 1);
        QVERIFY(state().IsSaved);
        QCOMPARE(w->panelText(4), QStringLiteral("File ") + name + QStringLiteral(" Saved "));
        QCOMPARE(parseConfigFile(bytesOf(filePath(name + ".qmk"))).contents.SlateDuration, 10);
    }

    // New and Open with unsaved changes: a save asked for that does not happen stops the
    // command, so the edits stay; a save that happens lets it go on.
    void saveQuestionBeforeReplacing_data() {
        QTest::addColumn<bool>("openCommand");
        QTest::addColumn<QString>("saveChoice"); // "" cancelled, "bad" fails, else a name
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("New, cancelled") << false << "" << false;
        QTest::newRow("New, failed") << false << "bad" << false;
        QTest::newRow("New, saved") << false << "first.qmk" << true;
        QTest::newRow("Open, cancelled") << true << "" << false;
        QTest::newRow("Open, failed") << true << "bad" << false;
        QTest::newRow("Open, saved") << true << "second.qmk" << true;
    }
    void saveQuestionBeforeReplacing() {
        QFETCH(bool, openCommand);
        QFETCH(QString, saveChoice);
        QFETCH(bool, goesOn);
        const QString target = filePath("target.qmk");
        if (openCommand) writeContents(target, GatherConfigFile(*w)); // the defaults
        w->windows.UDDur->setValue(44);
        ScriptedPrompts prompts;
        prompts.expect(SaveFirst, PromptAnswer::Yes);
        // The system's reason follows: the path and why it cannot be written.
        if (saveChoice == "bad")
            prompts.expectStart(SaveFailed + QStringLiteral("\n\n") + filePath("missing/x.qmk") +
                                QStringLiteral(": "));
        ScriptedFileDialogs dialogs;
        dialogs.answers << (saveChoice == "bad"    ? filePath("missing/x.qmk")
                            : saveChoice.isEmpty() ? QString()
                                                   : filePath(saveChoice));
        if (openCommand) dialogs.answers << target;
        if (openCommand)
            w->mnuOpen_Click();
        else
            w->mnuNew_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(w->windows.UDDur->value(), goesOn ? 0 : 44);
        QCOMPARE(state().IsSaved, goesOn);
        QCOMPARE(dialogs.requests.size(), goesOn && openCommand ? 2 : 1);
        if (goesOn)
            QCOMPARE(parseConfigFile(bytesOf(filePath(saveChoice))).contents.SlateDuration, 44);
    }

    // Open cancelled leaves the saved state, the title and the current file as they were.
    void openCancelledChangesNothing() {
        w->windows.UDDur->setValue(3);
        ScriptedPrompts prompts;
        prompts.expect(SaveFirst, PromptAnswer::No);
        ScriptedFileDialogs dialogs;
        w->mnuOpen_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(!state().IsSaved);
        QCOMPARE(w->windows.UDDur->value(), 3);
        QCOMPARE(w->panelText(4), QStringLiteral("Getting Saved Data "));
        QCOMPARE(w->CD1.FileName, appDir.filePath(ShippedName));
    }

    // Every kind of file the reader refuses, made from the current file: each is reported
    // with its message and changes nothing at all (editors, window rows, parameters, the
    // current file's name and path, the title, the saved state), and Save afterwards writes
    // the current file exactly as it was.
    void refusedFileChangesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString header =
            QStringLiteral("Data Process Error, file header corrupt or unreadable");
        QTest::newRow("empty") << "empty" << MayBeCorrupt;
        QTest::newRow("ends in the header") << "QMK" << MayBeCorrupt;
        QTest::newRow("corrupt header") << "header" << header;
        QTest::newRow("random bytes") << "random" << header;
        QTest::newRow("identification length beyond the file") << "identification" << MayBeCorrupt;
        QTest::newRow("no 7380 model") << "model"
                                       << "No 7380 Configuration found in file, using Default.";
        QTest::newRow("configuration length beyond the file") << "configuration" << MayBeCorrupt;
        QTest::newRow("block version 3") << "version" << header;
        QTest::newRow("truncated in the settings") << "cut settings" << MayBeCorrupt;
        QTest::newRow("truncated in the windows") << "cut windows" << MayBeCorrupt;
        QTest::newRow("truncated in the parameters") << "cut parameters"
                                                     << "9    Subscript out of range";
        QTest::newRow("unknown operating mode") << "mode" << MayBeCorrupt;
        QTest::newRow("check box value 3") << "box" << MayBeCorrupt;
        QTest::newRow("slate duration above its range") << "slate" << MayBeCorrupt;
    }
    void refusedFileChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        editSeveral();
        {
            ScriptedFileDialogs save;
            save.answers << filePath("studio.qmk");
            w->mnuSave_Click();
        }
        const QByteArray studio = bytesOf(filePath("studio.qmk"));
        const ConfigFileContents contents = parseConfigFile(studio).contents;
        w->setPanelText(4, QStringLiteral("HD7380Q")); // as the identification reply leaves it
        const QStringList before = look();

        const auto be32At = [&](qsizetype at) {
            return qsizetype(quint8(studio[at])) << 24 | qsizetype(quint8(studio[at + 1])) << 16 |
                   qsizetype(quint8(studio[at + 2])) << 8 | qsizetype(quint8(studio[at + 3]));
        };
        const qsizetype configuration = 10 + be32At(6); // where the configuration length stands
        QByteArray bytes = studio;
        ConfigFileContents c = contents;
        if (kind == "empty") bytes.clear();
        if (kind == "QMK") bytes = "QMK";
        if (kind == "header") bytes[0] = 'X';
        if (kind == "random") {
            QRandomGenerator random(2111);
            for (char& b : bytes)
                b = char(random.bounded(256));
            bytes[0] = 'R';
        }
        if (kind == "identification") bytes.replace(6, 4, "\xFF\xFF\xFF\xF0");
        if (kind == "model") bytes[17] = 9; // the model code 07 03 08 00 becomes 07 03 09 00
        if (kind == "configuration") bytes.replace(configuration, 4, "\xFF\xFF\xFF\xF0");
        if (kind == "version") bytes[configuration + 7] = 3;
        if (kind == "cut settings") bytes.truncate(configuration + 40);
        if (kind == "cut windows") {
            ConfigFileContents withoutParameters = contents;
            withoutParameters.Parameters.clear();
            bytes.truncate(encodeConfigFile(withoutParameters).bytes.size() - 4 - 3);
        }
        if (kind == "cut parameters") bytes.chop(3);
        if (kind == "mode") c.ModeName = QStringLiteral("No Such Mode");
        if (kind == "box") c.VitcEnabled = 3;
        if (kind == "slate") c.SlateDuration = 500;
        if (!(c == contents)) bytes = encodeConfigFile(c).bytes;
        QVERIFY(!bytes.isEmpty() || kind == "empty");
        writeFile(filePath("refused.qmk"), bytes);

        ScriptedPrompts prompts;
        prompts.expect(message);
        open(filePath("refused.qmk"), prompts);
        QCOMPARE(look(), before);
        QVERIFY(w->panelText(4) != QStringLiteral("File refused Loaded "));
        w->mnuSav_Click();
        QCOMPARE(bytesOf(filePath("studio.qmk")), studio);
        QCOMPARE(bytesOf(filePath("refused.qmk")), bytes);
    }

    // File > Open of what is no file the program writes refuses it as damaged before reading
    // a byte: a file larger than the largest configuration (a sparse terabyte, a recording
    // picked by mistake), a FIFO (whose open would freeze the window), a device, a folder. It
    // changes nothing, and panel 4 gets back what it showed before "Getting Saved Data ".
    void openRefusesWhatIsNoConfigurationFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("one byte more than the largest configuration") << "larger";
        QTest::newRow("a terabyte") << "terabyte";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("folder") << "folder";
    }
    void openRefusesWhatIsNoConfigurationFile() {
        QFETCH(QString, kind);
        w->windows.UDDur->setValue(7);
        const QString panel4 = QStringLiteral("HD7380Q"); // as the identification reply leaves it
        w->setPanelText(4, panel4);
        const QString title = w->windowTitle();
        const QStringList before = look();
        if (kind == "device" && !QFileInfo::exists("/dev/zero")) QSKIP("no /dev/zero here");
        const QString target = noConfigurationFile(kind);
        QVERIFY(!target.isEmpty());

        ScriptedPrompts prompts;
        prompts.expect(SaveFirst, PromptAnswer::No);
        prompts.expect(MayBeCorrupt);
        open(target, prompts);
        if (kind == "fifo") QVERIFY2(!fifoOpened(), "the FIFO was opened");
        QCOMPARE(look(), before);
        QVERIFY(!state().IsSaved);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->panelText(4), panel4);
        QCOMPARE(w->CD1.FileName, appDir.filePath(ShippedName));
    }

    // Unsaved edits stay when the file opened instead is refused; they are still unsaved.
    void refusedFileKeepsUnsavedEdits() {
        w->windows.UDDur->setValue(6);
        const QStringList before = look();
        writeFile(filePath("refused.qmk"), QByteArray("XMK\0\0\1", 6));
        ScriptedPrompts prompts;
        prompts.expect(SaveFirst, PromptAnswer::No);
        prompts.expect(QStringLiteral("Data Process Error, file header corrupt or unreadable"));
        open(filePath("refused.qmk"), prompts);
        QCOMPARE(look(), before);
        QVERIFY(!state().IsSaved);
        QCOMPARE(w->windows.UDDur->value(), 6);
    }

    // The question before New and Open is a plain one, without an icon.
    void saveQuestionHasNoIcon() {
        w->windows.UDDur->setValue(2);
        QList<Prompt> shown;
        const PromptHandler previous = setPromptHandler([&](const Prompt& p) {
            shown << p;
            return PromptAnswer::No;
        });
        w->mnuNew_Click();
        setPromptHandler(previous);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, SaveFirst);
        QCOMPARE(shown[0].buttons, PromptButtons::YesNo);
        QCOMPARE(shown[0].icon, PromptIcon::None);
    }

    // A stored text the list no longer holds: the list's first entry and the field's message.
    void notFoundMessages_data() {
        QTest::addColumn<int>("field");
        for (int i = 0; i < int(std::size(ListFields)); ++i)
            QTest::newRow(ListFields[i].name) << i;
    }
    void notFoundMessages() {
        QFETCH(int, field);
        ConfigFileContents c = GatherConfigFile(*w);
        c.*(ListFields[field].field) = QStringLiteral("No Such Entry");
        writeContents(filePath("notfound.qmk"), c);
        ScriptedPrompts prompts;
        prompts.expect(QString::fromLatin1(ListFields[field].name) +
                       QStringLiteral(" not found, auto set to default"));
        open(filePath("notfound.qmk"), prompts);
        QCOMPARE(w->panelText(4), QStringLiteral("File notfound Loaded "));
    }

    // Old names are read in their current form, silently.
    void oldNamesAreMigrated() {
        ConfigFileContents c = GatherConfigFile(*w);
        c.ModeName = QStringLiteral("HD Test");
        c.InputTimeBits = QStringLiteral("7380 Video LTC Reader Time");
        writeContents(filePath("old.qmk"), c);
        ScriptedPrompts prompts;
        open(filePath("old.qmk"), prompts);
        QCOMPARE(state().OperatingModeName, QStringLiteral("Test"));
        QCOMPARE(w->outputs.comTB[0]->text(), QStringLiteral("Video LTC Reader Time"));
    }

    // Old source names through the reader, by the list each field is read into: a text its list
    // lacks is mapped, with the list where the mapping depends on it; a mapping to no name gives
    // the field's message and the list's first entry.
    void oldSourceNamesAreMapped_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("field"); // its name in the not-found message
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected"); // empty: the list's first entry
        QTest::addColumn<bool>("message");
        const QString hd = QStringLiteral("HD Video Downconvert");
        const QString recorder = QStringLiteral("Video Recorder Time");
        QTest::newRow("prefixed reader time, input time bits") << hd << "Input Time Bits"
                                                               << "7380 Video LTC Reader Time"
                                                               << "Video LTC Reader Time" << false;
        QTest::newRow("recorder time, VITC1 user bits")
            << hd << "Output VITC1 User Bit" << recorder << "Input Video Recorder Time" << false;
        QTest::newRow("recorder time, input time bits")
            << hd << "Input Time Bits" << recorder << "" << true;
        QTest::newRow("recorder time, VITC2 time bits")
            << "Multi-Camera Episodic"
            << "Output VITC2 Time Bit" << recorder << "" << true;
    }
    void oldSourceNamesAreMapped() {
        QFETCH(QString, mode);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        QFETCH(bool, message);
        if (state().OperatingModeName != mode) { // started in that mode, its sources offered
            unloadedWindow();
            startupEnvironment().commandLine = mode;
            ScriptedPrompts none;
            w->Form_Load();
            QVERIFY2(none.done(), qPrintable(none.report()));
            QCOMPARE(state().OperatingModeName, mode);
        }
        const ListField* f = std::find_if(std::begin(ListFields), std::end(ListFields),
                                          [&](const ListField& l) { return field == l.name; });
        QVERIFY(f != std::end(ListFields));
        ComboList* list = sourceList(field);
        QVERIFY(list && list->listCount() > 0);
        for (int i = 0; i < list->listCount(); ++i)
            QVERIFY2(list->entry(i) != stored, "the list holds the stored text");
        ConfigFileContents c = GatherConfigFile(*w);
        c.*(f->field) = stored;
        writeContents(filePath("oldsource.qmk"), c);
        ScriptedPrompts prompts;
        if (message) prompts.expect(field + QStringLiteral(" not found, auto set to default"));
        open(filePath("oldsource.qmk"), prompts);
        QCOMPARE(list->text(), selected.isEmpty() ? list->entry(0) : selected);
        QCOMPARE(w->panelText(4), QStringLiteral("File oldsource Loaded "));
    }

    // Stored values an editor cannot take refuse the file, which changes nothing. Line numbers
    // and window positions outside the limits of the moment are taken as stored: a change of
    // standard or character size leaves the editors holding such values, and they are saved so.
    void valuesOutOfRange_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unknown mode") << "mode" << true;
        QTest::newRow("slate duration above its range") << "slate" << true;
        QTest::newRow("check box value 3") << "box" << true;
        QTest::newRow("white flag line above the lines") << "flag" << false;
        QTest::newRow("VITC line above the lines") << "line" << false;
        QTest::newRow("VITC duplicate line below the lines") << "duplicate" << false;
        QTest::newRow("window position beyond its limits") << "position" << false;
    }
    void valuesOutOfRange() {
        QFETCH(QString, what);
        QFETCH(bool, refused);
        ConfigFileContents c = GatherConfigFile(*w);
        c.SlateDuration = 17;
        if (what == "mode") c.ModeName = QStringLiteral("No Such Mode");
        if (what == "slate") c.SlateDuration = 500;
        if (what == "box") c.VitcEnabled = 3;
        if (what == "flag") c.WhiteFlagLine = 250;
        if (what == "line") c.Vitc1Line = 250;
        if (what == "duplicate") c.Vitc1DupLine = 1;
        if (what == "position") {
            c.Windows[0].DefaultVertPosn = 200;
            c.Windows[0].DefaultHorPosn = 255;
        }
        writeContents(filePath("range.qmk"), c);
        ScriptedPrompts prompts;
        if (refused) prompts.expect(MayBeCorrupt);
        open(filePath("range.qmk"), prompts);
        QCOMPARE(w->windows.UDDur->value(), refused ? 0 : 17);
        QCOMPARE(w->windowTitle(), refused
                                       ? QStringLiteral("7380 Quillomark - System Default Video")
                                       : QStringLiteral("7380 Quillomark - range"));
        QCOMPARE(w->windows.windowRows.count(), state().CharWindows.size());
        if (refused) return;
        QCOMPARE(GatherConfigFile(*w), c); // as stored, every field
        if (what == "flag") QCOMPARE(w->outputs.tLineNumber[0]->text(), QStringLiteral("250"));
        if (what == "line") QCOMPARE(w->outputs.tLineNumber[1]->text(), QStringLiteral("250"));
        if (what == "position") {
            QCOMPARE(w->windows.tVert(0)->text(), QStringLiteral("200"));
            QCOMPARE(state().CharWindows[0].Left, qint16(255));
        }
    }

    // The operator's own steps: 1080i/50, the white flag line and the 1st VITC line typed as 21,
    // then 1080i/60, whose lines end at 20; the editors keep 21. Saved, New, opened again: no
    // message, and the lines are 21 as they were.
    void linesKeptByAStandardChangeOpenBack() {
        OutputsPage& o = w->outputs;
        selectEntry(w->comVS, QStringLiteral("1080i/50"));
        typeNumber(o.tLineNumber[0], 21);
        typeNumber(o.tLineNumber[1], 21);
        QCOMPARE(o.UpDown1->value(), 21);
        QCOMPARE(o.upVitc1[1]->value(), 21);
        selectEntry(w->comVS, QStringLiteral("1080i/60"));
        QCOMPARE(o.UpDown1->highest(), 20);
        QCOMPARE(o.upVitc1[1]->highest(), 20);
        QCOMPARE(o.UpDown1->value(), 21);
        QCOMPARE(o.upVitc1[1]->value(), 21);
        const ConfigFileContents put = GatherConfigFile(*w);

        ScriptedPrompts prompts;
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("kept.qmk") << filePath("kept.qmk");
        w->mnuSave_Click();
        w->mnuNew_Click();
        QCOMPARE(o.UpDown1->value(), 12);
        w->mnuOpen_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(w->panelText(4), QStringLiteral("File kept Loaded "));
        QCOMPARE(o.UpDown1->value(), 21);
        QCOMPARE(o.upVitc1[1]->value(), 21);
        QCOMPARE(o.tLineNumber[0]->text(), QStringLiteral("21"));
        QCOMPARE(o.tLineNumber[1]->text(), QStringLiteral("21"));
        QCOMPARE(GatherConfigFile(*w), put);
        // The arrows then bring the line back within the standard's lines.
        o.upVitc1[1]->stepDown();
        QCOMPARE(o.upVitc1[1]->value(), 20);
    }

    // The reference data's merges through the reader, each with its one message, in order:
    // windows appended, retired parameters removed, system parameters appended.
    void mergesOnRead() {
        ConfigFileContents c = GatherConfigFile(*w);
        c.Windows = {c.Windows[3], c.Windows[0]};
        c.Windows[0].WindowName = QStringLiteral("  ") + c.Windows[0].WindowName.toUpper();
        c.Parameters = {ParameterRecord{2, 4, QStringLiteral("retired"), 1, 0},
                        ParameterRecord{0, 2, QStringLiteral("file's own"), 33, 0},
                        ParameterRecord{7, 3, QStringLiteral("retired"), 1, 0},
                        ParameterRecord{30, 1, QStringLiteral("added by hand"), 5, 0}};
        writeContents(filePath("merge.qmk"), c);
        ScriptedPrompts prompts;
        prompts.expect(QStringLiteral("New character windows have been added to this "
                                      "configuration.  Please verify the settings."));
        prompts.expect(QStringLiteral("Extra parameters have been removed from the QMK file"));
        prompts.expect(QStringLiteral(
            "New parameters have been added to this configuration.  Please verify the settings."));
        open(filePath("merge.qmk"), prompts);

        const SharedState& s = state();
        const QList<WindowRecord> table = ReadCharacterWindowRows();
        QCOMPARE(s.CharWindows.size(), table.size());
        QCOMPARE(w->windows.windowRows.count(), s.CharWindows.size());
        for (int i = 1; i < s.CharWindows.size(); ++i)
            QVERIFY(s.CharWindows[i - 1].Number <= s.CharWindows[i].Number);
        QVERIFY(
            std::any_of(s.CharWindows.cbegin(), s.CharWindows.cend(), [&](const WindowRecord& x) {
                return x.Name == c.Windows[0].WindowName;
            })); // the file's spelling kept

        const QList<ParameterRecord> system = ReadSystemParameters();
        qsizetype shown = 0;
        for (const ParameterRecord& p : system)
            shown += p.Class != 1 && p.Class != 25;
        QCOMPARE(s.ParameterList.size(), shown + 1); // the hand-added one stays
        const auto own =
            std::find_if(s.ParameterList.cbegin(), s.ParameterList.cend(),
                         [](const ParameterRecord& p) { return p.Class == 0 && p.Parameter == 2; });
        QCOMPARE(own->Description, QStringLiteral("file's own"));
        QCOMPARE(own->Value, 33);
        QVERIFY(std::is_sorted(s.ParameterList.cbegin(), s.ParameterList.cend(),
                               [](const ParameterRecord& a, const ParameterRecord& b) {
                                   return std::pair(a.Class, a.Parameter) <
                                          std::pair(b.Class, b.Parameter);
                               }));
        for (int i = 0; i < s.ParameterList.size(); ++i)
            QCOMPARE(w->parameters.udVal(i).value(), s.ParameterList[i].Value);
    }

    // A file may hold a window twice (its name in another case, with blanks) and a pair twice.
    // The first copy of the window is the device's window, the second stands right behind it;
    // the pair's copies keep their order. Saved, the file opens back the same: a second save
    // writes the same bytes, each copy with its own value in its own place.
    void doubledEntriesOpenBackAsSaved() {
        ConfigFileContents c = GatherConfigFile(*w);
        const auto timecode =
            std::find_if(c.Windows.begin(), c.Windows.end(), [](const WindowEntry& e) {
                return e.WindowName == QStringLiteral("Video Timecode");
            });
        QVERIFY(timecode != c.Windows.end());
        timecode->DefaultOnOff = 1;
        WindowEntry secondCopy = *timecode;
        secondCopy.WindowName = QStringLiteral(" VIDEO TIMECODE ");
        secondCopy.DefaultOnOff = 0;
        c.Windows << secondCopy; // after every other window
        c.Parameters.insert(1, ParameterRecord{30, 5, QStringLiteral("First copy"), 111, 0});
        c.Parameters << ParameterRecord{30, 5, QStringLiteral("Second copy"), 222, 0};
        writeContents(filePath("doubled.qmk"), c);

        const auto checkOpened = [&] {
            const SharedState& s = state();
            const int first =
                int(std::find_if(s.CharWindows.cbegin(), s.CharWindows.cend(),
                                 [](const WindowRecord& x) { return x.Name == "Video Timecode"; }) -
                    s.CharWindows.cbegin());
            QVERIFY(first + 1 < s.CharWindows.size());
            QCOMPARE(s.CharWindows[first].Number, 1);
            QCOMPARE(s.CharWindows[first + 1].Name, secondCopy.WindowName);
            QCOMPARE(s.CharWindows[first + 1].Number, 0);
            QCOMPARE(w->windows.chOnOff(first)->value(), CheckBox::Set);
            QCOMPARE(w->windows.chOnOff(first + 1)->value(), CheckBox::Clear);
            const int pair = IndexOfParameterPair(s.ParameterList, 30, 5);
            QVERIFY(pair >= 0 && pair + 1 < s.ParameterList.size());
            QCOMPARE(s.ParameterList[pair].Value, 111);
            QCOMPARE(s.ParameterList[pair + 1].Description, QStringLiteral("Second copy"));
            QCOMPARE(s.ParameterList[pair + 1].Value, 222);
        };
        const auto openAndSaveAs = [&](const QString& from, const QString& to) {
            ScriptedPrompts prompts;
            open(filePath(from), prompts);
            QCOMPARE(w->panelText(4), QStringLiteral("File %1 Loaded ").arg(from.chopped(4)));
            checkOpened();
            ScriptedFileDialogs dialogs;
            dialogs.answers << filePath(to);
            w->mnuSave_Click();
            QVERIFY(state().IsSaved);
        };
        openAndSaveAs("doubled.qmk", "once.qmk");
        if (QTest::currentTestFailed()) return;
        openAndSaveAs("once.qmk", "twice.qmk");
        if (QTest::currentTestFailed()) return;
        openAndSaveAs("twice.qmk", "thrice.qmk");
        QCOMPARE(bytesOf(filePath("twice.qmk")), bytesOf(filePath("once.qmk")));
        QCOMPARE(bytesOf(filePath("thrice.qmk")), bytesOf(filePath("once.qmk")));
    }

    // The text window's message limits how far right the text window may stand, wherever the
    // window sorts: a window the table lacks sorts before every other and moves it a row down.
    void messageLimitsTheTextWindow_data() {
        QTest::addColumn<bool>("foreignWindow");
        QTest::newRow("the table's windows") << false;
        QTest::newRow("a window the table lacks before them") << true;
    }
    void messageLimitsTheTextWindow() {
        QFETCH(bool, foreignWindow);
        ConfigFileContents c = GatherConfigFile(*w);
        if (foreignWindow) c.Windows.prepend(WindowEntry{QStringLiteral("Studio Clock")});
        writeContents(filePath("foreign.qmk"), c);
        ScriptedPrompts prompts;
        open(filePath("foreign.qmk"), prompts);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        const QList<WindowRecord>& windows = state().CharWindows;
        const auto rowOf = [&](const QString& name) {
            for (int i = 0; i < windows.size(); ++i)
                if (windows[i].Name == name) return i;
            return -1;
        };
        const int text = rowOf(QStringLiteral("Text"));
        const int other = rowOf(QStringLiteral("Multi-Cam ID"));
        QCOMPARE(text, foreignWindow ? 14 : 13);
        const int otherMaximum = w->windows.udHor(other)->max();
        w->windows.tWinMess->setText(QString(20, QLatin1Char('m')));
        QCOMPARE(w->windows.udHor(text)->max(), 32 - 20);
        QCOMPARE(w->windows.udHor(other)->max(), otherMaximum);
    }

    // The system parameters a file lacks are appended in table order, each row below the one
    // placed before it, and the message (with its icon) comes before the grid is sorted.
    void missingSystemParametersStandBelowTheLastRow() {
        ConfigFileContents c = GatherConfigFile(*w);
        c.Parameters = {ParameterRecord{30, 1, QStringLiteral("own"), 5, 0},
                        ParameterRecord{2, 1, QStringLiteral("file's"), 0, 0}};
        writeContents(filePath("system.qmk"), c);
        QList<ParameterRecord> expected = c.Parameters;
        for (const ParameterRecord& p : ReadSystemParameters())
            if (p.Class != 1 && p.Class != 25 && !(p.Class == 2 && p.Parameter == 1)) expected << p;
        bool seen = false;
        const PromptHandler previous = setPromptHandler([&](const Prompt& p) {
            if (!p.text.startsWith(QStringLiteral("New parameters"))) return PromptAnswer::Ok;
            seen = true;
            [&] {
                QCOMPARE(p.icon, PromptIcon::Information);
                QCOMPARE(state().ParameterList, expected);
                QCOMPARE(state().LastParameterRow, expected.size() - 1);
                for (int i = 1; i < expected.size(); ++i) {
                    QCOMPARE(w->parameters.lClass(i).caption(), QString::number(expected[i].Class));
                    QVERIFY(w->parameters.lClass(i).y() > w->parameters.lPara2(i - 1).y1());
                }
            }();
            return PromptAnswer::Ok;
        });
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("system.qmk");
        w->mnuOpen_Click();
        setPromptHandler(previous);
        QVERIFY(seen);
        QCOMPARE(state().ParameterList.last().Class, 30); // sorted once the message was closed
    }

    // Files with no or one window and no or one parameter open; lists and rows stay in step.
    void fewWindowsAndParameters_data() {
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("parameters");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one each") << 1 << 1;
    }
    void fewWindowsAndParameters() {
        QFETCH(int, windows);
        QFETCH(int, parameters);
        ConfigFileContents c = GatherConfigFile(*w);
        c.Windows = c.Windows.mid(0, windows);
        c.Parameters = {ParameterRecord{30, 2, QStringLiteral("own"), 4, 0}};
        c.Parameters = c.Parameters.mid(0, parameters);
        writeContents(filePath("few.qmk"), c);
        ScriptedPrompts prompts;
        prompts.expect(QStringLiteral("New character windows have been added to this "
                                      "configuration.  Please verify the settings."));
        prompts.expect(QStringLiteral(
            "New parameters have been added to this configuration.  Please verify the settings."));
        open(filePath("few.qmk"), prompts);
        const SharedState& s = state();
        QCOMPARE(w->windows.windowRows.count(), s.CharWindows.size());
        QVERIFY(w->parameters.grid.count() >= s.ParameterList.size());
        for (int i = 0; i < s.ParameterList.size(); ++i)
            QCOMPARE(w->parameters.lClass(i).caption(), QString::number(s.ParameterList[i].Class));
        QCOMPARE(w->panelText(4), QStringLiteral("File few Loaded "));
    }

    // A window is addressed on the device by a one-byte number, so a configuration holds at
    // most 256 windows, counting those the reference data adds to the file's own. The longest
    // list opens even when the reference data names none of the file's windows (how long that
    // takes, bench_file_commands measures), each row with its own defaults and in the Tab order
    // after the row above, and is saved as a file that opens again; a longer list, in the file or
    // once the table's windows join it, is refused as a damaged file and changes nothing.
    void longWindowLists_data() {
        QTest::addColumn<int>("count");       // the file's windows, none of them in the table
        QTest::addColumn<bool>("afterTable"); // count is the room left by the table's windows
        QTest::newRow("the most a configuration holds") << 256 << true;
        QTest::newRow("one more with the table's windows") << 257 << true;
        QTest::newRow("one more in the file") << 257 << false;
    }
    void longWindowLists() {
        QFETCH(int, count);
        QFETCH(bool, afterTable);
        if (afterTable) count -= int(ReadCharacterWindowRows().size());
        ConfigFileContents c = GatherConfigFile(*w);
        c.Windows.clear();
        for (int i = 0; i < count; ++i)
            c.Windows.append({QStringLiteral("Extra %1").arg(i), 0, 1, quint8(i % 2),
                              quint8(i % 3 == 0), 0, 3, 4});
        writeContents(filePath("windows.qmk"), c);
        const QStringList before = look();
        const bool accepted = count + ReadCharacterWindowRows().size() <= 256;

        // Opened twice: the second time the rows of the first are replaced.
        for (int time = 0; time < 2; ++time) {
            ScriptedPrompts prompts;
            if (accepted)
                prompts.expect(QStringLiteral("New character windows have been added to this "
                                              "configuration.  Please verify the settings."));
            else
                prompts.expect(MayBeCorrupt);
            open(filePath("windows.qmk"), prompts);
            if (!accepted) {
                QCOMPARE(look(), before);
                return;
            }
        }
        const QList<WindowRecord> opened = state().CharWindows;
        QCOMPARE(opened.size(), 256);
        {
            ScriptedFileDialogs dialogs;
            dialogs.answers << filePath("windows saved.qmk");
            w->mnuSave_Click();
            ScriptedPrompts prompts; // the saved list is whole: nothing is added or refused
            open(filePath("windows saved.qmk"), prompts);
            QCOMPARE(w->windowTitle(), QStringLiteral("7380 Quillomark - windows saved"));
            QCOMPARE(state().CharWindows.size(), opened.size());
        }
        // The next control in the chain that Tab stops at.
        const auto nextTabStop = [](QWidget* from) {
            QWidget* next = from->nextInFocusChain();
            while ((next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
                next = next->nextInFocusChain();
            return next;
        };
        const SharedState& s = state();
        QCOMPARE(w->windows.windowRows.count(), s.CharWindows.size());
        for (int i = 0; i < s.CharWindows.size(); ++i) {
            const WindowRecord& r = s.CharWindows[i];
            const WindowRow& row = w->windows.windowRows[i];
            QCOMPARE(row.lName->caption(), r.Name);
            QCOMPARE(row.chField->value(), r.DefaultFieldOnOff ? 1 : 0);
            QCOMPARE(row.chSym->value(), r.DefaultSymbolOnOff ? 1 : 0);
            if (i > 0) QCOMPARE(nextTabStop(w->windows.windowRows[i - 1].udHor), row.chSlate);
            QCOMPARE(nextTabStop(row.chSlate), row.chOnOff);
        }
    }

    // A window without a field or a symbol cannot switch one on: its box is disabled, and the
    // box of a window that has one is enabled, whatever the rows showed before the open (a
    // row made for the file starts as a copy of the first row).
    void fieldAndSymbolBoxesFollowTheirWindow_data() {
        QTest::addColumn<bool>("extrasFirst");
        QTest::newRow("windows the table lacks, then the table's") << true;
        QTest::newRow("the table's, then windows the table lacks") << false;
    }
    void fieldAndSymbolBoxesFollowTheirWindow() {
        QFETCH(bool, extrasFirst);
        const ConfigFileContents tables = GatherConfigFile(*w);
        ConfigFileContents extras = tables;
        extras.Windows.clear();
        for (int i = 0; i < 12; ++i)
            extras.Windows.append({QStringLiteral("Extra %1").arg(i), 0, 1, 1, 1, 0, 3, 4});
        writeContents(filePath("extras.qmk"), extras);
        writeContents(filePath("tables.qmk"), tables);
        const QStringList files = extrasFirst ? QStringList{"extras.qmk", "tables.qmk"}
                                              : QStringList{"tables.qmk", "extras.qmk"};
        for (const QString& file : files) {
            ScriptedPrompts prompts;
            if (file == "extras.qmk")
                prompts.expect(QStringLiteral("New character windows have been added to this "
                                              "configuration.  Please verify the settings."));
            open(filePath(file), prompts);
            const QList<WindowRecord>& windows = state().CharWindows;
            QCOMPARE(w->windows.windowRows.count(), windows.size());
            int withField = 0;
            for (int i = 0; i < windows.size(); ++i) {
                const WindowRow& row = w->windows.windowRows[i];
                QVERIFY2(row.chField->isEnabled() == (windows[i].FieldLength != 0),
                         qPrintable(file + ": field of " + windows[i].Name));
                QVERIFY2(row.chSym->isEnabled() == (windows[i].SymbolLength != 0),
                         qPrintable(file + ": symbol of " + windows[i].Name));
                withField += windows[i].FieldLength != 0;
            }
            QVERIFY(withField > 0 && withField < windows.size());
        }
    }

    // A configuration holds at most 4096 parameters, counting the system parameters the open
    // appends to the file's own. The longest list opens, its rows in step, and is saved as a
    // file that opens again the same; a longer list, in the file or once the system parameters
    // join it, is refused as a damaged file and changes nothing (33000 entries overflowed the
    // grid's 16-bit row numbers halfway through the merge).
    void longParameterLists_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("the most, the system parameters among them") << "most";
        QTest::newRow("one more with the system parameters added") << "one more";
        QTest::newRow("33000 in the file") << "33000";
    }
    void longParameterLists() {
        QFETCH(QString, kind);
        QList<ParameterRecord> system;
        AppendMissingSystemParameters(system, ReadSystemParameters());
        ConfigFileContents c = GatherConfigFile(*w);
        const int count = kind == "33000"      ? 33000
                          : kind == "one more" ? 4096 - int(system.size()) + 1
                                               : 4096;
        if (kind != "most") c.Parameters.clear();
        // Pairs of classes the device does not use, so none is a system or retired one; past
        // 8640 entries they repeat.
        for (int i = 0; c.Parameters.size() < count; ++i)
            c.Parameters.append({qint16(40 + i / 40 % 216), qint16(i % 40),
                                 QStringLiteral("Extra %1").arg(i), qint16(i), 0});
        writeContents(filePath("parameters.qmk"), c);
        const QStringList before = look();
        const bool accepted = kind == "most";

        ScriptedPrompts prompts;
        if (!accepted) prompts.expect(MayBeCorrupt);
        open(filePath("parameters.qmk"), prompts);
        if (!accepted) {
            QCOMPARE(look(), before);
            return;
        }
        const SharedState& s = state();
        QCOMPARE(s.ParameterList.size(), 4096);
        QCOMPARE(w->parameters.grid.count(), s.ParameterList.size());
        for (const int i : {0, 2047, 4095})
            QCOMPARE(w->parameters.lDesc(i).caption(), s.ParameterList[i].Description);
        const QList<ParameterRecord> opened = s.ParameterList;
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("parameters saved.qmk");
        w->mnuSave_Click();
        QCOMPARE(bytesOf(filePath("parameters saved.qmk")).size(),
                 bytesOf(filePath("parameters.qmk")).size());
        open(filePath("parameters saved.qmk"), prompts); // nothing added, removed or refused
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(state().ParameterList, opened);
        QCOMPARE(w->panelText(4), QStringLiteral("File parameters saved Loaded "));
    }

    // Save and open share one bound: the list as the next open will hold it, with the system
    // parameters it lacks added back. A system parameter removed and another entry added in
    // its place make a list of 4096 that the open would refuse: Save refuses it with its own
    // message and writes nothing; one entry fewer is saved and opens again, full.
    void saveKeepsTheBoundTheOpenCounts_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("the most, one system parameter missing") << 4095;
        QTest::newRow("one more") << 4096;
    }
    void saveKeepsTheBoundTheOpenCounts() {
        QFETCH(int, count);
        SharedState& s = state();
        const QList<ParameterRecord> system = ReadSystemParameters();
        const auto removed = std::find_if(system.cbegin(), system.cend(), [&](const auto& p) {
            return p.Class != 1 && p.Class != 25 &&
                   HasParameterPair(s.ParameterList, p.Class, p.Parameter);
        });
        QVERIFY(removed != system.cend());
        MainWindowParameterHost host(*w);
        QCOMPARE(host.removeParameter(removed->Class, removed->Parameter), 1);
        // Entries of classes the device does not use, as Add New Parameter would add them.
        for (int i = 0; s.ParameterList.size() < count; ++i)
            s.ParameterList.append({qint16(40 + i / 40), qint16(i % 40),
                                    QStringLiteral("Extra %1").arg(i), qint16(i), 0});
        const QString target = filePath(QStringLiteral("bound %1.qmk").arg(count));
        const QString title = w->windowTitle();
        const QString panel4 = w->panelText(4);

        ScriptedPrompts prompts;
        const bool saved = count < 4096;
        if (!saved)
            prompts.expect(SaveFailed + QStringLiteral("\n\nParameters: 4096 entries and 1 system "
                                                       "parameter that the next open adds, more "
                                                       "than the 4096 a configuration holds"));
        ScriptedFileDialogs dialogs;
        dialogs.answers << target;
        w->mnuSave_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(s.IsSaved, saved);
        if (!saved) {
            QVERIFY(!QFileInfo::exists(target));
            QCOMPARE(w->windowTitle(), title);
            QCOMPARE(w->panelText(4), panel4);
            return;
        }
        prompts.expect(QStringLiteral("New parameters have been added to this configuration.  "
                                      "Please verify the settings."),
                       PromptAnswer::Ok);
        open(target, prompts);
        QCOMPARE(s.ParameterList.size(), 4096);
        QVERIFY(HasParameterPair(s.ParameterList, removed->Class, removed->Parameter));
        QCOMPARE(w->panelText(4), QStringLiteral("File bound 4095 Loaded "));
    }

    // The reference tables the merges read: a missing window table, or a database gone since
    // the start (no table named), refuses the file with the database's own error, and changes
    // nothing; a missing parameter table is reported with its error and the read goes on. "%1"
    // stands for the database's path.
    void missingReferenceTables_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loaded");
        const QString noTable =
            QStringLiteral("The database engine cannot find the input table or query '%1'.");
        QTest::newRow("Character Windows")
            << "Character Windows"
            << "3078    " + noTable.arg("Character Windows") << false;
        QTest::newRow("no database") << ""
                                     << "3024    Could not find file '%1'." << false;
        // The number and the description with one blank between them, then with two.
        QTest::newRow("Deleted Parameters") << "Deleted Parameters"
                                            << "3078 " + noTable.arg("Deleted Parameters") << true;
        QTest::newRow("System Parameters") << "System Parameters"
                                           << "3078  " + noTable.arg("System Parameters") << true;
    }
    void missingReferenceTables() {
        QFETCH(QString, table);
        QFETCH(QString, message);
        QFETCH(bool, loaded);
        ConfigFileContents c = GatherConfigFile(*w);
        writeContents(filePath("tables.qmk"), c);
        JetFixture fixture;
        QList<jet::Table> tables = JetFixture::shippedTables();
        tables.removeIf([&](const jet::Table& t) { return t.name == table; });
        const QString database = fixture.write(tables);
        QVERIFY2(!database.isEmpty(), qPrintable(fixture.lastError()));
        state().DatabasePath = database;
        if (table.isEmpty()) QVERIFY(QFile::remove(database));
        message.replace("%1", database);
        const qsizetype windowsBefore = state().CharWindows.size();
        const QStringList before = look();

        QStringList shown;
        const PromptHandler previous = setPromptHandler([&](const Prompt& p) {
            shown << p.text;
            return PromptAnswer::Ok;
        });
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("tables.qmk");
        w->mnuOpen_Click();
        setPromptHandler(previous);
        QCOMPARE(shown, QStringList{message});
        QCOMPARE(state().CharWindows.size(), windowsBefore);
        QCOMPARE(w->windows.windowRows.count(), windowsBefore);
        if (!loaded) QCOMPARE(look(), before);
        QCOMPARE(w->panelText(4) == QStringLiteral("File tables Loaded "), loaded);
    }

    // A file that cannot be opened: the operator browses to another, which is read and becomes
    // the stored default file; choosing none says so and changes nothing, and so does a file
    // chosen that is refused.
    void browseAfterAFailedOpen() {
        ConfigFileContents c = GatherConfigFile(*w);
        c.SlateDuration = 21;
        writeContents(filePath("found.qmk"), c);
        ScriptedPrompts prompts;
        prompts.expect(QStringLiteral(
            "Default folder could not found.  Please browse to the .qmk file location"));
        ScriptedFileDialogs dialogs;
        dialogs.answers << filePath("found.qmk");
        QString path = filePath("gone.qmk");
        QCOMPARE(ReadConfigFile(*w, path), FileReadResult::Loaded);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(path, filePath("found.qmk"));
        QCOMPARE(GetSetting(WindowSection, "Default", QString()), filePath("found.qmk"));
        QCOMPARE(w->windows.UDDur->value(), 21);

        prompts.expect(QStringLiteral(
            "Default folder could not found.  Please browse to the .qmk file location"));
        prompts.expect(
            QStringLiteral("Qmk file location was not set, Data will not be loaded properly"));
        path = filePath("gone.qmk");
        QCOMPARE(ReadConfigFile(*w, path), FileReadResult::NotRead);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(w->windows.UDDur->value(), 21);

        // A file picked that is then refused does not become the starting file.
        writeFile(filePath("refused.qmk"), QByteArray("XMK\0\0\1", 6));
        prompts.expect(QStringLiteral(
            "Default folder could not found.  Please browse to the .qmk file location"));
        prompts.expect(QStringLiteral("Data Process Error, file header corrupt or unreadable"));
        dialogs.answers << filePath("refused.qmk");
        path = filePath("gone.qmk");
        QCOMPARE(ReadConfigFile(*w, path), FileReadResult::Refused);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(GetSetting(WindowSection, "Default", QString()), filePath("found.qmk"));
        QCOMPARE(w->windows.UDDur->value(), 21);
        SaveSetting(WindowSection, "Default", "None");
    }

    // The Open dialog starts in the remembered folder; when it is gone, in the program's
    // folder after a message.
    void openStartsInTheRememberedFolder() {
        SaveSetting(WindowSection, "load", filePath("vanished/"));
        ScriptedPrompts prompts;
        prompts.expect(QStringLiteral(
            "Default folder could not found. Please browse to the .qmk file location"));
        ScriptedFileDialogs dialogs;
        w->mnuOpen_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(dialogs.requests[0].initialFolder, appDir.path());
        // Save As there starts in the program's folder too instead of failing.
        w->mnuSave_Click();
        QCOMPARE(dialogs.requests.size(), 2);
        QCOMPARE(dialogs.requests[1].initialFolder, appDir.path());
    }

    // A new selection in any list the file keeps is a change the operator is asked to save.
    void listSelectionsAreChanges_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("video standard") << QStringLiteral("comVS");
        QTest::newRow("time bits source") << QStringLiteral("comTB");
        QTest::newRow("user bits source") << QStringLiteral("ComUB");
        QTest::newRow("down-converter filter") << QStringLiteral("ComDownConv");
        QTest::newRow("VITC lines") << QStringLiteral("oVITC");
    }
    void listSelectionsAreChanges() {
        QFETCH(QString, list);
        const auto chooseOther = [](ComboList* l) {
            QVERIFY(l->listCount() >= 2);
            l->setListIndex(l->listIndex() == 0 ? 1 : 0);
        };
        QVERIFY(state().IsSaved);
        if (list == "comVS") chooseOther(w->comVS);
        if (list == "comTB") chooseOther(w->outputs.comTB[0]);
        if (list == "ComUB") chooseOther(w->outputs.ComUB[0]);
        if (list == "ComDownConv") chooseOther(w->downConverter.ComDownConv[2]);
        if (list == "oVITC") w->oVITC->setValue(1, true);
        ScriptedPrompts prompts;
        prompts.expect(QStringLiteral("Save Changes before Exit?"), PromptAnswer::No);
        prompts.expect(QStringLiteral("Restart next time with this configuration?"),
                       PromptAnswer::No);
        w->Form_QueryUnload();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
    }

    // The operator types 77 into a parameter's value box, through the window system's keyboard
    // queue, and presses no Enter; then a command that reads or replaces the whole configuration
    // starts without the box losing the focus (a shortcut, the window's close by its frame,
    // Send Setup pressed as New and Open press it). The typing is applied first, as Enter
    // would: the close and New and Open ask about the change, and what is saved, printed or
    // sent holds 77.
    void typingReachesEveryCommand_data() {
        QTest::addColumn<QString>("command");
        for (const char* command :
             {"close", "Save", "Save As", "New", "Open", "Print", "Send Setup"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void typingReachesEveryCommand() {
        QFETCH(QString, command);
        QVERIFY2(PdfPages::toolsPresent(), "poppler-utils (pdftotext, pdfinfo) is not installed");
        ScriptedFileDialogs dialogs;
        if (command == "Save") { // a file of the operator's own to save back to
            dialogs.answers << filePath("current.qmk");
            w->mnuSave->trigger();
            QVERIFY(state().IsSaved);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->oView_Click(3); // the Parameters page
        QApplication::processEvents();
        int row = -1;
        const QList<ParameterRecord>& list = state().ParameterList;
        for (int i = 0; i < list.size() && row < 0; ++i)
            if (list[i].Class != 1 && list[i].Class != 25 && list[i].Value != 77 &&
                w->parameters.view->widgetsOf(i))
                row = i;
        QVERIFY(row >= 0);
        const ParameterRecord before = list[row];
        QLineEdit* box = w->parameters.view->widgetsOf(row)->tVal;
        w->activateWindow();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        typeDigitsThroughWindowSystem(w.get(), QStringLiteral("77"));
        QTRY_COMPARE(box->text(), QStringLiteral("77"));
        QCOMPARE(list[row].Value, before.Value); // typed, not applied
        QVERIFY(state().IsSaved);

        const QString saved = filePath(command + QStringLiteral(".qmk"));
        ScriptedPrompts prompts;
        if (command == "close") {
            prompts.expect(QStringLiteral("Save Changes before Exit?"), PromptAnswer::Yes);
            prompts.expect(QStringLiteral("Restart next time with this configuration?"),
                           PromptAnswer::No);
            dialogs.answers << saved;
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                w->windowHandle());
        }
        if (command == "Save") w->mnuSav->trigger();
        if (command == "Save As") {
            dialogs.answers << saved;
            w->mnuSave->trigger();
        }
        if (command == "New" || command == "Open") {
            prompts.expect(SaveFirst, PromptAnswer::Yes);
            dialogs.answers << saved << QString(); // Open: no file chosen
            (command == "New" ? w->mnuNew : w->mnuOpen)->trigger();
        }
        std::unique_ptr<PdfPages> pdf;
        if (command == "Print") {
            pdf = std::make_unique<PdfPages>();
            w->mnuPrint->trigger();
        }
        if (command == "Send Setup") w->bSConfig->press(); // nothing answers: boxes, not judged

        if (command != "Send Setup") QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        if (command == "close" || command == "Save As" || command == "New" || command == "Open") {
            const ParsedConfigFile read = parseConfigFile(bytesOf(saved));
            QCOMPARE(read.outcome, ReadOutcome::Accepted);
            QVERIFY(read.contents.Parameters.size() > row);
            QCOMPARE(read.contents.Parameters[row].Description, before.Description);
            QCOMPARE(read.contents.Parameters[row].Value, qint16(77));
            return;
        }
        if (command == "Save") {
            QCOMPARE(
                parseConfigFile(bytesOf(filePath("current.qmk"))).contents.Parameters[row].Value,
                qint16(77));
            QVERIFY(state().IsSaved);
            return;
        }
        QCOMPARE(list[row].Value, qint16(77));
        QCOMPARE(box->text(), QStringLiteral("77"));
        QVERIFY(!state().IsSaved);
        if (command == "Print") {
            QCOMPARE(pdf->printed(), 2);
            const QStringList lines = pdf->text(2).split(QLatin1Char('\n'));
            const auto line = std::find_if(lines.cbegin(), lines.cend(), [&](const QString& l) {
                return l.contains(before.Description);
            });
            QVERIFY(line != lines.cend());
            QVERIFY2(line->split(QLatin1Char(' '), Qt::SkipEmptyParts).contains("77"),
                     qPrintable(*line));
        }
    }

    // Exit with unsaved changes: a cancelled Save As asks again; the saved file is written.
    void exitAsksUntilSavedOrDeclined() {
        w->windows.UDDur->setValue(15);
        ScriptedPrompts prompts;
        prompts.expect(QStringLiteral("Save Changes before Exit?"), PromptAnswer::Yes);
        prompts.expect(QStringLiteral("Save Changes before Exit?"), PromptAnswer::Yes);
        prompts.expect(QStringLiteral("Restart next time with this configuration?"),
                       PromptAnswer::No);
        ScriptedFileDialogs dialogs;
        dialogs.answers << QString() << filePath("exit.qmk");
        w->Form_QueryUnload();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(parseConfigFile(bytesOf(filePath("exit.qmk"))).contents.SlateDuration, 15);
    }
};

QM_UI_TEST_MAIN(FileCommandsTest)
#include "tst_file_commands.moc"
