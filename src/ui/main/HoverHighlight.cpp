// The character-window hover highlight: in interactive mode the device shows highlighted the
// window whose row the operator points at. Every change goes through SetWindowHighlight,
// which records it in the window's Highlighted flag; the handlers send only where the flag
// differs from what they ask for, so repeated mouse moves cause no traffic. A change that
// comes while another exchange waits (the hover timer, the window losing the focus) is made
// once that exchange is over, from the flags as they stand then.
#include "FrmStart.h"
#include "UiTimings.h"
#include "device/SetupCommands.h"
#include "device/SetupSenders.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"

namespace qm {

namespace {

// The wait inside SetWindowHighlight lets other handlers run, and they may change the list:
// each step looks at the list as it stands.
bool highlighted(int i) {
    const QList<WindowRecord>& windows = state().CharWindows;
    return i >= 0 && i < windows.size() && windows[i].Highlighted;
}

} // namespace

void FrmStart::SwitchOffHighlights() {
    link.WhenIdle([this] {
        if (!isInteractive()) return;
        for (int i = 0; i < state().CharWindows.size(); ++i)
            if (highlighted(i) && i < windows.windowRows.count() && isShown(windows.lName(i)))
                SetWindowHighlight(link, *this, qint16(i), 0);
    });
}

void FrmStart::HighlightHoveredWindow(int index) {
    link.WhenIdle([this, index] {
        if (!isInteractive()) return;
        for (int i = 0; i < state().CharWindows.size(); ++i)
            if (i != index && highlighted(i) && i < windows.windowRows.count() &&
                isShown(windows.lName(i)))
                SetWindowHighlight(link, *this, qint16(i), 0);
        if (index >= 0 && index < state().CharWindows.size() && !highlighted(index))
            SetWindowHighlight(link, *this, qint16(index), HighlightBit);
    });
}

// An edit sent from the row shows the window highlighted without recording it; leaving the
// control puts the device back to the plain window unless the hover made it the highlighted
// one.
void FrmStart::RestorePlainWindow(int index) {
    link.WhenIdle([this, index] {
        if (!isInteractive()) return;
        if (index >= 0 && index < state().CharWindows.size() && !highlighted(index))
            SetWindowHighlight(link, *this, qint16(index), 0);
    });
}

void FrmStart::lName_MouseMove(int index) {
    Timer1->setEnabled(false);
    HoverWindowIndex = index;
    Timer1->setInterval(uiTimings().Timer1);
    Timer1->setEnabled(true);
}

void FrmStart::Timer1_Timer() {
    if (isInteractive()) HighlightHoveredWindow(HoverWindowIndex);
    Timer1->setEnabled(false);
}

void FrmStart::pWinIn_MouseMove() {
    Timer1->setEnabled(false); // a pending hover highlight is dropped
    link.WhenIdle([this] {
        if (!isInteractive()) return;
        // Hidden rows are skipped by SetWindowHighlight itself.
        for (int i = 0; i < state().CharWindows.size(); ++i)
            if (highlighted(i)) SetWindowHighlight(link, *this, qint16(i), 0);
    });
}

void FrmStart::fPosition_MouseMove() {
    Timer1->setEnabled(false);
    SwitchOffHighlights();
}

void FrmStart::Form_Deactivate() {
    SwitchOffHighlights();
}

void FrmStart::Form_LostFocus() {
    SwitchOffHighlights();
    state().IsPollAllowed = false;
}

} // namespace qm
