// `cSetControl`, the value handling the spin-control arrays share, and the editors'
// acknowledgement wait.
#include "FrmStart.h"
#include "ParameterValueText.h"
#include "device/SetupCommands.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "ui/views/Integer16.h"
#include "ui/views/LoadStuff.h"

#include <cstdlib>

namespace qm {

bool FrmStart::SendEditorCommand(const CommandList& command, const QString& failure) {
    return SendEditorCommand(command, failure, link.dPause, false);
}

// Runs inside a change of the link: the editors reach it through sendWhenFree, so its answer
// is this command's own.
bool FrmStart::SendEditorCommand(const CommandList& command, const QString& failure,
                                 LinkTimer& timer, bool holdsSends) {
    SharedState& s = state();
    bool acknowledged = false;
    {
        // The hold ends with the wait, also when a handler run inside it fails; the failure
        // message then finds the editors free again.
        const struct Hold {
            bool active;
            ~Hold() {
                if (active) state().IsSendBlocked = false;
            }
        } hold{holdsSends};
        if (holdsSends) s.IsSendBlocked = true;
        acknowledged = link.AcknowledgementWait(command, timer);
    }
    if (!acknowledged) link.ReportFailure(failure);
    return acknowledged;
}

// An edit made while another exchange is in progress is sent once that one has been judged;
// what the send depends on (interactive mode, the send block, the values) is read then.
void FrmStart::sendWhenFree(const QString& target, std::function<void()> send) {
    link.WhenIdle(std::move(send), target);
}

bool FrmStart::mayEditorsSend() const {
    return isInteractive() && !state().IsSendBlocked;
}

// A send put off is named by its row's entry, which takes a scan of the list; a file's open
// writes every row, so naming each would grow with the square of the list. Offline with the
// link free the send would run at once and find nothing to do: asking for it is skipped. A
// send put off behind other work is still named, as it may run once the program is
// interactive.
bool FrmStart::sendWouldFindOffline() const {
    return !isInteractive() && link.MayStartNow();
}

bool FrmStart::isHD7380Q() const {
    return link.IdentifiedHD7380Q();
}

// Row i shows record i. Descriptions are not unique, so a row's value goes into that record
// alone, and only while the row shows it (its description label is shown and names the
// record): a hidden row, or one built ahead of its record, stores nothing.
bool FrmStart::parameterRowShowsRecord(int i) {
    const QList<ParameterRecord>& list = state().ParameterList;
    return i >= 0 && i < list.size() && parameters.lDesc(i).shown() &&
           parameters.lDesc(i).caption() == list[i].Description;
}

void FrmStart::cSetControl(const QString& name, int Index) {
    SharedState& s = state();
    if (name == QLatin1String("udVer")) {
        const qint32 v = std::abs(windows.udVer(Index)->value());
        windows.tVert(Index)->setText(QString::number(v));
        if (Index < s.CharWindows.size()) s.CharWindows[Index].Top = toInteger(v);
    } else if (name == QLatin1String("udHor")) {
        const qint32 v = windows.udHor(Index)->value();
        windows.tHor(Index)->setText(QString::number(v));
        if (Index < s.CharWindows.size()) s.CharWindows[Index].Left = toInteger(v);
    } else if (name == QLatin1String("udVal")) {
        const qint32 v = parameters.udVal(Index).value();
        parameters.tVal(Index).setText(ParameterValueText(v, s.ParDisType));
        if (parameterRowShowsRecord(Index)) s.ParameterList[Index].Value = toInteger(v);
    } else if (name == QLatin1String("upVitc1")) {
        if (Index < 1 || Index > 7 || Index == 4) return; // 1 to 3 the lines, 5 to 7 duplicates
        qint16 lineIndex = static_cast<qint16>(Index);
        if (outputs.chSync->value() == CheckBox::Set)
            ApplySyncRules(*this, lineIndex);
        else
            ApplyUnsyncRules(*this, lineIndex);
        // The rules refresh the numbers they keep in step; a line changed on its own (the
        // 2nd or 3rd, a duplicate, or any line while synchronised over two or three lines)
        // would otherwise go on showing its old number.
        outputs.tLineNumber[Index]->setText(
            QString::number(std::abs(outputs.upVitc1[Index]->value())));
        sendVitcLines();
    }
}

} // namespace qm
