#pragma once

#include "platform/RunTimeError.h"

#include <QtGlobal>

// The reference tables hold 16-bit Integers and the views compute with them as such: a sum
// or difference that leaves the 16-bit range is the run-time failure "Overflow", reported by
// the guard at the handler entry (or the load), never a silently wrapped number.

namespace qm {

inline qint16 toInteger(qint64 value) {
    if (value < -32768 || value > 32767)
        throw RunTimeError(RunTimeError::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(value);
}

} // namespace qm
