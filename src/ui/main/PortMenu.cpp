// The serial port entries of the Options menu and the communication panel.
#include "FrmStart.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"

namespace qm {

// Port numbers outside 1 to 4 give nullptr. The loops in this file only ask for 1 to 4.
MenuEntry* FrmStart::mnuCom(int portNumber) const {
    switch (portNumber) {
    case 1:
        return mnuCom1;
    case 2:
        return mnuCom2;
    case 3:
        return mnuCom3;
    case 4:
        return mnuCom4;
    default:
        return nullptr;
    }
}

namespace {
// Checks the entry of one port and unchecks the three others.
void checkOnly(const FrmStart& w, int portNumber) {
    for (int n = 1; n <= 4; ++n)
        w.mnuCom(n)->setCheckMark(n == portNumber);
}
} // namespace

// Enables the entries of the ports the probe found, checks the first enabled one as the default,
// then lets the stored "Comm" setting (default "1") win if its port is enabled. Example: ports 2
// and 3 available, stored "3": the first loop picks 2, the second moves the check and PortNumber
// to 3. With no port enabled, nothing is checked and PortNumber keeps its old value.
void FrmStart::SetUpCom() {
    SharedState& s = state();
    link.ProbeComPorts();
    for (int n = 1; n <= 4; ++n)
        mnuCom(n)->setEnabled(s.PortAvailable[n]);
    for (int n = 1; n <= 4; ++n) {
        if (mnuCom(n)->isEnabled()) {
            checkOnly(*this, n);
            s.PortNumber = static_cast<qint16>(n);
            break;
        }
    }
    const QString stored = GetSetting(WindowSection, QStringLiteral("Comm"), QStringLiteral("1"));
    for (int n = 1; n <= 4; ++n) {
        if (stored == QString::number(n) && mnuCom(n)->isEnabled()) {
            checkOnly(*this, n);
            s.PortNumber = static_cast<qint16>(n);
        }
    }
}

void FrmStart::SetComMenu(int portNumber, bool entryChecked) {
    if (link.PortOpen()) {
        MsgBox(QStringLiteral("Close port before changing port allocations. Port change ignored."));
        return;
    }
    // An entry that is already checked is the current port, so nothing changes and nothing is
    // saved.
    if (portNumber < 1 || portNumber > 4 || entryChecked) return;
    checkOnly(*this, portNumber);
    state().PortNumber = static_cast<qint16>(portNumber);
    SaveSetting(WindowSection, QStringLiteral("Comm"), QString::number(portNumber));
}

// The port is closed and changed between exchanges, never under one.
void FrmStart::mnuCom_Click(int portNumber) {
    link.WhenIdle([this, portNumber] {
        // Closing the port first lets SetComMenu pass its open-port refusal.
        if (link.PortOpen()) bClose->press();
        SetComMenu(portNumber, mnuCom(portNumber)->checked());
    });
}

void FrmStart::setCommD() {
    // Flips the menu check mark and shows or hides the input box and the three buttons to match
    // it.
    const bool show = !mnuCommD->checked();
    mnuCommD->setCheckMark(show);
    linkState().setTInputVisible(show);
    for (QWidget* w : {static_cast<QWidget*>(bGetID), static_cast<QWidget*>(bSend),
                       static_cast<QWidget*>(bBroad)})
        w->setVisible(show);
}

} // namespace qm
