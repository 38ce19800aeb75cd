#pragma once

#include "files/ConfigFileContents.h"

#include <QString>

// The configuration file commands of the main window: the reader that turns a file into the
// window's configuration, the gathering of the window into a file's value, the Open and Save
// dialogs with their reads and writes, and the small services they use.

namespace qm {

class FrmStart;

inline const QString QmkFilter = QStringLiteral("Tarvix Quillomark File (*.qmk)");

enum class FileReadResult {
    Loaded,  // the file's configuration is in the window
    Refused, // the file was refused (reported); the window is as it was
    NotRead, // nothing read: no file chosen
};

// Reads the whole file at `path`, parses it, checks every stored value against what its editor
// can take and only then applies it to the window: operating mode, database defaults, every stored
// field through its editor, the character windows merged with the reference data and sorted, the
// parameters without retired ones and with the missing system parameters, then the grid sorted.
// Reports its own problems. When the file cannot be opened the operator may browse to another one,
// which replaces `path` and, once it has loaded, becomes the stored default file. A refused file
// (an empty one too) is reported and changes nothing, the settings included.
FileReadResult ReadConfigFile(FrmStart& f, QString& path);

// The file at `path` is now the current configuration's file, opened from or saved to in this
// run: its path, name and title, and panel 4 "File <path><statusWord>" (" Loaded ", " Saved ").
void takeAsCurrentFile(FrmStart& f, const QString& path, const QString& statusWord);

// The window's configuration as a file stores it.
ConfigFileContents GatherConfigFile(FrmStart& f);

// File > Open's work: the Open dialog in the remembered folder, the read, and on a loaded file
// the current file's path, name, title and folder. NotRead when no file was chosen.
FileReadResult OpenFile(FrmStart& f);

// "SaveAs" (the Save dialog; names of shipped files refused) or "Save" (the current file's
// path; the Save dialog instead when a file is there that the configuration was neither opened
// from nor saved to in this run); any other mode does nothing. The file is written whole or not at
// all; the current file's path, name, title and folder change only once it is written. True when
// written; a refused save says why after its message. A file written whose folder the disk did
// not confirm is reported too, and false, but named as the current file: it is in place.
bool SaveFile(FrmStart& f, const QString& mode);

// The folder the Open dialog starts in: `openFolder` when it can be entered, otherwise, with
// a message, the application's folder, which replaces it. The process's current folder is not
// changed.
void ChangeToLoadFolder(QString& openFolder);

// True when something other than a folder is at `path` (a link followed).
bool FileExists(const QString& path);

} // namespace qm
