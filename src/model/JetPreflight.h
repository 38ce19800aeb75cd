#pragma once

#include <cstddef>
// mdbtools.h includes glib inside its extern "C" block, where glib's C++ templates cannot be
// declared: glib comes first.
#include <glib.h>
#include <mdbtools.h>

// Checks on pointers and offsets in the reference database that libmdb follows without
// testing them. Each check runs on the bytes libmdb is about to follow, before it follows
// them: a check that fails makes the table (or, for the catalog, the database) unreadable
// instead of letting libmdb read through a pointer that leads nowhere.

namespace qm {

// A data page's row offsets carry flags above the offset itself (a deleted or a moved row).
inline constexpr unsigned RowOffsetMask = 0x1fff;

// The table definition on page definitionPage names its owned-pages map (the map of the data
// pages that hold its rows) as one row of a data page. libmdb copies that row as the map and
// reads the map's type byte at the first row fetched; an empty row is copied as a null pointer.
// True when the definition page is a table definition and the map row exists, lies inside its
// page and holds at least that byte. The pages are read through libmdb's own page reader, so
// the check sees the bytes libmdb will see (a database key in the header decrypts every page).
// The free-space map named beside it is left to libmdb: it refuses a missing row itself and
// reads that map only when it writes.
bool ownedPagesMapIsReadable(MdbHandle* mdb, unsigned long definitionPage);

// A field as libmdb cracked it from the row at [rowStart, rowStart + rowSize) of the current
// page: its start and size come from the row's own offsets, unchecked when the size comes out
// negative. True when the field lies inside the row and holds at least the bytes its column's
// type is read from (a Byte 1, an Integer 2, a Long 4, a Money 8 ...).
bool fieldLiesInRow(const MdbField& field, int columnType, int rowStart, std::size_t rowSize);

// libmdb reads a table definition's column descriptors and names across its pages by each
// page's pointer to the next, and reads as many as the definition's counts and name sizes
// say, whatever they say. True when the definition starting on definitionPage holds them all
// in a chain of table definition pages that never comes back to a page it has passed.
bool definitionIsComplete(MdbHandle* mdb, unsigned long definitionPage);

// libmdb cracks a row from its own column count: the null mask at its end, then (for a table
// with variable-length columns) their count and offsets before it, and it takes every
// column's null bit from the mask by the column's number. True when all of these lie inside
// the row at [rowStart, rowStart + rowSize) of the current page and the mask holds a bit for
// each of the table's columns.
bool rowLayoutFits(MdbTableDef* def, int rowStart, std::size_t rowSize);

// A Memo's or an OLE object's bytes start with a header that says where the value is: in the
// row after the header, or on other pages by a chain of page pointers that libmdb follows
// for as long as it leads somewhere. True when the field (checked to lie in its row) holds
// no header or one that keeps the value in the row.
bool longValueIsInRow(const MdbHandle* mdb, const MdbField& field);

} // namespace qm
