#pragma once

#include "Records.h"

#include <QList>
#include <QString>

// The reference table loaders. Each opens the database at DatabasePath, reads its table,
// fills its list anew and closes the database. A loader whose table cannot be opened throws
// RunTimeError and changes nothing; a cell that cannot be converted leaves its field at
// the initial value and the rest of the row is read.

namespace qm {

void LoadOperatingModes();
void LoadVideoStandards();
void LoadCharacterMaxPositions();
void LoadCharacterStyles();
void LoadVirtualSlateModes();
void LoadDownConverterModes();
void LoadCharacterWindows();
void LoadCharacterSizes();
void LoadSystemParameters();
void LoadHelpMessages();
void LoadCodeSources();
void LoadTimeCodeAssignments();
void LoadDownConverterProcessModes();
void LoadDownConverterFilters();
void LoadSDIProgramOutput();

// The rows of "System Parameters" and of "Deleted Parameters" (the retired pairs), in table
// order, read afresh at each call for the comparisons of the parameter dialogs and the file
// merges. They throw RunTimeError when the database or the table cannot be opened; a cell
// that cannot be converted counts as 0 (an empty text for "Description").
QList<ParameterRecord> ReadSystemParameters();
QList<ParameterRecord> ReadDeletedParameters();

// Every row of "Character Windows" in table order with its nineteen columns (its "Device"
// column plays no part), read afresh for each file's window merge. Throws RunTimeError when
// the database or the table cannot be opened.
QList<WindowRecord> ReadCharacterWindowRows();

// The fourteen loaders after "Operating Mode", in their fixed order. The first one that
// throws ends the sequence; the later lists stay empty.
void LoadArrays();

// "Database Version" of the last row of "General", or an empty text on any failure.
QString GetDBVersion();

} // namespace qm
