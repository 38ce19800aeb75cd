#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

// Read-only access to the reference database through libmdb. Every call opens the file,
// reads one table and closes it again: nothing stays open between reads.

namespace qm {

// One cell as stored: NULL, or a value of the column's kind.
struct Cell {
    using Value = std::variant<std::monostate, bool, qint64, double, QString>;
    Value value;
    bool columnMissing = false; // the table has no column of the requested name

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
};

using CellRow = QList<Cell>;

struct TableContents {
    QList<CellRow> rows; // in the order the file delivers them; cells in requested order
};

// Opens the database at dbPath and the table by name and reads every row, taking the
// requested columns by name (a name may repeat). Throws RunTimeError when the file or the
// table cannot be opened; a missing column only marks its cells.
TableContents readTable(const QString& dbPath, const QString& table, const QStringList& columns);

// Opens the database and the table without reading a row, then closes both.
// Throws RunTimeError on any failure.
void openTableOnly(const QString& dbPath, const QString& table);

} // namespace qm
