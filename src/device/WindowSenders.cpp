// `SendWindow` and `SetWindowHighlight`: one character window's `SetWindowCommand`.
#include "DeviceLink.h"
#include "SetupCommands.h"
#include "SetupSenders.h"
#include "model/ListEntries.h"
#include "model/SharedState.h"

namespace qm {

// Both senders wait for the link when another exchange is in progress, and then read the
// window and its row as they stand: of several sends of one window put off meanwhile, the
// device gets one, with the window as it stands then. Called inside a change, they are part
// of it and send at once, in its order.
void SendWindow(DeviceLink& link, SetupHost& host, qint16 Index) {
    if (Index < 0 || Index >= state().CharWindows.size()) return;
    const WindowListEntry entry = WindowListEntryAt(state().CharWindows, Index);
    // Its callers send only in interactive mode: a send put off in it that runs after the
    // program went offline sends nothing.
    const bool interactive = host.isInteractive();
    link.WhenIdle(
        [&link, &host, entry, interactive] {
            if (interactive && !host.isInteractive()) return;
            const int index = IndexOfWindowListEntry(state().CharWindows, entry);
            if (index < 0) return;
            const SetupConfiguration editors = host.gatherSetup();
            if (!link.AcknowledgementWait(WindowCommandOf(state().CharWindows[index],
                                                          editors.row(index), editors.ComWin[3],
                                                          HighlightBit),
                                          link.dPause))
                link.ReportFailure(QStringLiteral("Window Assignment error"));
            if (host.isInteractive()) SendSlate(link, host);
        },
        QStringLiteral("SendWindow ") + TargetNameOf(entry));
}

// The highlight is put off by the window's entry, not its number alone: windows the table
// does not name share number 0, and each is highlighted as itself.
void SetWindowHighlight(DeviceLink& link, SetupHost& host, qint16 Index, qint16 Flag) {
    if (Index < 0 || Index >= state().CharWindows.size()) return;
    const WindowListEntry entry = WindowListEntryAt(state().CharWindows, Index);
    link.WhenIdle(
        [&link, &host, entry, Flag] {
            const int index = IndexOfWindowListEntry(state().CharWindows, entry);
            if (state().IsSendBlocked || index < 0) return;
            const SetupConfiguration editors = host.gatherSetup();
            const WindowRowState row = editors.row(index);
            if (!row.lNameVisible) return;
            if (!link.AcknowledgementWait(WindowCommandOf(state().CharWindows[index], row,
                                                          editors.ComWin[3], quint8(Flag & 0xFF)),
                                          link.dPause))
                link.SetHandshake(DeviceLink::Handshake::AckLost);
            // The list may have changed while the wait let other handlers run.
            const int now = IndexOfWindowListEntry(state().CharWindows, entry);
            if (now >= 0) state().CharWindows[now].Highlighted = Flag == HighlightBit;
        },
        QStringLiteral("SetWindowHighlight ") + TargetNameOf(entry));
}

} // namespace qm
