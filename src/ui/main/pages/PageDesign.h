/*
 * Helpers the page builders call to make one control each: the control is created under its
 * parent, named with `named()`, given its place with `place()`, and returned for the caller to
 * keep in its page struct. Default widths and heights give the usual sizes, so a caller passes
 * only what differs.
 */
#pragma once

#include "ui/controls/CheckBox.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/ComboList.h"
#include "ui/controls/CommandButton.h"
#include "ui/controls/Frame.h"
#include "ui/controls/LineControl.h"
#include "ui/controls/UpDown.h"
#include "ui/main/Design.h"

#include <QLabel>
#include <QLineEdit>

// The pieces the pages are built from: each control named and placed in twips inside its
// parent, as designed.

namespace qm::pagedesign {

inline Frame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* f = named(new Frame(caption, parent), name);
    place(f, left, top, width, height);
    return f;
}

inline QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left,
                     int top, int width = 1200, int height = 255) {
    auto* l = named(new QLabel(caption, parent), name);
    place(l, left, top, width, height);
    return l;
}

inline ComboList* list(QWidget* parent, const QString& name, ComboList::Style style, int left,
                       int top, int width) {
    auto* c = named(new ComboList(style, parent), name);
    // Every list gets the same height of 330; only its left, top and width vary.
    place(c, left, top, width, 330);
    return c;
}

inline QLineEdit* numberBox(QWidget* parent, const QString& name, int left, int top,
                            int width = 495, int height = 285) {
    auto* t = named(new QLineEdit(parent), name);
    t->setAlignment(Qt::AlignRight);
    place(t, left, top, width, height);
    return t;
}

inline UpDown* spin(QWidget* parent, const QString& name, int left, int top, int width = 240,
                    int height = 285) {
    auto* u = named(new UpDown(parent), name);
    place(u, left, top, width, height);
    return u;
}

inline CheckBox* check(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height = 285) {
    auto* c = named(new CheckBox(caption, parent), name);
    place(c, left, top, width, height);
    return c;
}

inline CommandButton* header(QWidget* parent, const QString& name, const QString& caption, int left,
                             int width, int height = 255) {
    auto* b = named(new CommandButton(caption, parent), name);
    // A header button takes no keyboard focus, so clicking a column header leaves focus in the
    // editor where it was.
    b->setFocusPolicy(Qt::NoFocus);
    // A header always stands at the top of its strip, so only its left and width are passed.
    place(b, left, 0, width, height);
    return b;
}

inline LineControl* line(QWidget* parent, const QString& name, int x1, int y1, int x2, int y2) {
    auto* l = named(new LineControl(parent), name);
    // A line has no box to place: each end point goes through `px()` and is set directly.
    l->setPoints(px(x1), px(y1), px(x2), px(y2));
    return l;
}

inline QString nth(const char* array, int index) {
    // Builds a control-array element's name, such as `nth("lLine", n + 4)` for a duplicate line's
    // caption.
    return elementName(QString::fromLatin1(array), index);
}

} // namespace qm::pagedesign
