#pragma once

#include "TableReader.h"
#include "platform/RunTimeError.h"

#include <memory>
#include <vector>
// mdbtools.h includes glib inside its extern "C" block, where glib's C++ templates cannot be
// declared: glib comes first.
#include <glib.h>
#include <mdbtools.h>

// A table of an open database read through libmdb, with every pointer, offset and length in
// the file checked (JetPreflight.h) before libmdb or this code follows it. A check that fails
// throws the error the caller names: the table, or for the catalog the database, is
// unreadable.

namespace qm {

struct FreeTableDefinition {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TableDefinition = std::unique_ptr<MdbTableDef, FreeTableDefinition>;

// Reads the definition of the table whose catalog entry is given (the entry must outlive it)
// and its columns. Throws failure when its pages, its columns or its owned-pages map cannot
// be followed.
TableDefinition openDefinition(MdbCatalogEntry& entry, const RunTimeError& failure);

// The position of the named column (in any case) in the definition's column list, or -1.
int findColumn(const MdbTableDef* def, const QString& name);

// Every row of the table in the order libmdb delivers them, with the cells of the columns at
// the given positions (-1: a missing column). Throws failure on a row, a field or a page map
// that cannot be followed, and on a Memo value kept outside its row.
QList<CellRow> readRows(MdbTableDef* def, const std::vector<int>& positions,
                        const RunTimeError& failure);

} // namespace qm
