/*
 * Builds each new element of a control array from element 0. Most kinds pass a newly constructed
 * control through startCopy, which copies the shared widget settings, names it and hides it; each
 * kind then copies its own settings. Values are written with signals blocked, so a new element
 * raises no change event. The line control is placed from its end points instead.
 */
#include "Clone.h"

#include "CheckBox.h"
#include "ControlArray.h"
#include "Label.h"
#include "LineControl.h"
#include "UpDown.h"

#include <QLineEdit>

namespace qm {

namespace {

// What every kind of control copies from element 0.
template <class W> W* startCopy(W* first, int index, W* copy) {
    // The name comes from element 0's array name, so element 0 may be called either "lName" or
    // "lName(0)".
    copy->setObjectName(elementName(arrayName(first), index));
    copy->setGeometry(first->geometry());
    copy->setFont(first->font());
    copy->setToolTip(first->toolTip());
    copy->setEnabled(first->isEnabled());
    copy->setFocusPolicy(first->focusPolicy());
    copy->setPalette(first->palette());
    copy->setAutoFillBackground(first->autoFillBackground());
    copy->setMouseTracking(first->hasMouseTracking());
    copy->hide();
    return copy;
}

} // namespace

QString arrayName(const QWidget* element) {
    const QString name = element->objectName();
    const int paren = name.indexOf(QLatin1Char('('));
    return paren < 0 ? name : name.left(paren);
}

Label* cloneElement(Label* const& first, int index) {
    auto* copy = startCopy(first, index, new Label(first->text(), first->parentWidget()));
    copy->setAlignment(first->alignment());
    copy->setAutoSize(first->autoSize());
    return copy;
}

CheckBox* cloneElement(CheckBox* const& first, int index) {
    auto* copy = startCopy(first, index, new CheckBox(first->text(), first->parentWidget()));
    copy->blockSignals(true); // a new element raises nothing while it takes element 0's value
    copy->setValue(first->value());
    copy->blockSignals(false);
    return copy;
}

UpDown* cloneElement(UpDown* const& first, int index) {
    auto* copy = startCopy(first, index, new UpDown(first->parentWidget()));
    copy->setMin(first->min());
    copy->setMax(first->max());
    copy->setIncrement(first->increment());
    // Blocked as for the check box, so taking element 0's value raises nothing on the copy.
    copy->blockSignals(true);
    copy->setValue(first->value());
    copy->blockSignals(false);
    return copy;
}

LineControl* cloneElement(LineControl* const& first, int index) {
    // Not passed through startCopy: a line's geometry follows from its points, so setPoints alone
    // places it.
    auto* copy = new LineControl(first->parentWidget());
    copy->setObjectName(elementName(arrayName(first), index));
    copy->setPoints(first->x1(), first->y1(), first->x2(), first->y2());
    copy->setColor(first->color());
    copy->hide();
    return copy;
}

QLineEdit* cloneElement(QLineEdit* const& first, int index) {
    auto* copy = startCopy(first, index, new QLineEdit(first->parentWidget()));
    copy->setReadOnly(first->isReadOnly());
    copy->setAlignment(first->alignment());
    copy->setFrame(first->hasFrame());
    copy->blockSignals(true);
    // With signals blocked, setText raises no textChanged on the new field.
    copy->setText(first->text());
    copy->blockSignals(false);
    return copy;
}

} // namespace qm
