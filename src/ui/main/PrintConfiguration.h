#pragma once

#include "files/print/SheetSource.h"

#include <QString>

// The main window's side of the printed sheet: what the sheet copies from the window, and
// `PrintConfiguration` for the window as it shows at that moment.

namespace qm {

class FrmStart;

// The editors, rows and captions the sheet copies, as the window shows them.
SheetSource gatherSheetSource(FrmStart& f);

// The value text that the parameter grid's `tVal` element i shows; a row whose box has no
// text yet shows the entry's value in the display base `ParDisType`.
QString shownParameterValue(FrmStart& f, int i);

// Prints the configuration open in the main window as its two-page sheet.
void PrintConfiguration(FrmStart& f);

} // namespace qm
