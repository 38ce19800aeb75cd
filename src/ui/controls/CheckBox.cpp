#include "CheckBox.h"

#include <QAccessible>
#include <QSignalBlocker>

namespace qm {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void CheckBox::setValue(int value) {
    if (value < Clear || value > Greyed || value == value_) return;
    showValue(value);
    value_ = value;
    emit valueClicked();
}

void CheckBox::nextCheckState() {
    // The operator's click or space bar: set when not set, else clear; never greyed.
    setValue(value_ == Set ? Clear : Set);
}

void CheckBox::showValue(int value) {
    const QSignalBlocker quiet(this);
    if (value == Clear && isChecked()) uncheckAlone();
    setTristate(value == Greyed);
    setCheckState(value == Set ? Qt::Checked
                               : (value == Greyed ? Qt::PartiallyChecked : Qt::Unchecked));
}

// Qt's own uncheck first looks for an exclusive group among every button under the same
// parent, which for a long list of rows costs a search of all of them per box. A box of this
// kind is never exclusive, so it is unchecked by passing through "not checkable", which
// clears the check at once, and the change is told to assistive technology as Qt would.
void CheckBox::uncheckAlone() {
    setCheckable(false);
    setCheckable(true);
#if QT_CONFIG(accessibility)
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
#endif
}

} // namespace qm
