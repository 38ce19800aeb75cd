#pragma once

#include "Records.h"

#include <QList>
#include <QString>

// Entries of the parameter and window lists named so that each is found again after the list
// was sorted or changed, although another entry may share its key: a file may hold a
// class-and-number pair twice, and every window the window table does not name has number 0.
// An entry is named by its key and by how many entries of that key stand before it. The key
// takes the description (the window's name) in as well: the sorts keep entries equal in what
// they compare in their order (ParameterSort.h), so they never swap two entries of one key,
// and an entry deleted and added again under another description is not taken for the old.

namespace qm {

struct ParameterListEntry {
    qint16 Class = 0;
    qint16 Parameter = 0;
    QString Description;
    int earlierCopies = 0; // entries of this key before it
};

struct WindowListEntry {
    qint16 Number = 0;
    QString Name;
    int earlierCopies = 0; // entries of this key before it
};

// Every entry of the list, in list order.
QList<ParameterListEntry> ParameterListEntries(const QList<ParameterRecord>& list);
QList<WindowListEntry> WindowListEntries(const QList<WindowRecord>& windows);

// The entry at `index`, which must be a position of the list.
ParameterListEntry ParameterListEntryAt(const QList<ParameterRecord>& list, int index);
WindowListEntry WindowListEntryAt(const QList<WindowRecord>& windows, int index);

// The position of the entry now; -1 when it is gone.
int IndexOfParameterListEntry(const QList<ParameterRecord>& list, const ParameterListEntry& entry);
int IndexOfWindowListEntry(const QList<WindowRecord>& windows, const WindowListEntry& entry);

// The entry as work put off for it names its target: one name for each entry of a list, so
// that a send put off for one copy of a key never replaces one put off for another copy.
QString TargetNameOf(const ParameterListEntry& entry);
QString TargetNameOf(const WindowListEntry& entry);

} // namespace qm
