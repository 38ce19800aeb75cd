/*
 * Builds a text report of the reference database. It loads the operating modes and the arrays into
 * the shared state, then writes one line per table with its size, and ends with the database
 * version. A DatabaseError from either load adds a line with its number and description. The
 * counts still follow that line and show whatever the lists hold after the failure.
 */
#include "StartupSummary.h"

#include "model/DatabaseError.h"
#include "model/Loaders.h"
#include "model/SharedState.h"

#include <QStringList>

namespace qm {

QString loadReferenceSummary() {
    SharedState& s = state();
    QStringList lines;
    lines << QStringLiteral("Reference database: %1").arg(s.DatabasePath);
    try {
        LoadOperatingModes();
        LoadArrays();
    } catch (const DatabaseError& e) {
        lines << QStringLiteral("DataBase Error %1: %2").arg(e.number()).arg(e.description());
    }
    // Each call appends one "name: size" line, such as "Help messages: 12" for a list of 12
    // entries.
    const auto count = [&lines](const char* name, qsizetype n) {
        lines << QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(n);
    };
    count("Operating modes", s.OperatingModes.size());
    count("Video standards", s.VideoStandards.size());
    count("Character max positions", s.CharMaxPositions.size());
    count("Character styles", s.CharStyles.size());
    count("Virtual slate modes", s.SlateModes.size());
    count("Down converter modes", s.DownConverterModes.size());
    count("Character windows", s.CharWindows.size());
    count("Character sizes", s.CharSizes.size());
    count("System parameters", s.ParameterList.size());
    count("Help messages", s.HelpMessages.size());
    count("Code sources", s.CodeSources.size());
    count("Time code assignments", s.TimeCodeAssignments.size());
    count("Process modes", s.ProcessModes.size());
    count("Down converter filters", s.DownConverterFilters.size());
    count("SDI program outputs", s.SdiOutputs.size());
    lines << QStringLiteral("Database version: %1").arg(GetDBVersion());
    return lines.join(QLatin1Char('\n'));
}

} // namespace qm
