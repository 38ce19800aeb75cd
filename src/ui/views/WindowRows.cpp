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

void FillWindowRow(int row, const WindowRecord& w) {
    FrmStart& f = form();
    f.lName(row)->setCaption(w.Name);
    f.chSlate(row)->setValue(boxValue(w.DefaultSlateOnOff));
    f.chOnOff(row)->setValue(boxValue(w.DefaultOnOff));
    f.chField(row)->setValue(boxValue(w.DefaultFieldOnOff));
    f.chSym(row)->setValue(boxValue(w.DefaultSymbolOnOff));
    f.chDblSize(row)->setValue(boxValue(w.DoubleHeight));
    f.udVer(row)->setMin(StartVerticalLowest); // vertical: Min is the bottom of the picture
    f.udVer(row)->setMax(0);
    f.udVer(row)->setValue(w.DefaultVertPosn);
    f.udHor(row)->setMin(0);
    f.udHor(row)->setMax(StartHorizontalRightmost);
    f.udHor(row)->setValue(w.DefaultHorPosn);
}

void ReloadWindowRows() {
    FrmStart& f = form();
    const QList<WindowRecord>& windows = state().CharWindows;
    const int n = static_cast<int>(windows.size());

    f.truncateWindowRows(1);
    for (int j = 1; j < n; ++j) {
        f.createWindowRow();
        FillWindowRow(j, windows[j]);
    }
    if (n > 0) FillWindowRow(0, windows[0]);

    f.Line2.truncate(1);
    for (int j = 1; j < n; ++j)
        f.Line2.create();
}

} // namespace qm
