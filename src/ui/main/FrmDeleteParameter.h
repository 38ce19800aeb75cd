#pragma once

#include "model/Records.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The Delete Parameter dialog `frmDeleteParameter`: the configuration's parameters that are
// not system parameters ("System Parameters" read at each opening), one read-only row each
// with class, parameter, description, value (always decimal) and a hidden position column.
// Delete removes every entry with the selected row's pair and has the grid rebuilt; Close
// keeps what was deleted. Delete is the default button (Enter), Close the cancel button
// (Escape). Resizing widens the list to the dialog and its columns with it.

namespace qm {

class ParameterDialogHost;

class FrmDeleteParameter : public QDialog {
    Q_OBJECT
public:
    // Reads the deletable parameters and fills the list (the dialog's load).
    explicit FrmDeleteParameter(ParameterDialogHost& host, QWidget* parent = nullptr);

    void Command2_Click(); // "Delete"
    void Command1_Click(); // "Close"

    // The entries the list was filled with, `Index` their place in `ParameterList` then.
    const QList<ParameterRecord>& deletableParameters() const { return DeletableParameters; }

    QLabel* Label1 = nullptr;
    QTreeWidget* lstParameter = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void GetDeletableParameters();
    void FillParameterList();
    void Form_Resize();
    // The record a row of the list stands for.
    const ParameterRecord& recordOf(const QTreeWidgetItem* row) const;
    // Takes every row of this pair out of the list.
    void removeRowsOf(qint16 Class, qint16 Parameter);

    ParameterDialogHost& host_;
    QList<ParameterRecord> DeletableParameters;
};

} // namespace qm
