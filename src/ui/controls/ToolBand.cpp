/*
 * Places the bands at their own sizes, left to right, starting a new row when the next band would
 * pass the right edge; it then fits its height to the rows and reports that height in twips, and
 * does this again after each added band and each resize.
 */
#include "ToolBand.h"

#include "Twips.h"

#include <algorithm>

namespace qm {

namespace {
constexpr int Gap = 4; // pixels around and between bands
}

ToolBand::ToolBand(QWidget* parent) : QWidget(parent) {}

void ToolBand::addBand(QWidget* band) {
    band->setParent(this);
    bands_.append(band);
    arrange();
}

void ToolBand::resizeEvent(QResizeEvent*) {
    arrange();
}

void ToolBand::arrange() {
    // resize() below may raise resizeEvent, which calls back in here while the bands are being
    // placed.
    if (arranging_) return;
    arranging_ = true;
    int x = Gap;
    int y = Gap;
    int rowHeight = 0;
    for (QWidget* band : bands_) {
        // x > Gap keeps the first band of a row in that row even when it is wider than the tool
        // band.
        if (x > Gap && x + band->width() > width()) {
            x = Gap;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        band->move(x, y);
        x += band->width() + Gap;
        rowHeight = std::max(rowHeight, band->height());
    }
    const int needed = y + rowHeight + Gap;
    if (needed != height()) {
        resize(width(), needed);
        emit heightChanged(static_cast<float>(twips(needed)));
    }
    arranging_ = false;
}

} // namespace qm
