// `SendParameter` and `SendSlate`: single settings of the parameter grid and the slate.
#include "DeviceLink.h"
#include "SetupCommands.h"
#include "SetupSenders.h"
#include "model/ListEntries.h"
#include "model/SharedState.h"

namespace qm {

// Both wait for the link when another exchange is in progress, and then read what they send;
// several sends of one target put off meanwhile go out once, with its value then. A parameter
// is put off as its entry (ListEntries.h), not its row: a sort may move it to another row
// before it is sent, and a pair the list holds twice sends the copy that was edited.
void SendParameter(DeviceLink& link, qint16 Index) {
    if (Index < 0 || Index >= state().ParameterList.size()) return;
    const ParameterListEntry entry = ParameterListEntryAt(state().ParameterList, Index);
    // Its caller sends only in interactive mode: a send put off in it that runs after the
    // program went offline sends nothing.
    const bool interactive = link.host().isInteractive();
    link.WhenIdle(
        [&link, entry, interactive] {
            if (interactive && !link.host().isInteractive()) return;
            const int index = IndexOfParameterListEntry(state().ParameterList, entry);
            if (index < 0) return;
            const ParameterRecord& p = state().ParameterList[index];
            if (p.Class == 25 || p.Class == 1) return; // hidden from the grid, never sent
            if (!link.TimedAcknowledgementWait(SetParameterCommand(p.Parameter, p.Class, p.Value),
                                               link.dPause))
                link.ReportFailure(QStringLiteral("Problem with parameter."));
        },
        QStringLiteral("SendParameter ") + TargetNameOf(entry));
}

void SendSlate(DeviceLink& link, SetupHost& host) {
    link.WhenIdle(
        [&link, &host] {
            if (state().IsSendBlocked || !host.isInteractive()) return;
            const SetupConfiguration editors = host.gatherSetup();
            if (SetupConfiguration::isSet(editors.chPrev)) {
                if (!link.AcknowledgementWait(SetSlateModeCommand(0x01), link.dPause))
                    link.ReportFailure(QStringLiteral("Slate On error"));
                return;
            }
            if (!link.AcknowledgementWait(SetSlateModeCommand(SlateModeCodeOf(editors.ComWin[1])),
                                          link.dPause))
                link.ReportFailure(QStringLiteral("Slate Mode Assignment error"));
        },
        QStringLiteral("SendSlate"));
}

} // namespace qm
