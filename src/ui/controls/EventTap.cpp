/*
 * Turns a control's mouse moves and focus changes into signals through one event filter, which the
 * control owns.
 */
#include "EventTap.h"

#include <QEvent>
#include <QWidget>

namespace qm {

EventTap::EventTap(QWidget* control) : QObject(control) {
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

EventTap* EventTap::of(QWidget* control) {
    // Searching only direct children finds this control's own tap, so repeated calls share it and
    // never stack filters.
    if (auto* tap = control->findChild<EventTap*>(QString(), Qt::FindDirectChildrenOnly))
        return tap;
    return new EventTap(control);
}

bool EventTap::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        emit mouseMoved();
        break;
    case QEvent::FocusIn:
        emit focusGained();
        break;
    case QEvent::FocusOut:
        emit focusLost();
        break;
    default:
        break;
    }
    // Returning false lets every event go on to the control unchanged.
    return false;
}

} // namespace qm
