/*
 * Builds small Jet databases for tests: write() stores tables in a file inside the fixture's
 * temporary folder, shippedTables() parses each reference .tsv under QM_DATA_DIR, and col() fills
 * a column description.
 */
#include "JetFixture.h"

#include <QDir>
#include <QFile>

QString JetFixture::write(const QList<jet::Table>& tables, const QString& name) {
    const QString path = dir_.filePath(name);
    // Cleared first, so lastError() reports only this call's failure.
    error_.clear();
    if (!jet::writeDatabase(path, tables, &error_)) return {};
    return path;
}

QList<jet::Table> JetFixture::shippedTables() {
    QList<jet::Table> tables;
    const QDir dir(qEnvironmentVariable("QM_DATA_DIR") + "/reference");
    // Sorted by name, so tables come in the same order each run; unopenable files are skipped
    // silently.
    const QStringList files = dir.entryList({"*.tsv"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QString error;
        if (auto t = jet::parseTableText(file.readAll(), &error))
            tables.push_back(*t);
        else
            qWarning("%s: %s", qPrintable(f), qPrintable(error));
    }
    return tables;
}

jet::Column col(const QString& name, jet::ColumnType type, int maxChars) {
    jet::Column c;
    c.name = name;
    c.type = type;
    c.maxChars = maxChars;
    return c;
}
