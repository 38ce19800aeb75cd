#pragma once

#include "PrintService.h"
#include "SheetSource.h"

// `PrintConfiguration`: the configuration printed as a two-page sheet. Page 1 holds the time
// code, VITC, white flag, character window and down-converter settings and the table of
// character windows; page 2 the device parameter list. Each page is filled on the print
// form fresh from its design and printed by `fprintconfig`.
//
// The window table has 22 rows: windows beyond the 22nd are not printed (the table has no
// row for them). Page 2 holds the parameter rows that fit on the page; there is no
// continuation page.

namespace qm {

class FrmPrint;

// Fills the print form, as loaded from its design, with page 1 or page 2 of the sheet.
void fillPage1(FrmPrint& form, const SheetSource& window);
void fillPage2(FrmPrint& form, const SheetSource& window);

// Fills and prints both pages; a page the printer does not take leaves the other one to
// print. With no printer nothing is printed (NoPrinter); Failed when a page was not printed.
PrintOutcome PrintConfiguration(const SheetSource& window);

} // namespace qm
