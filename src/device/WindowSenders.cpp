// `SendWindow` and `SetWindowHighlight`: one character window's `SetWindowCommand`.
#include "DeviceLink.h"
#include "SetupCommands.h"
#include "SetupSenders.h"
#include "model/ConfigMerges.h"
#include "model/ListEntries.h"
#include "model/SharedState.h"

namespace qm {

namespace {
// Windows are put off by their number, not by their place in the list: the list may be
// rebuilt and sorted before the send runs.
qint16 windowNumberAt(qint16 index) {
    const QList<WindowRecord>& windows = state().CharWindows;
    return index >= 0 && index < windows.size() ? windows[index].Number : qint16(-1);
}

// The window's place in the list now; -1 when it is gone.
qint16 windowIndexOf(qint16 number) {
    return qint16(IndexOfWindowNumber(state().CharWindows, number));
}
} // namespace

// Both senders wait for the link when another exchange is in progress, and then read the
// window and its row as they stand: of several sends of one window put off meanwhile, the
// device gets one, with the window as it stands then. Called inside a change, they are part
// of it and send at once, in its order.
void SendWindow(DeviceLink& link, SetupHost& host, qint16 Index) {
    const qint16 number = windowNumberAt(Index);
    if (number < 0) return;
    // Its callers send only in interactive mode: a send put off in it that runs after the
    // program went offline sends nothing.
    const bool interactive = host.isInteractive();
    link.WhenIdle(
        [&link, &host, number, interactive] {
            if (interactive && !host.isInteractive()) return;
            const qint16 index = windowIndexOf(number);
            if (index < 0) return;
            const SetupConfiguration editors = host.gatherSetup();
            if (!link.AcknowledgementWait(WindowCommandOf(state().CharWindows[index],
                                                          editors.row(index), editors.ComWin[3],
                                                          HighlightBit),
                                          link.dPause))
                link.ReportFailure(QStringLiteral("Window Assignment error"));
            if (host.isInteractive()) SendSlate(link, host);
        },
        QStringLiteral("SendWindow %1").arg(number));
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
                link.StatBar().setPanel(1, QStringLiteral("ACK LOST"));
            // The list may have changed while the wait let other handlers run.
            const int now = IndexOfWindowListEntry(state().CharWindows, entry);
            if (now >= 0) state().CharWindows[now].Highlighted = Flag == HighlightBit;
        },
        QStringLiteral("SetWindowHighlight %1 %2 %3")
            .arg(entry.Number)
            .arg(entry.Name)
            .arg(entry.earlierCopies));
}

} // namespace qm
