#pragma once

#include <QList>
#include <utility>

class QComboBox;
class QWidget;

// Widths that hold text: a control keeps its designed width unless its text needs more at the
// control's own font; the design's pixel widths were drawn for a smaller font than the one
// the window gets here.

namespace qm {

class FrmStart;

// The width a drop-down list needs to show its longest entry whole.
int listWidthFor(const QComboBox* list);

// Widens controls to the widths asked where they are narrower, keeping the design's order:
// - the controls that the design lines up with a widened one (same frame, same left edge,
//   same width) get the same width;
// - the controls that stand to the right of a widened one, beside it, move right by as much;
// - a frame that would no longer hold its controls grows, keeping at its right edge the room
//   the design left there (no more than the room at its left edge), and so on up to the
//   pages and the tool band's bands, which grow alone.
void widenLinedUp(const QList<std::pair<QWidget*, int>>& asked);

// Widens every drop-down list of the main window to its longest entry. Runs once the lists are
// filled.
void fitListsToEntries(FrmStart& f);

// Widens the controls of a row (option buttons and their labels) to their captions.
void fitToCaptions(const QList<QWidget*>& controls);

} // namespace qm
