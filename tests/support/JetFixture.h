#pragma once

#include "jetwrite.h"
#include <QList>
#include <QString>
#include <QTemporaryDir>

// Builds small reference databases for tests with the project's own Jet writer.
class JetFixture {
public:
    // Writes the tables into a fresh file and returns its path (empty on failure, with the
    // writer's error in lastError()).
    QString write(const QList<jet::Table>& tables, const QString& name = "fixture.mdb");
    // Reads every data/reference/*.tsv table (the shipped data), for tests that start from
    // the real tables and change one.
    static QList<jet::Table> shippedTables();
    QString lastError() const { return error_; }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString error_;
};

// Shorthand for a column.
jet::Column col(const QString& name, jet::ColumnType type, int maxChars = 50);
