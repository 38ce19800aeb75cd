#include "JetPreflight.h"

namespace qm {

namespace {

unsigned get16(const unsigned char* page, int offset) {
    return unsigned(page[offset]) | unsigned(page[offset + 1]) << 8;
}

unsigned long get32(const unsigned char* page, int offset) {
    return get16(page, offset) | (unsigned long)get16(page, offset + 2) << 16;
}

// The bytes libmdb reads a value of the type from, wherever it stands in the row; 0 for the
// types whose conversion takes the field's own size.
std::size_t typeWidth(int columnType) {
    switch (columnType) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_COMPLEX:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    case MDB_OLE:
        return MDB_MEMO_OVERHEAD; // the header before the object or its page pointer
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17; // a sign byte, then 16 bytes of digits
    default:
        return 0;
    }
}

} // namespace

bool ownedPagesMapIsReadable(MdbHandle* mdb, unsigned long definitionPage) {
    const MdbFormatConstants* fmt = mdb->fmt;
    const int pageSize = int(fmt->pg_size);
    const unsigned char* page = mdb->alt_pg_buf;
    // libmdb's page reader fills a whole page for any page that starts inside the file or at
    // its end (zeros past the end) and fails for the pages beyond.
    if (mdb_read_alt_pg(mdb, definitionPage) != pageSize || page[0] != MDB_PAGE_TABLE) return false;
    const unsigned long pageRow = get32(page, fmt->tab_usage_map_offset);
    const unsigned long mapPage = pageRow >> 8;
    const unsigned row = pageRow & 0xff;

    if (mdb_read_alt_pg(mdb, mapPage) != pageSize || page[0] != MDB_PAGE_DATA) return false;
    // A data page lists its rows' start offsets after the row count; rows are stored from the
    // end of the page downwards, so a row ends where the one listed before it starts.
    const int countOffset = fmt->row_count_offset;
    const unsigned rows = get16(page, countOffset);
    const int rowsStart = countOffset + 2 + 2 * int(rows);
    if (row >= rows || rowsStart > pageSize) return false;
    const unsigned start = get16(page, countOffset + 2 + 2 * int(row)) & RowOffsetMask;
    const unsigned end =
        row == 0 ? unsigned(pageSize) : get16(page, countOffset + 2 * int(row)) & RowOffsetMask;
    return int(start) >= rowsStart && start < end && end <= unsigned(pageSize);
}

bool fieldLiesInRow(const MdbField& field, int columnType, int rowStart, std::size_t rowSize) {
    if (field.siz < 0 || field.start < rowStart) return false;
    const auto offset = std::size_t(field.start - rowStart);
    const auto size = std::size_t(field.siz);
    return size >= typeWidth(columnType) && offset <= rowSize && size <= rowSize - offset;
}

} // namespace qm
