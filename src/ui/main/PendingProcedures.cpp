// Procedures of the main window whose bodies come with later work. Each is called where the
// window's order of steps needs it and does nothing yet.
#include "FrmStart.h"

namespace qm {

// Interactive mode ("inter": identify the device, start the poll, send the setup; "off":
// stop the poll and show the link offline) comes with the interactive-mode work.
void FrmStart::setChecks(const QString& mode) {
    (void)mode;
}

// The Hardware Type menu comes with the device option menus.
void FrmStart::mnuHD7380_Click() {}
void FrmStart::mnuHD7380Q_Click() {}

} // namespace qm
