#include "files/ConfigFileIo.h"

#include "files/SaveTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qm {

namespace {

int systemSync(int descriptor) {
#ifdef Q_OS_UNIX
    int result = 0;
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
#else
    // No descriptor to sync here: Qt's commit syncs the file, unchecked, as before.
    Q_UNUSED(descriptor);
    return ENOSYS;
#endif
}

FileSync& installedSync() {
    static FileSync sync;
    return sync;
}

FileSync& installedFolderSync() {
    static FileSync sync;
    return sync;
}

// Which sync answers: the file's before the replace, or its folder's after it.
enum class SyncOf { File, Folder };

// The answers of a file system that cannot sync at all (a pipe, some network and user-space
// file systems): the bytes are as safe there as that file system makes them, which is no
// reason to refuse the save. EROFS counts only for the file: once the replace into the folder
// has gone through, the file system was writable, so a read-only answer from the folder's sync
// means it turned read-only after an error, and the replace is not confirmed.
bool cannotSyncHere(int error, SyncOf of) {
    if (error == EROFS) return of == SyncOf::File;
    // ENOTSUP and EOPNOTSUPP are one number on some systems, two on others.
    const int answers[] = {EINVAL, ENOTSUP, EOPNOTSUPP, ENOSYS};
    return std::find(std::begin(answers), std::end(answers), error) != std::end(answers);
}

// A sync's answer: nothing when it synced or its file system cannot sync, else the reason.
std::optional<QString> failureOf(int error, SyncOf of) {
    if (error == 0 || cannotSyncHere(error, of)) return std::nullopt;
    return qt_error_string(error);
}

// The new file's bytes to the disk before it replaces the old one. Qt's commit syncs too but
// ignores the result, and a network or user-space file system often reports a full disk or
// an exhausted quota only there: the old file would be replaced by bytes the disk never
// confirmed. Nothing when the bytes are on the disk (or the file system cannot sync), else
// the system's reason.
std::optional<QString> syncFailure(QSaveFile& file) {
    const FileSync& installed = installedSync();
    return failureOf(installed ? installed(file.handle()) : systemSync(file.handle()),
                     SyncOf::File);
}

// The replace is a change of the folder: until the folder is synced, a power cut can bring
// back the old file, or no file for a new name, though the save was reported. Nothing when the
// folder is on the disk (or its file system cannot sync), else the system's reason.
std::optional<QString> folderSyncFailure(const QString& folder) {
#ifdef Q_OS_UNIX
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the operator may write to but not read (a drop box) cannot be opened to sync it:
    // no save there could ever be confirmed, so it is not asked for.
    if (descriptor < 0 && (errno == EACCES || errno == EPERM)) return std::nullopt;
    if (descriptor < 0) return failureOf(errno, SyncOf::Folder);
    const FileSync& installed = installedFolderSync();
    const int error = installed ? installed(descriptor) : systemSync(descriptor);
    ::close(descriptor);
    return failureOf(error, SyncOf::Folder);
#else
    // Nothing to sync a folder with here, as for the file.
    Q_UNUSED(folder);
    return std::nullopt;
#endif
}

// Every byte into the file, each write checked. The file is unbuffered, so each write reaches
// the system and a full disk or a file-size limit shows at once, not at the close, which
// ignores a failed flush (the cut file would then replace the old one). A write that stops
// short is tried again for the rest: the one that fails carries the system's reason.
bool writeAll(QIODevice& file, const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) return false;
        written += n;
    }
    return true;
}

// The reason of a failed open or replace. Qt gives none for some (a temporary name the system
// refused as too long): then the system's own, set by the failing call, never "Unknown error".
QString failureReason(const QSaveFile& file, int systemError) {
    const QString reason = file.errorString();
    if (systemError == 0 || reason != QFile().errorString()) return reason;
    return qt_error_string(systemError);
}

} // namespace

std::optional<WriteRefusal> WriteConfigFile(const QString& path, const ConfigFileContents& contents,
                                            const FileBytesWriter& write) {
    const EncodedConfigFile encoded = encodeConfigFile(contents);
    if (!encoded.ok()) return encoded.refusal;

    const auto refusal = [&](const QString& reason) {
        return WriteRefusal{configfile::SaveFailedMessage,
                            QStringLiteral("%1: %2").arg(path, reason)};
    };
    // Named as the system names it, once: the write and the folder sync both go by it.
    const SaveTarget target = resolveSaveTarget(path);
    if (!target.ok()) return refusal(target.refusal);
    QSaveFile file(target.file);
    const auto written = [&] {
        return write ? write(file, encoded.bytes) == encoded.bytes.size()
                     : writeAll(file, encoded.bytes);
    };
    // A write or sync that fails or stops short leaves the new file uncommitted (and removed):
    // the old one stays as it was, and a new name gets no file at all.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !written() || !file.flush())
        return refusal(failureReason(file, errno));
    if (const std::optional<QString> failure = syncFailure(file)) {
        file.cancelWriting();
        return refusal(*failure);
    }
    errno = 0;
    if (!file.commit()) return refusal(failureReason(file, errno));
    // The new file is in place already: said so, not refused as a save that kept the old one.
    if (const std::optional<QString> failure = folderSyncFailure(target.folder))
        return WriteRefusal{configfile::SaveNotConfirmedMessage,
                            QStringLiteral("%1: %2").arg(target.folder, *failure), true};
    return std::nullopt;
}

FileSync setFileSync(FileSync sync) {
    return std::exchange(installedSync(), std::move(sync));
}

FileSync setFolderSync(FileSync sync) {
    return std::exchange(installedFolderSync(), std::move(sync));
}

ConfigFileBytes readConfigFileBytes(const QString& path) {
    // Looked at before it is opened: the open of a FIFO waits for a writer (the window froze),
    // a device may be endless or have no length, and a file larger than any configuration
    // (a recording picked by mistake, a sparse file of a terabyte) was read whole into memory
    // before its header was looked at.
    const QFileInfo info(path);
    if (!info.exists()) return {FileReadStatus::CannotOpen, {}};
    if (!info.isFile() || info.size() > configfile::MaxConfigFileSize)
        return {FileReadStatus::NotAConfigFile, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {FileReadStatus::CannotOpen, {}};
    // One read of exactly the file's length, as the format expects, checked again on the
    // file opened (it may have grown since).
    const qint64 length = file.size();
    if (length > configfile::MaxConfigFileSize) return {FileReadStatus::NotAConfigFile, {}};
    QByteArray bytes = file.read(length);
    if (bytes.size() != length) return {FileReadStatus::CannotRead, {}};
    return {FileReadStatus::Read, std::move(bytes)};
}

} // namespace qm
