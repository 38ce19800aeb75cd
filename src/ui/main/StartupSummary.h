#pragma once

#include <QString>

namespace qm {

// Loads every reference table from DatabasePath and describes what was loaded, one line per
// list. A failure is described with its number and text instead.
QString loadReferenceSummary();

} // namespace qm
