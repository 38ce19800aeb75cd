#pragma once

#include "ParameterDialogHost.h"

#include <QString>

// The parameter list's additions and removals as the main window's parameter grid follows
// them. Row i of the grid shows entry i of `ParameterList`, so a row is only ever made for an
// entry that is in the list: a new row takes the index of its entry, whatever the grid held.

namespace qm {

class FrmStart;

// Shows the last entry of `ParameterList` in its row (created when the grid has none for it)
// below `referenceRow`, the row placed last; `referenceRow` then names the new row. A row of
// class 1 or 25 is made but stays hidden and leaves `referenceRow` as it was. When
// `referenceRow` is not a shown row above the new one (the grid was rebuilt since), the new
// row goes below the last shown row. Writing the value runs the row's change handling.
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
