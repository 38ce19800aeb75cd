#pragma once

#include "files/ConfigFileContents.h"
#include "files/ConfigFileWriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace qm {

// Builds and checks the whole file first, then replaces the file at path in one step: a
// refused configuration or a failed write (a full disk, a file-size limit) leaves the old
// file as it was and no new one, and a shorter file leaves nothing of a longer old one
// behind. A failed write's refusal gives the path and the system's reason. std::nullopt on
// success.
// `write` puts the bytes into the new file and returns how many it wrote (every byte, each
// write checked, unless a test makes it fail part-way).
using FileBytesWriter = std::function<qint64(QIODevice& file, const QByteArray& bytes)>;
std::optional<WriteRefusal> WriteConfigFile(const QString& path, const ConfigFileContents& contents,
                                            const FileBytesWriter& write = {});

enum class FileReadStatus {
    Read,
    CannotOpen, // missing or unreadable: the reader lets the operator browse for another
    CannotRead, // opened, but its bytes could not all be read
};

struct ConfigFileBytes {
    FileReadStatus status = FileReadStatus::CannotOpen;
    QByteArray bytes; // the whole file, in one read
};

ConfigFileBytes readConfigFileBytes(const QString& path);

} // namespace qm
