#include "KeyboardAccess.h"

#include "FrmStart.h"
#include "ui/controls/PanelScroller.h"
#include "ui/controls/SpinEntry.h"

#include <array>

namespace qm {

namespace {

// The page options from left to right on the tool band: Inputs, Outputs, Windows,
// DownConverter, Parameters, Options.
constexpr int PageOptionsLeftToRight[] = {0, 1, 2, 5, 3, 4};

// The focusable controls of a window row from left to right (the name is a label).
std::array<QWidget*, 9> rowTabStops(const WindowRow& row) {
    return {row.chSlate, row.chOnOff, row.chField, row.chSym, row.chDblSize,
            row.tVert,   row.udVer,   row.tHor,    row.udHor};
}

// Puts the row's controls into the Tab order after `previous`, left to right; returns the
// row's last control.
QWidget* chainRow(QWidget* previous, const WindowRow& row) {
    for (QWidget* w : rowTabStops(row)) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    return previous;
}

void connectWindowRow(FrmStart& f, int index) {
    const WindowRow& row = f.windows.windowRows[index];
    SpinEntry::attach(row.tVert, row.udVer);
    SpinEntry::attach(row.tHor, row.udHor);
    // A row is created after every row above it, so it follows the row above.
    chainRow(index == 0 ? nullptr : f.windows.windowRows[index - 1].udHor, row);
}

void attachNumberBoxes(FrmStart& f) {
    OutputsPage& o = f.outputs;
    SpinEntry::attach(o.tLineNumber[0], o.UpDown1);
    for (const int n : {1, 2, 3, 5, 6, 7})
        SpinEntry::attach(o.tLineNumber[n], o.upVitc1[n]);
    SpinEntry::attach(o.tLineNumber[4], f.windows.UDDur);
}

void orderPageOptions(FrmStart& f) {
    QWidget* previous = nullptr;
    for (const int index : PageOptionsLeftToRight) {
        QWidget* option = (*f.oView)[index];
        if (previous) QWidget::setTabOrder(previous, option);
        previous = option;
    }
}

} // namespace

void connectKeyboardAccess(FrmStart& f) {
    new PanelScroller(f.windows.pWinIn, f.windows.VScroll1, f.windows.pWinTools, TwipsPerPixel, &f);
    orderPageOptions(f);
    attachNumberBoxes(f);
    for (int i = 0; i < f.windows.windowRows.count(); ++i)
        connectWindowRow(f, i);
    QObject::connect(&f, &FrmStart::windowRowCreated, &f,
                     [&f](int index) { connectWindowRow(f, index); });
}

} // namespace qm
