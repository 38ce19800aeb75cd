#pragma once

#include <QString>

// What the main window's load takes from its surroundings: the program's own folder and
// the raw command line. The program sets them from the process; tests point them at a
// fixture folder or a missing database, and choose the command line.

namespace qm {

struct StartupEnvironment {
    QString programFolder; // empty: the folder of the executable
    QString commandLine;   // the arguments after the program's name, joined by blanks
};

StartupEnvironment& startupEnvironment();

// The arguments after the program's name, as one text.
QString commandLineOf(int argc, char* argv[]);

} // namespace qm
