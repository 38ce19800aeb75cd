/*
 * Names each parameter or window record by its key (class, parameter and description, or number
 * and name) together with how many earlier records in the list share that key, and maps such a
 * name back to a record's index. entriesOf names a whole list in one pass, entryAt names one
 * record by counting the matches before it, and indexOf finds the record whose key matches and
 * which has exactly the entry's count of earlier matches. A name therefore finds the same record
 * again only while equal records keep their relative order.
 */
#include "ListEntries.h"

#include <map>
#include <tuple>

namespace qm {

namespace {

using ParameterKey = std::tuple<qint16, qint16, QString>;
using WindowKey = std::tuple<qint16, QString>;

ParameterKey keyOf(const ParameterRecord& r) {
    return {r.Class, r.Parameter, r.Description};
}
ParameterKey keyOf(const ParameterListEntry& e) {
    return {e.Class, e.Parameter, e.Description};
}
WindowKey keyOf(const WindowRecord& r) {
    return {r.Number, r.Name};
}
WindowKey keyOf(const WindowListEntry& e) {
    return {e.Number, e.Name};
}

ParameterListEntry entryOf(const ParameterRecord& r, int earlierCopies) {
    return {r.Class, r.Parameter, r.Description, earlierCopies};
}
WindowListEntry entryOf(const WindowRecord& r, int earlierCopies) {
    return {r.Number, r.Name, earlierCopies};
}

template <class Record> auto entriesOf(const QList<Record>& list) {
    // decltype does not evaluate list.front(), so an empty list is allowed and yields an empty
    // result.
    std::map<decltype(keyOf(list.front())), int> seen;
    QList<decltype(entryOf(list.front(), 0))> entries;
    entries.reserve(list.size());
    for (const Record& r : list)
        entries << entryOf(r, seen[keyOf(r)]++);
    return entries;
}

template <class Record> auto entryAt(const QList<Record>& list, int index) {
    const auto key = keyOf(list[index]);
    int copies = 0;
    for (int i = 0; i < index; ++i)
        copies += keyOf(list[i]) == key;
    return entryOf(list[index], copies);
}

template <class Record, class Entry> int indexOf(const QList<Record>& list, const Entry& entry) {
    const auto key = keyOf(entry);
    int copies = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (keyOf(list[i]) != key) continue;
        // The entry's count picks the copy: in A, B, A, the entry A with 1 earlier copy gives
        // index 2.
        if (copies == entry.earlierCopies) return i;
        ++copies;
    }
    // Reached when fewer records share the key than the entry counts, including when none does.
    return -1;
}

} // namespace

QList<ParameterListEntry> ParameterListEntries(const QList<ParameterRecord>& list) {
    return entriesOf(list);
}

QList<WindowListEntry> WindowListEntries(const QList<WindowRecord>& windows) {
    return entriesOf(windows);
}

ParameterListEntry ParameterListEntryAt(const QList<ParameterRecord>& list, int index) {
    return entryAt(list, index);
}

WindowListEntry WindowListEntryAt(const QList<WindowRecord>& windows, int index) {
    return entryAt(windows, index);
}

int IndexOfParameterListEntry(const QList<ParameterRecord>& list, const ParameterListEntry& entry) {
    return indexOf(list, entry);
}

int IndexOfWindowListEntry(const QList<WindowRecord>& windows, const WindowListEntry& entry) {
    return indexOf(windows, entry);
}

// The description or name comes last: whatever it holds, no two entries share a name.
QString TargetNameOf(const ParameterListEntry& entry) {
    return QStringLiteral("%1/%2 %3 %4")
        .arg(entry.Class)
        .arg(entry.Parameter)
        .arg(entry.earlierCopies)
        .arg(entry.Description);
}

QString TargetNameOf(const WindowListEntry& entry) {
    return QStringLiteral("%1 %2 %3").arg(entry.Number).arg(entry.earlierCopies).arg(entry.Name);
}

} // namespace qm
