#pragma once

#include "ParameterDialogHost.h"

#include <QString>

// The parameter list's additions and removals as the main window's parameter grid follows
// them. Row i of the grid shows entry i of `ParameterList`, so a row is only ever made for an
// entry that is in the list: a new row takes the index of its entry, whatever the grid held.

namespace qm {

class FrmStart;

// Shows the last entry of `ParameterList` in its row (created when the grid has none for it),
// 7 below the last shown row above it, and sets `referenceRow`, the marker of the row placed
// last, to the new row. The marker is not read for the place: the sorts and rebuilds leave it
// as it was, so it may lag behind the grid (0 after a start without a file) or run past its
// end, and a row placed below it would stand over another row or nowhere. A row of class 1 or
// 25 is made but stays hidden and leaves the marker as it was. Writing the value runs the
// row's change handling.
void AppendParameterRow(FrmStart& f, qint16& referenceRow);

// Appends a parameter to `ParameterList`, marks the configuration unsaved, shows its row
// below the row last placed (`LastParameterRow`), confirms the addition and sorts the list
// into the grid (`bClass_Click`). A failing grid step is passed over; no error leaves it.
void AddParameter(FrmStart& f, qint16 Parameter, qint16 Class, const QString& Description,
                  qint16 Value);

// Rebuilds the grid to exactly one row per entry of `ParameterList` (none, one or many):
// every row but row 0 removed, the rows made anew and stacked, row 0 refreshed, the panel
// fitted; then `bClass_Click` sorts and lays out the whole grid.
void RebuildParameterGrid(FrmStart& f);

// The main window's side of the parameter dialogs.
class MainWindowParameterHost : public ParameterDialogHost {
public:
    explicit MainWindowParameterHost(FrmStart& f) : f_(f) {}

    QList<ParameterRecord> parameters() const override;
    QList<ParameterRecord> systemParameters() const override;
    QList<ParameterRecord> retiredParameters() const override;
    void addParameter(const ParameterRecord& record) override;
    int removeParameter(qint16 Class, qint16 Parameter) override;

private:
    FrmStart& f_;
};

} // namespace qm
