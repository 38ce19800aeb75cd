#pragma once

// What a test that runs one of our programs as a child reads in its error output: the first
// line of a sanitizer's report (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer),
// or nothing. The sanitizer build gives a report an exit code of its own, yet a test that
// expects the child to fail checks the output as well: a fault on the child's error path must
// fail the test, whatever code it ends with.

#include <QByteArray>
#include <QList>
#include <QString>

namespace qm::test {

inline QString sanitizerReport(const QByteArray& errorOutput) {
    for (const QByteArray& line : errorOutput.split('\n'))
        if (line.contains("Sanitizer") || line.contains("runtime error:"))
            return QString::fromLocal8Bit(line);
    return {};
}

} // namespace qm::test
