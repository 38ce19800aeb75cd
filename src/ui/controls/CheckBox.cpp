#include "CheckBox.h"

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
    setTristate(value == Greyed);
    setCheckState(value == Set ? Qt::Checked
                               : (value == Greyed ? Qt::PartiallyChecked : Qt::Unchecked));
}

} // namespace qm
