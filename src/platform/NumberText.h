#pragma once

#include <QString>
#include <optional>

// Numbers kept as texts (the settings store keeps only texts).

namespace qm {

// The number at the start of a text, read as far as it reads as a decimal number with "."
// as the decimal point (leading blanks, a sign, digits, a fraction, an exponent); an empty
// or non-numeric text gives 0.
double Val(const QString& text);

// The number at the start of a text as Val reads it; nothing when the text starts with none.
// A number too large for a double is infinite.
std::optional<double> LeadingNumber(const QString& text);

// True when the whole text, blanks around it aside, is one decimal number.
bool IsNumeric(const QString& text);

// A number rounded to the nearest whole number, halves to the even neighbour. The number
// must lie within the range of qint64 (a number from the settings store is checked there).
qint64 RoundHalfEven(double value);

// The text of a single-precision number, as the settings store keeps window sizes: "7200",
// "7234.5".
QString SingleText(double value);

} // namespace qm
