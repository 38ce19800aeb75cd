// jetwrite -o <out.mdb> <table.tsv>...
// Writes the tables, in the order given, into a new Jet 4 database. On any error it prints
// "jetwrite: <file>: <message>" to stderr, leaves <out.mdb> untouched and exits non-zero.
#include "jetwrite.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

void report(const QString& file, const QString& message) {
    std::fprintf(stderr, "jetwrite: %s: %s\n", qPrintable(file), qPrintable(message));
}

// Exit code 2 marks a command-line error; "-h" prints the same text but returns 0 instead.
int usage() {
    std::fprintf(stderr, "usage: jetwrite -o <out.mdb> [<table.tsv>...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QString out;
    QStringList inputs;
    bool options = true;
    // After "--", every argument is an input, even one starting with '-'. A lone "-" is also kept
    // as an input because of the size check.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && a == QLatin1String("-o")) {
            // "-o" as the last argument is a usage error; a repeated "-o" keeps the last path.
            if (++i >= argc) return usage();
            out = QString::fromLocal8Bit(argv[i]);
        } else if (options && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            usage();
            return 0;
        } else if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            std::fprintf(stderr, "jetwrite: unknown option %s\n", argv[i]);
            return usage();
        } else {
            inputs.append(a);
        }
    }
    if (out.isEmpty()) return usage();

    QList<jet::Table> tables;
    bool failed = false;
    // Every input is read and parsed even after a failure, so one run reports all bad files before
    // exiting 1.
    for (const QString& path : inputs) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            report(path, f.errorString());
            failed = true;
            continue;
        }
        QString error;
        auto t = jet::parseTableText(f.readAll(), &error);
        if (!t) {
            report(path, error);
            failed = true;
            continue;
        }
        tables.append(std::move(*t));
    }
    if (failed) return 1;

    QString error;
    int errorTable = -1;
    const auto image = jet::buildDatabase(tables, &error, &errorTable);
    if (!image) {
        // errorTable indexes tables, which line up with inputs because each input was appended in
        // order. Errors not tied to a table are reported against the output path.
        report(errorTable >= 0 ? inputs[errorTable] : out, error);
        return 1;
    }
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(*image) != image->size() || !file.commit()) {
        report(out, file.errorString());
        return 1;
    }
    return 0;
}
