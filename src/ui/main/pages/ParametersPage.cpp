// The Parameters page as designed: the parameter grid with row 0 (further rows copy it), its
// column headers and scroll bar; the grid's scrolling, the value editor and the display base.
#include "PageDesign.h"
#include "device/SetupSenders.h"
#include "model/ListEntries.h"
#include "model/SharedState.h"
#include "ui/main/FrmStart.h"
#include "ui/main/ParameterValueText.h"
#include "ui/views/Integer16.h"

namespace qm {

using namespace pagedesign;

namespace {
// The base the value texts show and typed values are read in.
SpinEntry::Base parameterValueBase() {
    return IsDecimalDisplay(state().ParDisType) ? SpinEntry::Base::Decimal
                                                : SpinEntry::Base::Hexadecimal;
}
} // namespace

void FrmStart::buildParametersPage() {
    parameters.fParameters = frame(client_, QStringLiteral("fParameters"),
                                   QStringLiteral("Parameters"), 10, 0, PageWidth, PageHeight);
    parameters.fParameters->setForeColor(PageGreen);

    parameters.pParOut = named(new Panel(parameters.fParameters), QStringLiteral("pParOut"));
    place(parameters.pParOut, 120, 240, 8025, 4110);
    parameters.pParIn = named(new Panel(parameters.pParOut), QStringLiteral("pParIn"));
    place(parameters.pParIn, 0, 240, 7710, 3612);

    // Row 0 of the parameter grid, as designed: its places are every row's, and its widgets
    // are the first set the view binds to rows.
    ParameterRowWidgets row;
    const auto rowLabel = [this](const char* array, int left, int width) {
        auto* l = named(new Label(QString(), parameters.pParIn), nth(array, 0));
        place(l, left, 60, width, 195);
        return l;
    };
    row.lClass = rowLabel("lClass", 120, 585);
    row.lParam = rowLabel("lParam", 1080, 660);
    row.lDesc = rowLabel("lDesc", 2160, 585);
    row.tVal = numberBox(parameters.pParIn, nth("tVal", 0), 6240, 60, 1092, 285);
    row.udVal = spin(parameters.pParIn, nth("udVal", 0), 7320, 60, 240, 288);
    row.lPara2 = line(parameters.pParIn, nth("lPara2", 0), 0, 450, 15000, 450);
    ParameterGrid::Design design;
    design.lClass = row.lClass->geometry();
    design.lParam = row.lParam->geometry();
    design.lDesc = row.lDesc->geometry();
    design.tVal = row.tVal->geometry();
    design.udVal = row.udVal->geometry();
    design.lineX1 = row.lPara2->x1();
    design.lineX2 = row.lPara2->x2();
    design.lineY = row.lPara2->y1();
    parameters.grid.setDesign(design);
    row.lDesc->setAutoSize(true);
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

    parameters.view =
        new ParameterGridView(parameters.grid, row, parameters.pParIn, parameters.pParOut,
                              parameters.pParTools, parameters.VScroll2, parameterValueBase);
}

void ParametersPage::setRowShown(int i, bool shown) {
    lClass(i).setShown(shown);
    lParam(i).setShown(shown);
    lDesc(i).setShown(shown);
    tVal(i).setShown(shown);
    udVal(i).setShown(shown);
    lPara2(i).setShown(shown);
}

void ParametersPage::placeRow(int i, const ParameterRecord& record, int top) {
    lClass(i).setTop(top); // the row's five controls stand at one top
    lClass(i).setShown(true);
    lParam(i).setCaption(QString::number(record.Parameter));
    lParam(i).setShown(true);
    // The description before the value: the value's change handling finds the row's record
    // through it.
    lDesc(i).setCaption(record.Description);
    lDesc(i).setShown(true);
    SetParameterSpin(udVal(i), record.Value);
    udVal(i).setShown(true);
    tVal(i).setShown(true);
    const int separator = tVal(i).y() + tVal(i).height() + ParameterRowGap;
    lPara2(i).setY1(separator);
    lPara2(i).setY2(separator);
    lPara2(i).setShown(true);
}

// At value 0 the inner panel stands right under its 255-twip header strip; a larger value
// moves it up by as many twips, and the rows now in view are shown.
void FrmStart::VScroll2_Change() {
    parameters.pParIn->move(parameters.pParIn->x(), px(255 - parameters.VScroll2->value()));
    if (parameters.view) parameters.view->refresh();
}

// A row's value, as the operator or code changes it: shown, stored, and in interactive mode
// sent (row i and record i are the same parameter). The send is put off by the row's entry
// (ListEntries.h), not by its row: a sort may move the parameter to another row before it
// runs, and of a pair the list holds twice the copy edited goes out.
void FrmStart::udVal_Change(int index) {
    cSetControl(QStringLiteral("udVal"), index);
    if (parameterRowShowsRecord(index) && !sendWouldFindOffline()) {
        const ParameterListEntry entry = ParameterListEntryAt(state().ParameterList, index);
        sendWhenFree(QStringLiteral("parameter ") + TargetNameOf(entry), [this, entry] {
            const int now = IndexOfParameterListEntry(state().ParameterList, entry);
            if (now >= 0 && isInteractive()) SendParameter(link, static_cast<qint16>(now));
        });
    }
    state().IsSaved = false;
}

void FrmStart::bValue_Click() {
    SetParDisType();
}

// The caption names the base in use; the toggle goes by the caption. A value being typed is
// read in the base it was typed in, before the base changes.
void FrmStart::SetParDisType() {
    parameters.applyTyping();
    if (parameters.bValue->text() != QLatin1String("Value (Dec)")) {
        parameters.bValue->setText(QStringLiteral("Value (Dec)"));
        state().ParDisType = QStringLiteral("Dec");
    } else {
        parameters.bValue->setText(QStringLiteral("Value (Hex)"));
        state().ParDisType = QStringLiteral("Hex");
    }
    ChangePara();
}

// Every row's value text in the current base, hidden rows included. Neither a send nor a
// change of the configuration: the spin values stay, so no change handling runs.
void FrmStart::ChangePara() {
    SharedState& s = state();
    for (int i = 0; i <= parameters.grid.ubound(); ++i) {
        const qint32 v = parameters.udVal(i).value();
        parameters.tVal(i).setText(ParameterValueText(v, s.ParDisType));
        if (parameterRowShowsRecord(i)) s.ParameterList[i].Value = toInteger(v);
    }
}

} // namespace qm
