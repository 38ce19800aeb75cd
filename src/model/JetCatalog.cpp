#include "JetCatalog.h"

#include "platform/RunTimeError.h"

namespace qm {

namespace {

// libmdb reads the catalog's table definition from this page of every database.
constexpr unsigned long kCatalogDefinitionPage = 2;

// The catalog's columns libmdb binds; it refuses a catalog that lacks any of them.
enum CatalogColumn { Id, Name, Type, Flags, LvProp };
const QStringList catalogColumns = {"Id", "Name", "Type", "Flags", "LvProp"};

// A whole number as libmdb's catalog reads it from the value's text: NULL reads as 0. Any
// other kind of value than a whole number makes the catalog unreadable.
qint64 wholeNumber(const Cell& cell, const RunTimeError& failure) {
    if (cell.isNull()) return 0;
    if (const auto* number = std::get_if<qint64>(&cell.value)) return *number;
    throw failure;
}

// The name as libmdb keeps it in a catalog entry: UTF-8, cut to the entry's room.
QByteArray entryName(const Cell& cell, const RunTimeError& failure) {
    if (cell.isNull()) return QByteArray();
    const auto* text = std::get_if<QString>(&cell.value);
    if (!text) throw failure;
    return text->toUtf8().left(MDB_MAX_OBJ_NAME);
}

} // namespace

std::optional<MdbCatalogEntry> findTable(MdbHandle* mdb, const QString& name,
                                         const RunTimeError& failure) {
    MdbCatalogEntry catalog{};
    catalog.mdb = mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = kCatalogDefinitionPage;
    qstrncpy(catalog.object_name, "MSysObjects", sizeof catalog.object_name);
    const TableDefinition def = openDefinition(catalog, failure);

    std::vector<int> positions;
    for (const QString& column : catalogColumns) {
        positions.push_back(findColumn(def.get(), column));
        if (positions.back() < 0) throw failure;
    }
    const QByteArray wanted = name.toUtf8();
    bool listsTables = false;
    std::optional<MdbCatalogEntry> found;
    for (const CellRow& row : readRows(def.get(), positions, failure)) {
        if (!row[LvProp].isNull()) throw failure;
        // libmdb compares the whole Type with the object type, then keeps its low 7 bits.
        if (wholeNumber(row[Type], failure) != MDB_TABLE) continue;
        listsTables = true;
        const QByteArray rowName = entryName(row[Name], failure);
        const qint64 id = wholeNumber(row[Id], failure);
        const qint64 flags = wholeNumber(row[Flags], failure);
        if (found || g_ascii_strcasecmp(rowName.constData(), wanted.constData()) != 0) continue;
        MdbCatalogEntry entry{};
        entry.mdb = mdb;
        qstrncpy(entry.object_name, rowName.constData(), sizeof entry.object_name);
        entry.object_type = MDB_TABLE;
        entry.table_pg = static_cast<unsigned long>(id & 0x00ffffff);
        entry.flags = int(flags);
        found = entry;
    }
    if (!listsTables) throw failure;
    return found;
}

} // namespace qm
