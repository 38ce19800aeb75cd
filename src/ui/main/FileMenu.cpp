// The File menu: New, Open, Save, Save As and Print, each with interactive mode suspended
// around its work by steps of its own, and the question about unsaved changes.
#include "FileProcedures.h"
#include "FrmStart.h"
#include "PrintConfiguration.h"
#include "files/FileNames.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"
#include "ui/controls/SpinEntry.h"
#include "ui/views/LoadStuff.h"

#include <QScopeGuard>
#include <utility>

namespace qm {

namespace {
const QString SaveBeforeReplacing =
    QStringLiteral("Save changes before opening a new configuration?");

// A sheet that did not reach the printer is never passed over in silence.
void reportPrint(PrintOutcome outcome) {
    switch (outcome) {
    case PrintOutcome::Printed:
        return;
    case PrintOutcome::NoPrinter:
        MsgBox(NoPrinterMessage, PromptIcon::Exclamation);
        return;
    case PrintOutcome::Failed:
        MsgBox(PrintFailedMessage, PromptIcon::Exclamation);
        return;
    }
}
} // namespace

// The poll stops and the editors send nothing; the link and the device are left as they are.
void FrmStart::suspendInteractive() {
    InterTime->setEnabled(false);
    showModeMenus();
    setPanelText(3, QStringLiteral("Interactive mode disabled "));
    linkState().setPanel3Picture(LinkState::OfflinePicture);
    linkState().hideActivityImages();
}

void FrmStart::resumeInteractive() {
    // OffLine chosen during the command, or the device lost (silent, its port gone or not to
    // be opened) and said so: offline, with no poll to say it again every period.
    if (!mode_.resume()) {
        showOfflineMode();
        return;
    }
    setPanelText(3, QStringLiteral("Interactive mode enabled "));
    showModeMenus();
    InterTime->setEnabled(true);
}

void FrmStart::applyPendingTyping() {
    SpinEntry::applyTypingWithin(this);
}

// Runs `work` with interactive mode suspended when it is on; it resumes however the work ends.
// The work is told whether it runs suspended. Typing still pending goes out before the
// suspension, as any change does. A command run inside another's suspension (a Save during
// New's setup) holds nothing of its own: the outer one resumes.
void FrmStart::withInteractiveSuspended(const std::function<void(bool)>& work) {
    applyPendingTyping();
    if (!mode_.suspend()) {
        work(false);
        return;
    }
    suspendInteractive();
    const auto resume = qScopeGuard([this] { resumeInteractive(); });
    work(true);
}

// With unsaved changes, asks whether to save them first (a plain question, without an icon). False
// when the command must stop: the save was asked for but did not happen (cancelled or failed), so
// the changes are kept.
bool FrmStart::saveBeforeReplacing() {
    applyPendingTyping(); // a number typed without Enter is an unsaved change too
    if (state().IsSaved) return true;
    if (showPrompt({SaveBeforeReplacing, PromptButtons::YesNo, PromptIcon::None, {}}) !=
        PromptAnswer::Yes)
        return true;
    bool saved = false;
    withInteractiveSuspended([&](bool) { saved = SaveFile(*this, QStringLiteral("SaveAs")); });
    if (saved) state().IsSaved = true;
    return saved;
}

// New and Open send the configuration in interactive mode: they start once the exchange in
// progress, if any, has been judged.
void FrmStart::mnuNew_Click() {
    link.WhenIdle([this] { newConfiguration(); });
}

void FrmStart::newConfiguration() {
    if (!saveBeforeReplacing()) return;
    withInteractiveSuspended([this](bool suspended) {
        // The configuration is named as it is replaced, before the setup's waits let the
        // operator in: a Save or a Print during the setup finds the defaults under their own
        // name (a New never written), never under the file that was open.
        nameNewConfiguration();
        LoadDefaults(*this);
        SetFileTitle(*this); // the defaults' title names no file
        // Saved as loaded, before the setup's waits let the operator in: an edit made during
        // the setup stays an unsaved change, asked about at the next New, Open or the close.
        state().IsSaved = true;
        if (suspended) sendLoadedConfiguration();
    });
}

// The new configuration's name: "New.qmk" in the remembered folder. No file is written.
void FrmStart::nameNewConfiguration() {
    SharedState& s = state();
    CD1.FileName =
        GetSetting(WindowSection, QStringLiteral("Load"), s.AppFolder) + QStringLiteral("New.qmk");
    ownsConfigFile = false; // named, not written: a New.qmk already there is another one
    s.ConfigFileName = CD1.FileName;
}

void FrmStart::mnuOpen_Click() {
    link.WhenIdle([this] { openConfiguration(); });
}

void FrmStart::openConfiguration() {
    if (!saveBeforeReplacing()) return;
    FileReadResult read = FileReadResult::NotRead;
    withInteractiveSuspended([&](bool suspended) {
        read = OpenFile(*this);
        // Saved as loaded, before the setup's waits (as New).
        if (read == FileReadResult::Loaded) state().IsSaved = true;
        // The device gets the whole configuration again, also when nothing was opened; a
        // refused file changed nothing, so nothing goes out for it.
        if (!suspended || read == FileReadResult::Refused) return;
        if (read == FileReadResult::Loaded)
            sendLoadedConfiguration();
        else
            bSConfig->press();
    });
}

// The setup of what New or Open has just loaded and marked saved. The message it writes back
// upper-cased is the loaded one as the device takes it, not an edit: it leaves the saved flag
// as it stands (an edit the operator made meanwhile has cleared it).
void FrmStart::sendLoadedConfiguration() {
    sendingLoadedConfiguration_ = true;
    const auto sent = qScopeGuard([this] { sendingLoadedConfiguration_ = false; });
    bSConfig->press();
}

void FrmStart::mnuSav_Click() {
    // Shipped files are starting points and never overwritten: Save becomes Save As.
    if (IsSystemDefaultFile(state().ConfigFileName)) {
        mnuSave_Click();
        return;
    }
    bool saved = false;
    withInteractiveSuspended([&](bool) { saved = SaveFile(*this, QStringLiteral("Save")); });
    if (saved) state().IsSaved = true;
}

void FrmStart::mnuSave_Click() {
    bool saved = false;
    withInteractiveSuspended([&](bool) { saved = SaveFile(*this, QStringLiteral("SaveAs")); });
    if (saved) state().IsSaved = true;
}

// Printing copies the window without letting other events run, so the poll cannot change it
// meanwhile; the suspension keeps the poll from starting while the print dialog or driver
// waits, or while the operator reads why nothing was printed.
void FrmStart::mnuPrint_Click() {
    withInteractiveSuspended([this](bool) { reportPrint(PrintConfiguration(*this)); });
}

} // namespace qm
