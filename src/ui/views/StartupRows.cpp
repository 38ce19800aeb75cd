#include "StartupRows.h"

#include "ViewControls.h"
#include "WindowRows.h"
#include "model/SharedState.h"
#include "ui/controls/Twips.h"
#include "ui/controls/Visibility.h"

namespace qm {

namespace {

void createWindowRows(FrmStart& f, const QList<WindowRecord>& windows) {
    const int n = static_cast<int>(windows.size());
    for (int i = 1; i < n; ++i) {
        f.createWindowRow();
        FillWindowRow(f, i, windows[i]);
    }
    if (n > 0) FillWindowRow(f, 0, windows[0]);
}

// The left edges of the "Description" and "Value (Dec)" columns.
void createParameterColumnLines(FrmStart& f) {
    LineControl* description = f.parameters.lPara1.create();
    LineControl* value = f.parameters.lPara1.create();
    description->setX1(f.parameters.bDesc->x());
    description->setX2(f.parameters.bDesc->x());
    value->setX1(f.parameters.bValue->x());
    value->setX2(f.parameters.bValue->x());
    setShown(description, true);
    setShown(value, true);
}

// Creates rows 1 to the last and returns the last shown row (0 when none beyond row 0).
int createParameterRows(FrmStart& f, const QList<ParameterRecord>& parameters) {
    ParametersPage& p = f.parameters;
    int lastShown = 0;
    for (int i = 1; i < parameters.size(); ++i) {
        const ParameterRecord& record = parameters[i];
        f.createParameterRow();
        p.lClass(i).setCaption(QString::number(record.Class));
        if (IsHiddenClassCaption(p.lClass(i).caption())) continue;
        p.placeRow(i, record, p.lPara2(lastShown).y1() + ParameterRowGap);
        lastShown = i;
    }
    return lastShown;
}

// Row 0 stays where it was designed and is shown whatever its class. Every row's spin control
// has the designed size, so row 0's needs no sizing from row 1's.
void fillParameterRowZero(FrmStart& f, const QList<ParameterRecord>& parameters) {
    if (parameters.isEmpty()) return;
    const ParameterRecord& record = parameters.front();
    ParametersPage& p = f.parameters;
    p.lClass(0).setCaption(QString::number(record.Class));
    p.lParam(0).setCaption(QString::number(record.Parameter));
    p.lDesc(0).setCaption(record.Description);
    SetParameterSpin(p.udVal(0), record.Value);
}

// The inner panel ends below the last shown row; the column lines reach at least its bottom
// (their end is its height counted in twips, so they run on far below it, clipped).
void sizeParameterPanel(FrmStart& f, int lastShown) {
    setHeight(f.parameters.pParIn, f.parameters.lPara2(lastShown).y1() + ParameterPanelFoot);
    const int lineEnd = static_cast<int>(twips(f.parameters.pParIn->height()));
    for (int k = 0; k <= 2 && k < f.parameters.lPara1.count(); ++k)
        f.parameters.lPara1[k]->setY2(lineEnd);
}

} // namespace

void CreateStartupRows(FrmStart& f) {
    createWindowRows(f, state().CharWindows);
    createParameterColumnLines(f);
    BuildParameterRows(f);
}

int BuildParameterRows(FrmStart& f) {
    const QList<ParameterRecord> parameters = state().ParameterList;
    const int lastShown = createParameterRows(f, parameters);
    fillParameterRowZero(f, parameters);
    sizeParameterPanel(f, lastShown);
    return lastShown;
}

void CreateWindowGridLines(FrmStart& f) {
    for (int k = 1; k <= 6; ++k)
        f.windows.Line1.create();
    for (int j = 1; j < state().CharWindows.size(); ++j)
        f.windows.Line2.create();
}

} // namespace qm
