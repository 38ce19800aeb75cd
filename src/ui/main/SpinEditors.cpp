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
    state().CommandBytes = command;
    const bool acknowledged = link.AcknowledgementWait(link.dPause);
    if (!acknowledged) MsgBox(failure);
    return acknowledged;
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
        if (isInteractive() && !s.IsSendBlocked) {
            std::array<qint32, 8> lines{};
            for (const int n : {1, 2, 3, 5, 6, 7})
                lines[n] = outputs.upVitc1[n]->value();
            SendEditorCommand(VitcLinesCommandOf(lines, outputs.chDups->value()),
                              QStringLiteral("Input assignment VUB error"));
        }
    }
}

} // namespace qm
