#pragma once

#include "ui/controls/CheckBox.h"
#include "ui/controls/Clone.h"
#include "ui/controls/Label.h"
#include "ui/controls/LineControl.h"
#include "ui/controls/UpDown.h"

#include <QLineEdit>

// The per-item rows of the main window. Row i of each kind is element i of its control
// arrays; a created row copies row 0 (hidden) and row 0 is never removed.

namespace qm {

// One character window of the Windows page.
struct WindowRow {
    Label* lName = nullptr;
    CheckBox* chSlate = nullptr;
    CheckBox* chOnOff = nullptr;
    CheckBox* chField = nullptr;
    CheckBox* chSym = nullptr;
    CheckBox* chDblSize = nullptr;
    QLineEdit* tVert = nullptr;
    UpDown* udVer = nullptr;
    QLineEdit* tHor = nullptr;
    UpDown* udHor = nullptr;
};

// The widgets that show one row of the parameter grid (ParameterGrid), with the separator
// line under it: the Parameters page binds a few such sets to the rows in view.
struct ParameterRowWidgets {
    Label* lClass = nullptr;
    Label* lParam = nullptr;
    Label* lDesc = nullptr;
    QLineEdit* tVal = nullptr;
    UpDown* udVal = nullptr;
    LineControl* lPara2 = nullptr;
};

// Element creation in the arrays' order (lName, chSlate, chOnOff, chField, chSym, tVert,
// udVer, tHor, udHor, chDblSize; lClass, lParam, lDesc, tVal, udVal, lPara2).
WindowRow cloneElement(const WindowRow& first, int index);
void destroyElement(WindowRow& row);
ParameterRowWidgets cloneElement(const ParameterRowWidgets& first, int index);

} // namespace qm
