#pragma once

#include <QString>

// The configuration file commands the main window calls: the reader of the file named by
// `CD1`'s FileName, the Open and Save dialogs with their reads and writes, and the test
// that a file exists.

namespace qm {

void ReadConfigFile();
void OpenFile();
void SaveFile(const QString& mode); // "SaveAs" or "Save"
bool FileExists(const QString& path);

} // namespace qm
