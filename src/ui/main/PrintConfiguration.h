#pragma once

#include "files/print/PrintService.h"
#include "files/print/SheetSource.h"

#include <QString>

// The main window's side of the printed sheet: what the sheet copies from the window, and
// `PrintConfiguration` for the window as it shows at that moment.

namespace qm {

class FrmStart;

// The editors, rows and captions the sheet copies, as the window shows them.
SheetSource gatherSheetSource(FrmStart& f);

// The value text that the parameter grid's `tVal` element i shows for entry i; a row that does
// not show entry i (hidden, or showing another entry) or whose box has no text yet gives the
// entry's value in the display base `ParDisType`.
QString shownParameterValue(FrmStart& f, int i);

// What File > Print tells the operator when the sheet did not reach the printer.
inline const QString NoPrinterMessage =
    QStringLiteral("No printer is available; nothing was printed.");
inline const QString PrintFailedMessage =
    QStringLiteral("The printer did not take the configuration sheet; it was not printed in full.");

// Prints the configuration open in the main window as its sheet: page 1 and the parameter pages.
PrintOutcome PrintConfiguration(FrmStart& f);

} // namespace qm
