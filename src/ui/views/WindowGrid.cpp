// `ArrangeWindowGrid`: lays out the character-window rows of the Windows page and sizes the
// scrolling panels of both grids. In "HD Video Downconvert" only the windows that mode uses
// get a row; the shown rows are packed from the top, one separator under each. Positions
// inside the inner panels are pixels; the outer panels and their scroll bars count twips.
#include "LoadStuff.h"
#include "ViewControls.h"
#include "model/SharedState.h"
#include "platform/NumberText.h"
#include "ui/controls/Twips.h"
#include "ui/controls/Visibility.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <initializer_list>

namespace qm {

namespace {

// Pixel geometry of a row: its top below the separator above it, the gap from its position
// boxes to its separator, and the widths of the position boxes and their spin controls.
constexpr int RowTopGap = 4;
constexpr int SeparatorGap = 3;
constexpr int PositionBoxWidth = 33;
constexpr int VerticalSpinWidth = 16;
constexpr int HorizontalSpinWidth = 25;
constexpr int BoxIndent = 5;
// Twips below the last separator, and the scroll ranges' allowances.
constexpr int PanelFootTwips = 20;
constexpr float WindowScrollAllowance = 350;
constexpr int ParameterScrollAllowance = 100;
// Pixels: the outer panels reach a little past their scroll bars, which stop short of
// the panels' bottom.
constexpr int OuterPanelMargin = 5;
constexpr int ScrollBarShortfall = 4;

bool isShownInMode(const QString& mode, const QString& windowName) {
    static const QStringList hdWindows = {
        QStringLiteral("Debug3"),          QStringLiteral("Debug2"),
        QStringLiteral("Video User Bits"), QStringLiteral("PullDown"),
        QStringLiteral("Debug"),           QStringLiteral("Text"),
        QStringLiteral("Video Timecode")};
    return mode != QLatin1String("HD Video Downconvert") || hdWindows.contains(windowName);
}

void placeShownRow(FrmStart& f, int i, LineControl* above, LineControl* below) {
    const int top = above->y1() + RowTopGap;
    setTop(f.windows.lName(i), top);
    setShown(f.windows.lName(i), true);
    for (CheckBox* box : {f.windows.chSlate(i), f.windows.chOnOff(i), f.windows.chField(i),
                          f.windows.chSym(i), f.windows.chDblSize(i)}) {
        setTop(box, top);
        setShown(box, true);
    }
    setTop(f.windows.tVert(i), top);
    setTop(f.windows.udVer(i), top);
    setWidth(f.windows.tVert(i), PositionBoxWidth);
    setWidth(f.windows.udVer(i), VerticalSpinWidth);
    setShown(f.windows.udVer(i), true);
    setShown(f.windows.tVert(i), true);
    setTop(f.windows.tHor(i), top);
    setTop(f.windows.udHor(i), top);
    setWidth(f.windows.tHor(i), PositionBoxWidth);
    setWidth(f.windows.udHor(i), HorizontalSpinWidth);
    setShown(f.windows.udHor(i), true);
    setShown(f.windows.tHor(i), true);
    const int separator = f.windows.tVert(i)->y() + f.windows.tVert(i)->height() + SeparatorGap;
    below->setY1(separator);
    below->setY2(separator);
    setShown(below, true);
}

// A window without a row in this mode is switched off as well.
void hideRow(FrmStart& f, int i) {
    f.windows.chOnOff(i)->setValue(CheckBox::Clear);
    setShown(f.windows.lName(i), false);
    setShown(f.windows.chSlate(i), false);
    f.windows.chSlate(i)->setValue(CheckBox::Clear);
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.windows.chOnOff(i), f.windows.chField(i), f.windows.chSym(i), f.windows.chDblSize(i),
             f.windows.udVer(i), f.windows.tVert(i), f.windows.udHor(i), f.windows.tHor(i)})
        setShown(w, false);
}

void placeColumns(FrmStart& f, int i) {
    setLeft(f.windows.tVert(i), f.windows.bVer->x() + BoxIndent);
    setLeft(f.windows.udVer(i), f.windows.tVert(i)->x() + f.windows.tVert(i)->width());
    setLeft(f.windows.tHor(i), f.windows.bHor->x() + BoxIndent);
    setLeft(f.windows.udHor(i), f.windows.tHor(i)->x() + f.windows.tHor(i)->width());
}

// A line after every column but the last, as long as the page frame is high counted in
// twips (the inner panel clips it).
void placeColumnLines(FrmStart& f) {
    const int lineEnd = static_cast<int>(twips(f.windows.fWindows->height()));
    LineControl* first = f.windows.Line1[0];
    first->setX1(f.windows.bName->width() - 1);
    first->setX2(first->x1());
    first->setY2(lineEnd);
    const CommandButton* columns[] = {f.windows.bSlate,  f.windows.bOn,  f.windows.bField,
                                      f.windows.bSymbol, f.windows.bVer, f.windows.bDblHeight};
    const int last = std::min(6, f.windows.Line1.ubound());
    for (int k = 1; k <= last; ++k)
        f.windows.Line1[k]->setY2(lineEnd);
    for (int k = 1; k <= last; ++k) {
        const CommandButton* b = columns[k - 1];
        f.windows.Line1[k]->setX1(b->x() + b->width() - 1);
        f.windows.Line1[k]->setX2(f.windows.Line1[k]->x1());
        setShown(f.windows.Line1[k], true);
    }
}

int heightTwips(const QWidget* w) {
    return static_cast<int>(twips(w->height()));
}

void setUpWindowScrollBar(FrmStart& f) {
    QScrollBar* bar = f.windows.VScroll1;
    setTop(bar, 0);
    setHeight(bar, f.windows.pWinOut->height() - ScrollBarShortfall);
    bar->setMinimum(0);
    const float overhang = float(heightTwips(f.windows.pWinIn) - heightTwips(f.windows.pWinOut)) +
                           WindowScrollAllowance;
    if (overhang < WindowScrollAllowance) { // the rows fit
        bar->setEnabled(false);
    } else {
        bar->setEnabled(true);
        bar->setMaximum(static_cast<int>(RoundHalfEven(overhang)));
    }
    bar->setSingleStep(50);
    bar->setPageStep(350);
    bar->setValue(0);
    setLeft(bar, f.windows.pWinTools->width());
}

} // namespace

// The parameter rows' panel scrolls by what it is taller than its outer panel, in twips and
// without a 16-bit limit, so every row of a long list can be reached; when the rows are
// shorter there is nothing to scroll (the range stays at 0 rather than turning negative, which
// would move the rows down on the first scroll). Every row keeps the designed lefts, so row 0's
// class label needs no moving to row 1's.
void SetUpParameterScrollBar(FrmStart& f) {
    QScrollBar* bar = f.parameters.VScroll2;
    setWidth(f.parameters.pParOut, bar->x() + bar->width() + OuterPanelMargin);
    setTop(bar, 0);
    setHeight(bar, f.parameters.pParOut->height() - ScrollBarShortfall);
    bar->setMinimum(0);
    const qint64 overhang = qint64(heightTwips(f.parameters.pParIn)) -
                            heightTwips(f.parameters.pParOut) + ParameterScrollAllowance;
    bar->setMaximum(static_cast<int>(std::clamp<qint64>(overhang, 0, INT_MAX)));
    bar->setSingleStep(50);
    bar->setPageStep(350);
    bar->setValue(0);
    setLeft(bar, f.parameters.pParTools->width());
}

void ArrangeWindowGrid(FrmStart& f) {
    const SharedState& s = state();
    const int n =
        std::min<int>(static_cast<int>(s.CharWindows.size()), f.windows.windowRows.count());

    setWidth(f.parameters.pParTools, f.parameters.bValue->x() + f.parameters.bValue->width());

    f.windows.Line2[0]->setY1(0);
    f.windows.Line2[0]->setY2(0);
    while (f.windows.Line2.ubound() < n) // the separator under a last row
        f.windows.Line2.create();
    int k = 1;
    for (int i = 0; i < n; ++i) {
        if (isShownInMode(s.OperatingModeName, f.windows.lName(i)->caption())) {
            placeShownRow(f, i, f.windows.Line2[k - 1], f.windows.Line2[k]);
            ++k;
        } else {
            hideRow(f, i);
        }
    }
    setHeight(f.windows.pWinIn, px(twips(f.windows.Line2[k - 1]->y1()) + PanelFootTwips));

    setWidth(f.windows.tVert(0), PositionBoxWidth);
    setWidth(f.windows.udVer(0), VerticalSpinWidth);
    setWidth(f.windows.tHor(0), PositionBoxWidth);
    setWidth(f.windows.udHor(0), HorizontalSpinWidth);
    for (int i = 0; i < n; ++i)
        placeColumns(f, i);
    placeColumnLines(f);

    setWidth(f.windows.pWinOut,
             f.windows.VScroll1->x() + f.windows.VScroll1->width() + OuterPanelMargin);
    if (f.windows.windowRows.count() > 1) setLeft(f.windows.lName(0), f.windows.lName(1)->x());
    setUpWindowScrollBar(f);

    SetUpParameterScrollBar(f);
    // The byte monitor is emptied where the link keeps its text too, or the next display
    // refresh would bring the old bytes back.
    f.linkState().setTInput(QString());
    f.tInput->setPlainText(QString());
}

} // namespace qm
