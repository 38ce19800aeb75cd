#pragma once

#include <QString>

namespace qm {

// A parameter value as the grid shows it: decimal when the display base is exactly "Dec",
// otherwise the upper-case hexadecimal digits of its 32-bit two's complement, without prefix
// or leading zeros (-5 shows as FFFFFFFB).
inline QString ParameterValueText(qint32 value, const QString& displayBase) {
    if (displayBase == QLatin1String("Dec")) return QString::number(value);
    return QString::number(quint32(value), 16).toUpper();
}

} // namespace qm
