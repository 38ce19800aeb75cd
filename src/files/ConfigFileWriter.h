#pragma once

#include "files/ConfigFileContents.h"
#include "files/ConfigFileFormat.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qm {

// Why a configuration cannot be saved: the message the operator sees, and which field
// would not fit the file and how.
struct WriteRefusal {
    QString message = configfile::SaveFailedMessage;
    QString detail;
    bool fileInPlace = false; // the new file replaced the old one, but its folder's sync failed

    bool operator==(const WriteRefusal&) const = default;
};

struct EncodedConfigFile {
    QByteArray bytes; // the whole file; empty when refused
    std::optional<WriteRefusal> refusal;

    bool ok() const { return !refusal; }
};

// The most entries of each list a file may hold, and the most bytes of the whole file: the
// reader refuses more, so the writer does too. Only tests that build the files the reader
// must refuse raise them, or lower the file's size to show its refusal.
struct ConfigFileLimits {
    quint32 windows = configfile::MaxWindowCount;
    quint32 parameters = configfile::MaxParameterCount;
    qint64 fileBytes = configfile::MaxConfigFileSize;
};

// The whole file, header to last parameter, with block version 2 and the one 7380 model
// code. Refused, with nothing built, at the first field that does not fit its encoding: a
// text character without a Windows-1252 code, a byte value outside 0 to 255, a negative
// slate duration, a list longer than its limit; or when the whole file would be larger than
// its limit.
EncodedConfigFile encodeConfigFile(const ConfigFileContents& contents,
                                   ConfigFileLimits limits = {});

// The application's version as the file stores it: decimal numbers without leading zeros
// joined by "." (version 1.04.0003 is "1.4.3").
QString programVersionText(int major, int minor, int revision);

} // namespace qm
