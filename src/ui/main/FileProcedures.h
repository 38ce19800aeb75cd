#pragma once

#include <QString>

// The configuration file commands the main window calls: the reader of the file named by
// `CD1`'s FileName, the Open and Save dialogs with their reads and writes, and the test
// that a file exists.

namespace qm {

void ReadConfigFile();
void OpenFile();
// "SaveAs" or "Save"; true when the file was written (false: cancelled or failed).
bool SaveFile(const QString& mode);
bool FileExists(const QString& path);

} // namespace qm
