#include "StartupRows.h"

#include "ViewControls.h"
#include "WindowRows.h"
#include "model/SharedState.h"
#include "ui/controls/Twips.h"
#include "ui/controls/Visibility.h"

namespace qm {

namespace {

// Gaps of the parameter grid, in pixels: from a separator to the next row, from a value box
// to its separator, and below the last separator.
constexpr int RowGap = 7;
constexpr int PanelFoot = 20;

// A parameter's Value is a 16-bit Integer, so its spin control runs over that range only
// (a wider range would let the operator reach values that cannot be stored).
constexpr qint32 ParameterValueMin = -32768;
constexpr qint32 ParameterValueMax = 32767;

bool isHiddenClass(const QString& classCaption) {
    return classCaption == QLatin1String("1") || classCaption == QLatin1String("25");
}

void setValueRange(UpDown* u, qint16 value) {
    u->setMin(ParameterValueMin);
    u->setMax(ParameterValueMax);
    u->setValue(value);
}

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
    int lastShown = 0;
    for (int i = 1; i < parameters.size(); ++i) {
        const ParameterRecord& p = parameters[i];
        f.createParameterRow();
        f.parameters.lClass(i)->setCaption(QString::number(p.Class));
        if (isHiddenClass(f.parameters.lClass(i)->caption())) continue;
        const int top = f.parameters.lPara2(lastShown)->y1() + RowGap;
        setTop(f.parameters.lClass(i), top);
        setShown(f.parameters.lClass(i), true);
        f.parameters.lParam(i)->setCaption(QString::number(p.Parameter));
        setTop(f.parameters.lParam(i), top);
        setShown(f.parameters.lParam(i), true);
        f.parameters.lDesc(i)->setCaption(p.Description);
        setTop(f.parameters.lDesc(i), top);
        setShown(f.parameters.lDesc(i), true);
        setValueRange(f.parameters.udVal(i), p.Value);
        setTop(f.parameters.udVal(i), top);
        setShown(f.parameters.udVal(i), true);
        setTop(f.parameters.tVal(i), top);
        setShown(f.parameters.tVal(i), true);
        const int separator = f.parameters.tVal(i)->y() + f.parameters.tVal(i)->height() + RowGap;
        f.parameters.lPara2(i)->setY1(separator);
        f.parameters.lPara2(i)->setY2(separator);
        setShown(f.parameters.lPara2(i), true);
        lastShown = i;
    }
    return lastShown;
}

// Row 0 stays where it was designed and is shown whatever its class.
void fillParameterRowZero(FrmStart& f, const QList<ParameterRecord>& parameters) {
    if (parameters.isEmpty()) return;
    const ParameterRecord& p = parameters.front();
    f.parameters.lClass(0)->setCaption(QString::number(p.Class));
    f.parameters.lParam(0)->setCaption(QString::number(p.Parameter));
    f.parameters.lDesc(0)->setCaption(p.Description);
    setValueRange(f.parameters.udVal(0), p.Value);
    if (f.parameters.parameterRows.count() > 1) { // the spin control takes the size its copies have
        setWidth(f.parameters.udVal(0), f.parameters.udVal(1)->width());
        setHeight(f.parameters.udVal(0), f.parameters.udVal(1)->height());
    }
}

// The inner panel ends below the last shown row; the column lines reach at least its bottom
// (their end is its height counted in twips, so they run on far below it, clipped).
void sizeParameterPanel(FrmStart& f, int lastShown) {
    setHeight(f.parameters.pParIn, f.parameters.lPara2(lastShown)->y1() + PanelFoot);
    const int lineEnd = static_cast<int>(twips(f.parameters.pParIn->height()));
    for (int k = 0; k <= 2 && k < f.parameters.lPara1.count(); ++k)
        f.parameters.lPara1[k]->setY2(lineEnd);
}

} // namespace

void CreateStartupRows(FrmStart& f) {
    const SharedState& s = state();
    createWindowRows(f, s.CharWindows);
    createParameterColumnLines(f);
    const int lastShown = createParameterRows(f, s.ParameterList);
    fillParameterRowZero(f, s.ParameterList);
    sizeParameterPanel(f, lastShown);
}

void CreateWindowGridLines(FrmStart& f) {
    for (int k = 1; k <= 6; ++k)
        f.windows.Line1.create();
    for (int j = 1; j < state().CharWindows.size(); ++j)
        f.windows.Line2.create();
}

} // namespace qm
