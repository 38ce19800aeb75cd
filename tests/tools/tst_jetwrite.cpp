// Tests of the Jet 4 writer: what it writes is read back through libmdb exactly as the program
// reads it (one table per open, bind by name, NULL from the cracked row, exact numbers from the
// row bytes) and through the mdbtools command-line tools.
#include "jetwrite.h"
#include "support/SanitizerReport.h"

#include <mdbtools.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace jet;

namespace {

// ------------------------------------------------------------------ reading through libmdb

struct Cell {
    // Set from the cracked row's is_null flag, not from the bound text. It stays true for a Cell
    // that no row has filled.
    bool isNull = true;
    QByteArray text; // bound value (UTF-8), as the program gets it
    // The length libmdb reported for the bound value. For text it is compared with the UTF-8 byte
    // count, not the number of characters.
    int len = -1;
    qint64 integer = 0; // exact, from the row bytes (Integer, Long)
    double dbl = 0;     // exact, from the row bytes (Double)
};

// Everything one readTable call learns about a table: its column metadata and the cells of the
// columns asked for. Once error is set, the other fields may be only partly filled.
struct ReadBack {
    QString error; // empty when the table was read
    unsigned numRows = 0;
    QStringList columnNames; // in column-number order
    QList<int> columnTypes;
    QList<int> columnSizes;
    QList<QList<Cell>> rows; // cells in the order of the names asked for
};

// One open per table: a second table read on the same libmdb handle frees the catalog
// entries the first table still points to.
ReadBack readTable(const QString& path, const QString& table, const QStringList& names) {
    ReadBack r;
    // Checked before mdb_open, so a path that is not there gets its own message and never reaches
    // the library.
    if (!QFileInfo::exists(path)) {
        r.error = QStringLiteral("missing file");
        return r;
    }
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) {
        r.error = QStringLiteral("mdb_open failed");
        return r;
    }
    // Kept in a named QByteArray because mdb_read_table_by_name takes a non-const char*, which
    // must stay valid for the call.
    QByteArray tableName = table.toUtf8();
    MdbTableDef* t = mdb_read_table_by_name(mdb, tableName.data(), MDB_TABLE);
    if (!t) {
        mdb_close(mdb);
        r.error = QStringLiteral("table not found");
        return r;
    }
    // Every exit after the table definition is read goes through finish. It frees the definition,
    // then closes the handle, then returns r with the given error. An empty error means the table
    // was read.
    auto finish = [&](const QString& error) {
        mdb_free_tabledef(t);
        mdb_close(mdb);
        r.error = error;
        return r;
    };
    // Columns must be read before the rewind, the column listing and binding by name below.
    if (!mdb_read_columns(t)) return finish(QStringLiteral("mdb_read_columns failed"));
    mdb_rewind_table(t);
    // The record count stored with the table. compareTable checks it apart from the number of rows
    // actually fetched, since either can disagree with what was written.
    r.numRows = t->num_rows;
    QList<MdbColumn*> cols;
    for (unsigned i = 0; i < t->num_cols; ++i) {
        // Kept in column-number order, so index[i] below reaches the MdbColumn for the i-th
        // requested name.
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        cols.append(col);
        r.columnNames.append(QString::fromUtf8(col->name));
        r.columnTypes.append(col->col_type);
        r.columnSizes.append(col->col_size);
    }
    // Each bound buffer is sized to the larger of MDB_BIND_SIZE and the handle's bind_size.
    const size_t bindSize = std::max<size_t>(MDB_BIND_SIZE, mdb->bind_size);
    // One zero-filled buffer and one length per requested name, in the order asked for. Each row's
    // cells are built in this same order.
    std::vector<std::vector<char>> bufs(size_t(names.size()), std::vector<char>(bindSize));
    std::vector<int> lens(size_t(names.size()), -1);
    std::vector<int> index(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        QByteArray n = names[i].toUtf8();
        // Returns the 1-based column number, or less than 1 when no column matches. Matching
        // ignores case, as roundTripAllTypes checks.
        const int c = mdb_bind_column_by_name(t, n.data(), bufs[i].data(), &lens[i]);
        if (c < 1) return finish(QStringLiteral("cannot bind column \"%1\"").arg(names[i]));
        // Stored 0-based so it indexes both cols and fields.
        index[i] = c - 1;
    }
    // One field slot per column, refilled by mdb_crack_row for every row.
    std::vector<MdbField> fields(t->num_cols);
    // mdb_fetch_row fills the bound buffers and lengths. The same row is then found again and
    // cracked to get its NULL flags and the offsets of its raw values.
    while (mdb_fetch_row(t)) {
        int start = 0;
        size_t size = 0;
        // By now cur_row has moved past the fetched row, hence the -1.
        if (mdb_find_row(mdb, int(t->cur_row) - 1, &start, &size) != 0)
            return finish(QStringLiteral("mdb_find_row failed"));
        // Cracking fills fields[].is_null and each column's cur_value_start, which the exact reads
        // below use on mdb->pg_buf.
        if (mdb_crack_row(t, start & 0x1fff, size, fields.data()) < 0)
            return finish(QStringLiteral("mdb_crack_row failed"));
        QList<Cell> row;
        for (int i = 0; i < names.size(); ++i) {
            MdbColumn* col = cols[index[i]];
            Cell c;
            c.isNull = fields[size_t(index[i])].is_null;
            // The bound buffer is read as a NUL-terminated C string.
            c.text = QByteArray(bufs[i].data());
            c.len = lens[i];
            // Exact numbers come straight from the page bytes at the column's value offset, so
            // they do not depend on libmdb's text formatting. Text and Memo cells keep only text
            // and len.
            if (!c.isNull) {
                // The casts to short and int sign-extend the 16-bit and 32-bit fields, so -32768
                // and INT32_MIN read back negative.
                if (col->col_type == MDB_INT)
                    c.integer = short(mdb_get_int16(mdb->pg_buf, col->cur_value_start));
                else if (col->col_type == MDB_LONGINT)
                    c.integer = int(mdb_get_int32(mdb->pg_buf, col->cur_value_start));
                else if (col->col_type == MDB_DOUBLE)
                    c.dbl = mdb_get_double(mdb->pg_buf, col->cur_value_start);
            }
            row.append(c);
        }
        r.rows.append(row);
    }
    // Success also goes through finish, which frees the table and closes the handle; r.error stays
    // empty.
    return finish(QString());
}

// Names in the table's column order. They serve both to ask readTable for every column and to
// compare with the names libmdb lists.
QStringList columnNames(const Table& t) {
    QStringList n;
    for (const Column& c : t.columns)
        n.append(c.name);
    return n;
}

// A NULL written to a Boolean column reads back as false, so false is expected. Every other value
// is expected unchanged.
Value expectedValue(const Column& c, const Value& v) {
    if (c.type == ColumnType::Boolean && std::holds_alternative<std::monostate>(v)) return false;
    return v;
}

// As libmdb formats a Double (C printf "%.16g"; QString::asprintf would drop the sign of -0).
QByteArray g16(double d) {
    // 64 bytes hold any %.16g result: at most 16 significant digits, a sign, a point and an
    // exponent such as e-300.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16g", d);
    return QByteArray(buf);
}

// A short, readable form of a value for failure messages. Text is cut to 60 characters and put in
// quotes.
QString describe(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return QStringLiteral("NULL");
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    if (const qint64* i = std::get_if<qint64>(&v)) return QString::number(*i);
    // 17 significant digits tell any two doubles apart, so a difference in the last bit still
    // shows in the message.
    if (const double* d = std::get_if<double>(&v)) return QString::number(*d, 'g', 17);
    return QLatin1Char('"') + std::get<QString>(v).left(60) + QLatin1Char('"');
}

// The first difference between what was written and what libmdb returns, or "".
QString compareCell(const Column& col, const Value& written, const Cell& got) {
    const Value v = expectedValue(col, written);
    switch (col.type) {
    // Booleans are handled before the NULL branch because expectedValue never leaves them NULL.
    // False must come back null-flagged with text "0", and true not null with text "1", each with
    // length 1.
    case ColumnType::Boolean: {
        const bool b = std::get<bool>(v);
        if (got.isNull != !b || got.text != (b ? "1" : "0") || got.len != 1)
            return QStringLiteral("Boolean %1: got \"%2\" null=%3")
                .arg(b)
                .arg(got.text)
                .arg(got.isNull);
        return {};
    }
    default:
        break;
    }
    // A NULL of any other type must come back null-flagged, with empty bound text and length 0.
    if (std::holds_alternative<std::monostate>(v)) {
        if (!got.isNull || !got.text.isEmpty() || got.len != 0)
            return QStringLiteral("NULL: got \"%1\" null=%2 len=%3")
                .arg(QString::fromUtf8(got.text))
                .arg(got.isNull)
                .arg(got.len);
        return {};
    }
    // From here on the expected value is not NULL, so a null flag is a mismatch in itself.
    if (got.isNull) return QStringLiteral("%1: got NULL").arg(describe(v));
    switch (col.type) {
    case ColumnType::Integer:
    case ColumnType::Long: {
        // Both the exact integer from the row bytes and the bound text must match. For example,
        // -32768 must read as the number -32768 and as the text "-32768".
        const qint64 i = std::get<qint64>(v);
        if (got.integer != i || got.text != QByteArray::number(i))
            return QStringLiteral("%1: got %2 / \"%3\"").arg(i).arg(got.integer).arg(got.text);
        return {};
    }
    case ColumnType::Double: {
        const double d = std::get<double>(v);
        // Compared bit for bit, so -0.0 differs from 0.0 and 5e-324 must survive exactly. The text
        // must also equal g16, for example "0.1" for 0.1.
        if (std::bit_cast<quint64>(got.dbl) != std::bit_cast<quint64>(d) || got.text != g16(d))
            return QStringLiteral("%1: got %2 / \"%3\"")
                .arg(d, 0, 'g', 17)
                .arg(got.dbl, 0, 'g', 17)
                .arg(got.text);
        return {};
    }
    // Text and Memo: the bound UTF-8 must decode to the written string. The reported length must
    // equal the byte count, so "é" has length 2.
    default: {
        const QString s = std::get<QString>(v);
        const QString g = QString::fromUtf8(got.text);
        if (g != s || got.len != got.text.size())
            return QStringLiteral("%1: got \"%2\" len=%3")
                .arg(describe(v), g.left(60))
                .arg(got.len);
        return {};
    }
    }
}

// Returns the first mismatch as a message naming the table, and for a cell its 1-based row and
// column name. Returns an empty string when everything matches.
QString compareTable(const Table& t, const ReadBack& r) {
    if (!r.error.isEmpty()) return QStringLiteral("%1: %2").arg(t.name, r.error);
    // The stored record count and the number of rows fetched are checked separately, since either
    // can disagree with the rows written.
    if (r.numRows != unsigned(t.rows.size()))
        return QStringLiteral("%1: RecordCount %2, wrote %3")
            .arg(t.name)
            .arg(r.numRows)
            .arg(t.rows.size());
    if (r.rows.size() != t.rows.size())
        return QStringLiteral("%1: fetched %2 rows, wrote %3")
            .arg(t.name)
            .arg(r.rows.size())
            .arg(t.rows.size());
    // The column order must match too, because cells are compared by position.
    if (r.columnNames != columnNames(t))
        return QStringLiteral("%1: columns %2").arg(t.name, r.columnNames.join(u'|'));
    for (int ri = 0; ri < t.rows.size(); ++ri) {
        for (int ci = 0; ci < t.columns.size(); ++ci) {
            // Cells in r.rows follow the order of the requested names. Every caller passes
            // columnNames(t), so ci points to the same column on both sides.
            const QString d = compareCell(t.columns[ci], t.rows[ri][ci], r.rows[ri][ci]);
            if (!d.isEmpty())
                return QStringLiteral("%1 row %2 column \"%3\": %4")
                    .arg(t.name)
                    .arg(ri + 1)
                    .arg(t.columns[ci].name, d);
        }
    }
    return {};
}

// ------------------------------------------------------------------ mdbtools CLI

QString toolsDir() {
    // The folder of the mdbtools binaries. When it is empty, the command-line checks are skipped.
    return qEnvironmentVariable("MDB_TOOLS_BIN");
}

// The result of one child process. exitCode stays -1, and out and err stay empty, when the child
// timed out or did not exit normally.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

Run run(const QString& program, const QStringList& args) {
    QProcess p;
    // Both variables are removed from the child's environment, as initTestCase removes them from
    // this process. Neither value from the caller's environment reaches a tool.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("MDBPATH"));
    env.remove(QStringLiteral("MDBICONV"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // Two minutes per run. A timeout or crash leaves exitCode at -1, which no expected code
    // matches.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Empty when the child failed as it means to: with `code` and without a sanitizer's report.
QString failedAsMeant(const Run& r, int code) {
    // A report line is returned as the failure text before the exit code is looked at, so it fails
    // the check even when the code is the one expected.
    if (const QString report = qm::test::sanitizerReport(r.err); !report.isEmpty()) return report;
    if (r.exitCode != code)
        return QStringLiteral("exit code %1: %2")
            .arg(r.exitCode)
            .arg(QString::fromLocal8Bit(r.err));
    return {};
}

Run mdbTool(const QString& tool, const QStringList& args) {
    // Tools run only from the configured folder, by full path, so PATH plays no part.
    return run(toolsDir() + QLatin1Char('/') + tool, args);
}

QStringList lines(const QByteArray& out) {
    // Trailing empty lines are dropped, including the one after the final newline, so empty output
    // gives an empty list.
    QStringList l = QString::fromUtf8(out).split(QLatin1Char('\n'));
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// What mdb-export prints for a table (default options: CSV, text quoted, quotes doubled,
// NULL and "" both empty, Boolean 1/0, Double "%.16g").
QByteArray expectedExport(const Table& t) {
    // The header line comes first: the column names, unquoted and joined by commas.
    QByteArray out = columnNames(t).join(u',').toUtf8() + '\n';
    for (const QList<Value>& row : t.rows) {
        QByteArrayList cells;
        for (int ci = 0; ci < t.columns.size(); ++ci) {
            const Value v = expectedValue(t.columns[ci], row[ci]);
            // NULL and empty text both print as an empty field, so the export cannot tell them
            // apart. Non-empty text is quoted with inner quotes doubled, so a"b prints as "a""b".
            if (std::holds_alternative<std::monostate>(v))
                cells.append(QByteArray());
            else if (const bool* b = std::get_if<bool>(&v))
                cells.append(*b ? "1" : "0");
            else if (const qint64* i = std::get_if<qint64>(&v))
                cells.append(QByteArray::number(*i));
            else if (const double* d = std::get_if<double>(&v))
                cells.append(g16(*d));
            else if (std::get<QString>(v).isEmpty())
                cells.append(QByteArray());
            else
                cells.append('"' + std::get<QString>(v).toUtf8().replace('"', "\"\"") + '"');
        }
        // Every record ends with a newline, including the last.
        out += cells.join(',') + '\n';
    }
    return out;
}

// Records of CSV as mdb-export writes it (quoted fields may hold newlines).
QList<QByteArrayList> parseCsv(const QByteArray& data) {
    QList<QByteArrayList> records;
    QByteArrayList rec;
    QByteArray field;
    // any records whether the current record has content since the last newline. A newline always
    // closes a record, so a blank line yields one empty field.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (quoted) {
            // Inside quotes, a doubled quote gives one literal quote and skips the second. A
            // single quote ends the quoted part, and commas and newlines in between stay part of
            // the field.
            if (c == '"' && i + 1 < data.size() && data[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            rec.append(field);
            field.clear();
            any = true;
        } else if (c == '\n') {
            rec.append(field);
            records.append(rec);
            rec.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Input ending without a newline still yields its last record. Input ending in a newline adds
    // none, so "a,b\n" gives exactly one record.
    if (any) {
        rec.append(field);
        records.append(rec);
    }
    return records;
}

// ------------------------------------------------------------------ test data

Table allTypesTable() {
    Table t;
    t.name = QStringLiteral("All Types");
    // Covers all six column types. The numbers after the Text entries are lengths in characters,
    // 10 and 255.
    t.columns = {
        {QStringLiteral("Flag"), ColumnType::Boolean},
        {QStringLiteral("Small"), ColumnType::Integer},
        {QStringLiteral("Big"), ColumnType::Long},
        {QStringLiteral("Real"), ColumnType::Double},
        {QStringLiteral("Short Text"), ColumnType::Text, 10},
        {QStringLiteral("Long Text"), ColumnType::Text, 255},
        {QStringLiteral("Default on/off"), ColumnType::Boolean},
        {QStringLiteral("Notes"), ColumnType::Memo},
    };
    // Two 255-character non-ASCII strings, used to fill a Text(255) column exactly to its limit.
    const QString e255(255, QChar(0x00E9));
    const QString o255(255, QChar(0x03A9));
    // Each call appends one row, with one value per column in column order.
    auto row = [&](Value a, Value b, Value c, Value d, Value e, Value f, Value g, Value h) {
        t.rows.append({a, b, c, d, e, f, g, h});
    };
    // N is the NULL value. S builds text from UTF-8 literals.
    const Value N = std::monostate{};
    auto S = [](const char* utf8) { return Value(QString::fromUtf8(utf8)); };
    // The first two rows hold the smallest and largest Integer and Long values. The second row's
    // empty texts must stay zero-length text and not become NULL.
    row(true, qint64(-32768), qint64(INT32_MIN), 0.1, S("abc"), S("plain ASCII"), false, S("memo"));
    row(false, qint64(32767), qint64(INT32_MAX), 4.0 / 3.0, S(""), S(""), true, S(""));
    row(N, N, N, N, N, N, N, N); // NULL in every type (Booleans read as false)
    // -0.0 is told apart from 0.0 by the bit-for-bit Double check and by %.16g printing "-0".
    row(true, qint64(0), qint64(0), -0.0, S("é"), S("éé"), N, S("ééé"));
    row(false, qint64(-1), qint64(-1), 0.6000000000000001, S("Ω€"), S("漢字かな한글"), true,
        S("Ωmega € and 漢字"));
    row(true, qint64(1), qint64(1), 1e300, S("\xC4\x80"),
        S("a\xC4\x80"
          "b"),
        false,
        S("\xC4\x80\xC4\x80\xC4\x80")); // U+0100: low byte 00, never compressed
    // 5e-324 is the smallest positive subnormal double, so it tests exact storage at the bottom of
    // the range.
    row(false, qint64(12345), qint64(-123456789), 5e-324, S("ab"), S("abc"), true, N);
    row(true, qint64(-12345), qint64(123456789), -2.5e-300,
        S("\xC3\xBF\xC3\xBE"
          "x"),
        S("tab\tnew\nline\rcr \"quote\" \\back\\ ,comma"), false, S("line 1\nline 2\r\n\"q\""));
    row(false, qint64(7), qint64(7), 123456789.125, S("\xC2\xA0\x01\x7F"), Value(e255), false,
        Value(QString(3000, QLatin1Char('m'))));
    row(true, qint64(8), qint64(8), -1.0, S("x"), Value(o255), true,
        Value(QString(1500, QChar(0x03A9))));
    row(true, qint64(9), qint64(9), 2.0, S("\xEF\xBF\xBD\xEF\xBF\xBF"), S("A\xEF\xBB\xBF"), true,
        S("\xEF\xBF\xBE"));
    return t;
}

// Has columns but no rows. Its stored record count must read back as 0, and its export must be the
// header line alone.
Table emptyTable() {
    Table t;
    t.name = QStringLiteral("Empty");
    t.columns = {{QStringLiteral("Id"), ColumnType::Long},
                 {QStringLiteral("Name"), ColumnType::Text, 20}};
    return t;
}

// Two rows over Text, Integer and Boolean columns, including a column named Order.
Table smallTable() {
    Table t;
    t.name = QStringLiteral("Operating Mode");
    t.columns = {{QStringLiteral("ModeId"), ColumnType::Text, 50},
                 {QStringLiteral("Name"), ColumnType::Text, 50},
                 {QStringLiteral("Order"), ColumnType::Integer},
                 {QStringLiteral("Ignore1"), ColumnType::Boolean}};
    t.rows = {{QStringLiteral("HD"), QStringLiteral("HD Video Downconvert"), qint64(1), false},
              {QStringLiteral("T"), QStringLiteral("Test"), qint64(2), true}};
    return t;
}

// A few thousand rows over several hundred data pages (the usage map outgrows 64 bytes).
Table largeTable(int rows = 6000) {
    Table t;
    t.name = QStringLiteral("Large");
    t.columns = {{QStringLiteral("Id"), ColumnType::Long},
                 {QStringLiteral("Half"), ColumnType::Double},
                 {QStringLiteral("Odd"), ColumnType::Boolean},
                 {QStringLiteral("Text"), ColumnType::Text, 255}};
    // Every 4th row has 200 é, and the others have 240 letters from a run of 20 Greek capitals, so
    // row lengths vary. Every 7th Double and every 11th text are NULL, and Odd is true for odd i.
    for (int i = 0; i < rows; ++i) {
        QString s;
        if (i % 4 == 0)
            s = QStringLiteral("row %1 ").arg(i) + QString(200, QChar(0x00E9));
        else
            s = QStringLiteral("row %1 ").arg(i) + QString(240, QChar(0x0391 + i % 20));
        t.rows.append({qint64(i), i % 7 == 0 ? Value() : Value(i * 0.5), i % 2 == 1,
                       i % 11 == 0 ? Value() : Value(s)});
    }
    return t;
}

QString tempPath(const QTemporaryDir& dir, const QString& name) {
    return dir.filePath(name);
}

// Logs the writer's error as a warning, so a failing QVERIFY(writeOk(...)) still shows the reason.
bool writeOk(const QString& path, const QList<Table>& tables) {
    QString error;
    const bool ok = writeDatabase(path, tables, &error);
    if (!ok) qWarning("writeDatabase: %s", qPrintable(error));
    return ok;
}

// Returns empty bytes when the file cannot be opened.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestJetWrite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qunsetenv("MDBPATH"); // an empty MDBPATH element + a missing file loops forever
        qunsetenv("MDBICONV");
        // Every test writes its files into this one temporary folder, which is removed along with
        // the test object.
        QVERIFY(dir.isValid());
    }

    // ---------------------------------------------------------- round trips through libmdb

    void roundTripAllTypes() {
        const QString path = tempPath(dir, QStringLiteral("alltypes.mdb"));
        const QList<Table> tables = {allTypesTable(), emptyTable(), smallTable()};
        QVERIFY(writeOk(path, tables));
        for (const Table& t : tables) { // one table per open
            const ReadBack r = readTable(path, t.name, columnNames(t));
            const QString diff = compareTable(t, r);
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
        // column metadata as Access would describe it
        const ReadBack r = readTable(path, QStringLiteral("All Types"), {});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.columnTypes, (QList<int>{MDB_BOOL, MDB_INT, MDB_LONGINT, MDB_DOUBLE, MDB_TEXT,
                                            MDB_TEXT, MDB_BOOL, MDB_MEMO}));
        // Text sizes are in bytes, two per character: Text(10) is 20 and Text(255) is 510. Boolean
        // and Memo report 0.
        QCOMPARE(r.columnSizes, (QList<int>{0, 2, 4, 8, 20, 510, 0, 0}));
        // case-insensitive table and column lookup, as libmdb does it
        const ReadBack lower =
            readTable(path, QStringLiteral("all types"), {QStringLiteral("default ON/OFF")});
        // Both the lower-case table name and the mixed-case column name must resolve.
        QVERIFY2(lower.error.isEmpty(), qPrintable(lower.error));
        QCOMPARE(lower.rows.size(), allTypesTable().rows.size());
        QCOMPARE(readTable(path, QStringLiteral("No Such Table"), {}).error,
                 QStringLiteral("table not found"));
    }

    void roundTripLargeTable() {
        const QString path = tempPath(dir, QStringLiteral("large.mdb"));
        const Table big = largeTable();
        const QList<Table> tables = {smallTable(), big, emptyTable()};
        QVERIFY(writeOk(path, tables));
        // 600 pages of 4096 bytes. The file must exceed that for the large table to span several
        // hundred data pages.
        QVERIFY2(QFileInfo(path).size() > 600 * 4096, "expected several hundred data pages");
        for (const Table& t : tables) {
            const QString diff = compareTable(t, readTable(path, t.name, columnNames(t)));
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
    }

    void roundTripManyRowsPerPage() {
        // 3-byte rows: the 255-rows-per-page limit, not the space, ends each page
        Table t;
        t.name = QStringLiteral("Flags");
        t.columns = {{QStringLiteral("F"), ColumnType::Boolean}};
        // At 255 rows per page, 1000 rows need at least four data pages, since 1000 / 255 is about
        // 3.9.
        for (int i = 0; i < 1000; ++i)
            t.rows.append({Value(i % 3 == 0)});
        const QString path = tempPath(dir, QStringLiteral("flags.mdb"));
        QVERIFY(writeOk(path, {t}));
        const QString diff = compareTable(t, readTable(path, t.name, columnNames(t)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void roundTripWideTable() {
        // 255 columns with 64-character names: a table definition over 10 pages
        Table t;
        // The table name and every column name are exactly kMaxNameChars long.
        t.name = QStringLiteral("W").repeated(kMaxNameChars);
        for (int i = 0; i < kMaxColumns; ++i) {
            Column c;
            // Names such as "Column 007 ", padded with é, ê or ë up to kMaxNameChars.
            c.name = QStringLiteral("Column %1 ").arg(i, 3, 10, QLatin1Char('0'));
            c.name += QString(kMaxNameChars - c.name.size(), QChar(0x00E9 + i % 3));
            // i % 6 gives the values 0 to 5 in turn, and maxChars runs from 1 to 255.
            c.type = ColumnType(i % 6);
            c.maxChars = 1 + i % 255;
            t.columns.append(c);
        }
        for (int r = 0; r < 3; ++r) {
            QList<Value> row;
            for (int i = 0; i < kMaxColumns; ++i) {
                // The third row is NULL in every column.
                if (r == 2) {
                    row.append(Value());
                    continue;
                }
                switch (t.columns[i].type) {
                case ColumnType::Boolean:
                    row.append((i + r) % 2 == 0);
                    break;
                case ColumnType::Integer:
                    row.append(qint64(i * (r ? -1 : 1)));
                    break;
                case ColumnType::Long:
                    // i * 100000 stays within Long: at most 254 * 100000 = 25,400,000.
                    row.append(qint64(i * 100000 * (r ? -1 : 1)));
                    break;
                case ColumnType::Double:
                    row.append(i / 7.0);
                    break;
                case ColumnType::Text:
                    // Text cells hold the column number, cut to the column's length.
                    row.append(QString::number(i).left(t.columns[i].maxChars));
                    break;
                case ColumnType::Memo:
                    row.append(QStringLiteral("m%1").arg(i));
                    break;
                }
            }
            t.rows.append(row);
        }
        const QString path = tempPath(dir, QStringLiteral("wide.mdb"));
        QVERIFY(writeOk(path, {t}));
        const QString diff = compareTable(t, readTable(path, t.name, columnNames(t)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // The command-line export is compared only when MDB_TOOLS_BIN names a folder.
        if (!toolsDir().isEmpty()) {
            const Run e = mdbTool(QStringLiteral("mdb-export"), {path, t.name});
            QCOMPARE(e.exitCode, 0);
            QCOMPARE(e.out, expectedExport(t));
        }
    }

    void roundTripManyTables() {
        // more usage maps than one holder page takes
        QList<Table> tables;
        // 150 tables, each with one to three rows (i % 3 + 1 of them).
        for (int i = 0; i < 150; ++i) {
            Table t;
            t.name = QStringLiteral("Table %1").arg(i, 3, 10, QLatin1Char('0'));
            t.columns = {{QStringLiteral("N"), ColumnType::Long}};
            for (int r = 0; r <= i % 3; ++r)
                t.rows.append(QList<Value>{qint64(i * 10 + r)});
            tables.append(t);
        }
        const QString path = tempPath(dir, QStringLiteral("many.mdb"));
        QVERIFY(writeOk(path, tables));
        for (const Table& t : tables) {
            const QString diff = compareTable(t, readTable(path, t.name, columnNames(t)));
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
        if (!toolsDir().isEmpty()) {
            const Run r = mdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path});
            QCOMPARE(r.exitCode, 0);
            QStringList names;
            for (const Table& t : tables)
                names.append(t.name);
            // mdb-tables -1 prints one name per line, and the names must come in the order the
            // tables were written.
            QCOMPARE(lines(r.out), names);
        }
    }

    void emptyDatabase() {
        const QString path = tempPath(dir, QStringLiteral("none.mdb"));
        QVERIFY(writeOk(path, {}));
        // An empty database is exactly four pages of 4096 bytes.
        QCOMPARE(QFileInfo(path).size(), 4 * 4096);
        MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        QVERIFY(mdb);
        GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
        QVERIFY(catalog);
        int user = 0;
        // Only user tables are counted, so the catalog's system tables do not make the count
        // nonzero.
        for (guint i = 0; i < catalog->len; ++i)
            user += mdb_is_user_table(static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i)));
        mdb_close(mdb);
        QCOMPARE(user, 0);
        if (!toolsDir().isEmpty()) {
            const Run r = mdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path});
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(lines(r.out), QStringList());
        }
    }

    void headerAndDeterminism() {
        const QList<Table> tables = {allTypesTable(), smallTable()};
        QString error;
        // Two builds from the same tables must give identical bytes.
        const auto a = buildDatabase(tables, &error);
        QVERIFY2(a, qPrintable(error));
        const auto b = buildDatabase(tables, &error);
        QVERIFY(b);
        QCOMPARE(*a, *b);
        QCOMPARE(a->size() % 4096, 0);
        QCOMPARE(quint8(a->at(0)), 0x00);
        // Offset 4 holds the 16-byte signature, including its final NUL. Offset 0x14 holds the
        // version byte.
        QCOMPARE(a->mid(4, 16), QByteArray("Standard Jet DB\0", 16));
        QCOMPARE(quint8(a->at(0x14)), 1); // Jet 4
        // the RC4 mask over zero plaintext, and the masked database key 0
        QCOMPARE(a->mid(0x18, 4).toHex(), QByteArray("b56f0362"));
        QCOMPARE(a->mid(0x3E, 4).toHex(), QByteArray("fb8abc4e"));
        QCOMPARE(quint8(a->at(2 * 4096)), 0x02); // MSysObjects tdef at page 2
        // the file written is the image built
        const QString path = tempPath(dir, QStringLiteral("det.mdb"));
        QVERIFY(writeOk(path, tables));
        // writeDatabase must write exactly the image buildDatabase returns.
        QCOMPARE(readFile(path), *a);
    }

    // ---------------------------------------------------------- mdbtools command-line tools

    void mdbToolsCli() {
        if (toolsDir().isEmpty())
            QSKIP("mdbtools command-line tools not found (MDB_TOOLS_BIN is empty)");
        const QString path = tempPath(dir, QStringLiteral("cli.mdb"));
        const QList<Table> tables = {smallTable(), allTypesTable(), emptyTable(), largeTable(3000)};
        QVERIFY(writeOk(path, tables));
        const Run list = mdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path});
        QCOMPARE(list.exitCode, 0);
        // The order written, not sorted.
        QCOMPARE(lines(list.out),
                 (QStringList{QStringLiteral("Operating Mode"), QStringLiteral("All Types"),
                              QStringLiteral("Empty"), QStringLiteral("Large")}));
        const Run sys = mdbTool(QStringLiteral("mdb-tables"),
                                {QStringLiteral("-1"), QStringLiteral("-S"), path});
        // -S adds the system tables to the listing.
        QVERIFY(lines(sys.out).contains(QStringLiteral("MSysObjects")));
        for (const Table& t : tables) {
            const Run e = mdbTool(QStringLiteral("mdb-export"), {path, t.name});
            QCOMPARE(e.exitCode, 0);
            // On a mismatch, the first differing line is reported, each side cut to 200 bytes,
            // rather than both full exports.
            if (e.out != expectedExport(t)) {
                const QByteArrayList got = e.out.split('\n'), want = expectedExport(t).split('\n');
                for (int i = 0; i < qMax(got.size(), want.size()); ++i) {
                    if (got.value(i) != want.value(i))
                        QFAIL(qPrintable(QStringLiteral("%1 line %2:\n got: %3\nwant: %4")
                                             .arg(t.name)
                                             .arg(i + 1)
                                             .arg(QString::fromUtf8(got.value(i).left(200)),
                                                  QString::fromUtf8(want.value(i).left(200)))));
                }
            }
            // parseCsv keeps quoted newlines inside one record, so the count is the header plus
            // one record per row.
            QCOMPARE(parseCsv(e.out).size(), t.rows.size() + 1);
        }
        const Run schema = mdbTool(QStringLiteral("mdb-schema"), {path});
        QCOMPARE(schema.exitCode, 0);
        // mdb-schema must list the Text(10) column with its length.
        QVERIFY(schema.out.contains("[Short Text]\t\t\tText (10)"));
    }

    // ---------------------------------------------------------- refusals

    void refusesText_data() {
        QTest::addColumn<QByteArray>("tsv");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("reason");
        // Every case starts with this valid header and first row, so the bad row is data row 2
        // unless the case says otherwise.
        const QByteArray h = "@table My Table\nId:Long\tSmall:Integer\tB:Boolean\tD:Double\t"
                             "Name:Text(5)\tM:Memo\n";
        const QByteArray ok = "1\t1\t0\t1.5\tabc\tm\n";
        auto add = [&](const char* name, const QByteArray& rowText, int row, const char* column,
                       const char* reason) {
            QTest::newRow(name) << h + ok + rowText << QStringLiteral("My Table") << row
                                << QString::fromUtf8(column) << QString::fromUtf8(reason);
        };
        add("integer too big", "2\t32768\t0\t1\ta\tm\n", 2, "Small", "outside -32768..32767");
        add("integer too small", "2\t-32769\t0\t1\ta\tm\n", 2, "Small", "outside");
        add("integer fraction", "2\t1.5\t0\t1\ta\tm\n", 2, "Small", "not an integer");
        add("integer text", "2\tabc\t0\t1\ta\tm\n", 2, "Small", "not an integer");
        // An empty Integer cell is refused. NULL is written as \N, as parsesTextFormat shows.
        add("integer empty", "2\t\t0\t1\ta\tm\n", 2, "Small", "not an integer");
        // A leading space is refused, not trimmed.
        add("integer blank", "2\t 1\t0\t1\ta\tm\n", 2, "Small", "not an integer");
        add("long too big", "2147483648\t1\t0\t1\ta\tm\n", 2, "Id", "outside");
        add("long too small", "-2147483649\t1\t0\t1\ta\tm\n", 2, "Id", "outside");
        add("long huge", "99999999999999999999999\t1\t0\t1\ta\tm\n", 2, "Id", "out of range");
        add("long exponent", "1e3\t1\t0\t1\ta\tm\n", 2, "Id", "not an integer");
        // Booleans take integers only: parsesTextFormat reads -1 and 5 as true and 0 as false,
        // while "yes" and 0.5 are refused.
        add("boolean word", "2\t1\tyes\t1\ta\tm\n", 2, "B", "Boolean");
        add("boolean fraction", "2\t1\t0.5\t1\ta\tm\n", 2, "B", "Boolean");
        add("double word", "2\t1\t0\tabc\ta\tm\n", 2, "D", "not a number");
        add("double comma", "2\t1\t0\t1,5\ta\tm\n", 2, "D", "not a number");
        add("double nan", "2\t1\t0\tnan\ta\tm\n", 2, "D", "not a number");
        add("double inf", "2\t1\t0\tinf\ta\tm\n", 2, "D", "not a number");
        // Overflow to infinity is refused. The reason is empty, so any message passes the reason
        // check.
        add("double overflow", "2\t1\t0\t1e999\ta\tm\n", 2, "D", "");
        add("text too long", "2\t1\t0\t1\tabcdef\tm\n", 2, "Name", "longer than Text(5)");
        // Six é are six characters, one over Text(5).
        add("text too long non-ASCII",
            "2\t1\t0\t1\t\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\tm\n", 2, "Name",
            "longer");
        add("text outside BMP", "2\t1\t0\t1\t\xF0\x9F\x98\x80\tm\n", 2, "Name",
            "Basic Multilingual");
        add("memo outside BMP", "2\t1\t0\t1\ta\t\xF0\x9F\x98\x80\n", 2, "M", "Basic Multilingual");
        // The explicit length 14 keeps the embedded NUL in the QByteArray.
        add("text NUL", QByteArray("2\t1\t0\t1\ta\0b\tm\n", 14), 2, "Name", "U+0000");
        add("text BOM first", "2\t1\t0\t1\t\xEF\xBB\xBFx\tm\n", 2, "Name", "U+FEFF");
        add("invalid UTF-8", "2\t1\t0\t1\t\xC3\tm\n", 2, "Name", "UTF-8");
        add("unknown escape", "2\t1\t0\t1\ta\\x\tm\n", 2, "Name", "escape");
        add("lone backslash", "2\t1\t0\t1\ta\\\tm\n", 2, "Name", "backslash");
        // Cell-count errors name a row but no column, so the column is empty.
        add("too few cells", "2\t1\t0\t1\ta\n", 2, "", "5 cells");
        add("too many cells", "2\t1\t0\t1\ta\tm\tx\n", 2, "", "7 cells");
        // A blank line between rows counts as a row of one cell, hence row 2 with "1 cells". Blank
        // lines at the very end are allowed, as parsesLineEnds shows.
        add("blank line inside", "\n3\t1\t0\t1\ta\tm\n", 2, "", "1 cells");
        add("memo too long", "2\t1\t0\t1\ta\t" + QByteArray(4100, 'x') + "\n", 2, "M",
            "too long to store inline");
        // Rows 2 and 3 are valid, so the error must point at row 4.
        add("third row", "2\t1\t0\t1\ta\tm\n3\t1\t0\t1\ta\tm\n4\t1\t0\t1\ta\t\xF0\x9F\x98\x80\n", 4,
            "M", "");

        // Header errors use row 0, so the message must name no row at all.
        auto addHeader = [&](const char* name, const QByteArray& header, const char* column,
                             const char* reason) {
            QTest::newRow(name) << "@table H\n" + header + "\n"
                                << QStringLiteral("H") << 0 << QString::fromUtf8(column)
                                << QString::fromUtf8(reason);
        };
        addHeader("unknown type", "A:Integer\tB:Currency", "B", "unknown column type");
        addHeader("type case", "A:integer", "A", "unknown column type");
        addHeader("text without length", "A:Text", "A", "unknown column type");
        addHeader("text 0", "A:Text(0)", "A", "1..255");
        addHeader("text 256", "A:Text(256)", "A", "1..255");
        // A header cell without a type is named by its position, "#1".
        addHeader("no type", "A", "#1", "<Column Name>:<Type>");
        // Column names clash ignoring case, so "a" repeats "A".
        addHeader("duplicate column", "A:Integer\ta:Long", "a", "already defined");
        addHeader("empty column name", "A:Integer\t:Long", "", "empty column name");
        addHeader("column name too long", QString(65, u'c').toUtf8() + ":Long",
                  QString(65, u'c').toUtf8().constData(), "longer than 64");
        addHeader("column name blank", "A :Long", "A ", "blank");

        // a row wider than a page can hold, without any memo
        QByteArray wide = "@table Wide\n";
        QByteArray wrow;
        // Eight cells of 230 Omega and a last one of 250 make 2090 characters, 4180 bytes at two
        // per character, more than a 4096-byte page. The error must name T8.
        for (int i = 0; i < 9; ++i) {
            wide += (i ? "\t" : "") + QByteArray("T") + QByteArray::number(i) + ":Text(255)";
            wrow += (i ? "\t" : "") + QString(i == 8 ? 250 : 230, QChar(0x03A9)).toUtf8();
        }
        QTest::newRow("row too long")
            << wide + "\n" + wrow + "\n"
            << QStringLiteral("Wide") << 1 << QStringLiteral("T8") << QStringLiteral("row needs");
    }

    void refusesText() {
        QFETCH(QByteArray, tsv);
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, reason);
        QString error;
        bool refused = false;
        // A refusal may come from parsing or from building. Either counts, and the message is
        // checked the same way.
        const auto t = parseTableText(tsv, &error);
        if (!t) {
            refused = true;
        } else {
            const auto image = buildDatabase({*t}, &error);
            refused = !image;
        }
        QVERIFY2(refused, "the writer accepted it");
        QVERIFY2(error.contains(QStringLiteral("table \"%1\"").arg(table)), qPrintable(error));
        if (row > 0)
            QVERIFY2(error.contains(QStringLiteral(", row %1").arg(row)), qPrintable(error));
        else
            QVERIFY2(!error.contains(QStringLiteral(", row ")), qPrintable(error));
        if (!column.isEmpty())
            QVERIFY2(error.contains(QStringLiteral("column \"%1\"").arg(column)),
                     qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void refusesValues_data() {
        QTest::addColumn<int>("index");
        // Each row carries only an index into valueCases().
        for (int i = 0; i < int(valueCases().size()); ++i)
            QTest::newRow(valueCases()[size_t(i)].name) << i;
    }

    void refusesValues() {
        QFETCH(int, index);
        const ValueCase& c = valueCases()[size_t(index)];
        QString error;
        // -2 lies outside every expected index, so a writer that never sets errorTable fails the
        // comparison.
        int errorTable = -2;
        const auto image = buildDatabase(c.tables(), &error, &errorTable);
        QVERIFY2(!image, "the writer accepted it");
        QCOMPARE(errorTable, c.errorTable);
        if (!c.table.isEmpty())
            QVERIFY2(error.contains(QStringLiteral("table \"%1\"").arg(c.table)),
                     qPrintable(error));
        if (c.row > 0)
            QVERIFY2(error.contains(QStringLiteral(", row %1").arg(c.row)), qPrintable(error));
        if (!c.column.isEmpty())
            QVERIFY2(error.contains(QStringLiteral("column \"%1\"").arg(c.column)),
                     qPrintable(error));
        QVERIFY2(error.contains(c.reason), qPrintable(error));
    }

    void convertsValues() {
        // programmatic values are converted like text cells when that is faithful
        Table t;
        t.name = QStringLiteral("Conv");
        t.columns = {{QStringLiteral("I"), ColumnType::Integer},
                     {QStringLiteral("L"), ColumnType::Long},
                     {QStringLiteral("D"), ColumnType::Double},
                     {QStringLiteral("B"), ColumnType::Boolean},
                     {QStringLiteral("T"), ColumnType::Text, 30}};
        // Values of other kinds are converted when the result is exact. 7.0 becomes Long 7,
        // "2.5e-3" becomes Double 0.0025, and qint64 42 becomes Text "42". true for a Double
        // becomes -1.0, and any nonzero number for a Boolean becomes true.
        t.rows = {{QStringLiteral("-12"), 7.0, qint64(3), QStringLiteral("-1"), qint64(42)},
                  {true, QStringLiteral("+2147483647"), QStringLiteral("2.5e-3"), qint64(5), 0.1},
                  {QStringLiteral("32767"), false, true, 2.0, QStringLiteral("x")}};
        Table want = t;
        want.rows = {{qint64(-12), qint64(7), 3.0, true, QStringLiteral("42")},
                     {qint64(-1), qint64(2147483647), 0.0025, true, QStringLiteral("0.1")},
                     {qint64(32767), qint64(0), -1.0, true, QStringLiteral("x")}};
        const QString path = tempPath(dir, QStringLiteral("conv.mdb"));
        QVERIFY(writeOk(path, {t}));
        const QString diff = compareTable(want, readTable(path, t.name, columnNames(t)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void refusesTooManyDataPages() {
        // one ~4 KB row per page: 32441 data pages are one more than an inline usage map holds
        Table t;
        t.name = QStringLiteral("Huge");
        t.columns = {{QStringLiteral("M"), ColumnType::Memo}};
        const Value memo = QString(4030, QLatin1Char('x'));
        t.rows.fill({memo}, 32441);
        QString error;
        // The build alone must refuse it and name the page count.
        QVERIFY(!buildDatabase({t}, &error));
        QVERIFY2(error.contains(QStringLiteral("table \"Huge\"")) &&
                     error.contains(QStringLiteral("32441 data pages")),
                 qPrintable(error));
    }

    // ---------------------------------------------------------- the text format

    void parsesTextFormat() {
        // Starts with a UTF-8 byte order mark and uses CRLF line ends. The name "A:B" shows that
        // only the last colon splits a header cell into name and type.
        const QByteArray text =
            "\xEF\xBB\xBF@table Character Windows\r\n"
            "Name:Text(40)\tDefault on/off:Boolean\tTop:Integer\tRate:Double\tNote:Memo\tId:Long"
            "\tA:B:Integer\r\n"
            "a\\\\b\\tc\\nd\\re\t-1\t-32768\t1.5\t\\N\t2147483647\t0\r\n"
            "\\N\t0\t\\N\t\\N\t\\\\N\t\\N\t\\N\r\n"
            "\t5\t+7\t-2.5E+3\t\t-2147483648\t1\r\n"
            "\xC3\xA9 \xCE\xA9\xE2\x82\xAC \xE6\xBC\xA2\t0\t0\t.5\tx\t0\t2"; // no final newline
        QString error;
        const auto t = parseTableText(text, &error);
        QVERIFY2(t, qPrintable(error));
        QCOMPARE(t->name, QStringLiteral("Character Windows"));
        QCOMPARE(t->columns.size(), 7);
        QCOMPARE(t->columns[0].name, QStringLiteral("Name"));
        QCOMPARE(t->columns[0].type, ColumnType::Text);
        QCOMPARE(t->columns[0].maxChars, 40);
        QCOMPARE(t->columns[1].name, QStringLiteral("Default on/off"));
        QCOMPARE(t->columns[1].type, ColumnType::Boolean);
        QCOMPARE(t->columns[2].type, ColumnType::Integer);
        QCOMPARE(t->columns[3].type, ColumnType::Double);
        QCOMPARE(t->columns[4].type, ColumnType::Memo);
        QCOMPARE(t->columns[5].type, ColumnType::Long);
        QCOMPARE(t->columns[6].name, QStringLiteral("A:B"));
        QCOMPARE(t->rows.size(), 4);
        // "\\\\N" reads as the literal text \N, not NULL. Boolean -1 and 5 are true and 0 is
        // false. "+7", "-2.5E+3" and ".5" all parse.
        const QList<QList<Value>> want = {
            {QStringLiteral("a\\b\tc\nd\re"), true, qint64(-32768), 1.5, Value(),
             qint64(2147483647), qint64(0)},
            {Value(), false, Value(), Value(), QStringLiteral("\\N"), Value(), Value()},
            {QString(""), true, qint64(7), -2500.0, QString(""), qint64(INT32_MIN), qint64(1)},
            {QString::fromUtf8("\xC3\xA9 \xCE\xA9\xE2\x82\xAC \xE6\xBC\xA2"), false, qint64(0), 0.5,
             QStringLiteral("x"), qint64(0), qint64(2)}};
        for (int r = 0; r < want.size(); ++r) {
            for (int c = 0; c < want[r].size(); ++c) {
                QVERIFY2(t->rows[r][c] == want[r][c],
                         qPrintable(QStringLiteral("row %1 column %2: %3, want %4")
                                        .arg(r + 1)
                                        .arg(c + 1)
                                        .arg(describe(t->rows[r][c]), describe(want[r][c]))));
            }
        }
        // "" stays a zero-length text, not NULL
        QVERIFY(std::holds_alternative<QString>(t->rows[2][0]));

        // and it survives the round trip
        const QString path = tempPath(dir, QStringLiteral("parsed.mdb"));
        QVERIFY(writeOk(path, {*t}));
        const QString diff = compareTable(*t, readTable(path, t->name, columnNames(*t)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void parsesLineEnds_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("LF") << QByteArray("@table T\nA:Integer\n1\n2\n") << 2;
        QTest::newRow("no final newline") << QByteArray("@table T\nA:Integer\n1\n2") << 2;
        QTest::newRow("CRLF") << QByteArray("@table T\r\nA:Integer\r\n1\r\n2\r\n") << 2;
        // Trailing blank lines, including a CRLF one, are not rows.
        QTest::newRow("blank lines at end")
            << QByteArray("@table T\nA:Integer\n1\n2\n\n\r\n\n") << 2;
        QTest::newRow("header only") << QByteArray("@table T\nA:Integer\n") << 0;
        QTest::newRow("header only no newline") << QByteArray("@table T\nA:Integer") << 0;
        // With a single Text column, a blank line is a row holding empty text, so there are two
        // rows.
        QTest::newRow("one text column, empty text")
            << QByteArray("@table T\nA:Text(5)\n\nx\n") << 2;
        QTest::newRow("tab after @table") << QByteArray("@table\tT\nA:Integer\n1\n") << 1;
    }

    void parsesLineEnds() {
        QFETCH(QByteArray, text);
        QFETCH(int, rows);
        QString error;
        const auto t = parseTableText(text, &error);
        QVERIFY2(t, qPrintable(error));
        QCOMPARE(t->name, QStringLiteral("T"));
        QCOMPARE(t->rows.size(), rows);
    }

    void refusesBadFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("@table");
        QTest::newRow("no @table") << QByteArray("T\nA:Integer\n") << QStringLiteral("@table");
        QTest::newRow("@table without name")
            << QByteArray("@table \nA:Integer\n") << QStringLiteral("@table");
        // "@tables" is not "@table" followed by a name.
        QTest::newRow("@tables") << QByteArray("@tables T\nA:Integer\n")
                                 << QStringLiteral("@table");
        QTest::newRow("no header") << QByteArray("@table T\n") << QStringLiteral("header");
        QTest::newRow("empty header") << QByteArray("@table T\n\n1\n") << QStringLiteral("header");
    }

    void refusesBadFile() {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!parseTableText(text, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // ---------------------------------------------------------- the jetwrite tool

    void tool() {
        // Skipped unless QM_BIN_DIR holds a built jetwrite.
        const QString jetwrite = qEnvironmentVariable("QM_BIN_DIR") + QStringLiteral("/jetwrite");
        if (!QFileInfo(jetwrite).isExecutable()) QSKIP("jetwrite is not built");
        QTemporaryDir d;
        // The file names sort the other way round from the argument order, so a sorted listing
        // would fail the order check.
        const QString a = d.filePath(QStringLiteral("b_first.tsv"));
        const QString b = d.filePath(QStringLiteral("a_second.tsv"));
        const QString bad = d.filePath(QStringLiteral("bad.tsv"));
        const QString out = d.filePath(QStringLiteral("out.mdb"));
        auto write = [](const QString& path, const QByteArray& text) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        QVERIFY(write(a, "@table First Table\nId:Long\tName:Text(10)\n1\tone\n2\t\\N\n"));
        QVERIFY(write(b, "@table Second\nOn/off:Boolean\n-1\n0\n"));
        QVERIFY(write(bad, "@table Bad One\nId:Long\tSmall:Integer\n1\t2\n2\t40000\n"));

        Run r = run(jetwrite, {QStringLiteral("-o"), out, a, b});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.err.isEmpty());
        QVERIFY(QFileInfo::exists(out));
        // b was written just above with valid content, so the result is used without checking it.
        const Table second = *parseTableText(readFile(b), nullptr);
        QCOMPARE(compareTable(second, readTable(out, second.name, columnNames(second))), QString());
        if (!toolsDir().isEmpty()) {
            const Run list = mdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), out});
            // in the order given, not sorted
            QCOMPARE(lines(list.out),
                     (QStringList{QStringLiteral("First Table"), QStringLiteral("Second")}));
        }

        // any error: message naming the file, exit code 1, the old output untouched
        const QByteArray before = readFile(out);
        // A failing run must leave the existing output byte for byte as it was.
        r = run(jetwrite, {QStringLiteral("-o"), out, a, bad});
        QCOMPARE(failedAsMeant(r, 1), QString());
        QVERIFY2(r.err.startsWith(("jetwrite: " + bad + ": ").toUtf8()), r.err.constData());
        QVERIFY2(r.err.contains("table \"Bad One\", row 2 (line 4), column \"Small\""),
                 r.err.constData());
        QCOMPARE(readFile(out), before);

        const QString out2 = d.filePath(QStringLiteral("out2.mdb"));
        r = run(jetwrite,
                {QStringLiteral("-o"), out2, a, d.filePath(QStringLiteral("missing.tsv"))});
        QCOMPARE(failedAsMeant(r, 1), QString());
        QVERIFY2(r.err.startsWith(
                     "jetwrite: " + d.filePath(QStringLiteral("missing.tsv")).toUtf8() + ": "),
                 r.err.constData());
        // A missing input leaves no output file at all.
        QVERIFY(!QFileInfo::exists(out2));

        // the same table twice: refused, naming the second file
        r = run(jetwrite, {QStringLiteral("-o"), out2, a, a});
        QCOMPARE(failedAsMeant(r, 1), QString());
        QVERIFY2(r.err.contains("already defined"), r.err.constData());
        QVERIFY(!QFileInfo::exists(out2));

        r = run(jetwrite, {a});
        QCOMPARE(failedAsMeant(r, 2), QString()); // no -o: the usage
        r = run(jetwrite, {QStringLiteral("-o"), out2});
        // -o with no inputs still succeeds and writes the four-page empty database.
        QCOMPARE(r.exitCode, 0); // no tables: a database with only the catalog
        QCOMPARE(QFileInfo(out2).size(), 4 * 4096);
    }

    // ---------------------------------------------------------- the built reference database

    void referenceDatabase() {
        const QDir data(qEnvironmentVariable("QM_DATA_DIR") + QStringLiteral("/reference"));
        // Sorted by file name, which is also the order the database must list its tables in.
        const QStringList files =
            data.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
        if (files.isEmpty()) QSKIP("no data/reference/*.tsv yet");
        const QString mdb = qEnvironmentVariable("QM_BIN_DIR") + QStringLiteral("/nerlsys.mdb");
        QVERIFY2(QFileInfo::exists(mdb), qPrintable(mdb));
        QList<Table> tables;
        for (const QString& f : files) {
            QString error;
            const auto t = parseTableText(readFile(data.filePath(f)), &error);
            QVERIFY2(t, qPrintable(f + QStringLiteral(": ") + error));
            tables.append(*t);
        }
        // every value, through libmdb, one table per open
        for (const Table& t : tables) {
            const QString diff = compareTable(t, readTable(mdb, t.name, columnNames(t)));
            QVERIFY2(diff.isEmpty(), qPrintable(diff + QStringLiteral(" (is nerlsys.mdb stale?)")));
        }
        if (toolsDir().isEmpty())
            QSKIP("mdbtools command-line tools not found (MDB_TOOLS_BIN is empty)");
        const Run list = mdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), mdb});
        QCOMPARE(list.exitCode, 0);
        QStringList names;
        for (const Table& t : tables)
            names.append(t.name);
        QCOMPARE(lines(list.out), names); // exactly one table per file, in file-name order
        for (const Table& t : tables) {
            const Run e = mdbTool(QStringLiteral("mdb-export"), {mdb, t.name});
            QCOMPARE(e.exitCode, 0);
            // parseCsv counts the header as a record, hence the -1.
            QCOMPARE(parseCsv(e.out).size() - 1, t.rows.size());
            QCOMPARE(e.out, expectedExport(t));
        }
    }

private:
    // One refusal case for tables built in code. tables builds the input, and errorTable is the
    // index buildDatabase must report. table, row, column and reason are pieces the message must
    // contain; an empty string or row 0 means that piece is not checked.
    struct ValueCase {
        const char* name;
        std::function<QList<Table>()> tables;
        int errorTable;
        QString table;
        int row;
        QString column;
        QString reason;
    };

    static const std::vector<ValueCase>& valueCases() {
        // Built once, on first use. The data function and the test index the same vector.
        static const std::vector<ValueCase> cases = [] {
            std::vector<ValueCase> v;
            // Builds two tables: smallTable first, then "Prog", whose row 1 is NULL in Col and
            // whose row 2 holds the value under test. So most cases expect table index 1 and row
            // 2.
            auto one = [](ColumnType type, Value value, int maxChars = 255) {
                return [=] {
                    Table t;
                    t.name = QStringLiteral("Prog");
                    t.columns = {{QStringLiteral("Ok"), ColumnType::Long},
                                 {QStringLiteral("Col"), type, maxChars}};
                    t.rows = {{qint64(1), Value()}, {qint64(2), value}};
                    return QList<Table>{smallTable(), t};
                };
            };
            auto add = [&](const char* name, std::function<QList<Table>()> f, int errorTable,
                           const char* table, int row, const char* column, const char* reason) {
                v.push_back({name, std::move(f), errorTable, QString::fromUtf8(table), row,
                             QString::fromUtf8(column), QString::fromUtf8(reason)});
            };
            add("string for Integer", one(ColumnType::Integer, QStringLiteral("abc")), 1, "Prog", 2,
                "Col", "not an integer");
            add("qint64 for Integer", one(ColumnType::Integer, qint64(40000)), 1, "Prog", 2, "Col",
                "outside -32768..32767");
            add("string for Integer out of range",
                one(ColumnType::Integer, QStringLiteral("-40000")), 1, "Prog", 2, "Col", "outside");
            add("double for Long", one(ColumnType::Long, 1.5), 1, "Prog", 2, "Col",
                "not an integer");
            // 1 << 31 is 2147483648, one more than the largest Long.
            add("qint64 for Long", one(ColumnType::Long, qint64(1) << 31), 1, "Prog", 2, "Col",
                "outside");
            add("double NaN", one(ColumnType::Double, std::nan("")), 1, "Prog", 2, "Col",
                "not finite");
            // 2^53 + 1 is the smallest positive integer a double cannot hold exactly.
            add("inexact qint64 for Double", one(ColumnType::Double, (qint64(1) << 53) + 1), 1,
                "Prog", 2, "Col", "no exact Double");
            add("string for Boolean", one(ColumnType::Boolean, QStringLiteral("true")), 1, "Prog",
                2, "Col", "Boolean");
            add("double for Boolean", one(ColumnType::Boolean, 0.5), 1, "Prog", 2, "Col",
                "Boolean");
            add("bool for Text", one(ColumnType::Text, true), 1, "Prog", 2, "Col", "not text");
            add("text too long", one(ColumnType::Text, QStringLiteral("abcd"), 3), 1, "Prog", 2,
                "Col", "longer than Text(3)");
            add("surrogate pair", one(ColumnType::Memo, QString::fromUtf8("\xF0\x9F\x98\x80")), 1,
                "Prog", 2, "Col", "Basic Multilingual");
            add("lone surrogate", one(ColumnType::Text, QString(QChar(0xD800))), 1, "Prog", 2,
                "Col", "surrogate");
            add("NUL", one(ColumnType::Text, QString(QChar(0))), 1, "Prog", 2, "Col", "U+0000");
            add("memo too long", one(ColumnType::Memo, QString(2100, QChar(0x03A9))), 1, "Prog", 2,
                "Col", "too long to store inline");
            // Column-length errors use row 0, since they concern the definition and not a cell.
            add("text length 0", one(ColumnType::Text, QStringLiteral(""), 0), 1, "Prog", 0, "Col",
                "1..255");
            add("text length 256", one(ColumnType::Text, QStringLiteral(""), 256), 1, "Prog", 0,
                "Col", "1..255");
            // ColumnType(42) is not one of the types the writer handles.
            add("bad column type", one(ColumnType(42), Value()), 1, "Prog", 0, "Col",
                "unknown column type");
            add(
                "wrong cell count",
                [] {
                    Table t = smallTable();
                    // Removing the last cell of row 2 leaves 3 of its 4 cells.
                    t.rows[1].removeLast();
                    return QList<Table>{t};
                },
                0, "Operating Mode", 2, "", "3 cells");
            add(
                "too many columns",
                [] {
                    Table t;
                    t.name = QStringLiteral("Too Wide");
                    // 256 columns, one more than the 255 that roundTripWideTable writes.
                    for (int i = 0; i < 256; ++i)
                        t.columns.append({QStringLiteral("C%1").arg(i), ColumnType::Boolean});
                    return QList<Table>{t};
                },
                0, "Too Wide", 0, "", "256 columns");
            add(
                "no columns",
                [] {
                    Table t;
                    t.name = QStringLiteral("Bare");
                    return QList<Table>{t};
                },
                0, "Bare", 0, "", "no columns");
            add(
                "duplicate table",
                [] {
                    // The upper-cased name clashes with smallTable's name when case is ignored, so
                    // the third table, index 2, is refused.
                    Table t = smallTable();
                    t.name = t.name.toUpper();
                    return QList<Table>{smallTable(), emptyTable(), t};
                },
                2, "OPERATING MODE", 0, "", "already defined");
            add(
                "catalog name",
                [] {
                    Table t = smallTable();
                    t.name = QStringLiteral("MSysObjects");
                    return QList<Table>{t};
                },
                0, "MSysObjects", 0, "", "reserved");
            add(
                "table name too long",
                [] {
                    Table t = smallTable();
                    // A 65-character name, one over the limit. The case does not check the message
                    // for the table name.
                    t.name = QString(65, QLatin1Char('t'));
                    return QList<Table>{t};
                },
                0, "", 0, "", "longer than 64");
            add(
                "empty table name",
                [] {
                    Table t = smallTable();
                    t.name.clear();
                    return QList<Table>{t};
                },
                0, "", 0, "", "empty table name");
            return v;
        }();
        return cases;
    }

    QTemporaryDir dir;
};

QTEST_GUILESS_MAIN(TestJetWrite)
#include "tst_jetwrite.moc"
