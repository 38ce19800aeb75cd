#include "FileProcedures.h"

#include <QFileInfo>

namespace qm {

// The reader, the dialogs and the writer come with the configuration file commands; until
// then reading changes nothing and a dialog counts as cancelled.
void ReadConfigFile() {}
void OpenFile() {}
bool SaveFile(const QString& mode) {
    (void)mode;
    return false;
}

bool FileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace qm
