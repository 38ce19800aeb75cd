#pragma once

#include "PrintService.h"
#include "SheetSource.h"

// `PrintConfiguration`: the configuration printed as a sheet. Page 1 holds the time code,
// VITC, white flag, character window and down-converter settings and the table of character
// windows; page 2 the device parameter list. A list longer than page 2 holds goes on over
// further pages of the same layout, so every parameter is on paper; each page's footer counts
// the sheet's pages ("Page 2 of 3"). Each page is filled on the print form fresh from its
// design and printed by `fprintconfig`.
//
// The window table has 22 rows: windows beyond the 22nd are not printed (the table has no
// row for them).

namespace qm {

class FrmPrint;

// The entries of the parameter list that one parameter page prints, `first` to `last`. The
// first one takes the page's design row; entries of classes 1 and 25 after it are not printed.
struct ParameterPageEntries {
    int first = 0;
    int last = -1;
};

// The parameter rows that fit on a page above its footer.
int parameterRowsPerPage();
// The parameter pages of the sheet (pages 2, 3, ...): always one, also for an empty list.
QList<ParameterPageEntries> parameterPages(const SheetSource& window);

// Fills the print form, as loaded from its design, with page 1 of the sheet, or with parameter
// page `page` (2 for the first) of `pages`, the sheet's parameter pages.
void fillPage1(FrmPrint& form, const SheetSource& window);
void fillParameterPage(FrmPrint& form, const SheetSource& window,
                       const QList<ParameterPageEntries>& pages, int page);
// Page 2, the first parameter page.
void fillPage2(FrmPrint& form, const SheetSource& window);

// Fills and prints every page; a page the printer does not take leaves the others to print.
// With no printer nothing is printed (NoPrinter); Failed when a page was not printed.
PrintOutcome PrintConfiguration(const SheetSource& window);

} // namespace qm
