#include "files/QmkFixtures.h"

#include "files/ConfigFileFormat.h"
#include "files/ConfigFileIo.h"
#include "files/ConfigFileReader.h"
#include "files/SaveTarget.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Every entry under a folder, by its path's bytes and without following a link: a file's
// contents, a link's target after "-> ", a folder "/".
using Tree = std::map<QByteArray, QByteArray>;

// Calls `visit` with the path and the entry (not followed if a link) of everything directly
// in a folder, by the bytes of its names.
void forEachEntry(const QByteArray& folder,
                  const std::function<void(const QByteArray&, const struct stat&)>& visit) {
    DIR* dir = opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray path = folder + '/' + name;
        struct stat info {};
        if (lstat(path.constData(), &info) == 0) visit(path, info);
    }
    closedir(dir);
}

void snapshot(const QByteArray& folder, Tree& tree) {
    forEachEntry(folder, [&tree](const QByteArray& path, const struct stat& info) {
        if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = readlink(path.constData(), target, sizeof target);
            tree[path] = "-> " + QByteArray(target, int(std::max<ssize_t>(length, 0)));
        } else if (S_ISDIR(info.st_mode)) {
            tree[path] = "/";
            snapshot(path, tree);
        } else {
            QByteArray bytes;
            const int descriptor = open(path.constData(), O_RDONLY);
            char buffer[4096];
            for (ssize_t n; descriptor >= 0 && (n = read(descriptor, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, int(n));
            if (descriptor >= 0) close(descriptor);
            tree[path] = bytes;
        }
    });
}

Tree snapshot(const QByteArray& folder) {
    Tree tree;
    snapshot(folder, tree);
    return tree;
}

// Removes what is under a folder by the bytes of its names: a temporary folder's own removal
// cannot name what is not valid text.
void removeUnder(const QByteArray& folder) {
    forEachEntry(folder, [](const QByteArray& path, const struct stat& info) {
        if (S_ISDIR(info.st_mode)) {
            removeUnder(path);
            rmdir(path.constData());
        } else {
            unlink(path.constData());
        }
    });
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

    // The system refuses the bytes past a file-size limit as it refuses them on a full disk.
    // The save says so with the system's reason; the old file stays byte for byte, and a new
    // name gets no file. Small files pass through Qt's write buffer, whose flush at the close
    // would fail unseen; large ones bypass it.
    void saveBeyondAFileSizeLimitLeavesTheOldFile_data() {
        QTest::addColumn<int>("messageLength");
        QTest::addColumn<bool>("oldFileThere");
        QTest::newRow("small file over an old one") << 0 << true;
        QTest::newRow("small file to a new name") << 0 << false;
        QTest::newRow("file larger than the write buffer over an old one") << 60000 << true;
        QTest::newRow("file larger than the write buffer to a new name") << 60000 << false;
    }
    void saveBeyondAFileSizeLimitLeavesTheOldFile() {
        QFETCH(int, messageLength);
        QFETCH(bool, oldFileThere);
        QTemporaryDir folder;
        const QString target = folder.filePath("limited.qmk");
        const QByteArray old = "old contents";
        if (oldFileThere) put(target, old);
        ConfigFileContents contents = sampleContents();
        contents.WindowMessage = QString(messageLength, 'm');
        const qsizetype size = encodeConfigFile(contents).bytes.size();
        std::optional<WriteRefusal> refusal;
        {
            const qm::test::FileSizeLimit limit{rlim_t(size / 2)};
            QVERIFY(limit.ok());
            refusal = WriteConfigFile(target, contents);
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->message, "Error during save, save aborted!");
        QCOMPARE(refusal->detail, target + ": " + qt_error_string(EFBIG));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 oldFileThere ? QStringList{"limited.qmk"} : QStringList());
        if (oldFileThere) QCOMPARE(contentsOf(target), old);

        // Within the limit the same save goes through.
        const qm::test::FileSizeLimit limit{rlim_t(size)};
        QCOMPARE(WriteConfigFile(target, contents), std::nullopt);
        QCOMPARE(contentsOf(target), encodeConfigFile(contents).bytes);
    }

    // The new file is synced before it replaces the old one, and the sync's answer counts: a
    // failed sync (a disk that reports an error or a full disk only there) fails the save, with
    // the system's reason, the old file byte for byte and no temporary file. A file system that
    // cannot sync at all is no failure.
    void syncBeforeTheReplace_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("oldFileThere");
        QTest::addColumn<bool>("saved");
        QTest::newRow("synced") << 0 << true << true;
        QTest::newRow("EIO over an old file") << EIO << true << false;
        QTest::newRow("EIO to a new name") << EIO << false << false;
        QTest::newRow("ENOSPC over an old file") << ENOSPC << true << false;
        QTest::newRow("EDQUOT to a new name") << EDQUOT << false << false;
        QTest::newRow("EINVAL: cannot sync here") << EINVAL << true << true;
        QTest::newRow("ENOTSUP: cannot sync here") << ENOTSUP << false << true;
        QTest::newRow("EROFS: cannot sync here") << EROFS << true << true;
    }
    void syncBeforeTheReplace() {
        QFETCH(int, error);
        QFETCH(bool, oldFileThere);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        const QString target = folder.filePath("synced.qmk");
        const QByteArray old = sampleFile() + "tail of a longer file";
        if (oldFileThere) put(target, old);
        int syncs = 0;
        const FileSync previous = setFileSync([&](int descriptor) {
            ++syncs;
            // The new file holds every byte, and the old one is still in its place.
            struct stat written {};
            if (fstat(descriptor, &written) != 0 || written.st_size != sampleFile().size())
                return EBADF;
            if (contentsOf(target) != (oldFileThere ? old : QByteArray())) return EBADF;
            return error;
        });
        const std::optional<WriteRefusal> refusal = WriteConfigFile(target, sampleContents());
        setFileSync(previous);
        QCOMPARE(syncs, 1);
        if (saved) {
            QCOMPARE(refusal, std::nullopt);
            QCOMPARE(contentsOf(target), sampleFile());
            return;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->message, "Error during save, save aborted!");
        QCOMPARE(refusal->detail, target + ": " + qt_error_string(error));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 oldFileThere ? QStringList{"synced.qmk"} : QStringList());
        if (oldFileThere) QCOMPARE(contentsOf(target), old);
    }

    // Once the new file is in place its folder is synced, so the replace itself survives a
    // power cut. A failed folder sync is no refusal that kept the old file: the new file is
    // there, reported as written but unconfirmed, with the folder and the system's reason. A
    // file system that cannot sync a folder is no failure. Through a link, the folder synced
    // is the one that holds the file replaced.
    void folderSyncAfterTheReplace_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("oldFileThere");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("saved");
        QTest::newRow("synced") << 0 << true << false << true;
        QTest::newRow("synced to a new name") << 0 << false << false << true;
        QTest::newRow("EIO over an old file") << EIO << true << false << false;
        QTest::newRow("EIO to a new name") << EIO << false << false << false;
        QTest::newRow("EIO through a link to another folder") << EIO << true << true << false;
        QTest::newRow("EINVAL: cannot sync here") << EINVAL << true << false << true;
        QTest::newRow("ENOTSUP: cannot sync here") << ENOTSUP << false << false << true;
        // The replace went through, so the file system was writable: read-only now means it
        // turned so after an error.
        QTest::newRow("EROFS: turned read-only") << EROFS << true << false << false;
    }
    void folderSyncAfterTheReplace() {
        QFETCH(int, error);
        QFETCH(bool, oldFileThere);
        QFETCH(bool, throughLink);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("real"));
        const QString holder = folder.filePath("real");
        const QString file = holder + "/synced.qmk";
        if (oldFileThere) put(file, "old contents");
        const QString target = throughLink ? folder.filePath("link.qmk") : file;
        if (throughLink) QVERIFY(QFile::link(file, target));
        struct stat expected {};
        QCOMPARE(stat(QFile::encodeName(holder).constData(), &expected), 0);
        int fileSyncs = 0;
        int folderSyncs = 0;
        const FileSync previousFileSync = setFileSync([&](int) {
            ++fileSyncs;
            return 0;
        });
        const FileSync previousFolderSync = setFolderSync([&](int descriptor) {
            ++folderSyncs;
            // The folder that holds the file, synced once the new file is in its place.
            struct stat synced {};
            if (fstat(descriptor, &synced) != 0 || synced.st_dev != expected.st_dev ||
                synced.st_ino != expected.st_ino)
                return EBADF;
            if (contentsOf(file) != sampleFile()) return EBADF;
            return error;
        });
        const std::optional<WriteRefusal> refusal = WriteConfigFile(target, sampleContents());
        setFileSync(previousFileSync);
        setFolderSync(previousFolderSync);
        QCOMPARE(fileSyncs, 1);
        QCOMPARE(folderSyncs, 1);
        if (saved) {
            QCOMPARE(refusal, std::nullopt);
        } else {
            QVERIFY(refusal);
            QVERIFY(refusal->fileInPlace);
            QCOMPARE(refusal->message, configfile::SaveNotConfirmedMessage);
            QVERIFY(!refusal->message.contains("abort"));
            QCOMPARE(refusal->detail, holder + ": " + qt_error_string(error));
        }
        QCOMPARE(contentsOf(file), sampleFile());
        QCOMPARE(QDir(holder).entryList(QDir::Files | QDir::Hidden), QStringList{"synced.qmk"});
        if (throughLink) QVERIFY(QFileInfo(target).isSymLink());
    }

    // A folder the operator may write to but not read (a drop box) cannot be opened for its
    // sync: a save there is no failure, or no save there could ever be confirmed. Root opens any
    // folder, so as root the save runs in a child as another user.
    void writeOnlyFolderIsNoFailure() {
        QTemporaryDir folder;
        const QString holder = folder.filePath("drop");
        QVERIFY(QDir().mkdir(holder));
        QCOMPARE(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(holder).constData(), 0333), 0);
        const QString target = holder + "/d.qmk";
        if (getuid() != 0) {
            QCOMPARE(WriteConfigFile(target, sampleContents()), std::nullopt);
        } else {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
                _exit(WriteConfigFile(target, sampleContents()) ? 1 : 0);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        QCOMPARE(contentsOf(target), sampleFile());
    }

    // A save writes the file the system opens for that name, the one File > Open read: in a
    // linked folder, a link's ".." goes up from where the link really is, not from the text
    // before it; a link whose target is not there yet creates that target; the folder synced is
    // the one written to. Links stay links, and no other file changes. A target whose name the
    // program cannot hand back to the system unchanged is refused, nothing written anywhere.
    void saveLandsWhereTheSystemTakesTheName_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>(
            "written");                         // the file that gets the configuration; "": refused
        QTest::addColumn<QByteArray>("synced"); // the folder synced after the replace
        QTest::newRow("a link with .. in a linked folder")
            << QByteArray("L/a.qmk") << QByteArray("real/shared/a.qmk")
            << QByteArray("real/shared");
        QTest::newRow("a link whose target is not there yet")
            << QByteArray("L/new.qmk") << QByteArray("real/shared/new.qmk")
            << QByteArray("real/shared");
        QTest::newRow("a new name after .. of a linked folder")
            << QByteArray("L/../x.qmk") << QByteArray("real/x.qmk") << QByteArray("real");
        QTest::newRow("a new name in a linked folder")
            << QByteArray("L/b.qmk") << QByteArray("real/sub/b.qmk") << QByteArray("real/sub");
        QTest::newRow("a link to a name not valid UTF-8")
            << QByteArray("L/latin.qmk") << QByteArray() << QByteArray();
        QTest::newRow("a link not there yet to a name not valid UTF-8")
            << QByteArray("L/latin-new.qmk") << QByteArray() << QByteArray();
        // M leads to a folder whose own name is not valid UTF-8: the name as given reaches
        // the file wherever the target is in that folder.
        QTest::newRow("a file in a linked folder named in Latin-1")
            << QByteArray("M/a.qmk") << QByteArray("caf\xe9/a.qmk") << QByteArray("caf\xe9");
        QTest::newRow("a new name in a linked folder named in Latin-1")
            << QByteArray("M/c.qmk") << QByteArray("caf\xe9/c.qmk") << QByteArray("caf\xe9");
        QTest::newRow("a link not there yet beside it in a folder named in Latin-1")
            << QByteArray("M/beside.qmk") << QByteArray("caf\xe9/b.qmk") << QByteArray("caf\xe9");
        QTest::newRow("a link into a folder below, in a folder named in Latin-1")
            << QByteArray("M/below.qmk") << QByteArray() << QByteArray();
    }
    void saveLandsWhereTheSystemTakesTheName() {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, synced);
        QTemporaryDir folder;
        const QByteArray root = QFile::encodeName(folder.path());
        const auto at = [&root](const char* relative) { return root + '/' + relative; };
        const auto removeLatin = qScopeGuard([&root] { removeUnder(root); });
        for (const char* made :
             {"real", "real/shared", "real/sub", "shared", "caf\xe9", "caf\xe9/sub"})
            QCOMPARE(mkdir(at(made).constData(), 0755), 0);
        const std::pair<const char*, const char*> links[] = {
            {"L", "real/sub"},
            {"real/sub/a.qmk", "../shared/a.qmk"},
            {"real/sub/new.qmk", "../shared/new.qmk"},
            {"real/sub/latin.qmk", "caf\xe9.qmk"},
            {"real/sub/latin-new.qmk", "n\xe9.qmk"},
            {"M", "caf\xe9"},
            {"caf\xe9/beside.qmk", "b.qmk"},
            {"caf\xe9/below.qmk", "sub/b.qmk"},
        };
        for (const auto& [link, to] : links)
            QCOMPARE(symlink(to, at(link).constData()), 0);
        put(QFile::decodeName(at("real/shared/a.qmk")), "the file opened");
        put(QFile::decodeName(at("shared/a.qmk")), "another file, beside the linked folder");
        for (const char* latinName : {"real/sub/caf\xe9.qmk", "caf\xe9/a.qmk"}) {
            const int latin = open(at(latinName).constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(latin >= 0 && write(latin, "latin", 5) == 5 && close(latin) == 0);
        }
        const Tree before = snapshot(root);

        struct stat expected {};
        if (!synced.isEmpty()) QCOMPARE(stat(at(synced).constData(), &expected), 0);
        int syncs = 0;
        const FileSync previousFolderSync = setFolderSync([&](int descriptor) {
            ++syncs;
            struct stat folderSynced {};
            return fstat(descriptor, &folderSynced) == 0 &&
                           folderSynced.st_dev == expected.st_dev &&
                           folderSynced.st_ino == expected.st_ino
                       ? 0
                       : EBADF;
        });
        const QString path = QFile::decodeName(at(target));
        const std::optional<WriteRefusal> refusal = WriteConfigFile(path, sampleContents());
        setFolderSync(previousFolderSync);

        Tree expectedAfter = before;
        if (written.isEmpty()) {
            QVERIFY(refusal);
            QCOMPARE(refusal->message, configfile::SaveFailedMessage);
            QCOMPARE(refusal->detail, path + ": " + UnnameableTargetReason);
            QCOMPARE(syncs, 0);
        } else {
            QCOMPARE(refusal, std::nullopt);
            QCOMPARE(syncs, 1);
            expectedAfter[at(written)] = sampleFile();
            QCOMPARE(readConfigFileBytes(path).bytes, sampleFile());
        }
        QCOMPARE(snapshot(root), expectedAfter);
    }

    void failedWriteIsReported() {
        const auto refusal = WriteConfigFile(path("missing/d.qmk"), sampleContents());
        QVERIFY(refusal);
        QCOMPARE(refusal->message, "Error during save, save aborted!");
        QVERIFY(refusal->detail.startsWith(path("missing/d.qmk") + ": "));
    }

    // The save's temporary file is named after the file, seven bytes longer. A name with no
    // room for that is refused at once with the system's reason and nothing made, so no file
    // is made that a later save could not replace; the longest name with room saves again.
    void longNamesAreSavedOverOrRefused_data() {
        QTest::addColumn<int>("length"); // of the name, in bytes
        QTest::addColumn<bool>("oldFileThere");
        QTest::addColumn<bool>("saved");
        QTest::newRow("248, new") << 248 << false << true;
        QTest::newRow("248, over an old file") << 248 << true << true;
        QTest::newRow("249, new") << 249 << false << false;
        QTest::newRow("255, new") << 255 << false << false;
        QTest::newRow("249, over a file made elsewhere") << 249 << true << false;
    }
    void longNamesAreSavedOverOrRefused() {
        QFETCH(int, length);
        QFETCH(bool, oldFileThere);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        const QString name = QString(length - 4, 'n') + ".qmk";
        const QString target = folder.filePath(name);
        if (oldFileThere) put(target, "old contents");
        const auto refusal = WriteConfigFile(target, sampleContents());
        const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        if (saved) {
            QCOMPARE(refusal, std::nullopt);
            QCOMPARE(WriteConfigFile(target, sampleContents()), std::nullopt); // and again
            QCOMPARE(contentsOf(target), sampleFile());
            QCOMPARE(left, QStringList{name});
            return;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->message, configfile::SaveFailedMessage);
        QCOMPARE(refusal->detail, target + ": " + qt_error_string(ENAMETOOLONG));
        QCOMPARE(left, oldFileThere ? QStringList{name} : QStringList{});
        if (oldFileThere) QCOMPARE(contentsOf(target), QByteArray("old contents"));
    }

    // A whole path near the longest: the save's temporary path is seven bytes longer, so a
    // path whose temporary path would be too long is refused with the system's reason and
    // nothing made, and a file a save did make is saved over again. Where the system takes
    // shorter paths than it says, a later save is refused with its reason, never "Unknown
    // error", and the file stays as it was.
    void pathsNearTheLongestAreSavedOverOrRefused() {
        QTemporaryDir folder;
        QString deep = folder.path();
        while (deep.size() < 3900)
            deep += '/' + QString(200, 'd');
        QVERIFY(QDir().mkpath(deep));
        const auto named = [&deep](qsizetype length) {
            return deep + '/' + QString(length - deep.size() - 5, 'n') + ".qmk";
        };
        const QString tooLong = named(PATH_MAX - 7);
        const auto refused = WriteConfigFile(tooLong, sampleContents());
        QVERIFY(refused);
        QCOMPARE(refused->detail, tooLong + ": " + qt_error_string(ENAMETOOLONG));
        QCOMPARE(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList());
        for (qsizetype length = PATH_MAX - 8; length > deep.size() + 10; --length) {
            const QString target = named(length);
            if (WriteConfigFile(target, sampleContents())) continue; // too long for the system
            if (const auto again = WriteConfigFile(target, sampleContents()))
                QCOMPARE(again->detail, target + ": " + qt_error_string(ENAMETOOLONG));
            QCOMPARE(contentsOf(target), sampleFile());
            QCOMPARE(QDir(deep).entryList(QDir::Files | QDir::Hidden).size(), 1);
            return;
        }
        QFAIL("no path near the longest could be saved");
    }

    void readTellsAMissingFileFromAnEmptyOne() {
        QCOMPARE(readConfigFileBytes(path("none.qmk")).status, FileReadStatus::CannotOpen);
        QVERIFY(QFile::link(path("none.qmk"), path("dangling.qmk")));
        QCOMPARE(readConfigFileBytes(path("dangling.qmk")).status, FileReadStatus::CannotOpen);
        put(path("empty.qmk"), {});
        const ConfigFileBytes empty = readConfigFileBytes(path("empty.qmk"));
        QCOMPARE(empty.status, FileReadStatus::Read);
        QCOMPARE(parseConfigFile(empty.bytes).outcome, ReadOutcome::Empty);
    }

    // What is no file the program writes is refused before a byte is read: a FIFO (whose open
    // would wait for a writer), a device, a folder, a file larger than the largest
    // configuration (a sparse one here: nothing of it is on the disk). A link to a file is
    // read as the file.
    void readRefusesWhatIsNoConfigurationFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("FIFO") << "fifo" << true;
        QTest::newRow("device") << "device" << true;
        QTest::newRow("one byte more than the largest configuration") << "larger" << true;
        QTest::newRow("a terabyte") << "terabyte" << true;
        QTest::newRow("a link to a configuration") << "link" << false;
    }
    void readRefusesWhatIsNoConfigurationFile() {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        QTemporaryDir folder;
        QString target = folder.filePath("picked.qmk");
        // A FIFO with a writer already there: an open of it would not wait, and a read would
        // find no bytes, so a reader that did not look first answers wrongly without hanging.
        int fifoWriter = -1;
        const auto closeWriter = qScopeGuard([&] {
            if (fifoWriter >= 0) ::close(fifoWriter);
        });
        if (kind == "folder") target = folder.path();
        if (kind == "fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            fifoWriter = ::open(QFile::encodeName(target).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(fifoWriter >= 0);
        }
        if (kind == "device") {
            target = QStringLiteral("/dev/zero");
            if (!QFileInfo::exists(target)) QSKIP("no /dev/zero here");
        }
        if (kind == "larger" || kind == "terabyte") {
            put(target, sampleFile());
            QVERIFY(QFile::resize(target, kind == "larger" ? configfile::MaxConfigFileSize + 1
                                                           : qint64(1) << 40));
        }
        if (kind == "link") {
            put(folder.filePath("real.qmk"), sampleFile());
            QVERIFY(QFile::link(folder.filePath("real.qmk"), target));
        }
        const ConfigFileBytes read = readConfigFileBytes(target);
        QCOMPARE(read.status, refused ? FileReadStatus::NotAConfigFile : FileReadStatus::Read);
        QCOMPARE(read.bytes, refused ? QByteArray() : sampleFile());
    }
};

QTEST_APPLESS_MAIN(ConfigFileIoTest)
#include "tst_config_file_io.moc"
