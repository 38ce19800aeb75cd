#pragma once

#include "Records.h"

#include <QList>
#include <QString>

// The passes that bring a configuration read from a file up to the reference database, as
// plain functions over lists: the operating-mode and time-code source names older files
// carry, the retired parameters, the system parameters a file lacks, and the character
// windows' device data, with their sort by number.

namespace qm {

// The operating-mode name an older file stores, in its current form; any other name as it is.
// Exact comparison.
QString MapOperatingModeName(const QString& stored);

// The source list a time-code text is meant for: `comTB` (time bits) or `ComUB` (user bits),
// element 0 input, 1 LTC output, 2 VITC 1st line, 3 VITC 2nd line, 4 VITC 3rd line. The array
// name is recognised without regard to letter case.
struct SourceListTarget {
    QString arrayName;
    int element = 0;
};

// The time-code source text an older file stores, in its current form; one old text depends on
// the list it is meant for (`target` null: none named). Any other text as it is.
QString MapCodeSourceName(const QString& stored, const SourceListTarget* target = nullptr);

// Drops every entry whose pair of class and parameter number is a row of `retired`, keeping
// the others in their order; true when any was dropped.
bool RemoveRetiredParameters(QList<ParameterRecord>& list, const QList<ParameterRecord>& retired);

// Appends, in table order, each row of `system` whose pair no entry of `list` has (entries
// appended for earlier rows count), with the row's description and value; rows of the hidden
// classes 1 and 25 are never appended. Returns the entries appended.
QList<ParameterRecord> AppendMissingSystemParameters(QList<ParameterRecord>& list,
                                                     const QList<ParameterRecord>& system);

// Gives each window the device data of the first table row of its name (names trimmed of
// blanks and compared without regard to case; the window keeps its own spelling and saved
// settings), and appends, whole, each table row that no window names. True when any window was
// appended.
bool MergeCharacterWindows(QList<WindowRecord>& windows, const QList<WindowRecord>& tableRows);

// Ascending "Number", windows of equal number in the order they came. A window whose name an
// earlier window has (names compared as the merge compares them) is a further copy of that
// window: the merge gave the table's data to the first copy only, so the later ones are
// numbered 0. Each further copy sorts as its first copy does, and so stands behind it: saved
// in that order, the same copy is the first again at the next open and the file opens back as
// it was saved. Windows no table row names (number 0) come before every numbered one.
void SortCharacterWindows(QList<WindowRecord>& windows);

// The position of the first window of this name, compared as the merge compares names; -1
// when there is none.
int IndexOfWindowNamed(const QList<WindowRecord>& windows, const QString& name);

// The text window, whose message governs its horizontal range: the first window named "Text"
// (the one the table's data went to), wherever it sorts; -1 when there is none.
int IndexOfTextWindow(const QList<WindowRecord>& windows);

} // namespace qm
