#include "files/QmkFixtures.h"

#include "files/ConfigFileIo.h"
#include "files/ConfigFileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;
using namespace qmtest;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class ConfigFileIoTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(name); }

private slots:
    void writesTheEncodedBytesAndReadsThemBack() {
        QCOMPARE(WriteConfigFile(path("a.qmk"), sampleContents()), std::nullopt);
        QCOMPARE(contentsOf(path("a.qmk")), sampleFile());
        const ConfigFileBytes read = readConfigFileBytes(path("a.qmk"));
        QCOMPARE(read.status, FileReadStatus::Read);
        QCOMPARE(parseConfigFile(read.bytes).contents, sampleContents());
    }

    // The old file is replaced whole: nothing of its longer tail is left behind.
    void shorterFileLeavesNoStaleTail() {
        ConfigFileContents longer = sampleContents();
        longer.WindowMessage = QString(5000, 'x');
        QCOMPARE(WriteConfigFile(path("b.qmk"), longer), std::nullopt);
        QCOMPARE(WriteConfigFile(path("b.qmk"), sampleContents()), std::nullopt);
        QCOMPARE(contentsOf(path("b.qmk")), sampleFile());
    }

    // The file is built and checked before the disk is touched.
    void refusedSaveLeavesTheOldFileIntact() {
        put(path("c.qmk"), "old contents");
        ConfigFileContents bad = sampleContents();
        bad.Parameters.last().Class = 256;
        const auto refusal = WriteConfigFile(path("c.qmk"), bad);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, "Error during save, save aborted!");
        QCOMPARE(contentsOf(path("c.qmk")), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList({"c.qmk*"}, QDir::Files | QDir::Hidden),
                 QStringList{"c.qmk"});
    }

    // The writer stops after some bytes: the old file stays byte for byte, no temporary is left.
    void saveInterruptedPartWayLeavesTheOldFile_data() {
        QTest::addColumn<int>("bytesWritten");
        QTest::newRow("none") << 0;
        QTest::newRow("the header") << 6;
        QTest::newRow("all but one") << int(sampleFile().size()) - 1;
    }
    void saveInterruptedPartWayLeavesTheOldFile() {
        QFETCH(int, bytesWritten);
        const QByteArray old = sampleFile() + "tail of a longer file";
        put(path("e.qmk"), old);
        const auto refusal = WriteConfigFile(
            path("e.qmk"), sampleContents(), [bytesWritten](QIODevice& file, const QByteArray& b) {
                return file.write(b.left(bytesWritten)) == bytesWritten ? qint64(-1) : qint64(-2);
            });
        QVERIFY(refusal);
        QCOMPARE(refusal->message, "Error during save, save aborted!");
        QCOMPARE(contentsOf(path("e.qmk")), old);
        QCOMPARE(QDir(dir.path()).entryList({"e.qmk*"}, QDir::Files | QDir::Hidden),
                 QStringList{"e.qmk"});
    }

    void failedWriteIsReported() {
        const auto refusal = WriteConfigFile(path("missing/d.qmk"), sampleContents());
        QVERIFY(refusal);
        QCOMPARE(refusal->message, "Error during save, save aborted!");
        QVERIFY(refusal->detail.startsWith(path("missing/d.qmk") + ": "));
    }

    void readTellsAMissingFileFromAnEmptyOne() {
        QCOMPARE(readConfigFileBytes(path("none.qmk")).status, FileReadStatus::CannotOpen);
        QCOMPARE(readConfigFileBytes(dir.path()).status, FileReadStatus::CannotOpen);
        put(path("empty.qmk"), {});
        const ConfigFileBytes empty = readConfigFileBytes(path("empty.qmk"));
        QCOMPARE(empty.status, FileReadStatus::Read);
        QCOMPARE(parseConfigFile(empty.bytes).outcome, ReadOutcome::Empty);
    }

    // The file's length is read once; a device without one is not read without end.
    void readsNoMoreThanTheLength() {
        if (!QFile::exists("/dev/zero")) QSKIP("no /dev/zero here");
        const ConfigFileBytes read = readConfigFileBytes("/dev/zero");
        QCOMPARE(read.status, FileReadStatus::Read);
        QCOMPARE(read.bytes, QByteArray());
    }
};

QTEST_APPLESS_MAIN(ConfigFileIoTest)
#include "tst_config_file_io.moc"
