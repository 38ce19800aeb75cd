#pragma once

#include <QWidget>

// A control's own visibility flag. QWidget::isVisible() is false while any parent is hidden
// (another page, a window not shown yet); the rules of the window need the flag the control
// itself carries, which stays true for a control that nobody hid.

namespace qm {

inline bool isShown(const QWidget* w) {
    if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return true; // never shown or hidden by name: shown with its parent
    return !w->isHidden();
}

inline void setShown(QWidget* w, bool shown) {
    w->setVisible(shown);
}

} // namespace qm
