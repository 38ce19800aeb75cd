#pragma once

#include "files/ConfigFileContents.h"
#include "files/ConfigFileWriter.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qm {

// Builds and checks the whole file first, then replaces the file at path in one step: a
// refused configuration or a failed write leaves the old file as it was, and a shorter
// file leaves nothing of a longer old one behind. Nothing on success.
std::optional<WriteRefusal> WriteConfigFile(const QString& path,
                                            const ConfigFileContents& contents);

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
