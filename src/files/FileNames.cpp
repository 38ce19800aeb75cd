/*
 * Tests file names for the shipped-default prefix after trimming blanks, and takes a path's last
 * component through QFileInfo.
 */
#include "FileNames.h"

#include <QFileInfo>

namespace qm {

namespace {
const QString SystemDefaultPrefix = QStringLiteral("System Default");
} // namespace

bool IsSystemDefaultFile(const QString& name) {
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name[first] == QLatin1Char(' '))
        ++first;
    while (last > first && name[last - 1] == QLatin1Char(' '))
        --last;
    // A trimmed name shorter than 14 characters yields a shorter start and fails the comparison.
    const QString start = name.mid(first, std::min(last - first, SystemDefaultPrefix.size()));
    return start.compare(SystemDefaultPrefix, Qt::CaseInsensitive) == 0;
}

QString GetFileName(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace qm
