#pragma once

#include "model/Records.h"

#include <QList>

// What the Add New Parameter and Delete Parameter dialogs reach of the program: the
// configuration's parameters, the two reference tables they compare with, and the two edits
// that change the list together with the main window's parameter grid.

namespace qm {

class ParameterDialogHost {
public:
    virtual ~ParameterDialogHost() = default;

    // The configuration's parameters as they stand.
    virtual QList<ParameterRecord> parameters() const = 0;
    // "System Parameters" and "Deleted Parameters", read afresh at each call. Both throw
    // RunTimeError when the table cannot be read.
    virtual QList<ParameterRecord> systemParameters() const = 0;
    virtual QList<ParameterRecord> retiredParameters() const = 0;

    // Appends the parameter and shows it in the grid, confirms the addition and re-sorts; the
    // configuration is then unsaved.
    virtual void addParameter(const ParameterRecord& record) = 0;
    // Removes every entry with this pair and rebuilds the grid; returns how many were removed
    // (when none, nothing changes).
    virtual int removeParameter(qint16 Class, qint16 Parameter) = 0;
};

} // namespace qm
