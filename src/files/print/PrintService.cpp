/*
 * Sends each form page to a printer made by a replaceable factory and gives the sheet its date
 * from a replaceable source. Both hooks live in function-local statics; each setter swaps in a new
 * one and returns the old, and a null argument restores the default. printFormPage asks the
 * factory for a fresh printer per page, paints the form on it and turns every failure, thrown
 * exceptions included, into an outcome.
 */
#include "PrintService.h"

#include "PrintForm.h"
#include "SheetRenderer.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <exception>

namespace qm {

namespace {

PrinterFactory& printerFactory() {
    static PrinterFactory factory = defaultPrinter;
    return factory;
}

DateSource& dateSource() {
    static DateSource source = [] { return QDate::currentDate(); };
    return source;
}

} // namespace

PrinterFactory setPrinterFactory(PrinterFactory factory) {
    // Moved out before the overwrite so the caller gets the replaced factory back.
    PrinterFactory previous = std::move(printerFactory());
    printerFactory() = factory ? std::move(factory) : PrinterFactory(defaultPrinter);
    return previous;
}

std::unique_ptr<QPrinter> defaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // No default printer set up yields nullptr, which printFormPage reports as NoPrinter.
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("7380-Quillomark"));
    return printer;
}

PrintOutcome printFormPage(const FrmPrint& form) {
    try {
        const std::unique_ptr<QPrinter> printer = printerFactory()();
        if (!printer) return PrintOutcome::NoPrinter;
        QPainter painter;
        if (!painter.begin(printer.get())) return PrintOutcome::Failed;
        // The printable area in device pixels goes with the resolution, so the renderer gets both
        // the page size and the pixels per inch.
        paintPage(painter, form,
                  printer->pageLayout().paintRectPixels(printer->resolution()).size(),
                  printer->resolution());
        // A false end() means the job did not finish, so the page counts as Failed.
        return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
    } catch (const std::exception&) {
        return PrintOutcome::Failed; // the sheet goes on with its next page
    }
}

DateSource setDateSource(DateSource source) {
    DateSource previous = std::move(dateSource());
    dateSource() = source ? std::move(source) : DateSource([] { return QDate::currentDate(); });
    return previous;
}

QString printDateText() {
    return QLocale::system().toString(dateSource()(), QLocale::ShortFormat);
}

} // namespace qm
