#pragma once

#include "JetTable.h"

#include <optional>

// The catalog ("MSysObjects", its definition on page 2 of every database) read with the
// checked reader of JetTable.h instead of libmdb's catalog reader. That reader binds the
// catalog's columns, which converts each value before anything could check where it lies, and
// parses each row's property block ("LvProp") and follows its page chain by lengths and
// pointers it never tests. The database's writer never writes a property block, and nothing
// here uses one.

namespace qm {

// The catalog entry of the table listed under name, as libmdb's catalog would hand it out:
// the first row of object type "table" (Type 1) whose Name matches (ASCII case-insensitive,
// on the first 256 bytes of its UTF-8), its definition page the low 24 bits of its Id; no
// entry when no such row matches. Throws failure when the catalog cannot be read, lists no
// table at all, lacks one of its columns Id, Name, Type, Flags and LvProp, or holds a value
// in LvProp.
std::optional<MdbCatalogEntry> findTable(MdbHandle* mdb, const QString& name,
                                         const RunTimeError& failure);

} // namespace qm
