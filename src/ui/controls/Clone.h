#pragma once

#include <QWidget>
#include <type_traits>

class QLineEdit;

// Copies of element 0 for the control arrays: a new element takes element 0's place and
// size, caption or text, font, tool tip, enabled state and value, gets its own name
// ("lName(3)") and starts hidden.

namespace qm {

class Label;
class CheckBox;
class UpDown;
class LineControl;

Label* cloneElement(Label* const& first, int index);
CheckBox* cloneElement(CheckBox* const& first, int index);
UpDown* cloneElement(UpDown* const& first, int index);
LineControl* cloneElement(LineControl* const& first, int index);
QLineEdit* cloneElement(QLineEdit* const& first, int index);

// Removes a created element from the window.
template <class W>
requires std::is_base_of_v<QWidget, W>
void destroyElement(W* const& element) {
    delete element;
}

// The array name of an element's object name: "lName(3)" gives "lName".
QString arrayName(const QWidget* element);

} // namespace qm
