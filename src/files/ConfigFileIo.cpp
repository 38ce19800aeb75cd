#include "files/ConfigFileIo.h"

#include <QFile>
#include <QSaveFile>

namespace qm {

std::optional<WriteRefusal> WriteConfigFile(const QString& path,
                                            const ConfigFileContents& contents) {
    const EncodedConfigFile encoded = encodeConfigFile(contents);
    if (!encoded.ok()) return encoded.refusal;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded.bytes) != encoded.bytes.size() ||
        !file.commit())
        return WriteRefusal{configfile::SaveFailedMessage,
                            QStringLiteral("%1: %2").arg(path, file.errorString())};
    return std::nullopt;
}

ConfigFileBytes readConfigFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {FileReadStatus::CannotOpen, {}};
    const qint64 length = file.size();
    QByteArray bytes = file.readAll();
    if (bytes.size() != length || file.error() != QFileDevice::NoError)
        return {FileReadStatus::CannotRead, {}};
    return {FileReadStatus::Read, std::move(bytes)};
}

} // namespace qm
