#include "files/ConfigFileIo.h"

#include <QFile>
#include <QSaveFile>

namespace qm {

std::optional<WriteRefusal> WriteConfigFile(const QString& path, const ConfigFileContents& contents,
                                            const FileBytesWriter& write) {
    const EncodedConfigFile encoded = encodeConfigFile(contents);
    if (!encoded.ok()) return encoded.refusal;

    QSaveFile file(path);
    const auto written = [&] {
        return write ? write(file, encoded.bytes) : file.write(encoded.bytes);
    };
    // A write that stops short leaves the new file uncommitted: the old one stays as it was.
    if (!file.open(QIODevice::WriteOnly) || written() != encoded.bytes.size() || !file.commit())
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
