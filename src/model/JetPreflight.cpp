#include "JetPreflight.h"

#include <cstdint>
#include <set>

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

// A table definition's pages as libmdb reads across them: the first page whole, each later
// one after its 8-byte header, each found by the pointer at byte 4 of the page before it.
// The pages are read through the handle's second page buffer, which libmdb reads nothing
// from between its own calls.
class DefinitionPages {
public:
    DefinitionPages(MdbHandle* mdb, unsigned long first)
        : mdb_(mdb), pageSize_(std::uint64_t(mdb->fmt->pg_size)) {
        readable_ = read(first);
    }

    // Reads the page that holds the definition's byte at offset, following the chain from the
    // page read last (offsets never go back). False when the chain ends before that page,
    // comes back to a page it has passed or leads to a page that is not a table definition.
    bool reach(std::uint64_t offset) {
        while (readable_ && index_ < pageOf(offset)) {
            readable_ = read(get32(mdb_->alt_pg_buf, 4));
            ++index_;
        }
        return readable_;
    }

    // The byte at offset, on the page reach(offset) read.
    unsigned byteAt(std::uint64_t offset) const {
        const std::uint64_t inPage =
            offset < pageSize_ ? offset : kHeader + (offset - pageSize_) % (pageSize_ - kHeader);
        return mdb_->alt_pg_buf[inPage];
    }

private:
    static constexpr std::uint64_t kHeader = 8;

    std::uint64_t pageOf(std::uint64_t offset) const {
        return offset < pageSize_ ? 0 : 1 + (offset - pageSize_) / (pageSize_ - kHeader);
    }

    bool read(unsigned long page) {
        if (!visited_.insert(page).second) return false;
        return mdb_read_alt_pg(mdb_, page) == mdb_->fmt->pg_size &&
               mdb_->alt_pg_buf[0] == MDB_PAGE_TABLE;
    }

    MdbHandle* mdb_;
    const std::uint64_t pageSize_;
    std::set<unsigned long> visited_;
    std::uint64_t index_ = 0;
    bool readable_ = false;
};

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

bool definitionIsComplete(MdbHandle* mdb, unsigned long definitionPage) {
    const MdbFormatConstants* fmt = mdb->fmt;
    DefinitionPages pages(mdb, definitionPage);
    if (!pages.reach(0)) return false;
    const unsigned char* first = mdb->alt_pg_buf;
    const unsigned columns = get16(first, fmt->tab_num_cols_offset);
    const std::uint64_t indexes = get32(first, fmt->tab_num_ridxs_offset);
    // The descriptors follow the real indexes' entries; the names follow the descriptors,
    // each after its size (one byte in Jet 3, two in Jet 4).
    const std::uint64_t namesStart = fmt->tab_cols_start_offset +
                                     indexes * fmt->tab_ridx_entry_size +
                                     std::uint64_t(columns) * fmt->tab_col_entry_size;
    std::uint64_t offset = namesStart;
    const bool twoByteSizes = !IS_JET3(mdb);
    for (unsigned i = 0; i < columns; ++i) {
        if (!pages.reach(offset)) return false;
        unsigned size = pages.byteAt(offset++);
        if (twoByteSizes) {
            if (!pages.reach(offset)) return false;
            size |= pages.byteAt(offset++) << 8;
        }
        offset += size;
    }
    return offset == 0 || pages.reach(offset - 1);
}

bool rowLayoutFits(MdbTableDef* def, int rowStart, std::size_t rowSize) {
    const MdbHandle* mdb = def->entry->mdb;
    const unsigned char* page = mdb->pg_buf;
    const bool jet3 = IS_JET3(mdb);
    const std::size_t countSize = jet3 ? 1 : 2;
    if (rowSize < countSize) return false;
    const unsigned rowColumns = jet3 ? page[rowStart] : get16(page, rowStart);
    const std::size_t maskSize = (rowColumns + 7) / 8;
    std::size_t needed = countSize + maskSize;
    if (needed > rowSize) return false;
    if (def->num_var_cols > 0) {
        // The count of variable-length fields stands just before the mask, their offsets
        // and the end of their data before it.
        needed += countSize;
        if (needed > rowSize) return false;
        const int countAt = rowStart + int(rowSize - maskSize - countSize);
        const unsigned variable = jet3 ? page[countAt] : get16(page, countAt);
        needed += countSize * (std::size_t(variable) + 1);
        if (needed > rowSize) return false;
    }
    for (unsigned i = 0; i < def->num_cols; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, i));
        if (std::size_t(col->col_num) / 8 >= maskSize) return false;
    }
    return true;
}

bool longValueIsInRow(const MdbHandle* mdb, const MdbField& field) {
    // libmdb reads no header from a shorter field: it stands for an empty value.
    if (field.siz < MDB_MEMO_OVERHEAD) return true;
    constexpr unsigned long inRow = 0x80000000;
    return (get32(mdb->pg_buf, field.start) & inRow) != 0;
}

} // namespace qm
