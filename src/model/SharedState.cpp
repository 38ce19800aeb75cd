/*
 * Holds the run's one SharedState and derives its application folder and database path from a
 * given folder.
 */
#include "SharedState.h"

#include <QDir>

namespace qm {

namespace {
SharedState theState;
}

SharedState& state() {
    return theState;
}

void resetState() {
    theState = SharedState{};
}

void setApplicationFolder(const QString& folder) {
    QString native = QDir::toNativeSeparators(folder);
    const QChar sep = QDir::separator();
    // Strips every trailing separator except a lone root one, so the next step adds back exactly
    // one.
    while (native.size() > 1 && native.endsWith(sep))
        native.chop(1);
    theState.AppFolder = native.endsWith(sep) ? native : native + sep;
    theState.DatabasePath = theState.AppFolder + DatabaseFileName;
}

} // namespace qm
