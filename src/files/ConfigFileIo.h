#pragma once

#include "files/ConfigFileContents.h"
#include "files/ConfigFileWriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace qm {

// Builds and checks the whole file first, then replaces the file at path, as the system
// resolves it (resolveSaveTarget: through a link, the link's target, the link kept), in one
// step: a target that cannot be named exactly, or whose name leaves no room for the name of
// the save's temporary file, is refused with nothing written anywhere; a refused
// configuration or a failed write (a full disk, a file-size limit) leaves the old file as it
// was and no new one, and a shorter file leaves nothing of a longer old one behind. The new
// file is synced to the disk before it replaces the old one, and a failed sync fails the save
// too. A failed write's refusal gives the path and the system's reason. After the replace its
// folder is synced, so the replace itself survives a power cut; a failed folder sync gives a
// refusal with fileInPlace set (the new file is there, but unconfirmed),
// SaveNotConfirmedMessage, and the folder and the system's reason. std::nullopt on success.
// `write` puts the bytes into the new file and returns how many it wrote (every byte, each
// write checked, unless a test makes it fail part-way).
using FileBytesWriter = std::function<qint64(QIODevice& file, const QByteArray& bytes)>;
std::optional<WriteRefusal> WriteConfigFile(const QString& path, const ConfigFileContents& contents,
                                            const FileBytesWriter& write = {});

// Brings a written file's bytes to the disk: 0, or the errno of the failure. The save uses
// the system's own sync unless a test installs another (one that fails as a disk does).
using FileSync = std::function<int(int descriptor)>;
// Installs a sync (none: the system's own) and returns the one it replaced.
FileSync setFileSync(FileSync sync);
// The same for the sync of the file's folder after the replace, given the folder's descriptor.
FileSync setFolderSync(FileSync sync);

enum class FileReadStatus {
    Read,
    CannotOpen, // missing or unreadable: the reader lets the operator browse for another
    CannotRead, // opened, but its bytes could not all be read
    // Not a regular file (a FIFO, a device, a folder), or larger than MaxConfigFileSize: no
    // configuration the program writes, refused as damaged without a byte read.
    NotAConfigFile,
};

struct ConfigFileBytes {
    FileReadStatus status = FileReadStatus::CannotOpen;
    QByteArray bytes; // the whole file, in one read
};

ConfigFileBytes readConfigFileBytes(const QString& path);

} // namespace qm
