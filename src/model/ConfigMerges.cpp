/*
 * Brings a configuration read from an older file up to the reference data. Fixed tables map exact
 * old mode and source texts to current ones, with one text depending on the list it belongs to.
 * Parameter lists drop retired class and parameter pairs and gain the system pairs they lack.
 * Character windows take device data from table rows of the same name and are then sorted by
 * number. The merge, the sort and the lookups all compare names the same way, trimmed of spaces
 * and without regard to case, so they agree on which copy of a name is the first.
 */
#include "ConfigMerges.h"

#include "ParameterEdits.h"

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace qm {

namespace {

struct Renamed {
    const char* stored;
    const char* current;
};

// Matched exactly and case-sensitively; the first matching entry gives the current name.
constexpr Renamed OldModeNames[] = {
    {"HD Bi-Phase Accuracy Test", "Bi-Phase Accuracy Test"},
    {"HD KeyKode Accuracy Test", "KeyKode Accuracy Test"},
    {"HD Multi-Camera Episodic", "Multi-Camera Episodic"},
    {"HD Test", "Test"},
    {"HD Pre-stripe Timecode", "Pre-stripe Timecode"},
};

// Texts of the former model prefix, whatever list they are meant for.
constexpr Renamed OldSourceNames[] = {
    {"7380 Video LTC Reader Time", "Video LTC Reader Time"},
    {"7380 Video LTC Reader User Bits", "Video LTC Reader User Bits"},
    {"7380 Video Recorder Time", "Output Video Recorder Time"},
    {"7380 Video Recorder User Bits", "Video Recorder User Bits"},
};

// "Video Recorder Time" named the recorder's time in three lists, each now with its own text.
struct ListRenamed {
    const char* arrayName;
    int element;
    const char* current;
};
// The array name is matched without regard to case, the element exactly; a pair not listed maps to
// an empty text.
constexpr ListRenamed RecorderTimeByList[] = {
    {"comTB", 1, "Video Recorder Time"},
    {"comTB", 2, "Output Video Recorder Time"},
    {"ComUB", 2, "Input Video Recorder Time"},
};

bool isHiddenClass(qint16 Class) {
    return Class == 1 || Class == 25;
}

// Only the space character is trimmed, not tabs or line breaks.
QString trimBlanks(const QString& s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first] == QLatin1Char(' '))
        ++first;
    while (last > first && s[last - 1] == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

// Names trimmed of blanks, compared without regard to case.
bool sameTrimmedName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool sameWindowName(const QString& a, const QString& b) {
    return sameTrimmedName(trimBlanks(a), trimBlanks(b));
}

// Only device fields are copied; the window's name, highlight and saved settings stay its own.
void takeDeviceData(WindowRecord& w, const WindowRecord& row) {
    w.Number = row.Number;
    w.On = row.On;
    w.Top = row.Top;
    w.Left = row.Left;
    w.Length = row.Length;
    w.SymbolOn = row.SymbolOn;
    w.SymbolLength = row.SymbolLength;
    w.FieldOn = row.FieldOn;
    w.FieldLength = row.FieldLength;
    w.SlateOn = row.SlateOn;
    w.Ignore1 = row.Ignore1;
}

} // namespace

QString MapOperatingModeName(const QString& stored) {
    for (const Renamed& r : OldModeNames)
        if (stored == QLatin1String(r.stored)) return QString::fromLatin1(r.current);
    return stored;
}

QString MapCodeSourceName(const QString& stored, const SourceListTarget* target) {
    for (const Renamed& r : OldSourceNames)
        if (stored == QLatin1String(r.stored)) return QString::fromLatin1(r.current);
    if (stored != QLatin1String("Video Recorder Time")) return stored;
    // Without a target, or with one not in the table (such as `ComUB` element 1), "Video Recorder
    // Time" becomes an empty text.
    if (!target) return QString();
    for (const ListRenamed& r : RecorderTimeByList)
        if (target->arrayName.compare(QLatin1String(r.arrayName), Qt::CaseInsensitive) == 0 &&
            target->element == r.element)
            return QString::fromLatin1(r.current);
    return QString();
}

bool RemoveRetiredParameters(QList<ParameterRecord>& list, const QList<ParameterRecord>& retired) {
    QList<ParameterRecord> kept;
    bool removed = false;
    for (const ParameterRecord& entry : list) {
        if (HasParameterPair(retired, entry.Class, entry.Parameter))
            removed = true;
        else
            kept << entry;
    }
    // The list is replaced only when something was dropped, and the return tells the caller so.
    if (removed) list = kept;
    return removed;
}

QList<ParameterRecord> AppendMissingSystemParameters(QList<ParameterRecord>& list,
                                                     const QList<ParameterRecord>& system) {
    QList<ParameterRecord> appended;
    for (const ParameterRecord& row : system) {
        // The list grows inside the loop, so a pair that occurs twice in `system` is appended
        // once.
        if (HasParameterPair(list, row.Class, row.Parameter) || isHiddenClass(row.Class)) continue;
        // The new entry takes the row's class, parameter, description and value, and its last
        // field starts at 0.
        const ParameterRecord entry{row.Class, row.Parameter, row.Description, row.Value, 0};
        list << entry;
        appended << entry;
    }
    return appended;
}

bool MergeCharacterWindows(QList<WindowRecord>& windows, const QList<WindowRecord>& tableRows) {
    bool added = false;
    for (const WindowRecord& row : tableRows) {
        bool matched = false;
        for (WindowRecord& w : windows) {
            // The loop stops at the first window of this name, so later copies keep their own
            // data.
            if (sameWindowName(w.Name, row.Name)) {
                takeDeviceData(w, row);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        WindowRecord appended = row;
        // A window appended from the table starts unhighlighted.
        appended.Highlighted = false;
        windows << appended;
        added = true;
    }
    return added;
}

void SortCharacterWindows(QList<WindowRecord>& windows) {
    // Each window's sort number: its own, or its first copy's.
    QStringList names;
    for (const WindowRecord& w : windows)
        names << trimBlanks(w.Name);
    std::vector<qint16> sortNumber(static_cast<size_t>(windows.size()));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        qsizetype first = 0;
        // The loop always ends, at worst at i itself. Worked case: windows "A" numbered 3, "B"
        // numbered 1 and "a " numbered 0 get sort numbers 3, 1 and 3, so they sort as B, A, "a ".
        while (!sameTrimmedName(names[first], names[i]))
            ++first;
        sortNumber[static_cast<size_t>(i)] = windows[first].Number;
    }
    std::vector<qsizetype> order(static_cast<size_t>(windows.size()));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps windows of equal sort number in the order they came.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return sortNumber[static_cast<size_t>(a)] < sortNumber[static_cast<size_t>(b)];
    });
    QList<WindowRecord> sorted;
    sorted.reserve(windows.size());
    for (const qsizetype i : order)
        sorted << std::move(windows[i]);
    windows = std::move(sorted);
}

int IndexOfWindowNamed(const QList<WindowRecord>& windows, const QString& name) {
    for (int i = 0; i < windows.size(); ++i)
        if (sameWindowName(windows[i].Name, name)) return i;
    return -1;
}

int IndexOfTextWindow(const QList<WindowRecord>& windows) {
    return IndexOfWindowNamed(windows, QStringLiteral("Text"));
}

} // namespace qm
