/*
 * Checks a parameter list against the configuration bound after the merge the next open performs,
 * and words any refusal.
 */
#include "ConfigurationBounds.h"

#include "files/ConfigFileFormat.h"
#include "model/ConfigMerges.h"
#include "model/Loaders.h"
#include "platform/RunTimeError.h"

namespace qm {

std::optional<QString> ParameterListBeyondAConfiguration(const QList<ParameterRecord>& parameters) {
    QList<ParameterRecord> merged = parameters;
    // Only a copy is merged. A system table that cannot be read leaves the copy as the file's own
    // list.
    try {
        AppendMissingSystemParameters(merged, ReadSystemParameters());
    } catch (const RunTimeError&) {
    }
    const qsizetype most = configfile::MaxParameterCount;
    if (merged.size() <= most) return std::nullopt;
    const qsizetype added = merged.size() - parameters.size();
    // Take 300 stored entries of which 2 get added: "300 entries and 2 system parameters that the
    // next open adds".
    const QString count = added == 0 ? QStringLiteral("%1 entries").arg(parameters.size())
                                     : QStringLiteral("%1 entries and %2 system parameter%3 "
                                                      "that the next open adds")
                                           .arg(parameters.size())
                                           .arg(added)
                                           .arg(added == 1 ? "" : "s");
    return QStringLiteral("Parameters: %1, more than the %2 a configuration holds")
        .arg(count)
        .arg(most);
}

} // namespace qm
