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
    setTop(f.lName(i), top);
    setShown(f.lName(i), true);
    for (CheckBox* box : {f.chSlate(i), f.chOnOff(i), f.chField(i), f.chSym(i), f.chDblSize(i)}) {
        setTop(box, top);
        setShown(box, true);
    }
    setTop(f.tVert(i), top);
    setTop(f.udVer(i), top);
    setWidth(f.tVert(i), PositionBoxWidth);
    setWidth(f.udVer(i), VerticalSpinWidth);
    setShown(f.udVer(i), true);
    setShown(f.tVert(i), true);
    setTop(f.tHor(i), top);
    setTop(f.udHor(i), top);
    setWidth(f.tHor(i), PositionBoxWidth);
    setWidth(f.udHor(i), HorizontalSpinWidth);
    setShown(f.udHor(i), true);
    setShown(f.tHor(i), true);
    const int separator = f.tVert(i)->y() + f.tVert(i)->height() + SeparatorGap;
    below->setY1(separator);
    below->setY2(separator);
    setShown(below, true);
}

// A window without a row in this mode is switched off as well.
void hideRow(FrmStart& f, int i) {
    f.chOnOff(i)->setValue(CheckBox::Clear);
    setShown(f.lName(i), false);
    setShown(f.chSlate(i), false);
    f.chSlate(i)->setValue(CheckBox::Clear);
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.chOnOff(i), f.chField(i), f.chSym(i), f.chDblSize(i),
                                         f.udVer(i), f.tVert(i), f.udHor(i), f.tHor(i)})
        setShown(w, false);
}

void placeColumns(FrmStart& f, int i) {
    setLeft(f.tVert(i), f.bVer->x() + BoxIndent);
    setLeft(f.udVer(i), f.tVert(i)->x() + f.tVert(i)->width());
    setLeft(f.tHor(i), f.bHor->x() + BoxIndent);
    setLeft(f.udHor(i), f.tHor(i)->x() + f.tHor(i)->width());
}

// A line after every column but the last, as long as the page frame is high counted in
// twips (the inner panel clips it).
void placeColumnLines(FrmStart& f) {
    const int lineEnd = static_cast<int>(twips(f.fWindows->height()));
    LineControl* first = f.Line1[0];
    first->setX1(f.bName->width() - 1);
    first->setX2(first->x1());
    first->setY2(lineEnd);
    const CommandButton* columns[] = {f.bSlate, f.bOn, f.bField, f.bSymbol, f.bVer, f.bDblHeight};
    const int last = std::min(6, f.Line1.ubound());
    for (int k = 1; k <= last; ++k)
        f.Line1[k]->setY2(lineEnd);
    for (int k = 1; k <= last; ++k) {
        const CommandButton* b = columns[k - 1];
        f.Line1[k]->setX1(b->x() + b->width() - 1);
        f.Line1[k]->setX2(f.Line1[k]->x1());
        setShown(f.Line1[k], true);
    }
}

int heightTwips(const QWidget* w) {
    return static_cast<int>(twips(w->height()));
}

void setUpWindowScrollBar(FrmStart& f) {
    QScrollBar* bar = f.VScroll1;
    setTop(bar, 0);
    setHeight(bar, f.pWinOut->height() - ScrollBarShortfall);
    bar->setMinimum(0);
    const float overhang =
        float(heightTwips(f.pWinIn) - heightTwips(f.pWinOut)) + WindowScrollAllowance;
    if (overhang < WindowScrollAllowance) { // the rows fit
        bar->setEnabled(false);
    } else {
        bar->setEnabled(true);
        bar->setMaximum(static_cast<int>(RoundHalfEven(overhang)));
    }
    bar->setSingleStep(50);
    bar->setPageStep(350);
    bar->setValue(0);
    setLeft(bar, f.pWinTools->width());
}

// The parameter rows' panel scrolls by what it is taller than its outer panel; when the rows
// are shorter there is nothing to scroll (the range stays at 0 rather than turning negative,
// which would move the rows down on the first scroll).
void setUpParameterScrollBar(FrmStart& f) {
    QScrollBar* bar = f.VScroll2;
    setWidth(f.pParOut, bar->x() + bar->width() + OuterPanelMargin);
    if (f.parameterRows.count() > 1) setLeft(f.lClass(0), f.lClass(1)->x());
    setTop(bar, 0);
    setHeight(bar, f.pParOut->height() - ScrollBarShortfall);
    bar->setMinimum(0);
    const qint64 overhang =
        heightTwips(f.pParIn) - heightTwips(f.pParOut) + ParameterScrollAllowance;
    bar->setMaximum(static_cast<int>(std::max<qint64>(0, overhang)));
    bar->setSingleStep(50);
    bar->setPageStep(350);
    bar->setValue(0);
    setLeft(bar, f.pParTools->width());
}

} // namespace

void ArrangeWindowGrid() {
    FrmStart& f = form();
    const SharedState& s = state();
    const int n = std::min<int>(static_cast<int>(s.CharWindows.size()), f.windowRows.count());

    setWidth(f.pParTools, f.bValue->x() + f.bValue->width());

    f.Line2[0]->setY1(0);
    f.Line2[0]->setY2(0);
    while (f.Line2.ubound() < n) // the separator under a last row
        f.Line2.create();
    int k = 1;
    for (int i = 0; i < n; ++i) {
        if (isShownInMode(s.OperatingModeName, f.lName(i)->caption())) {
            placeShownRow(f, i, f.Line2[k - 1], f.Line2[k]);
            ++k;
        } else {
            hideRow(f, i);
        }
    }
    setHeight(f.pWinIn, px(twips(f.Line2[k - 1]->y1()) + PanelFootTwips));

    setWidth(f.tVert(0), PositionBoxWidth);
    setWidth(f.udVer(0), VerticalSpinWidth);
    setWidth(f.tHor(0), PositionBoxWidth);
    setWidth(f.udHor(0), HorizontalSpinWidth);
    for (int i = 0; i < n; ++i)
        placeColumns(f, i);
    placeColumnLines(f);

    setWidth(f.pWinOut, f.VScroll1->x() + f.VScroll1->width() + OuterPanelMargin);
    if (f.windowRows.count() > 1) setLeft(f.lName(0), f.lName(1)->x());
    setUpWindowScrollBar(f);

    setUpParameterScrollBar(f);
    f.tInput->setPlainText(QString());
}

} // namespace qm
