#include "TableReader.h"

#include "JetPreflight.h"
#include "platform/RunTimeError.h"

#include <QFileInfo>
#include <cstring>
#include <mdbtools.h>
#include <memory>
#include <vector>

namespace qm {

namespace {

// libmdb reads the catalog's table definition from this page of every database.
constexpr unsigned long kCatalogDefinitionPage = 2;

// A table that is missing or cannot be read is reported alike.
RunTimeError unreadableTable(const QString& table) {
    return RunTimeError(
        RunTimeError::TableNotFound,
        QStringLiteral("The database engine cannot find the input table or query '%1'.")
            .arg(table));
}

// Owns one open database and at most one table definition; closes both on every path,
// including a failure half-way through opening.
class OpenTable {
public:
    OpenTable(const QString& dbPath, const QString& table) {
        // libmdb searches MDBPATH for a name it cannot find and can loop forever on an
        // empty element there, so a missing file never reaches it.
        const QFileInfo info(dbPath);
        if (!info.isFile())
            throw RunTimeError(RunTimeError::FileNotFound,
                               QStringLiteral("Could not find file '%1'.").arg(dbPath));
        mdb_.reset(mdb_open(QFile::encodeName(info.absoluteFilePath()).constData(), MDB_NOFLAGS));
        // The catalog is a table too (its definition on page 2); its rows are walked as soon
        // as it is read, so its owned-pages map is checked first. The catalog is read once:
        // reading it again would free the entries earlier reads handed out.
        MdbCatalogEntry* entry = nullptr;
        if (mdb_ && ownedPagesMapIsReadable(mdb_.get(), kCatalogDefinitionPage)) {
            mdb_read_catalog(mdb_.get(), MDB_TABLE);
            entry = mdb_get_catalogentry_by_name(mdb_.get(), table.toUtf8().constData());
        }
        if (!mdb_ || mdb_->num_catalog == 0)
            throw RunTimeError(RunTimeError::UnrecognizedFormat,
                               QStringLiteral("Unrecognized database format '%1'.").arg(dbPath));
        if (entry && ownedPagesMapIsReadable(mdb_.get(), entry->table_pg))
            def_.reset(mdb_read_table(entry));
        if (!def_ || !mdb_read_columns(def_.get()) || !columnNumbersFit())
            throw unreadableTable(table);
    }

    MdbHandle* mdb() const { return mdb_.get(); }
    MdbTableDef* def() const { return def_.get(); }

private:
    // A column's number picks its bit in each row's null mask, and a row holds at most the
    // table's row width of columns (deleted ones included). A number at or beyond that width,
    // or more columns than it, would take a row's flags from outside the row.
    bool columnNumbersFit() const {
        MdbHandle* mdb = mdb_.get();
        MdbTableDef* def = def_.get();
        if (!mdb_read_pg(mdb, def->entry->table_pg)) return false;
        // The row width is stored just before the count of variable columns.
        const auto rowWidth =
            unsigned(mdb_get_int16(mdb->pg_buf, mdb->fmt->tab_num_cols_offset - 4));
        if (def->num_cols > rowWidth) return false;
        for (unsigned i = 0; i < def->num_cols; ++i) {
            const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, i));
            if (col->col_num < 0 || unsigned(col->col_num) >= rowWidth) return false;
        }
        return true;
    }

    struct CloseDatabase {
        void operator()(MdbHandle* h) const { mdb_close(h); }
    };
    struct FreeTable {
        void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
    };
    // Declared in this order so the table is freed before the database closes.
    std::unique_ptr<MdbHandle, CloseDatabase> mdb_;
    std::unique_ptr<MdbTableDef, FreeTable> def_;
};

// The position of the named column in the table's column list, or -1.
int findColumn(MdbTableDef* def, const QString& name) {
    for (unsigned i = 0; i < def->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        if (QString::fromUtf8(col->name).compare(name, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

// A number from the field's bytes, which hold at least the type's width.
Cell::Value exactNumber(const MdbColumn* col, const MdbField& field) {
    const auto* p = static_cast<const unsigned char*>(field.value);
    switch (col->col_type) {
    case MDB_BYTE:
        return qint64(p[0]);
    case MDB_INT:
        return qint64(static_cast<qint16>(mdb_get_int16(field.value, 0)));
    case MDB_LONGINT:
        return qint64(static_cast<qint32>(mdb_get_int32(field.value, 0)));
    case MDB_FLOAT:
        return double(mdb_get_single(field.value, 0));
    case MDB_DOUBLE:
        return mdb_get_double(field.value, 0);
    case MDB_MONEY: {
        qint64 raw = 0;
        std::memcpy(&raw, p, sizeof raw);
        return double(raw) / 10000.0;
    }
    default:
        return std::monostate{};
    }
}

bool isExactNumber(int colType) {
    switch (colType) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
        return true;
    default:
        return false;
    }
}

// Any other value as libmdb's text, cut where a bound buffer of bind_size bytes cuts it.
QString valueText(MdbHandle* mdb, const MdbColumn* col, const MdbField& field) {
    if (col->col_type == MDB_OLE) // only its header, as a bound object column hands it out
        return QString::fromUtf8(static_cast<const char*>(field.value), MDB_MEMO_OVERHEAD);
    char* text = col->col_type == MDB_NUMERIC
                     ? mdb_numeric_to_string(mdb, field.start, col->col_scale, col->col_prec)
                     : mdb_col_to_string(mdb, mdb->pg_buf, field.start, col->col_type, field.siz);
    const QString value =
        QString::fromUtf8(text, qsizetype(qstrnlen(text, uint(mdb->bind_size - 1))));
    g_free(text);
    return value;
}

} // namespace

TableContents readTable(const QString& dbPath, const QString& table, const QStringList& columns) {
    OpenTable open(dbPath, table);
    MdbHandle* mdb = open.mdb();
    MdbTableDef* def = open.def();
    mdb_rewind_table(def);

    // Cells go by the column's position in the table's column list: the numbers stored in
    // the file may have gaps left by deleted columns.
    std::vector<int> requested;
    for (const QString& name : columns)
        requested.push_back(findColumn(def, name));

    // No column is bound: libmdb would convert a bound column from wherever the row's own
    // offsets point before anything could check them. Each row fetched is cracked once more
    // here, and each requested field is checked against its row before it is converted.
    std::vector<MdbField> fields(def->num_cols);
    TableContents contents;
    while (mdb_fetch_row(def)) {
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, def->cur_row - 1, &start, &size) != 0) throw unreadableTable(table);
        const int rowStart = int(unsigned(start) & RowOffsetMask);
        if (mdb_crack_row(def, rowStart, size, fields.data()) < 0) throw unreadableTable(table);

        CellRow row;
        row.reserve(columns.size());
        for (const int position : requested) {
            Cell cell;
            if (position < 0) {
                cell.columnMissing = true;
                row.push_back(cell);
                continue;
            }
            const auto* col =
                static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, position));
            const MdbField& field = fields[position];
            if (col->col_type == MDB_BOOL) {
                // A Yes/No column keeps its value in the null mask: it is never NULL.
                cell.value = !field.is_null;
            } else if (field.is_null) {
                cell.value = std::monostate{};
            } else if (!fieldLiesInRow(field, col->col_type, rowStart, size)) {
                throw unreadableTable(table);
            } else if (isExactNumber(col->col_type)) {
                cell.value = exactNumber(col, field);
            } else {
                cell.value = valueText(mdb, col, field);
            }
            row.push_back(cell);
        }
        contents.rows.push_back(row);
    }
    return contents;
}

void openTableOnly(const QString& dbPath, const QString& table) {
    OpenTable open(dbPath, table);
}

} // namespace qm
