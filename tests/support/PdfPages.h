#pragma once

// Test support for the printed sheet: every page printed while a PdfPages lives goes to a
// PDF file of its own (page-1.pdf, page-2.pdf, ...) through the program's own print path,
// and comes back as its text (poppler's pdftotext, with the layout kept). With QM_KEEP_PDF
// naming a folder, the files are kept there for looking at them.

#include "files/print/PrintService.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace qm::test {

class PdfPages {
public:
    PdfPages() {
        previous_ = setPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file(++printed_));
            return printer;
        });
    }
    ~PdfPages() {
        setPrinterFactory(previous_);
        const QString keep = qEnvironmentVariable("QM_KEEP_PDF");
        if (keep.isEmpty()) return;
        static int run = 0;
        ++run;
        for (int page = 1; page <= printed_; ++page)
            QFile::copy(file(page),
                        QDir(keep).filePath(QStringLiteral("%1-%2-page-%3.pdf")
                                                .arg(QCoreApplication::applicationName())
                                                .arg(run)
                                                .arg(page)));
    }
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    int printed() const { return printed_; }
    QString file(int page) const { return dir_.filePath(QStringLiteral("page-%1.pdf").arg(page)); }

    // The text of one printed page, laid out as on the page; empty when it cannot be read.
    QString text(int page) const {
        return run(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), file(page), QStringLiteral("-")});
    }
    // The number of pages in one printed file.
    int pageCount(int page) const {
        const QString info = run(QStringLiteral("pdfinfo"), {file(page)});
        for (const QString& line : info.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
        return -1;
    }
    static bool toolsPresent() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
    }

private:
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dir_;
    int printed_ = 0;
    PrinterFactory previous_;
};

// A fixed date on the sheet while it lives.
class FixedPrintDate {
public:
    explicit FixedPrintDate(QDate date) : previous_(setDateSource([date] { return date; })) {}
    ~FixedPrintDate() { setDateSource(previous_); }
    FixedPrintDate(const FixedPrintDate&) = delete;
    FixedPrintDate& operator=(const FixedPrintDate&) = delete;

private:
    DateSource previous_;
};

} // namespace qm::test
