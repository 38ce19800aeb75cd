// The shipped reference database with a few bytes changed, read as the start-up reads it:
// the database check, then every loader. Each damaged structure must end in the start-up's
// database error (3343 for the catalog, 3078 for a table), never in a hang, a crash or a flood
// on the error output. The reading runs in a child process, so a hang or a crash fails its
// case instead of the whole run.
#include "support/JetFixture.h"
#include "support/SanitizerReport.h"

#include "model/Loaders.h"
#include "model/SharedState.h"
#include "model/TableReader.h"
#include "platform/RunTimeError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <cstdio>

using namespace qm;

namespace {

// The child reads the database this variable names, prints what the reading ended in and
// exits.
const char* const kChildDatabase = "QM_DAMAGED_DATABASE";

// A reading that has not ended by then is taken as a hang: the whole start-up reads the
// shipped tables in well under a second, even under the sanitizers on a loaded machine.
constexpr int kHangMilliseconds = 20000;
// libmdb's diagnostics for one damaged structure take a few lines.
constexpr qsizetype kErrorOutputLimit = 64 * 1024;

// What the start-up reads before its window shows: the check, the operating modes, then the
// fourteen loaders. Prints "error <number>" or "read".
int readAsTheStartUpDoes(const QString& path) {
    state().DatabasePath = path;
    try {
        openTableOnly(path, QStringLiteral("Character Max Positions"));
        LoadOperatingModes();
        LoadArrays();
        std::printf("read\n");
    } catch (const RunTimeError& e) {
        std::printf("error %d\n", e.number());
    }
    std::fflush(stdout);
    return 0;
}

constexpr int kPageSize = 4096;

quint16 get16(const QByteArray& b, int off) {
    return qFromLittleEndian<quint16>(b.constData() + off);
}
quint32 get32(const QByteArray& b, int off) {
    return qFromLittleEndian<quint32>(b.constData() + off);
}
void put16(QByteArray& b, int off, quint16 v) {
    qToLittleEndian(v, b.data() + off);
}
void put32(QByteArray& b, int off, quint32 v) {
    qToLittleEndian(v, b.data() + off);
}

// A data page: its owner's definition page, its row count, then each row's start (rows run
// down from the page's end, row 0 last).
constexpr int kPageOwner = 4;
constexpr int kRowCount = 12;
constexpr int kRowStarts = 14;
constexpr char kDataPage = 0x01;
constexpr quint16 kRowOffsetMask = 0x1fff;

// The catalog's definition page and its columns: Id, ParentId, Name, Type, Flags, LvProp.
constexpr int kCatalogDefinition = 2;
constexpr int kCatalogFlags = 4;
constexpr int kCatalogLvProp = 5;
// A table definition's column descriptors: 25 bytes each from byte 63, with the
// column number (twice), the index among variable-length columns and the flags (bit 0:
// fixed length).
constexpr int kDescriptors = 63;
constexpr int kDescriptorSize = 25;
constexpr int kColumnNumber = 5;
constexpr int kVariableIndex = 7;
constexpr int kColumnNumberAgain = 9;
constexpr int kColumnFlags = 15;

int descriptor(int definitionPage, int column) {
    return definitionPage * kPageSize + kDescriptors + column * kDescriptorSize;
}

// A row of a data page as file offsets: [start, end).
struct Row {
    int start = 0;
    int end = 0;
    // Where the row keeps the offset of its k-th variable-length field (k = their count: the
    // end of their data), for a null mask of maskSize bytes at its end.
    int variableOffset(int maskSize, int k) const { return end - maskSize - 4 - 2 * k; }
};

Row rowAt(const QByteArray& bytes, int page, int row) {
    const int base = page * kPageSize;
    Row r;
    r.start = base + (get16(bytes, base + kRowStarts + 2 * row) & kRowOffsetMask);
    r.end = row == 0 ? base + kPageSize
                     : base + (get16(bytes, base + kRowStarts + 2 * row - 2) & kRowOffsetMask);
    return r;
}

// The data pages owned by a table definition, in file order.
QList<int> dataPages(const QByteArray& bytes, int definition) {
    QList<int> pages;
    for (int page = 0; (page + 1) * kPageSize <= bytes.size(); ++page)
        if (bytes[page * kPageSize] == kDataPage &&
            get32(bytes, page * kPageSize + kPageOwner) == quint32(definition))
            pages << page;
    return pages;
}

// The catalog row that holds the table's name (stored one byte a character after FF FE).
Row catalogRowOf(const QByteArray& bytes, const QString& table) {
    const QByteArray name = QByteArray("\xff\xfe") + table.toLatin1();
    for (const int page : dataPages(bytes, kCatalogDefinition)) {
        const int at = bytes.indexOf(name, page * kPageSize);
        if (at < 0 || at >= (page + 1) * kPageSize) continue;
        for (int row = 0; row < get16(bytes, page * kPageSize + kRowCount); ++row) {
            const Row r = rowAt(bytes, page, row);
            if (r.start <= at && at < r.end) return r;
        }
    }
    return {};
}

// Appends a data page whose only row, rowSize bytes, starts with a pointer to itself (the
// link a long value's page chain takes to its next piece) and returns that pointer.
quint32 appendSelfLinkedRow(QByteArray& bytes, int rowSize) {
    const int page = int(bytes.size() / kPageSize);
    QByteArray p(kPageSize, '\0');
    p[0] = kDataPage;
    p[1] = 0x01;
    put16(p, kRowCount, 1);
    put16(p, kRowStarts, quint16(kPageSize - rowSize));
    const quint32 link = quint32(page) << 8;
    put32(p, kPageSize - rowSize, link);
    bytes += p;
    return link;
}

// A long value's 12-byte header: the length with the flags above it, then the pointer to
// the first piece on other pages (for a value not kept in the row).
QByteArray longValueHeader(quint32 lengthAndFlags, quint32 link) {
    QByteArray header(12, '\0');
    put32(header, 0, lengthAndFlags);
    put32(header, 4, link);
    return header;
}

// The catalog row of the table gets a property block ("LvProp") made of the last bytes of
// its name.
bool givePropertyBlock(QByteArray& bytes, const QString& table, const QByteArray& block) {
    const Row r = catalogRowOf(bytes, table);
    constexpr int mask = 1; // six columns
    const int name = r.start + get16(bytes, r.variableOffset(mask, 0));
    const int dataEnd = r.start + get16(bytes, r.variableOffset(mask, 2));
    if (r.end == 0 || dataEnd - name < block.size() + 4) return false;
    bytes.replace(dataEnd - block.size(), block.size(), block);
    put16(bytes, r.variableOffset(mask, 1), quint16(dataEnd - block.size() - r.start));
    bytes[r.end - 1] = char(bytes[r.end - 1] | 1 << kCatalogLvProp);
    return true;
}

// A property block ("MR2") whose one record has the given length and type.
QByteArray propertyRecord(quint32 length, quint16 type) {
    QByteArray block("MR2", 4);
    block += QByteArray(6, '\0');
    put32(block, 4, length);
    put16(block, 8, type);
    return longValueHeader(0x80000000 | quint32(block.size()), 0) + block;
}

enum class Damage {
    PropertyRecordOfNoLength,
    PropertyNamesOfHugeLength,
    CatalogLongValueLinksToItself,
    MemoLinksToItself,
    CatalogColumnPastItsRow,
    CatalogColumnNumberPastItsRows,
    RowHoldsFewerColumns,
    RowPlaceNotFound,
};

} // namespace

Q_DECLARE_METATYPE(Damage)

class DamagedDatabaseTest : public QObject {
    Q_OBJECT

    JetFixture fixture;
    int fileCount = 0;

    // The shipped tables with "Description" of "Operating Mode" a Memo (the writer keeps its
    // values in their rows), for the cases that need a Memo.
    static QList<jet::Table> withMemo() {
        QList<jet::Table> tables = JetFixture::shippedTables();
        for (jet::Table& t : tables)
            if (t.name == "Operating Mode") t.columns[3].type = jet::ColumnType::Memo;
        return tables;
    }

    // The definition page of a table, as the intact catalog lists it.
    static int definitionPage(const QString& path, const QString& table) {
        for (const CellRow& row : readTable(path, "MSysObjects", {"Name", "Id"}).rows)
            if (std::get<QString>(row[0].value) == table)
                return int(std::get<qint64>(row[1].value) & 0xffffff);
        return -1;
    }

    static bool applyDamage(QByteArray& bytes, Damage what, const QString& path) {
        switch (what) {
        case Damage::PropertyRecordOfNoLength:
            return givePropertyBlock(bytes, "Down Converter Process Modes", propertyRecord(0, 153));
        case Damage::PropertyNamesOfHugeLength:
            return givePropertyBlock(bytes, "Down Converter Process Modes",
                                     propertyRecord(0x7ffffff0, 0x80));
        case Damage::CatalogLongValueLinksToItself: {
            const quint32 link = appendSelfLinkedRow(bytes, 8);
            return givePropertyBlock(bytes, "Down Converter Process Modes",
                                     longValueHeader(0x100, link));
        }
        case Damage::MemoLinksToItself: {
            // Description, a Memo, is the third variable-length field of the first row.
            const int definition = definitionPage(path, "Operating Mode");
            const QList<int> pages = dataPages(bytes, definition);
            if (pages.isEmpty()) return false;
            const Row r = rowAt(bytes, pages.first(), 0);
            const int memo = r.start + get16(bytes, r.variableOffset(1, 2));
            const quint32 link = appendSelfLinkedRow(bytes, 4);
            bytes.replace(memo, 12, longValueHeader(0x100, link));
            return true;
        }
        case Damage::CatalogColumnPastItsRow: {
            // Flags (a Long) becomes a variable-length field sharing Name's offset, which
            // then points far past the row of "Character Max Positions".
            const int flags = descriptor(kCatalogDefinition, kCatalogFlags);
            bytes[flags + kColumnFlags] = char(bytes[flags + kColumnFlags] & ~0x01);
            put16(bytes, flags + kVariableIndex, 0);
            const Row r = catalogRowOf(bytes, "Character Max Positions");
            if (r.end == 0) return false;
            put16(bytes, r.variableOffset(1, 0), 0xf000);
            return true;
        }
        case Damage::CatalogColumnNumberPastItsRows: {
            const int flags = descriptor(kCatalogDefinition, kCatalogFlags);
            put16(bytes, flags + kColumnNumber, 200);
            put16(bytes, flags + kColumnNumberAgain, 200);
            return true;
        }
        case Damage::RowHoldsFewerColumns: {
            // The first row of "Character Windows" (20 columns, a 3-byte null mask) says
            // it holds 2, whose mask would be 1 byte.
            const QList<int> pages = dataPages(bytes, definitionPage(path, "Character Windows"));
            if (pages.isEmpty()) return false;
            put16(bytes, rowAt(bytes, pages.first(), 0).start, 2);
            return true;
        }
        case Damage::RowPlaceNotFound: {
            const QList<int> pages = dataPages(bytes, definitionPage(path, "Help Messages"));
            if (pages.isEmpty()) return false;
            put16(bytes, pages.first() * kPageSize + kRowStarts + 2, kRowOffsetMask);
            return true;
        }
        }
        return false;
    }

private slots:
    void eachDamageEndsInTheDatabaseError_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<int>("number");
        const int catalog = RunTimeError::UnrecognizedFormat;
        const int table = RunTimeError::TableNotFound;
        QTest::newRow("property record of length 0") << Damage::PropertyRecordOfNoLength << catalog;
        QTest::newRow("property names of length 0x7FFFFFF0")
            << Damage::PropertyNamesOfHugeLength << catalog;
        QTest::newRow("catalog long value linked to itself")
            << Damage::CatalogLongValueLinksToItself << catalog;
        QTest::newRow("catalog column past its row") << Damage::CatalogColumnPastItsRow << catalog;
        QTest::newRow("catalog column numbered past its rows")
            << Damage::CatalogColumnNumberPastItsRows << catalog;
        QTest::newRow("Memo linked to itself") << Damage::MemoLinksToItself << table;
        QTest::newRow("row holding fewer columns than numbered")
            << Damage::RowHoldsFewerColumns << table;
        QTest::newRow("row whose place is off its page") << Damage::RowPlaceNotFound << table;
    }
    void eachDamageEndsInTheDatabaseError() {
        QFETCH(Damage, damage);
        QFETCH(int, number);
        const QString path = fixture.write(withMemo(), QString("db%1.mdb").arg(++fileCount));
        QVERIFY2(!path.isEmpty(), qPrintable(fixture.lastError()));
        QCOMPARE(readInChild(path), QByteArray("read")); // readable as written

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        QVERIFY(applyDamage(bytes, damage, path));
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        file.close();

        QCOMPARE(readInChild(path), "error " + QByteArray::number(number));
    }

private:
    // Runs the start-up's reading in a child and returns what it printed, or how it failed to
    // end as it should: in time, without a crash or a sanitizer's report, and with no more
    // than a few lines on the error output.
    QByteArray readInChild(const QString& path) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildDatabase), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QByteArray errors;
        const QDeadlineTimer deadline(kHangMilliseconds);
        while (!child.waitForFinished(100)) {
            errors += child.readAllStandardError();
            if (deadline.hasExpired() || errors.size() > kErrorOutputLimit) {
                child.kill();
                child.waitForFinished();
                return (deadline.hasExpired() ? "hung: " : "flooded the error output: ") +
                       errors.left(300);
            }
        }
        errors += child.readAllStandardError();
        const QString fault = test::sanitizerReport(errors);
        if (!fault.isEmpty()) qWarning("%s", qPrintable(fault));
        if (child.exitStatus() != QProcess::NormalExit || !fault.isEmpty())
            return "crashed: " + errors.left(300);
        if (errors.size() > kErrorOutputLimit) return "flooded the error output";
        if (child.exitCode() != 0) return "failed: " + errors.left(300);
        return child.readAllStandardOutput().trimmed();
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildDatabase))
        return readAsTheStartUpDoes(qEnvironmentVariable(kChildDatabase));
    DamagedDatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_damaged_database.moc"
