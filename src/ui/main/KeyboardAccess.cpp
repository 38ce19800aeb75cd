#include "KeyboardAccess.h"

#include "FrmStart.h"
#include "ui/controls/PanelScroller.h"
#include "ui/controls/SpinEntry.h"

#include <QList>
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

// Places a created row right after `previous` in the focus chain. A new widget joins the end
// of the chain, and placing a widget walks back over the widgets before it that take no focus;
// left behind there, the name labels and spin arrows of every row created before would make
// each row's placing longer than the last. So they go along into their row, taking focus only
// while they are placed.
void placeCreatedRow(QWidget* previous, const WindowRow& row,
                     const std::array<QWidget*, 9>& controls) {
    // The row above ends with its last control's arrows: the row goes after them, so that
    // every row's widgets stay together in the chain.
    const QWidget* const above = previous;
    while (above->isAncestorOf(previous->nextInFocusChain()))
        previous = previous->nextInFocusChain();
    QList<QWidget*> widgets{previous, row.lName};
    for (QWidget* control : controls) {
        widgets << control;
        widgets << control->findChildren<QWidget*>();
    }
    QList<QWidget*> unfocused;
    for (QWidget* w : widgets)
        if (w->focusPolicy() == Qt::NoFocus) {
            unfocused << w;
            w->setFocusPolicy(Qt::TabFocus);
        }
    for (QWidget* w : widgets.sliced(1)) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : unfocused)
        w->setFocusPolicy(Qt::NoFocus);
}

void connectWindowRow(FrmStart& f, int index) {
    const WindowRow& row = f.windows.windowRows[index];
    SpinEntry::attach(row.tVert, row.udVer);
    SpinEntry::attach(row.tHor, row.udHor);
    // A row is created after every row above it, so it follows the row above; its controls
    // go left to right (the name is a label).
    const std::array<QWidget*, 9> controls{row.chSlate, row.chOnOff,   row.chField,
                                           row.chSym,   row.chDblSize, row.tVert,
                                           row.udVer,   row.tHor,      row.udHor};
    if (index == 0)
        chainTabs(nullptr, controls);
    else
        placeCreatedRow(f.windows.windowRows[index - 1].udHor, row, controls);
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
