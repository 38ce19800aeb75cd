#include "TableReader.h"

#include "JetCatalog.h"
#include "JetTable.h"
#include "platform/RunTimeError.h"

#include <QFileInfo>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

namespace {

// A table that is missing or cannot be read is reported alike.
RunTimeError unreadableTable(const QString& table) {
    return RunTimeError(
        RunTimeError::TableNotFound,
        QStringLiteral("The database engine cannot find the input table or query '%1'.")
            .arg(table));
}

RunTimeError unrecognizedFormat(const QString& dbPath) {
    return RunTimeError(RunTimeError::UnrecognizedFormat,
                        QStringLiteral("Unrecognized database format '%1'.").arg(dbPath));
}

// Owns one open database, the catalog entry of one table and that table's definition; closes
// them on every path, including a failure half-way through opening.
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
        if (!mdb_) throw unrecognizedFormat(dbPath);
        // Any fault in the catalog makes the whole database unreadable.
        entry_ = findTable(mdb_.get(), table, unrecognizedFormat(dbPath));
        if (!entry_) throw unreadableTable(table);
        def_ = openDefinition(*entry_, unreadableTable(table));
    }

    MdbTableDef* def() const { return def_.get(); }

private:
    struct CloseDatabase {
        void operator()(MdbHandle* h) const { mdb_close(h); }
    };
    // Declared in this order so the table, which points at its entry, goes before the entry
    // and the database closes last.
    std::unique_ptr<MdbHandle, CloseDatabase> mdb_;
    std::optional<MdbCatalogEntry> entry_;
    TableDefinition def_;
};

} // namespace

TableContents readTable(const QString& dbPath, const QString& table, const QStringList& columns) {
    OpenTable open(dbPath, table);
    // Cells go by the column's position in the table's column list: the numbers stored in
    // the file may have gaps left by deleted columns.
    std::vector<int> positions;
    for (const QString& name : columns)
        positions.push_back(findColumn(open.def(), name));
    return TableContents{readRows(open.def(), positions, unreadableTable(table))};
}

void openTableOnly(const QString& dbPath, const QString& table) {
    OpenTable open(dbPath, table);
}

} // namespace qm
