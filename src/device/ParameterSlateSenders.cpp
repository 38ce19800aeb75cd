// `SendParameter` and `SendSlate`: single settings of the parameter grid and the slate.
#include "DeviceLink.h"
#include "SetupCommands.h"
#include "SetupSenders.h"
#include "model/SharedState.h"

namespace qm {

// Both wait for the link when another exchange is in progress, and then read what they send;
// several sends of one target put off meanwhile go out once, with its value then.
void SendParameter(DeviceLink& link, qint16 Index) {
    link.WhenIdle(
        [&link, Index] {
            if (Index < 0 || Index >= state().ParameterList.size()) return;
            const ParameterRecord& p = state().ParameterList[Index];
            if (p.Class == 25 || p.Class == 1) return; // hidden from the grid, never sent
            const DeviceLink::Exchange hold(link);     // across the failure message
            state().CommandBytes = SetParameterCommand(p.Parameter, p.Class, p.Value);
            if (!link.TimedAcknowledgementWait(link.dPause))
                link.ReportFailure(QStringLiteral("Problem with parameter."));
        },
        QStringLiteral("SendParameter %1").arg(Index));
}

void SendSlate(DeviceLink& link, SetupHost& host) {
    link.WhenIdle(
        [&link, &host] {
            if (state().IsSendBlocked || !host.isInteractive()) return;
            const DeviceLink::Exchange hold(link); // across the failure message
            const SetupConfiguration editors = host.gatherSetup();
            if (SetupConfiguration::isSet(editors.chPrev)) {
                state().CommandBytes = SetSlateModeCommand(0x01);
                if (!link.AcknowledgementWait(link.dPause))
                    link.ReportFailure(QStringLiteral("Slate On error"));
                return;
            }
            state().CommandBytes = SetSlateModeCommand(SlateModeCodeOf(editors.ComWin[1]));
            if (!link.AcknowledgementWait(link.dPause))
                link.ReportFailure(QStringLiteral("Slate Mode Assignment error"));
        },
        QStringLiteral("SendSlate"));
}

} // namespace qm
