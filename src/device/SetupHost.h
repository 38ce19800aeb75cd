#pragma once

#include "SetupConfiguration.h"

// What the window, parameter and slate senders and Send Setup need of the main window
// beyond the link: its editors as they stand now, the interactive mode and its poll, the
// yellow highlight of the control whose setting is being sent, the character menus' check
// marks and the text window's message. The main window implements it; tests fake it.

namespace qm {

// The controls Send Setup highlights; `index` is the element of a control array.
enum class SetupControl {
    comVS,
    lDesc,
    oVITC,
    comTB,
    ComUB,
    chVITC,
    chEnable,
    tLineNumber,
    ComWin,
    ComDownConv,
    lName,
};

class SetupHost {
public:
    virtual ~SetupHost() = default;

    // The editors' values now. Senders call it at the moment they send.
    virtual SetupConfiguration gatherSetup() = 0;

    // The program's mode is interactive (the Mode menu's `mnuInter` check mark shows it).
    virtual bool isInteractive() const { return false; }
    // Enable or disable the poll timer `InterTime`.
    virtual void setPollEnabled(bool enabled) { (void)enabled; }

    // Yellow while `on`; afterwards the control's own after-colour (white for lists, text
    // boxes and labels, black for check boxes and option buttons, the window background
    // for `comVS`).
    virtual void highlight(SetupControl control, int index, bool on) {
        (void)control;
        (void)index;
        (void)on;
    }

    // The check marks of `mnuCharOn` and `mnuCharOff`.
    virtual void setCharMenus(bool on, bool off) {
        (void)on;
        (void)off;
    }

    // Writes the text window's message `tWinMess` (its change handler runs as for any edit).
    virtual void setWindowMessage(const QString& text) { (void)text; }
};

} // namespace qm
