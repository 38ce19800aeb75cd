#pragma once

#include <QString>

namespace qm {

// The display base `ParDisType` shows values in decimal only when it is exactly "Dec"; any
// other text is hexadecimal.
inline bool IsDecimalDisplay(const QString& displayBase) {
    return displayBase == QLatin1String("Dec");
}

// A parameter value as the grid shows it: decimal, or in hexadecimal the upper-case digits of
// its 32-bit two's complement, without prefix or leading zeros (-5 shows as FFFFFFFB).
inline QString ParameterValueText(qint32 value, const QString& displayBase) {
    if (IsDecimalDisplay(displayBase)) return QString::number(value);
    return QString::number(quint32(value), 16).toUpper();
}

} // namespace qm
