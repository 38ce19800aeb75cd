/*
 * Builds a print sheet from what the main window currently shows, then prints it.
 * gatherSheetSource copies texts and check values straight from the widgets of the outputs,
 * windows, down-converter and parameter pages, from the port menu and from the link. Parameter
 * values come through shownParameterValue, which prefers the row's own text. The
 * PrintConfiguration overload taking the window only gathers the sheet and passes it to the
 * overload taking a SheetSource.
 */
#include "PrintConfiguration.h"

#include "FrmStart.h"
#include "ParameterValueText.h"
#include "files/print/PrintSheet.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"
#include "ui/controls/WindowTitle.h"

namespace qm {

// Only a row that shows entry i holds its value: a hidden row (classes 1 and 25) keeps the text
// of whatever entry it showed before the last sort.
QString shownParameterValue(FrmStart& f, int i) {
    const QList<ParameterRecord>& list = state().ParameterList;
    // An index outside the list gives an empty text.
    if (i < 0 || i >= list.size()) return QString();
    const QString shown = f.parameterRowShowsRecord(i) ? f.parameters.tVal(i).text() : QString();
    // An empty row text falls back to the list's value in the current display base. For example,
    // -5 with a base other than "Dec" prints as FFFFFFFB.
    if (!shown.isEmpty()) return shown;
    return ParameterValueText(list[i].Value, state().ParDisType);
}

SheetSource gatherSheetSource(FrmStart& f) {
    SheetSource s;
    s.title = titleAsGiven(f);
    // The outputs and windows pages hold five entries each for time bits, user bits and window
    // lists. The loops below read eight line numbers and three VITC and down-converter entries.
    for (int k = 0; k <= 4; ++k) {
        s.timeBits[k] = f.outputs.comTB[k]->text();
        s.userBits[k] = f.outputs.ComUB[k]->text();
        s.windowLists[k] = f.windows.ComWin[k]->text();
    }
    for (int k = 0; k < 8; ++k)
        s.lineNumbers[k] = f.outputs.tLineNumber[k]->text();
    s.chEnable = f.outputs.chEnable->value();
    s.chVITC = f.outputs.chVITC->value();
    s.chDups = f.outputs.chDups->value();
    s.chSync = f.outputs.chSync->value();
    s.chPrev = f.windows.chPrev->value();
    for (int k = 0; k < 3; ++k) {
        s.vitcLines[k] = f.oVITC->value(k);
        s.downConverter[k] = f.downConverter.ComDownConv[k]->text();
    }
    s.videoStandard = f.comVS->text();
    s.serialPort = f.link.ComP1().CommPort();
    for (int n = 1; n <= 4; ++n)
        s.portChecked[n - 1] = f.mnuCom(n)->checked();
    s.windowMessage = f.windows.tWinMess->text();
    // The model panel 4 shows: offline, or while an identification waits, still the one the
    // last identification named.
    s.identity = f.link.LastNamedModel();

    // Taking the smaller count keeps both the window list and the widget rows from being read past
    // their ends.
    const int windowRows = std::min<int>(state().CharWindows.size(), f.windows.windowRows.count());
    for (int n = 0; n < windowRows; ++n) {
        SheetSource::WindowRow row;
        row.shown = isShown(f.windows.lName(n));
        row.name = f.windows.lName(n)->caption();
        row.slate = f.windows.chSlate(n)->value();
        row.onOff = f.windows.chOnOff(n)->value();
        row.field = f.windows.chField(n)->value();
        row.symbol = f.windows.chSym(n)->value();
        row.doubleHeight = f.windows.chDblSize(n)->value();
        row.vertical = f.windows.tVert(n)->text();
        row.horizontal = f.windows.tHor(n)->text();
        s.windows << row;
    }

    const QList<ParameterRecord>& list = state().ParameterList;
    // Every entry is printed in list order, including the hidden classes 1 and 25, whose values
    // come from the list.
    for (int i = 0; i < list.size(); ++i)
        s.parameters << SheetSource::Parameter{list[i].Class, list[i].Parameter,
                                               list[i].Description, shownParameterValue(f, i)};
    s.valueCaption = f.parameters.bValue->text();
    return s;
}

PrintOutcome PrintConfiguration(FrmStart& f) {
    return PrintConfiguration(gatherSheetSource(f));
}

} // namespace qm
