#pragma once

// The main window by keyboard and wheel, outside the parameter grid: the wheel over the
// window rows scrolls their panel, the focus arriving on a row out of view scrolls it into
// view, Tab goes through the window rows row by row and left to right and through the page
// options left to right, and the number boxes beside the spin controls apply a typed number
// through their spin control. Rows created later are included as they are created.

namespace qm {

class FrmStart;

void connectKeyboardAccess(FrmStart& f);

} // namespace qm
