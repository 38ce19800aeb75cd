// `PrintConfiguration`: the pages of the sheet, filled on the print form step by step from
// what the main window shows.
#include "PrintSheet.h"

#include "PrintForm.h"
#include "PrintService.h"

#include <algorithm>

namespace qm {

namespace {

// The parameter table's row layout works in the pixels of the print form's panels: 7 pixels
// between a rule and the next row and between a row's value box and its rule, 5 pixels under
// the last rule, at 15 twips per pixel.
constexpr int RowGap = 7 * 15;
constexpr int RowsAreaMargin = 5 * 15;
// The parameters section ends this far below its rows area.
constexpr int SectionMargin = 400;
// A full page's section ends this far above the footer, which stands clear of its frame.
constexpr int FooterGap = 120;

void disable(PrintControl* c) {
    c->enabled = false;
}

void place(PrintControl* c, int top) {
    c->rect.moveTop(top);
    c->visible = true;
}

void setRuleY(PrintControl* rule, int y) {
    rule->line.setP1(QPoint(rule->line.x1(), y));
    rule->line.setP2(QPoint(rule->line.x2(), y));
}

void setRuleX(PrintControl* rule, int x) {
    rule->line.setP1(QPoint(x, rule->line.y1()));
    rule->line.setP2(QPoint(x, rule->line.y2()));
}

bool hiddenClass(qint16 parameterClass) {
    return parameterClass == 25 || parameterClass == 1;
}

} // namespace

void fillPage1(FrmPrint& form, const SheetSource& w) {
    form.tOutbox[25]->text = w.title;
    for (int k = 0; k <= 4; ++k) {
        form.tOutbox[2 * k]->text = w.timeBits[k];
        form.tOutbox[2 * k + 1]->text = w.userBits[k];
    }
    constexpr std::array<int, 7> LineSources = {0, 1, 5, 2, 6, 3, 7};
    for (int k = 0; k < 7; ++k)
        form.tOutbox[10 + k]->text = w.lineNumbers[LineSources[k]];

    form.chEnable->value = w.chEnable;
    form.chVITC->value = w.chVITC;
    form.chDups->value = w.chDups;
    form.chSync->value = w.chSync;

    // VITC mode: each option tested on its own, in turn.
    if (w.vitcLines[0]) {
        form.tOutbox[21]->text = QStringLiteral("1 Line");
        form.fVITC1->visible = true;
        form.fVITC2->visible = false;
        form.fVITC3->visible = false;
    }
    if (w.vitcLines[1]) {
        form.tOutbox[21]->text = QStringLiteral("2 Line");
        form.fVITC1->visible = true;
        form.fVITC2->visible = true;
        form.fVITC3->visible = false;
    }
    if (w.vitcLines[2]) {
        form.tOutbox[21]->text = QStringLiteral("3 Line");
        form.fVITC1->visible = true;
        form.fVITC2->visible = true;
        form.fVITC3->visible = true;
    }

    form.tOutbox[23]->text = w.videoStandard;

    // Comm port: the serial control's port, unless a port entry carries the check mark.
    form.tOutbox[22]->text = QLatin1Char(' ') + QString::number(w.serialPort);
    for (int n = 0; n < 4; ++n)
        if (w.portChecked[n]) form.tOutbox[22]->text = QString::number(n + 1);

    form.tOutbox[18]->text = w.windowLists[2];
    form.tOutbox[19]->text = w.windowLists[3];
    form.chPrev->value = w.chPrev;
    form.tOutbox[20]->text = w.windowLists[1];
    form.tLineNumber4->text = w.lineNumbers[4];
    form.tWinMess->text = w.windowMessage;
    form.tOutbox[17]->text = w.windowLists[0];

    // Down converter: in full for an HD7380Q identity; otherwise only the aspect ratio, in a
    // shortened section where the SDI section would stand.
    if (w.identity.right(5) == QStringLiteral("7380Q")) {
        for (int k = 0; k < 3; ++k)
            form.TxtNew[k]->text = w.downConverter[k];
        form.TxtSDI->text = w.windowLists[4];
    } else {
        for (PrintControl* c : {form.TxtNew[0], form.TxtNew[1], form.TxtNew[2], form.fSDIProgramOut,
                                form.lMisc[9], form.lMisc[10], form.lMisc[11]})
            c->visible = false;
        const QRect sdi = form.fSDIProgramOut->rect;
        form.fDownConv->rect =
            QRect(sdi.left(), sdi.top(), sdi.width(), form.fDownConv->rect.height());
    }

    // Window table: row n for window n; a window the operating mode hides prints as a
    // greyed row with nothing copied into it. The table has no row after its 22nd.
    const int rows = std::min<int>(w.windows.size(), FrmPrint::WindowTableRows);
    for (int n = 0; n < rows; ++n) {
        const SheetSource::WindowRow& source = w.windows[n];
        PrintWindowRow& row = form.windowRows[n];
        if (!source.shown) {
            for (PrintControl* c : {row.lName, row.chSlate, row.chOnOff, row.chField, row.chSym,
                                    row.chDblSize, row.tVert, row.tHor})
                disable(c);
            continue;
        }
        row.lName->text = source.name;
        row.chSlate->value = source.slate;
        row.chOnOff->value = source.onOff;
        row.chField->value = source.field;
        row.chSym->value = source.symbol;
        row.chDblSize->value = source.doubleHeight;
        row.tVert->text = source.vertical;
        row.tHor->text = source.horizontal;
    }

    form.tOutbox[24]->text = printDateText();
    form.lPage->text = QStringLiteral("Page 1 of %1").arg(parameterPages(w).size() + 1);
}

int parameterRowsPerPage() {
    static const int rows = [] {
        const FrmPrint design;
        const PrintParameterRow& first = design.parameterRows.front();
        const int step = first.tVal->rect.height() + 2 * RowGap;
        // The section, sized to its rows as fillParameterPage sizes it, ends above the footer.
        const int room = design.lPage->rect.top() - FooterGap - design.fParameters->rect.top() -
                         design.bValue->rect.height() - SectionMargin - RowsAreaMargin -
                         first.lPara2->line.y1();
        return std::max(1, room / step + 1);
    }();
    return rows;
}

QList<ParameterPageEntries> parameterPages(const SheetSource& w) {
    const int perPage = parameterRowsPerPage();
    const int last = int(w.parameters.size()) - 1;
    QList<ParameterPageEntries> pages{{0, last}};
    int rows = w.parameters.isEmpty() ? 0 : 1; // entry 0 is printed whatever its class
    for (int i = 1; i <= last; ++i) {
        if (hiddenClass(w.parameters[i].parameterClass)) continue;
        // A full page ends before this entry, with the hidden entries that followed its last row.
        if (rows == perPage) {
            pages.back().last = i - 1;
            pages.append({i, last});
            rows = 0;
        }
        ++rows;
    }
    return pages;
}

void fillParameterPage(FrmPrint& form, const SheetSource& w,
                       const QList<ParameterPageEntries>& pages, int page) {
    const ParameterPageEntries entries = pages.value(page - 2);
    form.tOutbox[24]->text = printDateText();
    form.tOutbox[25]->text = w.title;
    for (PrintControl* c :
         {form.fAttribs, form.fPosition, form.fCodes, form.fOutputs, form.fVirtual, form.fWinMess,
          form.fDownConv, form.tOutbox[21], form.tOutbox[22], form.tOutbox[23], form.lUserBits[5],
          form.lUserBits[6], form.lUserBits[7], form.fSDIProgramOut})
        c->visible = false;
    form.fParameters->visible = true;
    form.lPage->text = QStringLiteral("Page %1 of %2").arg(page).arg(pages.size() + 1);

    // Column rules at the left edges of the description and value headers.
    PrintControl* descRule = form.loadColumnRule(1);
    setRuleX(descRule, form.bDesc->rect.left());
    descRule->visible = true;
    PrintControl* valueRule = form.loadColumnRule(2);
    setRuleX(valueRule, form.bValue->rect.left());
    valueRule->visible = true;
    form.bValue->text = w.valueCaption;

    // Rows: element k holds the page's entry first + k; each shown entry lies under the rule
    // of the row printed before it; entries of classes 1 and 25 are left out without a gap.
    int r = 0;
    for (int k = 1; entries.first + k <= entries.last; ++k) {
        const SheetSource::Parameter& p = w.parameters[entries.first + k];
        PrintParameterRow& row = form.loadParameterRow(k);
        row.lClass->text = QString::number(p.parameterClass);
        if (hiddenClass(p.parameterClass)) continue;
        const int top = form.parameterRows[r].lPara2->line.y1() + RowGap;
        for (PrintControl* c : {row.lClass, row.lParam, row.lDesc, row.tVal})
            place(c, top);
        row.lParam->text = QString::number(p.parameter);
        row.lDesc->text = p.description;
        row.tVal->text = p.valueText;
        setRuleY(row.lPara2, row.tVal->rect.top() + row.tVal->rect.height() + RowGap);
        row.lPara2->visible = true;
        r = k;
    }
    // The page's first entry takes the design row, whatever its class (entry 0 on page 2).
    if (entries.first <= entries.last) {
        const SheetSource::Parameter& p = w.parameters[entries.first];
        PrintParameterRow& row = form.parameterRows.front();
        row.lClass->text = QString::number(p.parameterClass);
        row.lParam->text = QString::number(p.parameter);
        row.lDesc->text = p.description;
        row.tVal->text = p.valueText;
    }

    // The rows area, the column rules and the section end just below the last row.
    const int rowsHeight = form.parameterRows[r].lPara2->line.y1() + RowsAreaMargin;
    form.pParIn->rect.setHeight(rowsHeight);
    for (int k = 0; k <= 2; ++k)
        form.lPara1[k]->line.setP2(QPoint(form.lPara1[k]->line.x2(), rowsHeight));
    form.fParameters->rect.setHeight(form.bValue->rect.height() + rowsHeight + SectionMargin);
    form.pParOut->rect.setHeight(
        std::max(form.pParOut->rect.height(), form.pParTools->rect.height() + rowsHeight));
}

void fillPage2(FrmPrint& form, const SheetSource& w) {
    fillParameterPage(form, w, parameterPages(w), 2);
}

PrintOutcome PrintConfiguration(const SheetSource& window) {
    const QList<ParameterPageEntries> pages = parameterPages(window);
    fillPage1(frmPrint(), window);
    const PrintOutcome first = fprintconfig();
    if (first == PrintOutcome::NoPrinter) return first; // nor is there one for the others
    bool whole = first == PrintOutcome::Printed;
    for (int page = 2; page <= pages.size() + 1; ++page) {
        fillParameterPage(frmPrint(), window, pages, page); // on the form loaded afresh
        whole = fprintconfig() == PrintOutcome::Printed && whole;
    }
    return whole ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace qm
