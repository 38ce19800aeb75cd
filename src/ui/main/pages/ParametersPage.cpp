// The Parameters page as designed: the parameter grid with row 0 (further rows copy it), its
// column headers and scroll bar; and the grid's scrolling.
#include "PageDesign.h"
#include "device/SetupSenders.h"
#include "model/SharedState.h"
#include "ui/main/FrmStart.h"

namespace qm {

using namespace pagedesign;

void FrmStart::buildParametersPage() {
    parameters.fParameters = frame(client_, QStringLiteral("fParameters"),
                                   QStringLiteral("Parameters"), 10, 0, PageWidth, PageHeight);
    parameters.fParameters->setForeColor(PageGreen);

    parameters.pParOut = named(new Panel(parameters.fParameters), QStringLiteral("pParOut"));
    place(parameters.pParOut, 120, 240, 8025, 4110);
    parameters.pParIn = named(new Panel(parameters.pParOut), QStringLiteral("pParIn"));
    place(parameters.pParIn, 0, 240, 7710, 3612);

    // Row 0 of the parameter grid, as designed; further rows copy it.
    ParameterRow& row = parameters.parameterRows[0];
    const auto rowLabel = [this](const char* array, int left, int width) {
        auto* l = named(new Label(QString(), parameters.pParIn), nth(array, 0));
        place(l, left, 60, width, 195);
        return l;
    };
    row.lClass = rowLabel("lClass", 120, 585);
    row.lParam = rowLabel("lParam", 1080, 660);
    row.lDesc = rowLabel("lDesc", 2160, 585);
    row.lDesc->setAutoSize(true);
    row.tVal = numberBox(parameters.pParIn, nth("tVal", 0), 6240, 60, 1092, 285);
    row.udVal = spin(parameters.pParIn, nth("udVal", 0), 7320, 60, 240, 288);
    row.lPara2 = line(parameters.pParIn, nth("lPara2", 0), 0, 450, 15000, 450);
    parameters.lPara1[0] = line(parameters.pParIn, nth("lPara1", 0), 1050, 0, 1050, 2040);

    parameters.pParTools = named(new Panel(parameters.pParOut), QStringLiteral("pParTools"));
    place(parameters.pParTools, 0, 0, 9495, 255);
    parameters.bClass = header(parameters.pParTools, QStringLiteral("bClass"),
                               QStringLiteral("Class"), 0, 1050, 250);
    parameters.bClass->setToolTip(QStringLiteral("Sort List by Class/Parameter"));
    parameters.bParam = header(parameters.pParTools, QStringLiteral("bParam"),
                               QStringLiteral("Parameter"), 1020, 1020);
    parameters.bDesc = header(parameters.pParTools, QStringLiteral("bDesc"),
                              QStringLiteral("Description"), 2040, 4092);
    parameters.bDesc->setToolTip(QStringLiteral("Sort List by Description"));
    parameters.bValue = header(parameters.pParTools, QStringLiteral("bValue"),
                               QStringLiteral("Value (Dec)"), 6120, 1572);
    parameters.bValue->setToolTip(QStringLiteral("Toggle Dec or Hex View"));

    parameters.VScroll2 =
        named(new QScrollBar(Qt::Vertical, parameters.pParOut), QStringLiteral("VScroll2"));
    place(parameters.VScroll2, 7710, 270, 255, 3252);
    parameters.VScroll2->setRange(0, 0);
}

// At value 0 the inner panel stands right under its 255-twip header strip; a larger value
// moves it up by as many twips.
void FrmStart::VScroll2_Change() {
    parameters.pParIn->move(parameters.pParIn->x(), px(255 - parameters.VScroll2->value()));
}

// A row's value, as the operator or code changes it: shown, stored, and in interactive mode
// sent (row i and record i are the same parameter).
void FrmStart::udVal_Change(int index) {
    cSetControl(QStringLiteral("udVal"), index);
    if (isInteractive()) SendParameter(link, static_cast<qint16>(index));
    state().IsSaved = false;
}

} // namespace qm
