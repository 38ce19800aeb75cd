#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

// The print service behind the print form: where a page goes and what date the sheet
// carries. The program prints on the system's default printer (CUPS on Linux) at its full
// resolution and takes today's date; tests replace both (a PDF file per page, a fixed date)
// and go through the same painting code.

namespace qm {

class FrmPrint;

// Makes the printer for the next page: one print job per page. Returns nullptr when there
// is no printer to print on.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
// Installs a factory and returns the one it replaced.
PrinterFactory setPrinterFactory(PrinterFactory factory);
// The system's default printer at its full resolution, or nullptr when none is set up.
std::unique_ptr<QPrinter> defaultPrinter();

// What became of a page.
enum class PrintOutcome {
    Printed,
    NoPrinter, // there is no printer to print on
    Failed,    // the printer did not take the page
};

// Prints the form as one page on the next printer. A failure shows nothing here: the page is
// not printed and the caller, who knows the whole sheet, tells the operator.
PrintOutcome printFormPage(const FrmPrint& form);

// The date the sheet carries.
using DateSource = std::function<QDate()>;
DateSource setDateSource(DateSource source);
// The current date as text in the system's short date form.
QString printDateText();

} // namespace qm
