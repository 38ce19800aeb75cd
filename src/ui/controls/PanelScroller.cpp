#include "PanelScroller.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

namespace qm {

namespace {

// Pixels kept between a control brought into view and the edges of the visible part, so
// that the lines around its row show as well.
constexpr int ViewMargin = 4;

bool isKeyboardFocus(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

} // namespace

PanelScroller::PanelScroller(QWidget* inner, QScrollBar* bar, QWidget* header, int unitsPerPixel,
                             QObject* parent)
    : QObject(parent), inner_(inner), bar_(bar), header_(header), unitsPerPixel_(unitsPerPixel) {
    qApp->installEventFilter(this);
}

bool PanelScroller::isOnPanel(QObject* object) const {
    if (!inner_ || !object->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(object);
    return w == inner_ || inner_->isAncestorOf(w);
}

bool PanelScroller::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel:
        if (!bar_ || !isOnPanel(watched)) return false;
        {
            const std::unique_ptr<QEvent> copy(event->clone());
            QCoreApplication::sendEvent(bar_, copy.get());
        }
        return true;
    case QEvent::FocusIn:
        if (watched != inner_ && isOnPanel(watched) &&
            isKeyboardFocus(static_cast<QFocusEvent*>(event)->reason()))
            bringIntoView(static_cast<QWidget*>(watched));
        return false;
    default:
        return false;
    }
}

// The part of the inner panel that has to show: the control's row, that is the control and
// every other control the keyboard reaches level with it.
QRect PanelScroller::rowOf(QWidget* control) const {
    QRect row(control->mapTo(inner_, QPoint(0, 0)), control->size());
    const QRect level = row;
    for (QWidget* w : inner_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(inner_)) continue;
        const QRect g = w->geometry();
        if (g.top() <= level.bottom() && g.bottom() >= level.top())
            row.setCoords(row.left(), std::min(row.top(), g.top()), row.right(),
                          std::max(row.bottom(), g.bottom()));
    }
    return row;
}

void PanelScroller::bringIntoView(QWidget* control) {
    if (!inner_ || !bar_ || !bar_->isEnabled() || !inner_->isAncestorOf(control)) return;
    QWidget* view = inner_->parentWidget();
    if (!view) return;
    const QRect wanted =
        rowOf(control).translated(inner_->pos()).adjusted(0, -ViewMargin, 0, ViewMargin);
    const int viewTop = header_ ? header_->y() + header_->height() : 0;
    const int viewBottom = view->height();
    int down = 0; // pixels the panel moves down (negative: up)
    if (wanted.top() < viewTop)
        down = viewTop - wanted.top();
    else if (wanted.bottom() >= viewBottom)
        down = std::max(viewBottom - 1 - wanted.bottom(), viewTop - wanted.top());
    if (down != 0) bar_->setValue(bar_->value() - down * unitsPerPixel_);
}

} // namespace qm
