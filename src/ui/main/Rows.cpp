/*
 * Builds and removes the main window's per-item rows one control at a time: a new row clones each
 * control of the given first row at the given index, and removing a row destroys each of its
 * controls and clears the row.
 */
#include "Rows.h"

namespace qm {

// Every member is cloned on its own, so a control added to WindowRow stays null here until it is
// cloned too.
WindowRow cloneElement(const WindowRow& first, int index) {
    WindowRow row;
    row.lName = cloneElement(first.lName, index);
    row.chSlate = cloneElement(first.chSlate, index);
    row.chOnOff = cloneElement(first.chOnOff, index);
    row.chField = cloneElement(first.chField, index);
    row.chSym = cloneElement(first.chSym, index);
    row.tVert = cloneElement(first.tVert, index);
    row.udVer = cloneElement(first.udVer, index);
    row.tHor = cloneElement(first.tHor, index);
    row.udHor = cloneElement(first.udHor, index);
    row.chDblSize = cloneElement(first.chDblSize, index);
    return row;
}

void destroyElement(WindowRow& row) {
    destroyElement(row.lName);
    destroyElement(row.chSlate);
    destroyElement(row.chOnOff);
    destroyElement(row.chField);
    destroyElement(row.chSym);
    destroyElement(row.tVert);
    destroyElement(row.udVer);
    destroyElement(row.tHor);
    destroyElement(row.udHor);
    destroyElement(row.chDblSize);
    // Clearing the row leaves no pointer to the destroyed controls.
    row = {};
}

// Follows the arrays' order from lClass to lPara2, as the header lists.
ParameterRowWidgets cloneElement(const ParameterRowWidgets& first, int index) {
    ParameterRowWidgets row;
    row.lClass = cloneElement(first.lClass, index);
    row.lParam = cloneElement(first.lParam, index);
    row.lDesc = cloneElement(first.lDesc, index);
    row.tVal = cloneElement(first.tVal, index);
    row.udVal = cloneElement(first.udVal, index);
    row.lPara2 = cloneElement(first.lPara2, index);
    return row;
}

} // namespace qm
