// The table reader on definitions whose column numbers are not simply 0..n-1: a deleted
// column leaves a gap, and a damaged file may carry a number beyond the rows. Damaged page
// pointers and row offsets make a table (or, in the catalog, the database) unreadable.
#include "support/JetFixture.h"

#include "model/TableReader.h"
#include "platform/RunTimeError.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

using namespace qm;
using jet::ColumnType;
using V = jet::Value;

namespace {

// The writer puts a one-table database's table definition on page 3 (after the header, the
// usage maps and the catalog); its column descriptors start at byte 63, 25 bytes each.
constexpr int kPageSize = 4096;
constexpr int kTableDefinition = 3 * kPageSize;
constexpr int kRowWidth = 41;
constexpr int kVariableColumns = 43;
constexpr int kColumnCount = 45;
constexpr int kDescriptors = 63;
constexpr int kDescriptorSize = 25;

const char* const kTable = "Readings";

quint16 get16(const QByteArray& b, int off) {
    return qFromLittleEndian<quint16>(b.constData() + off);
}
void put16(QByteArray& b, int off, quint16 v) {
    qToLittleEndian(v, b.data() + off);
}

// Takes a column out of the definition as deleting it does: its descriptor and name go, the
// rows keep its bytes, and the row width stays, so the later columns' numbers leave a gap.
void dropColumn(QByteArray& page, int index) {
    const int count = get16(page, kColumnCount);
    const int descriptor = kDescriptors + index * kDescriptorSize;
    const bool fixed = quint8(page[descriptor + 15]) & 0x01;
    int name = kDescriptors + count * kDescriptorSize;
    for (int i = 0; i < index; ++i)
        name += 2 + get16(page, name);
    page.remove(name, 2 + get16(page, name));
    page.remove(descriptor, kDescriptorSize);
    page.append(kPageSize - page.size(), '\0');
    put16(page, kColumnCount, quint16(count - 1));
    if (!fixed) put16(page, kVariableColumns, quint16(get16(page, kVariableColumns) - 1));
}

void setColumnNumber(QByteArray& page, int index, quint16 number) {
    const int descriptor = kDescriptors + index * kDescriptorSize;
    put16(page, descriptor + 5, number);
    put16(page, descriptor + 9, number);
}

// Rewrites a written fixture in place.
template <typename Change> bool changeFile(const QString& path, Change change) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    const qsizetype size = bytes.size();
    change(bytes);
    return bytes.size() == size && file.seek(0) && file.write(bytes) == size;
}

// Rewrites the table definition page of a written fixture.
template <typename Change> bool changeDefinition(const QString& path, Change change) {
    return changeFile(path, [&](QByteArray& bytes) {
        if (bytes.size() < kTableDefinition + kPageSize) return;
        QByteArray page = bytes.mid(kTableDefinition, kPageSize);
        change(page);
        bytes.replace(kTableDefinition, kPageSize, page);
    });
}

// A data page: its row count, then each row's start (rows run down from the page's end).
constexpr int kPageType = 0;
constexpr int kPageOwner = 4;
constexpr int kRowCount = 12;
constexpr int kRowStarts = 14;
constexpr char kDataPage = 0x01;
// A table definition names the data-page row that maps its pages (page << 8 | row).
constexpr int kOwnedPagesMap = 55;
constexpr int kCatalogDefinition = 2;
// A column descriptor's type, flags (bit 0: fixed length) and index among variable columns.
constexpr int kColumnType = 0;
constexpr int kColumnFlags = 15;
constexpr int kVariableIndex = 7;

quint32 get32(const QByteArray& b, int off) {
    return qFromLittleEndian<quint32>(b.constData() + off);
}
void put32(QByteArray& b, int off, quint32 v) {
    qToLittleEndian(v, b.data() + off);
}

// The page of a table's definition, as the catalog lists it (-1: not listed).
int definitionPage(const QString& path, const QString& table) {
    const TableContents catalog = readTable(path, "MSysObjects", {"Name", "Id"});
    for (const CellRow& row : catalog.rows)
        if (std::get<QString>(row[0].value) == table)
            return int(std::get<qint64>(row[1].value) & 0xffffff);
    return -1;
}

// Ways to break a table definition's pointer to its owned-pages map.
enum class MapFault {
    FirstMissingRow, // the first row number past the map page's last row
    FarMissingRow,   // row 200 of the map's page, which holds one row per table
    EmptyRow,        // the row exists but starts where the row before it starts
    PageAtFileEnd,   // the page that would start at the end of the file
    NotADataPage,    // the definition page itself
};

bool breakOwnedPagesMap(QByteArray& bytes, int definition, MapFault fault) {
    const int pointer = definition * kPageSize + kOwnedPagesMap;
    const quint32 pageRow = get32(bytes, pointer);
    const int mapPage = int(pageRow >> 8) * kPageSize;
    const int row = int(pageRow & 0xff);
    switch (fault) {
    case MapFault::FirstMissingRow:
        put32(bytes, pointer, pageRow >> 8 << 8 | get16(bytes, mapPage + kRowCount));
        break;
    case MapFault::FarMissingRow:
        put32(bytes, pointer, pageRow >> 8 << 8 | 200);
        break;
    case MapFault::EmptyRow:
        if (row == 0) return false;
        put16(bytes, mapPage + kRowStarts + 2 * row,
              get16(bytes, mapPage + kRowStarts + 2 * row - 2));
        break;
    case MapFault::PageAtFileEnd:
        put32(bytes, pointer, quint32(bytes.size() / kPageSize) << 8);
        break;
    case MapFault::NotADataPage:
        put32(bytes, pointer, quint32(definition) << 8);
        break;
    }
    return true;
}

// The first data page that belongs to the table defined on page `definition`.
int firstDataPage(const QByteArray& bytes, int definition) {
    for (int page = 0; (page + 1) * kPageSize <= bytes.size(); ++page)
        if (bytes[page * kPageSize + kPageType] == kDataPage &&
            get32(bytes, page * kPageSize + kPageOwner) == quint32(definition))
            return page;
    return -1;
}

// Columns 0..5; "Gone" (1) is the one the tests delete.
jet::Table readings() {
    jet::Table t;
    t.name = kTable;
    t.columns = {col("Class", ColumnType::Integer),     col("Gone", ColumnType::Integer),
                 col("Parameter", ColumnType::Integer), col("Description", ColumnType::Text),
                 col("Value", ColumnType::Long),        col("On", ColumnType::Boolean)};
    const V null = std::monostate{};
    t.rows = {{qint64(1), qint64(99), qint64(7), QString("Gain"), qint64(77), true},
              {qint64(2), qint64(98), qint64(8), null, null, false},
              {qint64(3), null, null, QString("Offset"), qint64(-5), true}};
    return t;
}

// Where the tests make the "Value" column's variable-length field start in the first row.
enum class FieldStart {
    FarBeyondTheRow, // an offset past the page: libmdb takes its size as negative
    AtTheRowsEnd,    // the first byte after the row
    InTheTextsBytes, // the 6 bytes of "Gain" (the offsets as written)
    AtTheDataEnd,    // where the variable data ends: a field of no bytes
};

// Makes "Value" (column 4) a variable-length field of the given type that shares the first
// variable field's offset ("Description"), then moves that offset in the table's first row.
bool moveValueField(QByteArray& bytes, int type, FieldStart where) {
    const int descriptor = kTableDefinition + kDescriptors + 4 * kDescriptorSize;
    bytes[descriptor + kColumnType] = char(type);
    bytes[descriptor + kColumnFlags] = char(bytes[descriptor + kColumnFlags] & ~0x01);
    put16(bytes, descriptor + kVariableIndex, 0);

    const int page = firstDataPage(bytes, kTableDefinition / kPageSize);
    if (page < 0) return false;
    // Row 0 runs from its start to the page's end; from its end back: the null mask, the
    // count of variable fields, then their offsets, the first one first, then the data end.
    const int rowStart = page * kPageSize + (get16(bytes, page * kPageSize + kRowStarts) & 0x1fff);
    const int rowEnd = (page + 1) * kPageSize;
    const int nullMask = (get16(bytes, rowStart) + 7) / 8;
    const int variableFields = get16(bytes, rowEnd - nullMask - 2);
    const int firstOffset = rowEnd - nullMask - 4;
    const int dataEnd = firstOffset - 2 * variableFields;
    switch (where) {
    case FieldStart::FarBeyondTheRow:
        put16(bytes, firstOffset, 0xf000);
        break;
    case FieldStart::AtTheRowsEnd:
        put16(bytes, firstOffset, quint16(rowEnd - rowStart));
        break;
    case FieldStart::InTheTextsBytes:
        break;
    case FieldStart::AtTheDataEnd:
        put16(bytes, firstOffset, get16(bytes, dataEnd));
        break;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(MapFault)
Q_DECLARE_METATYPE(FieldStart)

class TableReaderTest : public QObject {
    Q_OBJECT

    JetFixture fixture;
    int fileCount = 0;

    QString written() {
        const QString path = fixture.write({readings()}, QString("db%1.mdb").arg(++fileCount));
        if (path.isEmpty()) qWarning("%s", qPrintable(fixture.lastError()));
        return path;
    }

private slots:
    void aGapInTheColumnNumbersKeepsEachColumnsCells() {
        const QString path = written();
        QVERIFY(!path.isEmpty());
        QVERIFY(changeDefinition(path, [](QByteArray& page) { dropColumn(page, 1); }));

        const TableContents contents = readTable(
            path, kTable, {"Value", "Class", "Parameter", "Description", "On", "Gone", "Value"});
        const auto cells = [&contents](int row) {
            QList<Cell::Value> values;
            for (const Cell& c : contents.rows[row])
                values << (c.columnMissing ? Cell::Value(QString("missing")) : c.value);
            return values;
        };
        const Cell::Value null = std::monostate{};
        const Cell::Value missing = QString("missing");
        QCOMPARE(contents.rows.size(), 3);
        QCOMPARE(cells(0), (QList<Cell::Value>{qint64(77), qint64(1), qint64(7), QString("Gain"),
                                               true, missing, qint64(77)}));
        QCOMPARE(cells(1),
                 (QList<Cell::Value>{null, qint64(2), qint64(8), null, false, missing, null}));
        QCOMPARE(cells(2), (QList<Cell::Value>{qint64(-5), qint64(3), null, QString("Offset"), true,
                                               missing, qint64(-5)}));
    }

    void aColumnOutsideTheRowsIsAnUnreadableTable_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("rowWidth");
        // The rows hold 6 columns; -1 leaves a value as written.
        QTest::newRow("number far beyond the rows") << 4 << 200 << -1;
        QTest::newRow("number just beyond the rows") << 4 << 6 << -1;
        QTest::newRow("more columns than a row holds") << -1 << -1 << 5;
    }
    void aColumnOutsideTheRowsIsAnUnreadableTable() {
        QFETCH(int, column);
        QFETCH(int, number);
        QFETCH(int, rowWidth);
        const QString path = written();
        QVERIFY(!path.isEmpty());
        QVERIFY(changeDefinition(path, [&](QByteArray& page) {
            if (column >= 0) setColumnNumber(page, column, quint16(number));
            if (rowWidth >= 0) put16(page, kRowWidth, quint16(rowWidth));
        }));
        const QString message =
            "The database engine cannot find the input table or query 'Readings'.";
        for (const bool rows : {true, false}) {
            try {
                if (rows)
                    readTable(path, kTable, {"Class", "Value"});
                else
                    openTableOnly(path, kTable);
                QFAIL("the table was read");
            } catch (const RunTimeError& e) {
                QCOMPARE(e.number(), int(RunTimeError::TableNotFound));
                QCOMPARE(e.description(), message);
            }
        }
    }

    void aBrokenOwnedPagesMapIsAnUnreadableTable_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("catalog"); // the catalog's map is broken, not the table's
        QTest::addColumn<MapFault>("fault");
        QTest::addColumn<int>("number");
        const int unrecognized = RunTimeError::UnrecognizedFormat;
        const int unreadable = RunTimeError::TableNotFound;
        QTest::newRow("catalog: a row far past the page's rows")
            << "Character Max Positions" << true << MapFault::FarMissingRow << unrecognized;
        QTest::newRow("catalog: a row of no bytes")
            << "Character Max Positions" << true << MapFault::EmptyRow << unrecognized;
        QTest::newRow("Operating Mode: a row far past the page's rows")
            << "Operating Mode" << false << MapFault::FarMissingRow << unreadable;
        QTest::newRow("Operating Mode: the page at the file's end")
            << "Operating Mode" << false << MapFault::PageAtFileEnd << unreadable;
        QTest::newRow("Deleted Parameters: a row far past the page's rows")
            << "Deleted Parameters" << false << MapFault::FarMissingRow << unreadable;
        QTest::newRow("Deleted Parameters: the first row past the page's rows")
            << "Deleted Parameters" << false << MapFault::FirstMissingRow << unreadable;
        QTest::newRow("Deleted Parameters: a row of no bytes")
            << "Deleted Parameters" << false << MapFault::EmptyRow << unreadable;
        QTest::newRow("Deleted Parameters: a page that holds no rows")
            << "Deleted Parameters" << false << MapFault::NotADataPage << unreadable;
    }
    void aBrokenOwnedPagesMapIsAnUnreadableTable() {
        QFETCH(QString, table);
        QFETCH(bool, catalog);
        QFETCH(MapFault, fault);
        QFETCH(int, number);
        const QString path =
            fixture.write(JetFixture::shippedTables(), QString("db%1.mdb").arg(++fileCount));
        QVERIFY2(!path.isEmpty(), qPrintable(fixture.lastError()));
        const int definition = catalog ? kCatalogDefinition : definitionPage(path, table);
        QVERIFY(definition > kCatalogDefinition || catalog);
        QVERIFY(readTable(path, table, {"Name"}).rows.size() > 0); // readable as written
        bool broken = false;
        QVERIFY(changeFile(path, [&](QByteArray& bytes) {
            broken = breakOwnedPagesMap(bytes, definition, fault);
        }));
        QVERIFY(broken);

        for (const bool rows : {true, false}) {
            try {
                if (rows)
                    readTable(path, table, {"Name"});
                else
                    openTableOnly(path, table);
                QFAIL("the table was read");
            } catch (const RunTimeError& e) {
                QCOMPARE(e.number(), number);
            }
        }
    }

    void aFieldOutsideItsRowIsAnUnreadableTable_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<FieldStart>("start");
        const int byte = 0x02;
        const int money = 0x05;
        const int longInteger = 0x04;
        QTest::newRow("Byte far beyond the row") << byte << FieldStart::FarBeyondTheRow;
        QTest::newRow("Money far beyond the row") << money << FieldStart::FarBeyondTheRow;
        QTest::newRow("Money at the row's end") << money << FieldStart::AtTheRowsEnd;
        QTest::newRow("Money in 6 bytes") << money << FieldStart::InTheTextsBytes;
        QTest::newRow("Byte in no bytes") << byte << FieldStart::AtTheDataEnd;
        QTest::newRow("Long in no bytes") << longInteger << FieldStart::AtTheDataEnd;
    }
    void aFieldOutsideItsRowIsAnUnreadableTable() {
        QFETCH(int, type);
        QFETCH(FieldStart, start);
        const QString path = written();
        QVERIFY(!path.isEmpty());
        bool moved = false;
        QVERIFY(changeFile(path, [&](QByteArray& b) { moved = moveValueField(b, type, start); }));
        QVERIFY(moved);
        try {
            readTable(path, kTable, {"Class", "Value"});
            QFAIL("the table was read");
        } catch (const RunTimeError& e) {
            QCOMPARE(e.number(), int(RunTimeError::TableNotFound));
        }
    }
};

QTEST_GUILESS_MAIN(TableReaderTest)
#include "tst_table_reader.moc"
