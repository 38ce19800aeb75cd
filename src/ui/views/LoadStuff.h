#pragma once

#include <QString>
#include <QtGlobal>

// The configuration views: filling the main window's lists and rows from the reference
// tables, the database defaults, the window grid layout, the limits by video standard and
// character size, the VITC line rules and the window title. The main window, the file
// commands and the editors call them by these names.

namespace qm {

class FrmStart;

void FillControls(FrmStart& f);
void LoadDefaults(FrmStart& f);
void FillProcessModes(FrmStart& f);
void ApplyStandardLimits(FrmStart& f);
void ArrangeWindowGrid(FrmStart& f);
// The parameter panel's outer width and its scroll bar (place, range, steps), scrolled to the
// top; the window grid's layout and the parameter grid's rebuild end with it.
void SetUpParameterScrollBar(FrmStart& f);
void ReloadWindowRows(FrmStart& f);
void ApplySyncRules(FrmStart& f, qint16& lineIndex);
void ApplyUnsyncRules(FrmStart& f, qint16& lineIndex);
void SetFileTitle(FrmStart& f);
// The step of the vertical position spin controls for a character size: 4 lines for a size
// whose name starts with "L" (large), 2 for "S" (small), otherwise 1.
qint32 VerticalStepOf(const QString& charSize);

} // namespace qm
