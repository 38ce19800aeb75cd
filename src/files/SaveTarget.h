#pragma once

#include <QString>

namespace qm {

// Where a save to a path lands, named as the system names it when it opens that path: every
// link followed as the system follows it (a link's ".." goes up from the folder the link
// really is in, not from the text before it), every "." and ".." taken. The save writes the
// file and syncs the folder named here, so the two cannot disagree, and a link on the way stays
// a link.
struct SaveTarget {
    // The file the save replaces or creates, with no link at its end and no "." or ".." in it:
    // its real path, or where that is not valid text, the folder as given and its name.
    QString file;
    QString folder; // the folder that holds it, named as in file
    // Not empty when there is nothing to write to: the system's reason (a folder missing, a
    // loop of links, a name too long to be saved over later), or a name the program cannot
    // hand back to the system unchanged.
    QString refusal;

    bool ok() const { return refusal.isEmpty(); }
};

// - an existing file (through any links): its real path;
// - a new name: the real path of its folder, and the name;
// - a link whose target is not there yet: that target, followed from the link's own real
//   folder (and again, if it names another such link).
// A real path that is not valid text is named through the folder as given when that folder
// leads to the target's own folder (a folder named in Latin-1, reached through a link).
SaveTarget resolveSaveTarget(const QString& path);

// The refusal of a target whose name is not valid in the system's encoding (a Latin-1 name on
// a UTF-8 system) and that no folder as given leads to: written under the name the program
// reads it as, the save would make another file beside it.
inline const QString UnnameableTargetReason =
    QStringLiteral("the file this name leads to has a name that is not valid text on this system, "
                   "so the program cannot write it under that name. Nothing was written. Use "
                   "Save As to choose another name.");

} // namespace qm
