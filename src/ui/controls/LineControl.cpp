/*
 * Draws a line as a widget that covers only the box between its two end points.
 */
#include "LineControl.h"

#include <QPainter>
#include <algorithm>

namespace qm {

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

void LineControl::setPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
    place();
}

void LineControl::setColor(const QColor& color) {
    color_ = color;
    update();
}

void LineControl::place() {
    const int left = std::min(x1_, x2_);
    const int top = std::min(y1_, y2_);
    // The box includes both points: (10,5) and (4,20) give left 4, top 5 and a size of 7 by 16.
    setGeometry(left, top, std::abs(x2_ - x1_) + 1, std::abs(y2_ - y1_) + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(color_);
    const QPoint offset(std::min(x1_, x2_), std::min(y1_, y2_));
    // Subtracting the box's corner turns parent coordinates into local ones, so that line runs
    // from (6,0) to (0,15).
    p.drawLine(QPoint(x1_, y1_) - offset, QPoint(x2_, y2_) - offset);
}

} // namespace qm
