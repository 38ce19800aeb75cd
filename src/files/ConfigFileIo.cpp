#include "files/ConfigFileIo.h"

#include <QFile>
#include <QSaveFile>

namespace qm {

namespace {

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

} // namespace

std::optional<WriteRefusal> WriteConfigFile(const QString& path, const ConfigFileContents& contents,
                                            const FileBytesWriter& write) {
    const EncodedConfigFile encoded = encodeConfigFile(contents);
    if (!encoded.ok()) return encoded.refusal;

    QSaveFile file(path);
    const auto written = [&] {
        return write ? write(file, encoded.bytes) == encoded.bytes.size()
                     : writeAll(file, encoded.bytes);
    };
    // A write that fails or stops short leaves the new file uncommitted (and removed): the old
    // one stays as it was, and a new name gets no file at all.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !written() || !file.flush() ||
        !file.commit())
        return WriteRefusal{configfile::SaveFailedMessage,
                            QStringLiteral("%1: %2").arg(path, file.errorString())};
    return std::nullopt;
}

ConfigFileBytes readConfigFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {FileReadStatus::CannotOpen, {}};
    // One read of exactly the file's length, as the format expects; a device that reports
    // no length reads as an empty file instead of without end.
    const qint64 length = file.size();
    QByteArray bytes = file.read(length);
    if (bytes.size() != length) return {FileReadStatus::CannotRead, {}};
    return {FileReadStatus::Read, std::move(bytes)};
}

} // namespace qm
