// The VITC line-number rules. The line numbers live in the spin controls `upVitc1` (1, 2, 3 the
// lines, 5, 6, 7 their duplicates), the shown numbers in `tLineNumber`. Vertical controls keep
// their largest allowed line in Min and their smallest in Max. Every value written raises the
// control's change handler, so each rule reads the controls again after writing them.
#include "VitcLines.h"

#include "LoadStuff.h"
#include "ViewControls.h"
#include "platform/NumberText.h"

#include <cstdlib>

namespace qm {

namespace {

constexpr int FirstLine = 1;
constexpr int FirstDuplicate = 5;

// The number of VITC lines in use less one, or -1 when no mode is selected.
int vitcMode(FrmStart& f) {
    for (int n = 0; n < 3; ++n)
        if (f.oVITC->value(n)) return n;
    return -1;
}

qint32 line(FrmStart& f, int k) {
    return f.outputs.upVitc1[k]->value();
}
void setLine(FrmStart& f, int k, qint32 value) {
    f.outputs.upVitc1[k]->setValue(value);
}
qint32 largestAllowed(FrmStart& f, int k) {
    return f.outputs.upVitc1[k]->min();
}
qint32 smallestAllowed(FrmStart& f, int k) {
    return f.outputs.upVitc1[k]->max();
}

void showLine(FrmStart& f, int k, qint32 shown) {
    f.outputs.tLineNumber[k]->setText(QString::number(shown));
}

} // namespace

void ApplySyncRules(FrmStart& f, qint16& lineIndex) {
    switch (vitcMode(f)) {
    case 0:
        SyncDupLine(f, lineIndex);
        break;
    case 1:
    case 2:
        SyncMultiLines(f);
        break;
    default:
        break;
    }
}

void SyncDupLine(FrmStart& f, qint16& lineIndex) {
    if (f.outputs.chDups->value() == CheckBox::Set && lineIndex == FirstLine) {
        const qint32 largest = largestAllowed(f, FirstDuplicate);
        // Which way the 1st line moved, against the number last shown for it.
        const double old = Val(f.outputs.tLineNumber[FirstLine]->text());
        const qint32 now = line(f, FirstLine);
        if (old > now) {
            setLine(f, FirstDuplicate, line(f, FirstDuplicate) - 1);
        } else if (old < now) {
            if (line(f, FirstDuplicate) + 1 <= largest)
                setLine(f, FirstDuplicate, line(f, FirstDuplicate) + 1);
            else
                setLine(f, FirstLine, line(f, FirstLine) - 1);
        }
        // Keep the duplicate below the line.
        const qint32 first = line(f, FirstLine);
        const qint32 duplicate = line(f, FirstDuplicate);
        if (first == duplicate) {
            if (first + 1 > largest)
                setLine(f, FirstLine, first - 1);
            else
                setLine(f, FirstDuplicate, first + 1);
        } else if (first > duplicate) {
            if (first + 1 <= largest) {
                setLine(f, FirstDuplicate, first + 1);
            } else {
                setLine(f, FirstLine, first - 1);
                setLine(f, FirstDuplicate, line(f, FirstLine) + 1);
            }
        }
    }
    showLine(f, FirstLine, std::abs(line(f, FirstLine)));
    showLine(f, FirstDuplicate, std::abs(line(f, FirstDuplicate)));
}

void SyncMultiLines(FrmStart&) {}

void ApplyUnsyncRules(FrmStart& f, qint16& lineIndex) {
    if (lineIndex != FirstLine && lineIndex != FirstDuplicate) return;
    const int lead = lineIndex;
    switch (vitcMode(f)) {
    case 0:
        showLine(f, lead, line(f, lead));
        return;
    case 1:
        if (line(f, lead) + 1 > largestAllowed(f, lead + 1)) setLine(f, lead, line(f, lead) - 1);
        setLine(f, lead + 1, line(f, lead) + 1);
        break;
    case 2:
        // Pull the group up until its last line fits, but never above the smallest allowed
        // line: a range narrower than three lines leaves the lower lines beyond it, still
        // on consecutive lines.
        while (line(f, lead) + 2 > largestAllowed(f, lead + 2) &&
               line(f, lead) > smallestAllowed(f, lead))
            setLine(f, lead, line(f, lead) - 1);
        setLine(f, lead + 2, line(f, lead) + 2);
        setLine(f, lead + 1, line(f, lead) + 1);
        break;
    default:
        return;
    }
    for (const int k : {1, 2, 3, 5, 6, 7})
        showLine(f, k, line(f, k));
}

} // namespace qm
