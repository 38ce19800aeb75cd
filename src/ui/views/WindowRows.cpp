// `ReloadWindowRows`: after the file reader has rebuilt the window list, the rows on screen
// are removed and created again, one per window, each filled from its window's defaults.
#include "WindowRows.h"

#include "LoadStuff.h"
#include "ViewControls.h"
#include "model/SharedState.h"

namespace qm {

namespace {
constexpr qint16 StartVerticalLowest = 30;
constexpr qint16 StartHorizontalRightmost = 32;
} // namespace

void FillWindowRow(FrmStart& f, int row, const WindowRecord& w) {
    f.windows.lName(row)->setCaption(w.Name);
    f.windows.chSlate(row)->setValue(boxValue(w.DefaultSlateOnOff));
    f.windows.chOnOff(row)->setValue(boxValue(w.DefaultOnOff));
    f.windows.chField(row)->setValue(boxValue(w.DefaultFieldOnOff));
    f.windows.chSym(row)->setValue(boxValue(w.DefaultSymbolOnOff));
    // A window without a field or a symbol cannot switch one on. Set both ways: a created row
    // starts as a copy of the first row, boxes disabled or not.
    f.windows.chField(row)->setEnabled(w.FieldLength != 0);
    f.windows.chSym(row)->setEnabled(w.SymbolLength != 0);
    f.windows.chDblSize(row)->setValue(boxValue(w.DoubleHeight));
    f.windows.udVer(row)->setMin(StartVerticalLowest); // vertical: Min is the bottom of the picture
    f.windows.udVer(row)->setMax(0);
    f.windows.udVer(row)->setValue(w.DefaultVertPosn);
    f.windows.udHor(row)->setMin(0);
    f.windows.udHor(row)->setMax(StartHorizontalRightmost);
    f.windows.udHor(row)->setValue(w.DefaultHorPosn);
}

void ReloadWindowRows(FrmStart& f) {
    const QList<WindowRecord>& windows = state().CharWindows;
    const int n = static_cast<int>(windows.size());

    // The former separators go first: left at the end of the window's focus chain while the
    // rows are created, they would lengthen every row's placing in the Tab order.
    f.windows.Line2.truncate(1);
    f.truncateWindowRows(1);
    for (int j = 1; j < n; ++j) {
        f.createWindowRow();
        FillWindowRow(f, j, windows[j]);
    }
    if (n > 0) FillWindowRow(f, 0, windows[0]);

    for (int j = 1; j < n; ++j)
        f.windows.Line2.create();
}

} // namespace qm
