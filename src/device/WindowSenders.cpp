// `SendWindow` and `SetWindowHighlight`: one character window's `SetWindowCommand`.
#include "DeviceLink.h"
#include "SetupCommands.h"
#include "SetupSenders.h"
#include "model/SharedState.h"

namespace qm {

namespace {
bool validWindow(qint16 index) {
    return index >= 0 && index < state().CharWindows.size();
}
} // namespace

// Both senders wait for the link when another exchange is in progress, and then read the
// window and its row as they stand: of several sends of one window put off meanwhile, the
// device gets one, with the window as it stands then.
void SendWindow(DeviceLink& link, SetupHost& host, qint16 Index) {
    link.WhenIdle(
        [&link, &host, Index] {
            if (!validWindow(Index)) return;
            {
                const DeviceLink::Exchange hold(link); // across the failure message
                const SetupConfiguration editors = host.gatherSetup();
                state().CommandBytes =
                    WindowCommandOf(state().CharWindows[Index], editors.row(Index),
                                    editors.ComWin[3], HighlightBit);
                if (!link.AcknowledgementWait(link.dPause))
                    link.ReportFailure(QStringLiteral("Window Assignment error"));
            }
            if (host.isInteractive()) SendSlate(link, host);
        },
        QStringLiteral("SendWindow %1").arg(Index));
}

void SetWindowHighlight(DeviceLink& link, SetupHost& host, qint16 Index, qint16 Flag) {
    link.WhenIdle(
        [&link, &host, Index, Flag] {
            if (state().IsSendBlocked || !validWindow(Index)) return;
            const SetupConfiguration editors = host.gatherSetup();
            const WindowRowState row = editors.row(Index);
            if (!row.lNameVisible) return;
            const DeviceLink::Exchange hold(link);
            state().CommandBytes = WindowCommandOf(state().CharWindows[Index], row,
                                                   editors.ComWin[3], quint8(Flag & 0xFF));
            if (!link.AcknowledgementWait(link.dPause))
                link.StatBar().setPanel(1, QStringLiteral("ACK LOST"));
            // The list may have changed while the wait let other handlers run.
            if (validWindow(Index)) state().CharWindows[Index].Highlighted = Flag == HighlightBit;
        },
        QStringLiteral("SetWindowHighlight %1").arg(Index));
}

} // namespace qm
