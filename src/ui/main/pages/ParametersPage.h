#pragma once

#include "model/Records.h"
#include "ui/controls/CommandButton.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/Frame.h"
#include "ui/controls/LineControl.h"
#include "ui/main/ParameterGrid.h"
#include "ui/main/ParameterGridView.h"

#include <QScrollBar>
#include <memory>

// The Parameters page: the scrolling grid of optional parameters under its column headers.
// The grid's rows are data (ParameterGrid: row i shows record i of `ParameterList`); a view
// binds widgets to the rows in sight. Read and write row i through the accessors named after
// the control arrays: `lClass(i).caption()`, `tVal(i).text()`, `udVal(i).setValue(v)`,
// `lPara2(i).y1()`; create and remove rows with `grid.create()` and `grid.truncate(n)`.
//
// Entry points for the rest of the program (FrmStart):
// - `bClass_Click()`: sorts `ParameterList` by class and parameter and rebuilds the grid from
//   it (rows created as needed, classes "1" and "25" hidden, the panel sized, the list back at
//   its top). The file reader, the merges and the parameter dialogs call it after they have
//   changed the list.
// - `bDesc_Click()`: sorts by description and lays the rows out again where they scroll.
// - `SetParDisType()` / `ChangePara()`: the display base toggle and the rewrite of every
//   value text in the current base.
// - `udVal_Change(i)`: raised by every change of row i's spin value, by code or operator.

namespace qm {

struct ParametersPage {
    Frame* fParameters = nullptr; // "Parameters"

    Panel* pParOut = nullptr;
    Panel* pParTools = nullptr;
    Panel* pParIn = nullptr;
    QScrollBar* VScroll2 = nullptr;
    CommandButton* bClass = nullptr;
    CommandButton* bParam = nullptr;
    CommandButton* bDesc = nullptr;
    CommandButton* bValue = nullptr;
    ParameterGrid grid;
    ParameterGridView* view = nullptr;          // owned by pParIn
    ControlArray<LineControl*> lPara1{nullptr}; // column lines

    // Element i of the row arrays, as the procedures name them.
    GridLabel lClass(int i) { return grid.lClass(i); }
    GridLabel lParam(int i) { return grid.lParam(i); }
    GridLabel lDesc(int i) { return grid.lDesc(i); }
    GridTextBox tVal(int i) { return grid.tVal(i); }
    GridSpin udVal(int i) { return grid.udVal(i); }
    GridLine lPara2(int i) { return grid.lPara2(i); }

    // A value typed into a row's value box and not yet applied goes to its row first.
    void applyTyping() {
        if (view) view->applyTyping();
    }

    // Row i's five controls and its separator shown or hidden together.
    void setRowShown(int i, bool shown);
    // Shows row i with the record's parameter, description and value (its class text is
    // already written), its controls at `top` and its separator the row gap below the value
    // box. Writing a changed value runs the row's change handling.
    void placeRow(int i, const ParameterRecord& record, int top);
};

} // namespace qm
