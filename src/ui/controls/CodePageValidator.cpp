#include "CodePageValidator.h"

#include "text/Windows1252.h"

namespace qm {

QValidator::State CodePageValidator::validate(QString& input, int& pos) const {
    // Drops every character the code page lacks, keeping the cursor after what it follows.
    qsizetype bad = firstUnencodableWindows1252(input);
    while (bad >= 0) {
        input.remove(bad, 1);
        if (pos > bad) --pos;
        const qsizetype next = firstUnencodableWindows1252(QStringView(input).mid(bad));
        bad = next < 0 ? -1 : bad + next;
    }
    return Acceptable;
}

} // namespace qm
