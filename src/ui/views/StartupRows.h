#pragma once

// The rows the start-up fill creates: one character-window row and one parameter row per
// entry of the lists as the reference tables delivered them, the parameter column lines and
// the parameter panel's height; then, separately, the window grid's lines.

namespace qm {

class FrmStart;

// Window rows (created and filled, left for the grid layout to place and show), the
// parameter column lines, the parameter rows (filled, placed and shown; classes 1 and 25
// hidden) and the parameter panel's height.
void CreateStartupRows(FrmStart& f);

// The parameter rows from `ParameterList` as the start-up fill builds them, also for the file
// reader: rows 1 to the last created (the grid must hold only row 0), each filled, placed and
// shown under the row shown before it (classes 1 and 25 created but hidden); row 0 filled in
// its place whatever its class; the panel's height and the column lines fitted. Returns the
// index of the last row placed below row 0 (0 when none).
int BuildParameterRows(FrmStart& f);

// The window grid's column lines 1 to 6 and a row separator per window beyond the first,
// all hidden until the grid layout places them.
void CreateWindowGridLines(FrmStart& f);

} // namespace qm
