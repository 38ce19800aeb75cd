#pragma once

#include <QtGlobal>

// The VITC line-number rules beyond the two entry points the main window calls
// (`ApplySyncRules`, `ApplyUnsyncRules`, declared with the other views).

namespace qm {

class FrmStart;

// Synchronised, one line: the 1st line's duplicate follows the 1st line and stays below it.
void SyncDupLine(FrmStart& f, qint16& lineIndex);

// Synchronised, two or three lines: nothing to keep in step.
void SyncMultiLines(FrmStart& f);

} // namespace qm
