/*
 * Gives one shared StartupEnvironment and UiTimings, each built on first call, and joins
 * command-line arguments.
 */
#include "StartupEnvironment.h"

#include "UiTimings.h"

#include <QStringList>

namespace qm {

StartupEnvironment& startupEnvironment() {
    static StartupEnvironment environment;
    return environment;
}

UiTimings& uiTimings() {
    static UiTimings timings;
    return timings;
}

QString commandLineOf(int argc, char* argv[]) {
    QStringList words;
    // Index 0 is the program's name, so an argc of 1 yields an empty text.
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words.join(QLatin1Char(' '));
}

} // namespace qm
