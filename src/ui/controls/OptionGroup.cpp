/*
 * Keeps the selection of a group of option buttons by hand. Buttons are not auto-exclusive;
 * setValue checks the chosen button, unchecks the rest with signals blocked, and raises
 * optionClicked only when the selection changes.
 */
#include "OptionGroup.h"

#include "ChoiceAccessible.h"

#include <QSignalBlocker>

namespace qm {

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    installChoiceAccessibility();
}

namespace {
void showChecked(OptionButton* button, bool checked) {
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}
} // namespace

OptionButton* OptionGroup::add(OptionButton* button) {
    const int index = buttons_.size();
    button->setAutoExclusive(false);
    buttons_.append(button);
    // The index is fixed when the button is added: its position in buttons_.
    connect(button, &OptionButton::chosen, this, [this, index] { setValue(index, true); });
    return button;
}

void OptionGroup::setValue(int i, bool selected) {
    if (i < 0 || i >= buttons_.size()) return;
    // Clearing a button raises no optionClicked.
    if (!selected) {
        showChecked(buttons_[i], false);
        return;
    }
    if (buttons_[i]->isChecked()) return;
    for (int k = 0; k < buttons_.size(); ++k)
        showChecked(buttons_[k], k == i);
    emit optionClicked(i);
}

int OptionGroup::selectedIndex() const {
    for (int k = 0; k < buttons_.size(); ++k)
        if (buttons_[k]->isChecked()) return k;
    return -1;
}

} // namespace qm
