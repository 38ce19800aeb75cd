#pragma once

#include "model/Records.h"

// The fill rule of a character-window row: its name, its five check boxes from the window's
// defaults, and its position spin controls with the fixed starting ranges (vertical 30 down
// to 0, horizontal 0 to 32) and the default positions. The ranges of the current video
// standard and character size come later, with the standard's selection.

namespace qm {

class FrmStart;

void FillWindowRow(FrmStart& f, int row, const WindowRecord& window);

} // namespace qm
