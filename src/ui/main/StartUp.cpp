// The main window's load and close: the database check, the operating mode from the
// command line, the population of every control, the default configuration file, the stored
// hardware type, the offer to resume interactive mode; and at the close interactive mode off,
// the port closed, the settings written and the save and restart questions.
#include "FileProcedures.h"
#include "FrmStart.h"
#include "StartupEnvironment.h"
#include "TextWidths.h"
#include "model/Loaders.h"
#include "model/SharedState.h"
#include "model/TableReader.h"
#include "platform/HandlerGuard.h"
#include "platform/ProgramEnd.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"
#include "ui/controls/WindowTitle.h"
#include "ui/views/LoadStuff.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>

namespace qm {

namespace {

const QString DefaultModeName = QStringLiteral("HD Video Downconvert");
const QString DefaultFileName = QStringLiteral("System Default Video.qmk");

// The operating mode named by the whole command line, by "Name" or "ModeId", first match in
// table order; none: the default mode.
QString operatingModeFor(const QString& commandLine, bool* matched) {
    *matched = false;
    if (commandLine.isEmpty()) return DefaultModeName;
    for (const OperatingModeRecord& mode : state().OperatingModes) {
        if (mode.Name == commandLine || mode.ModeId == commandLine) {
            *matched = true;
            return mode.Name;
        }
    }
    return DefaultModeName;
}

} // namespace

void FrmStart::Form_Load() {
    runGuarded([this] {
        SharedState& s = state();
        mnuContents->setEnabled(false);
        s.ParDisType = QStringLiteral("Dec");

        const StartupEnvironment& env = startupEnvironment();
        const QString folder = env.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                           : env.programFolder;
        setApplicationFolder(folder); // AppFolder (trailing separator) and DatabasePath
        s.OperatingModeName = env.commandLine;

        s.ConfigFileName = QStringLiteral("Unsaved");
        s.IsVitcUpdating = false;

        checkDatabase();
        LoadOperatingModes();

        bool matched = false;
        s.OperatingModeName = operatingModeFor(env.commandLine, &matched);
        const QString modeText =
            env.commandLine.isEmpty() || matched
                ? s.OperatingModeName
                : s.OperatingModeName + QStringLiteral("(Default) Command Argument Ignored");
        setTitleAsGiven(*this, titleAsGiven(*this) + QStringLiteral(" - ") + modeText);

        SetControls();

        for (Frame* page : {options.fOptions, parameters.fParameters, windows.fWindows,
                            inputs.fCodes, outputs.fOutputs, downConverter.fDownConverter})
            page->move(px(10), page->y());

        linkState().setPanel3Picture(LinkState::OfflinePicture);
        StatBar->setFixedHeight(Image2[LinkState::OfflinePicture]->pixmap().height() + 5);

        QString defaultFile =
            GetSetting(WindowSection, QStringLiteral("Default"), QStringLiteral("None"));
        if (defaultFile == QStringLiteral("None")) defaultFile = s.AppFolder + DefaultFileName;
        // Saved when the default file was loaded, or when none was to be loaded; otherwise the
        // window holds the database defaults, which are not saved anywhere.
        bool defaultLoaded = true;
        if (env.commandLine.isEmpty()) {
            if (FileExists(defaultFile)) {
                QString path = defaultFile;
                defaultLoaded = ReadConfigFile(*this, path) == FileReadResult::Loaded;
                if (defaultLoaded) takeAsCurrentFile(*this, path, QStringLiteral(" Loaded "));
            } else {
                defaultLoaded = false;
                if (AskYesNo(QStringLiteral("Default file ") + defaultFile +
                             QStringLiteral(" was not found.") + QStringLiteral("\r\n") +
                             QStringLiteral("Click 'Yes' to browse for a file to load, or click "
                                            "'No' to load the default settings from the "
                                            "database?")))
                    OpenFile(*this);
            }
        }
        s.IsSaved = defaultLoaded;

        s.CurrentHardwareType =
            GetSetting(WindowSection, QStringLiteral("HardwareType"), QStringLiteral("HD7380"));
        if (s.CurrentHardwareType == QStringLiteral("HD7380Q"))
            mnuHD7380Q_Click();
        else
            mnuHD7380_Click();

        if (GetSetting(WindowSection, QStringLiteral("InMode"), QStringLiteral("Off")) ==
            QStringLiteral("On")) {
            if (AskYesNo(QStringLiteral("Go Interactive? "))) setChecks(QStringLiteral("inter"));
        }

        s.IsPollAllowed = true;
    });
}

void FrmStart::checkDatabase() {
    const QString path = state().DatabasePath;
    try {
        openTableOnly(path, QStringLiteral("Character Max Positions"));
    } catch (const RunTimeError& e) {
        MsgBox(QStringLiteral("DataBase Error. Expected file at Path ") + path +
               QStringLiteral(" Error code = ") + QString::number(e.number()) +
               QStringLiteral(" App Terminated"));
        EndProgramNow(1);
        throw; // reached only when a test's hook lets the end return
    }
}

void FrmStart::SetControls() {
    LoadArrays();
    FillControls(*this);
    fitListsToEntries(*this); // before the window's default size is taken from the pages
    SetUpCom();
    SetFromReg();
    for (Frame* page : {parameters.fParameters, inputs.fCodes, outputs.fOutputs, windows.fWindows})
        page->setForeColor(QColor(0xC0, 0x00, 0xC0));
}

void FrmStart::Form_QueryUnload() {
    SharedState& s = state();
    // A number typed without Enter is an unsaved change, sent while still interactive.
    applyPendingTyping();
    setChecks(QStringLiteral("off"));
    link.ClosePort(1);
    bool settingsKept = PutToReg();
    // A Save As that was cancelled or failed asks again, so the changes are never dropped
    // silently; only No ends the close without saving.
    if (!s.IsSaved)
        while (AskYesNo(QStringLiteral("Save Changes before Exit?")))
            if (SaveFile(*this, QStringLiteral("SaveAs"))) break;
    const QString stored =
        GetSetting(WindowSection, QStringLiteral("Default"), QStringLiteral("None"));
    if (!CD1.FileName.isEmpty() && !stored.isEmpty() && CD1.FileName != stored &&
        AskYesNo(QStringLiteral("Restart next time with this configuration?")))
        settingsKept =
            SaveSetting(WindowSection, QStringLiteral("Default"), CD1.FileName) && settingsKept;
    // Settings that could not be written are lost with the exit: said once, not per write.
    if (!settingsKept)
        MsgBox(QStringLiteral("The settings could not be saved to ") + settingsFilePath() +
                   QStringLiteral(". The next start will not find them."),
               PromptIcon::Exclamation);
    QCoreApplication::processEvents();
}

void FrmStart::Form_Terminate() {
    QCoreApplication::exit(0);
}

void FrmStart::closeEvent(QCloseEvent* event) {
    // A close asked for while the device is answering comes once the exchange has been
    // judged, and then takes the usual path, its questions included.
    if (!closing_ && !link.MayStartNow()) {
        event->ignore();
        link.WhenIdle([this] { close(); }, QStringLiteral("close")); // once, however often asked
        return;
    }
    // The close is never refused; a second request while closing changes nothing.
    event->accept();
    if (closing_) return;
    closing_ = true;
    runGuarded([this] { Form_QueryUnload(); }); // a failure there still ends the program
    Form_Unload();
    Form_Terminate();
}

} // namespace qm
