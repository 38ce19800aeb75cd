#pragma once

#include "Records.h"

#include <QList>

// The two sorts of the parameter list, each in the order the exchange sort leaves
// (ExchangeSort.h): the list is saved and sent in that order.

namespace qm {

// Ascending by Class, then by Parameter, both signed.
void SortByClassAndParameter(QList<ParameterRecord>& list);

// Ascending by Description alone, compared by UTF-16 code units (upper case before lower
// case; a text that begins another comes first).
void SortByDescription(QList<ParameterRecord>& list);

} // namespace qm
