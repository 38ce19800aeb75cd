// The parameter grid's column buttons "Class" and "Description": the list sorted and the grid
// laid out again from it. The class sort is also the grid's rebuild for the rest of the
// program, after the file reader, the merges and the parameter dialogs changed the list.
#include "FrmStart.h"
#include "model/ParameterSort.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"
#include "ui/views/LoadStuff.h"
#include "ui/views/ViewControls.h"

namespace qm {

namespace {

// Every row hidden with its class text emptied; then row i shows record i, one shown row
// under the other, the rows of classes 1 and 25 taking no place. Writing a spin value that
// changed runs that row's change handling (in interactive mode it sends and waits, and other
// handlers may run meanwhile, so the list and the rows are read afresh at every row).
// Returns the last shown row, or -1.
int placeRows(ParametersPage& p) {
    for (int i = 0; i <= p.grid.ubound(); ++i) {
        p.setRowShown(i, false);
        p.lClass(i).setCaption(QString());
    }
    int previous = -1;
    for (int i = 0; i < state().ParameterList.size() && i <= p.grid.ubound(); ++i) {
        const ParameterRecord record = state().ParameterList[i];
        p.lClass(i).setCaption(QString::number(record.Class));
        if (IsHiddenClassCaption(p.lClass(i).caption())) continue;
        const int top = previous < 0 ? ParameterRowGap : p.lPara2(previous).y1() + ParameterRowGap;
        p.placeRow(i, record, top);
        previous = i;
    }
    return previous;
}

// The inner panel ends below the last shown row (with none shown, it holds only the foot).
void fitPanel(ParametersPage& p, int lastShown) {
    const int bottom = lastShown < 0 ? 0 : p.lPara2(lastShown).y1();
    setHeight(p.pParIn, bottom + ParameterPanelFoot);
}

} // namespace

void FrmStart::bClass_Click() {
    parameters.applyTyping(); // to the record its row shows before the sort
    SortByClassAndParameter(state().ParameterList);
    while (parameters.grid.ubound() < state().ParameterList.size() - 1)
        createParameterRow();
    const int last = placeRows(parameters);
    for (int k = 0; k <= 2 && k <= parameters.lPara1.ubound(); ++k) {
        setShown(parameters.lPara1[k], true);
        parameters.lPara1[k]->setY2(parameters.pParIn->height() + ParameterDividerOverhang);
    }
    fitPanel(parameters, last);
    // The outer panel, the scroll bar's place and range, and the list back at its top.
    SetUpParameterScrollBar(*this);
}

// The list keeps its scroll position; no row is created.
void FrmStart::bDesc_Click() {
    parameters.applyTyping();
    SortByDescription(state().ParameterList);
    const int last = placeRows(parameters);
    for (int k = 0; k <= 2 && k <= parameters.lPara1.ubound(); ++k)
        parameters.lPara1[k]->setY2(parameters.pParIn->height());
    fitPanel(parameters, last);
}

} // namespace qm
