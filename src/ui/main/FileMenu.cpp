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
    mnuInter->setCheckMark(false);
    mnuOff->setCheckMark(true);
    setPanelText(3, QStringLiteral("Interactive mode disabled "));
    linkState().setPanel3Picture(LinkState::OfflinePicture);
    linkState().hideActivityImages();
}

void FrmStart::resumeInteractive() {
    interactiveSuspended_ = false;
    // The device was lost during the command (silent, its port gone or not to be opened) and
    // has said so: offline, with no poll to say it again every period.
    if (std::exchange(deviceLostWhileSuspended_, false)) {
        mnuOff->setCheckMark(false);
        stopPollAndGoOffline();
        return;
    }
    setPanelText(3, QStringLiteral("Interactive mode enabled "));
    mnuInter->setCheckMark(true);
    mnuOff->setCheckMark(false);
    InterTime->setEnabled(true);
}

void FrmStart::applyPendingTyping() {
    SpinEntry::applyTypingWithin(this);
}

// Runs `work` with interactive mode suspended when it is on; it resumes however the work ends.
// The work is told whether it runs suspended. Typing still pending goes out before the
// suspension, as any change does.
void FrmStart::withInteractiveSuspended(const std::function<void(bool)>& work) {
    applyPendingTyping();
    if (!mnuInter->checked()) {
        work(false);
        return;
    }
    suspendInteractive();
    interactiveSuspended_ = true;
    deviceLostWhileSuspended_ = false;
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
        LoadDefaults(*this);
        if (suspended) bSConfig->press();
    });
    SharedState& s = state();
    s.IsSaved = true;
    CD1.FileName =
        GetSetting(WindowSection, QStringLiteral("Load"), s.AppFolder) + QStringLiteral("New.qmk");
    ownsConfigFile = false; // named, not written: a New.qmk already there is another one
    s.ConfigFileName = CD1.FileName;
    SetFileTitle(*this);
}

void FrmStart::mnuOpen_Click() {
    link.WhenIdle([this] { openConfiguration(); });
}

void FrmStart::openConfiguration() {
    if (!saveBeforeReplacing()) return;
    FileReadResult read = FileReadResult::NotRead;
    withInteractiveSuspended([&](bool suspended) {
        read = OpenFile(*this);
        // The device gets the whole configuration again, also when nothing was opened; a
        // refused file changed nothing, so nothing goes out for it.
        if (suspended && read != FileReadResult::Refused) bSConfig->press();
    });
    if (read == FileReadResult::Loaded) state().IsSaved = true;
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
