#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// Texts in configuration files and the texts sent to the device are single-byte Windows-1252
// codes. Qt 6 without ICU has no such codec, so this is our own 256-entry table.

namespace qm {

// Every byte decodes to exactly one character, so reading a text never fails.
QString decodeWindows1252(QByteArrayView bytes);

// One byte per character; nothing when a character has no code in the code page.
std::optional<QByteArray> encodeWindows1252(QStringView text);

// Position of the first character that has no code in the code page, or -1.
qsizetype firstUnencodableWindows1252(QStringView text);

} // namespace qm
