#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>
#include <optional>

// The bound on a configuration's parameter list, one check for the save and the open, so that
// whatever the program saves it opens again.

namespace qm {

// Whether a file's parameter list fits a configuration as the next open will merge it: with
// the system parameters it lacks appended (a list from which one was removed gets it back),
// it must hold no more than MaxParameterCount entries. Retired entries, which the open drops
// first, still count, on the side of the bound. A system table that cannot be read adds
// nothing (the open reports it at its merge). Nothing when the list fits; otherwise why not,
// in the words of the save's refusal. The open refuses such a file as damaged, the save
// refuses to write one.
std::optional<QString> ParameterListBeyondAConfiguration(const QList<ParameterRecord>& parameters);

} // namespace qm
