#include "KeyboardAccess.h"

#include "FrmStart.h"
#include "ui/controls/PanelScroller.h"
#include "ui/controls/SpinEntry.h"

#include <array>
#include <iterator>

namespace qm {

namespace {

// The page options from left to right on the tool band: Inputs, Outputs, Windows,
// DownConverter, Parameters, Options.
constexpr int PageOptionsLeftToRight[] = {0, 1, 2, 5, 3, 4};

// Puts `controls` into the Tab order one after another, the first right after `previous`
// (with none, the first keeps its place).
template <std::size_t N>
void chainTabs(QWidget* previous, const std::array<QWidget*, N>& controls) {
    for (QWidget* w : controls) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void connectWindowRow(FrmStart& f, int index) {
    const WindowRow& row = f.windows.windowRows[index];
    SpinEntry::attach(row.tVert, row.udVer);
    SpinEntry::attach(row.tHor, row.udHor);
    // A row is created after every row above it, so it follows the row above; its controls
    // go left to right (the name is a label).
    chainTabs(index == 0 ? nullptr : f.windows.windowRows[index - 1].udHor,
              std::array<QWidget*, 9>{row.chSlate, row.chOnOff, row.chField, row.chSym,
                                      row.chDblSize, row.tVert, row.udVer, row.tHor, row.udHor});
}

void attachNumberBoxes(FrmStart& f) {
    OutputsPage& o = f.outputs;
    SpinEntry::attach(o.tLineNumber[0], o.UpDown1);
    for (const int n : {1, 2, 3, 5, 6, 7})
        SpinEntry::attach(o.tLineNumber[n], o.upVitc1[n]);
    SpinEntry::attach(o.tLineNumber[4], f.windows.UDDur);
}

void orderPageOptions(FrmStart& f) {
    std::array<QWidget*, std::size(PageOptionsLeftToRight)> options{};
    for (std::size_t k = 0; k < options.size(); ++k)
        options[k] = (*f.oView)[PageOptionsLeftToRight[k]];
    chainTabs(nullptr, options);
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
