#pragma once

#include <QString>

// Numbers kept as texts (the settings store keeps only texts).

namespace qm {

// The number at the start of a text, read as far as it reads as a decimal number with "."
// as the decimal point (leading blanks, a sign, digits, a fraction, an exponent); an empty
// or non-numeric text gives 0.
double Val(const QString& text);

// True when the whole text, blanks around it aside, is one decimal number.
bool IsNumeric(const QString& text);

// A number rounded to the nearest whole number, halves to the even neighbour.
qint64 RoundHalfEven(double value);

// The text of a single-precision number, as the settings store keeps window sizes: "7200",
// "7234.5".
QString SingleText(double value);

} // namespace qm
