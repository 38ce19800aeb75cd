#pragma once

#include "TableReader.h"

// How a stored cell becomes a field. Each returns false when the cell cannot be converted
// (NULL, missing column, out of range, not a number) and then leaves the field untouched.

namespace qm {

bool toInteger(const Cell& cell, qint16& field); // 16-bit, halves round to even
bool toBoolean(const Cell& cell, bool& field);   // non-zero is true
bool toText(const Cell& cell, QString& field);
bool toDouble(const Cell& cell, double& field);

// The number a text starts with: blanks skipped, reading stops at the first character that
// cannot continue a number, no number gives 0.
double leadingNumber(const QString& text);

} // namespace qm
