#include "JetTable.h"

#include "JetPreflight.h"
#include "platform/RunTimeError.h"

#include <cstring>

namespace qm {

namespace {

// A column's number picks its bit in each row's null mask, and a row holds at most the
// table's row width of columns (deleted ones included). A number at or beyond that width,
// or more columns than it, would take a row's flags from outside the row.
bool columnNumbersFit(MdbTableDef* def) {
    MdbHandle* mdb = def->entry->mdb;
    if (!mdb_read_pg(mdb, def->entry->table_pg)) return false;
    // The row width is stored just before the count of variable columns.
    const auto rowWidth = unsigned(mdb_get_int16(mdb->pg_buf, mdb->fmt->tab_num_cols_offset - 4));
    if (def->num_cols > rowWidth) return false;
    for (unsigned i = 0; i < def->num_cols; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, i));
        if (col->col_num < 0 || unsigned(col->col_num) >= rowWidth) return false;
    }
    return true;
}

// Calls visit(rowStart, rowSize) for each row of the table, the row's data page in the
// handle's page buffer: the pages its owned-pages map lists in ascending order, each page's
// rows in their order, deleted rows left out. This is libmdb's own table scan, except that
// a listed page that is not one of the table's data pages, or a row whose place on its page
// cannot be found, makes the table unreadable: libmdb would pass over it (with a warning on
// the error output for each such page), and a table would silently lose rows.
template <class Visit> void forEachRow(MdbTableDef* def, const RunTimeError& failure, Visit visit) {
    MdbHandle* mdb = def->entry->mdb;
    const MdbFormatConstants* fmt = mdb->fmt;
    guint32 page = 0;
    for (;;) {
        const gint32 next = mdb_map_find_next(mdb, def->usage_map, unsigned(def->map_sz), page);
        if (next == 0) return;
        // A map of a kind libmdb does not know (-1) makes it read every page of the file
        // instead; a map that goes back would never end.
        if (next < 0 || guint32(next) <= page) throw failure;
        page = guint32(next);
        if (mdb_read_pg(mdb, page) != fmt->pg_size || mdb->pg_buf[0] != MDB_PAGE_DATA ||
            guint32(mdb_get_int32(mdb->pg_buf, 4)) != def->entry->table_pg)
            throw failure;
        const unsigned rows = mdb_get_int16(mdb->pg_buf, fmt->row_count_offset);
        for (unsigned row = 0; row < rows; ++row) {
            int start = 0;
            size_t size = 0;
            const int found = mdb_find_row(mdb, int(row), &start, &size);
            constexpr int deleted = 0x4000;
            if (found == 0 && (start & deleted)) continue;
            if (found != 0 || size == 0) throw failure;
            visit(int(unsigned(start) & RowOffsetMask), size);
        }
    }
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

// The types libmdb's text conversion knows besides the exact numbers; it answers any other
// with an empty text and a warning on the error output, once for each value.
bool hasTextConversion(int colType) {
    switch (colType) {
    case MDB_COMPLEX:
    case MDB_BINARY:
    case MDB_TEXT:
    case MDB_DATETIME:
    case MDB_MEMO:
    case MDB_REPID:
    case MDB_NUMERIC:
        return true;
    default:
        return false;
    }
}

// Any other value as libmdb's text, cut where a bound buffer of bind_size bytes cuts it.
QString valueText(MdbHandle* mdb, const MdbColumn* col, const MdbField& field) {
    if (col->col_type == MDB_OLE) // only its header, as a bound object column hands it out
        return QString::fromUtf8(static_cast<const char*>(field.value), MDB_MEMO_OVERHEAD);
    if (!hasTextConversion(col->col_type)) return QString();
    char* text = col->col_type == MDB_NUMERIC
                     ? mdb_numeric_to_string(mdb, field.start, col->col_scale, col->col_prec)
                     : mdb_col_to_string(mdb, mdb->pg_buf, field.start, col->col_type, field.siz);
    const QString value =
        QString::fromUtf8(text, qsizetype(qstrnlen(text, uint(mdb->bind_size - 1))));
    g_free(text);
    return value;
}

} // namespace

TableDefinition openDefinition(MdbCatalogEntry& entry, const RunTimeError& failure) {
    MdbHandle* mdb = entry.mdb;
    // The owned-pages map is copied and the definition's pages read as soon as the table is:
    // both are checked first.
    if (!ownedPagesMapIsReadable(mdb, entry.table_pg) || !definitionIsComplete(mdb, entry.table_pg))
        throw failure;
    TableDefinition def(mdb_read_table(&entry));
    if (!def || !mdb_read_columns(def.get()) || !columnNumbersFit(def.get())) throw failure;
    return def;
}

int findColumn(const MdbTableDef* def, const QString& name) {
    for (unsigned i = 0; i < def->num_cols; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, i));
        if (QString::fromUtf8(col->name).compare(name, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

QList<CellRow> readRows(MdbTableDef* def, const std::vector<int>& positions,
                        const RunTimeError& failure) {
    MdbHandle* mdb = def->entry->mdb;
    // No column is bound: libmdb would convert a bound column from wherever the row's own
    // offsets point before anything could check them. Each row is cracked here once its
    // layout is checked, and each requested field is checked against its row before it is
    // converted.
    std::vector<MdbField> fields(def->num_cols);
    QList<CellRow> rows;
    forEachRow(def, failure, [&](int rowStart, size_t size) {
        if (!rowLayoutFits(def, rowStart, size) ||
            mdb_crack_row(def, rowStart, size, fields.data()) < 0)
            throw failure;
        CellRow row;
        row.reserve(qsizetype(positions.size()));
        for (const int position : positions) {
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
                throw failure;
            } else if (isExactNumber(col->col_type)) {
                cell.value = exactNumber(col, field);
            } else if (col->col_type == MDB_MEMO && !longValueIsInRow(mdb, field)) {
                // libmdb follows a Memo's page chain for as long as it leads somewhere, and
                // the database's writer keeps every Memo in its row.
                throw failure;
            } else {
                cell.value = valueText(mdb, col, field);
            }
            row.push_back(cell);
        }
        rows.push_back(row);
    });
    return rows;
}

} // namespace qm
