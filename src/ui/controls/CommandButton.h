#pragma once

#include <QPushButton>

// A command button that other handlers can press: press() runs the click handlers at once,
// inside the caller, whether or not the button is enabled (QAbstractButton::click() would
// do nothing on a disabled button).

namespace qm {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    void press() { emit clicked(false); }
};

} // namespace qm
