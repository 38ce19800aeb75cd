// jetwrite: a minimal Jet 4 (.mdb) writer for the read-only reference database.
//
// The layout is the subset of Jet 4 that libmdb reads: no indexes, no LVAL pages, inline
// memos only, usage maps stored inline. Output is byte-for-byte deterministic.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace jet {

enum class ColumnType { Boolean, Integer, Long, Double, Text, Memo };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int maxChars = 255; // Text only: 1..255
};

using Value = std::variant<std::monostate /*NULL*/, bool, qint64, double, QString>;

struct Table {
    QString name;
    QList<Column> columns;
    QList<QList<Value>> rows;
};

// Limits of the layout this writer supports.
inline constexpr int kMaxNameChars = 64;  // table and column names (Access limit)
inline constexpr int kMaxColumns = 255;   // null-mask bit / column number is read as one byte
inline constexpr int kMaxRowBytes = 4060; // Access row limit; memos are stored inline
inline constexpr int kMaxTextChars = 255;

// Parses one table in the text format (tools/jetwrite/README.md); on error returns nullopt
// and sets *error (naming the table, the 1-based data row and the column where they apply).
std::optional<Table> parseTableText(const QByteArray& utf8, QString* error);

// Builds the whole .mdb image; refuses what it cannot store faithfully. If errorTable is given,
// it receives the index of the table an error is about (-1 if none).
std::optional<QByteArray> buildDatabase(const QList<Table>& tables, QString* error,
                                        int* errorTable = nullptr);

// buildDatabase + QSaveFile: on error the file at path is left untouched.
bool writeDatabase(const QString& path, const QList<Table>& tables, QString* error);

// Helpers, also used by the tests.
QString columnTypeName(const Column& column); // "Integer", "Text(20)", ...
// Converts v to the stored form for column c (QString for Text/Memo, qint64 for Integer/Long,
// double for Double, bool for Boolean; NULL stays NULL, except Boolean which becomes false).
// On refusal returns nullopt and sets *why (without table/row/column prefix).
std::optional<Value> normalizeValue(const Column& c, const Value& v, QString* why);

} // namespace jet
