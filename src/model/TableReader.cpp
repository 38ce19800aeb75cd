#include "TableReader.h"

#include "platform/RunTimeError.h"

#include <QFileInfo>
#include <cstring>
#include <mdbtools.h>
#include <memory>
#include <vector>

namespace qm {

namespace {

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
        // Reading the table by name reads the catalog itself; reading it twice would free
        // what the first read handed out.
        QByteArray name = table.toUtf8();
        if (mdb_) def_.reset(mdb_read_table_by_name(mdb_.get(), name.data(), MDB_TABLE));
        if (!mdb_ || (!def_ && mdb_->num_catalog == 0))
            throw RunTimeError(RunTimeError::UnrecognizedFormat,
                               QStringLiteral("Unrecognized database format '%1'.").arg(dbPath));
        if (!def_ || !mdb_read_columns(def_.get()) || !columnNumbersFit())
            throw RunTimeError(
                RunTimeError::TableNotFound,
                QStringLiteral("The database engine cannot find the input table or query '%1'.")
                    .arg(table));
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

Cell::Value fixedValue(const MdbColumn* col, const MdbField& field) {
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

} // namespace

TableContents readTable(const QString& dbPath, const QString& table, const QStringList& columns) {
    OpenTable open(dbPath, table);
    MdbHandle* mdb = open.mdb();
    MdbTableDef* def = open.def();
    mdb_rewind_table(def);

    // One bound text buffer per distinct table column (libmdb writes up to bind_size bytes).
    // Buffers, lengths and cracked fields all go by the column's position in the table's
    // column list: the numbers stored in the file may have gaps left by deleted columns.
    const size_t bindSize = mdb->bind_size;
    std::vector<int> requested;
    std::vector<std::unique_ptr<char[]>> buffers(def->num_cols);
    std::vector<int> lengths(def->num_cols, 0);
    for (const QString& name : columns) {
        const int position = findColumn(def, name);
        requested.push_back(position);
        if (position < 0 || buffers[position]) continue;
        buffers[position] = std::make_unique<char[]>(bindSize);
        mdb_bind_column(def, position + 1, buffers[position].get(), &lengths[position]);
    }

    std::vector<MdbField> fields(def->num_cols + 1);
    TableContents contents;
    while (mdb_fetch_row(def)) {
        // The bound text cannot tell NULL from "", so the row is cracked once more for the
        // null flags and the exact bytes of numbers; the field of position i is fields[i].
        int start = 0;
        size_t size = 0;
        bool cracked = false;
        if (mdb_find_row(mdb, def->cur_row - 1, &start, &size) == 0)
            cracked = mdb_crack_row(def, start & 0x1fff, size, fields.data()) >= 0;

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
            const MdbField* field = cracked ? &fields[position] : nullptr;
            const char* text = buffers[position].get();
            const int length = lengths[position];
            if (col->col_type == MDB_BOOL) {
                // A Yes/No column keeps its value in the null mask: it is never NULL.
                cell.value = field ? !field->is_null : text[0] == '1';
            } else if (field && field->is_null) {
                cell.value = std::monostate{};
            } else if (field && isExactNumber(col->col_type)) {
                cell.value = fixedValue(col, *field);
            } else if (!field && length == 0 && col->col_type != MDB_TEXT &&
                       col->col_type != MDB_MEMO) {
                cell.value = std::monostate{};
            } else {
                cell.value = QString::fromUtf8(text, length);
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
