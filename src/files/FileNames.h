#pragma once

#include <QString>

// Small services of the file commands over names and paths.

namespace qm {

// The name of a shipped configuration file, which is a starting point and never overwritten:
// its first 14 characters, blanks before it aside, read "System Default" in any letter case.
// The name is given without its folder.
bool IsSystemDefaultFile(const QString& name);

// The last component of a path: the file's name with its extension, without any folder.
QString GetFileName(const QString& path);

} // namespace qm
