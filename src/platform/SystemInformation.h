#pragma once

#include <QString>
#include <QStringList>

// The operating system's system information tool, which the About box's System Info button
// starts. On Windows it is found through two machine-wide registry values; elsewhere it is
// the first of a few well-known desktop tools found on the PATH.

namespace qm {

// The full path of the tool, or an empty text when there is none.
QString findSystemInfoTool();

// Starts the tool in a window of its own; false when it could not be started.
bool startSystemInfoTool(const QString& path);

// The desktop tools looked up on the PATH, in order (not on Windows).
QStringList systemInfoToolNames();

#ifdef Q_OS_WIN
// `GetKeyValue`: reads value `subKeyRef` of key `keyName` under HKEY_LOCAL_MACHINE into
// `keyVal` (empty when not found). A text comes back as it is; a 32-bit number as "&h"
// followed by the hexadecimal digits of its bytes from the last to the first, each without
// a leading zero. Values of other types leave `keyVal` unchanged. True when found.
bool GetKeyValue(const QString& keyName, const QString& subKeyRef, QString& keyVal);
#endif

} // namespace qm
