#pragma once

#include <QSize>

class QPainter;

// Draws the print form as vector text and lines: frames with their captions, labels, text
// boxes, check marks, header buttons and rules, with disabled controls greyed. The form's
// twips are converted to the device once, by the painter's transform.

namespace qm {

class FrmPrint;
struct PrintControl;

// Draws the form on a page whose printable area is `printable` device pixels at `dpi`
// pixels per inch: at its own size, or smaller when it does not fit, from the top left. The
// empty margin right of the design's controls is left out of the fit.
void paintPage(QPainter& painter, const FrmPrint& form, QSize printable, int dpi);

// Draws one control and what it holds, in its container's coordinates (twips).
void paintControl(QPainter& painter, const PrintControl& control);

} // namespace qm
