// The Outputs page's editors that send as they change: VITC output, the white flag and its
// line, the duplicate lines and their synchronisation, the number of VITC lines (on the tool
// band), and the time-bits and user-bits source lists (the input's pair stands on the Inputs
// page).
#include "device/SetupCommands.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FrmStart.h"
#include "ui/views/LoadStuff.h"

#include <cstdlib>

namespace qm {

namespace {

bool isSet(const CheckBox* box) {
    return box->value() == CheckBox::Set;
}

// Where a source list's choice goes on the device, and what a refusal says.
struct SourceDestination {
    quint8 target = 0;
    const char* failure = nullptr; // none: the list has no destination
};

// Element i of `comTB` and of `ComUB`: 0 input, 1 LTC, 2, 3, 4 the 1st, 2nd, 3rd VITC line.
// The 2nd VITC line carries time bits only.
const std::array<SourceDestination, 5> TimeBitsDestinations{{
    {TargetTC, "Input assignment TC error"},
    {TargetLTB, "Input assignment LTB error"},
    {TargetVTB, "Input assignment VTB error"},
    {TargetV2, "Input assignment V2 error"},
    {TargetV3TB, "Input assignment V3TB error"},
}};
const std::array<SourceDestination, 5> UserBitsDestinations{{
    {TargetUB, "Input assignment UB error"},
    {TargetLUB, "Input assignment LUB error"},
    {TargetVUB, "Input assignment VUB error"},
    {},
    {TargetV3UB, "Input assignment V3UB error"},
}};

// A choice is recorded (a list without entries records nothing) and, in interactive mode,
// sent with the source code of its text. The lists send also while the device reports local
// mode. The handlers mark the configuration changed.
void recordAndSend(FrmStart& f, ComboList* list, quint8& recorded,
                   const SourceDestination& destination) {
    if (list->listCount() > 0) {
        const int selected = list->listIndex();
        if (selected >= 0 && selected <= 255) recorded = quint8(selected);
    }
    if (!destination.failure) return;
    f.sendWhenFree(QStringLiteral("source %1").arg(destination.target), [&f, list, destination] {
        if (!f.isInteractive()) return;
        f.SendEditorCommand(
            SetInputAssignmentCommand(destination.target, SourceCodeOf(list->text())),
            QString::fromLatin1(destination.failure));
    });
}

// The lists take no typed text: the recorded choice comes back (and, being a selection, is
// recorded and sent again). A list without entries keeps what was typed.
void putBackRecorded(ComboList* list, quint8 recorded) {
    if (list->listCount() > 0) list->setListIndex(recorded);
}

} // namespace

void FrmStart::chVITC_Click() {
    sendWhenFree(QStringLiteral("chVITC"), [this] {
        if (!mayEditorsSend()) return;
        const bool on = isSet(outputs.chVITC);
        SendEditorCommand(
            on ? EnableVitcCommand() : DisableVitcCommand(),
            WithNumber(QStringLiteral("VITC Enable error"), on ? EnableVitcCode : DisableVitcCode));
    });
    state().IsSaved = false;
}

void FrmStart::chEnable_Click() {
    sendWhenFree(QStringLiteral("chEnable"), [this] {
        if (!mayEditorsSend()) return;
        // The poll stays out of the two exchanges and starts a full interval after them, but
        // only while still interactive: going offline during a wait would otherwise restart
        // it into a false "Comm Error".
        InterTime->setEnabled(false);
        const struct RestartPoll {
            FrmStart& f;
            ~RestartPoll() {
                if (f.isInteractive()) f.InterTime->setEnabled(true);
            }
        } restart{*this};
        const bool on = isSet(outputs.chEnable);
        SendEditorCommand(on ? EnableWhiteFlagCommand() : DisableWhiteFlagCommand(),
                          WithNumber(QStringLiteral("White Flag Enable error"),
                                     on ? EnableWhiteFlagCode : DisableWhiteFlagCode));
        if (isSet(outputs.chEnable)) { // the line goes out whatever the enable's outcome
            const qint32 line = std::abs(outputs.UpDown1->value());
            SendEditorCommand(SetWhiteFlagLineCommand(quint8(line & 0xFF)),
                              WithNumber(QStringLiteral("White FlagLine Set error"), line));
        }
    });
    state().IsSaved = false;
}

void FrmStart::UpDown1_Change() {
    const qint32 line = std::abs(outputs.UpDown1->value());
    outputs.tLineNumber[0]->setText(QString::number(line));
    sendWhenFree(QStringLiteral("UpDown1"), [this] {
        if (!mayEditorsSend() || !isSet(outputs.chEnable)) return;
        const qint32 line = std::abs(outputs.UpDown1->value());
        SendEditorCommand(SetWhiteFlagLineCommand(quint8(line & 0xFF)),
                          WithNumber(QStringLiteral("White FlagLine Set error"), line));
    });
    state().IsSaved = false;
}

// The line rules run first, so the lines go out as they left them.
void FrmStart::chDups_Click() {
    SetDupsDisplay();
    sendVitcLines();
    state().IsSaved = false;
}

// No command carries the synchronisation: it only shapes the line numbers the other editors
// send.
void FrmStart::chSync_Click() {
    SetSyncLines();
    state().IsSaved = false;
}

// Synchronised, the 1st line's duplicate follows its line and cannot be set by hand.
void FrmStart::SetSyncLines() {
    outputs.upVitc1[5]->setEnabled(!isSet(outputs.chSync));
}

void FrmStart::SetDupsDisplay() {
    qint16 firstLine = 1;
    if (isSet(outputs.chSync))
        ApplySyncRules(*this, firstLine);
    else
        ApplyUnsyncRules(*this, firstLine);
    showDuplicateLines(isSet(outputs.chDups));
}

void FrmStart::showDuplicateLines(bool shown) {
    for (const int n : {5, 6, 7}) {
        setShown(outputs.lLine[n], shown);
        setShown(outputs.tLineNumber[n], shown);
        setShown(outputs.upVitc1[n], shown);
    }
}

void FrmStart::sendVitcLines() {
    sendWhenFree(QStringLiteral("vitcLines"), [this] {
        if (mayEditorsSend())
            SendEditorCommand(vitcLinesCommand(), QStringLiteral("Input assignment VUB error"));
    });
}

CommandList FrmStart::vitcLinesCommand() const {
    std::array<qint32, 8> lines{};
    for (const int n : {1, 2, 3, 5, 6, 7})
        lines[n] = outputs.upVitc1[n]->value();
    return VitcLinesCommandOf(lines, outputs.chDups->value());
}

// One line: its frame alone, and the sync box may be used. Two or three: their frames, and the
// box is cleared (its handler runs) and disabled, since only one line has a synchronised
// duplicate. The lines go out even while sends are blocked.
void FrmStart::oVITC_Click(int index) {
    // The number of lines is kept in the file, so a new one has to be saved.
    state().IsSaved = false;
    if (index >= 0 && index <= 2) {
        outputs.fVITC1->setVisible(true);
        outputs.fVITC2->setVisible(index >= 1);
        outputs.fVITC3->setVisible(index == 2);
        outputs.chSync->setEnabled(index == 0);
        if (index > 0) outputs.chSync->setValue(CheckBox::Clear);
    }
    // Writing the 1st line and its duplicate their own values back changes nothing here: the
    // spin control raises no change for an unchanged value.
    sendWhenFree(QStringLiteral("oVITC"), [this] {
        if (!isInteractive()) return;
        SendEditorCommand(SetVitcModeCommand(quint8(oVITC->selectedIndex() + 1)),
                          QStringLiteral("Problem setting VITC."));
        SendEditorCommand(vitcLinesCommand(), QStringLiteral("Input assignment VUB error"));
    });
}

// A new source is a change to the configuration like any other editor's: the operator is asked
// to save it before it is replaced or the program ends.
void FrmStart::comTB_Click(int index) {
    recordAndSend(*this, outputs.comTB[index], state().LastTimeBitsIndex[index],
                  TimeBitsDestinations[index]);
    state().IsSaved = false;
}

void FrmStart::ComUB_Click(int index) {
    recordAndSend(*this, outputs.ComUB[index], state().LastUserBitsIndex[index],
                  UserBitsDestinations[index]);
    state().IsSaved = false;
}

void FrmStart::comTB_Change(int index) {
    putBackRecorded(outputs.comTB[index], state().LastTimeBitsIndex[index]);
    state().IsSaved = false;
}

void FrmStart::ComUB_Change(int index) {
    putBackRecorded(outputs.ComUB[index], state().LastUserBitsIndex[index]);
    state().IsSaved = false;
}

// The key is not taken: after the restore the list handles it as usual.
void FrmStart::comTB_KeyDown(int index, int, Qt::KeyboardModifiers) {
    putBackRecorded(outputs.comTB[index], state().LastTimeBitsIndex[index]);
}

void FrmStart::ComUB_KeyDown(int index, int, Qt::KeyboardModifiers) {
    putBackRecorded(outputs.ComUB[index], state().LastUserBitsIndex[index]);
}

} // namespace qm
