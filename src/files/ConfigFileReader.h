#pragma once

#include "files/ConfigFileContents.h"

#include <QByteArrayView>
#include <QString>

namespace qm {

enum class ReadOutcome {
    Accepted,               // contents hold the whole file
    Empty,                  // a file of 0 bytes: no configuration at all
    Refused,                // message: why the file is no configuration the reader can take
    RefusedInParameterList, // message: the error number and description of reading past the end
};

struct ParsedConfigFile {
    ReadOutcome outcome = ReadOutcome::Empty;
    QString message; // empty unless refused
    // Whole when accepted. After a refusal, the fields read before it and nothing else:
    // a refused file is applied to nothing.
    ConfigFileContents contents;
};

// Checks and reads a whole file, every field, before anything is applied. Every count and
// length is checked against the bytes left before it is used, and the window and parameter
// counts against the most a configuration holds (MaxWindowCount, MaxParameterCount). Bytes
// after the last parameter are ignored.
ParsedConfigFile parseConfigFile(QByteArrayView file);

} // namespace qm
