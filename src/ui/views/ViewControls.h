#pragma once

#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboList.h"
#include "ui/controls/UpDown.h"
#include "ui/main/FrmStart.h"

#include <QWidget>

// Small helpers the view procedures share: check-box values from Booleans,
// placing a control in pixels, and filling a list from a reference table.

namespace qm {

inline int boxValue(bool flag) {
    return flag ? CheckBox::Set : CheckBox::Clear;
}

inline void setTop(QWidget* w, int top) {
    w->move(w->x(), top);
}
inline void setLeft(QWidget* w, int left) {
    w->move(left, w->y());
}
inline void setWidth(QWidget* w, int width) {
    w->resize(width, w->height());
}
inline void setHeight(QWidget* w, int height) {
    w->resize(w->width(), height);
}

// A vertical spin control's range: the smallest number goes to Max (the top of the picture),
// the largest to Min, written in that order.
inline void setVerticalRange(UpDown* u, qint16 smallest, qint16 largest) {
    u->setMax(smallest);
    u->setMin(largest);
}

// Adds the "Description" of every row not marked "Ignore1", in table order.
template <class Rows> void addChoices(ComboList* list, const Rows& rows) {
    for (const auto& row : rows)
        if (!row.Ignore1) list->addEntry(row.Description);
}

// Selects the first entry when the list has one (raising the list's click handler).
inline void selectFirst(ComboList* list) {
    if (list->listCount() > 0) list->setListIndex(0);
}

// Empties a list, fills it from its table and selects its first entry.
template <class Rows> void refillChoices(ComboList* list, const Rows& rows) {
    list->clearList();
    addChoices(list, rows);
    selectFirst(list);
}

} // namespace qm
