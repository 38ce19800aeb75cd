// The Open and Save commands' work: the dialogs, the read or write, and the current file's
// path, name, title and folder, which change only once a file was actually loaded or written.
#include "FileProcedures.h"

#include "ConfigurationBounds.h"
#include "FrmStart.h"
#include "files/ConfigFileIo.h"
#include "files/FileNames.h"
#include "model/SharedState.h"
#include "platform/FileDialogService.h"
#include "platform/PromptService.h"
#include "platform/RunTimeError.h"
#include "platform/SettingsStore.h"
#include "ui/views/LoadStuff.h"

#include <QDir>
#include <QFileInfo>

namespace qm {

namespace {

const QString SystemDefaultRefusal =
    QStringLiteral("Cannot overwrite a system default QMK file. Please choose another file name");
const QString LoadFolderMissing =
    QStringLiteral("Default folder could not found. Please browse to the .qmk file location");
const QString QmkExtension = QStringLiteral(".qmk");

// The application's folder without its trailing separator.
QString applicationFolder() {
    QString folder = state().AppFolder;
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())))
        folder.chop(1);
    return folder;
}

QString rememberedFolder() {
    return GetSetting(WindowSection, QStringLiteral("Load"), state().AppFolder);
}

// The Save dialog until a name that is not a shipped file's is chosen; none when cancelled.
std::optional<QString> chooseSavePath() {
    QString folder = rememberedFolder();
    // A remembered folder that is gone would make every Save As fail: start where the program is.
    if (!folder.isEmpty() && !QDir(folder).exists()) folder = applicationFolder();
    QString proposed = state().ConfigFileName + QmkExtension;
    for (;;) {
        const std::optional<QString> chosen =
            showFileDialog({FileDialogKind::Save, folder, proposed, QmkFilter});
        if (!chosen || !IsSystemDefaultFile(GetFileName(*chosen))) return chosen;
        MsgBox(SystemDefaultRefusal);
        proposed = GetFileName(*chosen);
        folder = QFileInfo(*chosen).absolutePath();
    }
}

// The file at `path` holds this configuration now: its path, name and title.
void nameCurrentFile(FrmStart& f, const QString& path) {
    f.CD1.FileName = path;
    f.ownsConfigFile = true;
    state().ConfigFileName = path;
    SetFileTitle(f);
}

} // namespace

void takeAsCurrentFile(FrmStart& f, const QString& path, const QString& statusWord) {
    nameCurrentFile(f, path);
    f.setPanelText(4, QStringLiteral("File ") + state().ConfigFileName + statusWord);
}

void ChangeToLoadFolder(QString& openFolder) {
    const QDir folder(openFolder);
    if (folder.exists() && folder.isReadable()) return;
    MsgBox(LoadFolderMissing, PromptIcon::Critical);
    openFolder = applicationFolder();
}

FileReadResult OpenFile(FrmStart& f) {
    QString openFolder = rememberedFolder();
    const QString panel4 = f.panelText(4);
    const QString gettingData = QStringLiteral("Getting Saved Data ");
    f.setPanelText(4, gettingData);
    try {
        if (!openFolder.isEmpty()) ChangeToLoadFolder(openFolder);
        const std::optional<QString> chosen =
            showFileDialog({FileDialogKind::Open, openFolder, QString(), QmkFilter});
        if (!chosen) return FileReadResult::NotRead;
        QString path = *chosen;
        // A file not loaded leaves the current file as it was, and the title naming it. A
        // refused one also gives panel 4 its text back: it named the device (no Send Setup
        // follows a refused file to name it again).
        const QString title = f.windowTitle();
        const FileReadResult read = ReadConfigFile(f, path);
        if (read != FileReadResult::Loaded) {
            f.setWindowTitle(title);
            if (read == FileReadResult::Refused && f.panelText(4) == gettingData)
                f.setPanelText(4, panel4);
            return read;
        }
        takeAsCurrentFile(f, path, QStringLiteral(" Loaded "));
        return read;
    } catch (const RunTimeError&) {
        MsgBox(QStringLiteral("Error during load, load aborted!"));
        return FileReadResult::NotRead;
    }
}

bool SaveFile(FrmStart& f, const QString& mode) {
    QString path;
    if (mode == QStringLiteral("SaveAs")) {
        const std::optional<QString> chosen = chooseSavePath();
        if (!chosen) return false;
        path = *chosen;
    } else if (mode == QStringLiteral("Save")) {
        // Back to the very file that was opened or saved; a configuration never saved goes to
        // its name in the remembered folder.
        path = f.CD1.FileName.isEmpty() ? rememberedFolder() + state().ConfigFileName + QmkExtension
                                        : f.CD1.FileName;
        // A file there that this configuration was neither opened from nor saved to in this run
        // (a New.qmk or Unsaved.qmk of another day) is replaced only when the operator says so:
        // the Save dialog, which asks before it replaces a file, or takes another name.
        if (!f.ownsConfigFile && QFileInfo::exists(path)) {
            const std::optional<QString> chosen = chooseSavePath();
            if (!chosen) return false;
            path = *chosen;
        }
    } else {
        return false;
    }
    std::optional<WriteRefusal> refusal;
    try {
        const ConfigFileContents contents = GatherConfigFile(f);
        // A list the next open would refuse is not written: the open adds back the system
        // parameters the list lacks (one removed, another added in its place) and counts them.
        if (const std::optional<QString> beyond =
                ParameterListBeyondAConfiguration(contents.Parameters))
            refusal = WriteRefusal{configfile::SaveFailedMessage, *beyond};
        else
            refusal = WriteConfigFile(path, contents);
    } catch (const RunTimeError& e) {
        refusal =
            WriteRefusal{configfile::SaveFailedMessage,
                         QString::number(e.number()) + QStringLiteral("  ") + e.description()};
    }
    if (refusal) {
        // The operator learns why, so the next try can succeed: the field and character that
        // the file cannot hold, or the system's reason for a write that failed.
        MsgBox(refusal->detail.isEmpty()
                   ? refusal->message
                   : refusal->message + QStringLiteral("\n\n") + refusal->detail);
        // The new file replaced the old one, unconfirmed: the window names it, so the next Save
        // tries it again without a dialog, but the configuration is unsaved (also when it had
        // no edits: closing must still offer that Save) and panel 4 says it is not confirmed,
        // never that this file or an earlier one was saved.
        if (refusal->fileInPlace) {
            takeAsCurrentFile(f, path, QStringLiteral(" not confirmed "));
            state().IsSaved = false;
        }
        return false;
    }
    takeAsCurrentFile(f, path, QStringLiteral(" Saved "));
    return true;
}

// A file of any kind: a FIFO or a device named as the starting file is refused by the reader
// as no configuration, without being opened, instead of being reported as missing.
bool FileExists(const QString& path) {
    const QFileInfo file(path);
    return file.exists() && !file.isDir();
}

} // namespace qm
