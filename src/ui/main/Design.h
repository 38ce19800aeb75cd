#pragma once

#include "ui/controls/Twips.h"

#include <QColor>
#include <QString>
#include <QWidget>

// Helpers for building the windows from their design: places in twips, names and the
// design colours.

namespace qm {

inline void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Caption colours of the page frames.
inline const QColor PageGreen = QColor(0x00, 0x80, 0x00);
inline const QColor PagePurple = QColor(0xC0, 0x00, 0xC0);

// The design size of every page frame, in twips.
inline constexpr int PageWidth = 11400;
inline constexpr int PageHeight = 5880;
// The byte monitor's and the status bar's design heights, in twips.
inline constexpr int MonitorHeight = 495;
inline constexpr int StatusBarHeight = 330;

} // namespace qm
