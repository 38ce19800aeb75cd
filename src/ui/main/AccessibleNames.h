#pragma once

// Accessible names of the main window's editors outside the parameter grid: each editor is
// named by its label's text (without the closing colon) followed by what tells it from the
// others of its kind: the caption of the frame it stands in ("Time Bits, LTC", "Line
// Number, White Flag"), or for a window row's editor the column and the row's window
// ("Vertical, window Video Timecode"). An editor whose frame is its only label is named by
// the frame ("Aspect Ratio"). Row names follow the row's name label as it changes. The byte
// monitor, which the keyboard reaches too, is named as well.

namespace qm {

class FrmStart;

void nameEditors(FrmStart& f);

} // namespace qm
