#pragma once

#include <QtGlobal>

// The configuration views: filling the main window's lists and rows from the reference
// tables, the database defaults, the window grid layout, the limits by video standard and
// character size, the VITC line rules and the window title. The main window, the file
// commands and the editors call them by these names.

namespace qm {

void FillControls();
void LoadDefaults();
void FillProcessModes();
void ApplyStandardLimits();
void ArrangeWindowGrid();
void ReloadWindowRows();
void ApplySyncRules(qint16& lineIndex);
void ApplyUnsyncRules(qint16& lineIndex);
void SetFileTitle();

} // namespace qm
