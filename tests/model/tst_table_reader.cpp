// The table reader on definitions whose column numbers are not simply 0..n-1: a deleted
// column leaves a gap, and a damaged file may carry a number beyond the rows.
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

// Rewrites the table definition page of a written fixture.
template <typename Change> bool changeDefinition(const QString& path, Change change) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    if (bytes.size() < kTableDefinition + kPageSize) return false;
    QByteArray page = bytes.mid(kTableDefinition, kPageSize);
    change(page);
    return file.seek(kTableDefinition) && file.write(page) == kPageSize;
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

} // namespace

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
};

QTEST_GUILESS_MAIN(TableReaderTest)
#include "tst_table_reader.moc"
