#pragma once

#include "Records.h"

#include <QList>

// The two sorts of the parameter list. The list is saved and sent in the order they leave,
// so both are stable: entries of equal keys (a class-and-number pair a file holds twice, equal
// descriptions) keep their order, and a list already in order stays exactly as it is. A file
// the program saved thus opens back in the order it was saved.

namespace qm {

// Ascending by Class, then by Parameter, both signed.
void SortByClassAndParameter(QList<ParameterRecord>& list);

// Ascending by Description alone, compared by UTF-16 code units (upper case before lower
// case; a text that begins another comes first).
void SortByDescription(QList<ParameterRecord>& list);

} // namespace qm
