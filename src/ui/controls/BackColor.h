#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// A control's background colour (lists, text boxes and labels). Only the enabled looks are
// painted: a disabled control keeps drawing greyed, whatever colour it was given.

namespace qm {

inline void setBackColor(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
            p.setColor(group, role, colour);
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

} // namespace qm
