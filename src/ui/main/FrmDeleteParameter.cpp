#include "FrmDeleteParameter.h"

#include "Design.h"
#include "ParameterDialogHost.h"
#include "model/ParameterEdits.h"
#include "platform/HandlerGuard.h"
#include "platform/PromptService.h"
#include "platform/RunTimeError.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>

namespace qm {

namespace {

// The dialog's inner size as designed, in twips.
constexpr int DeleteDialogWidth = 8040;
constexpr int DeleteDialogHeight = 4455;

enum Column { ClassColumn, ParameterColumn, DescriptionColumn, ValueColumn, IndexColumn };

// The row's place in the dialog's list of deletable parameters.
constexpr int RecordRole = Qt::UserRole;

// Errors here are shown as their number, one blank and their description.
void reportError(const RunTimeError& e) {
    MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description());
}

QString deletedMessage(int removed) {
    if (removed == 1) return QStringLiteral("The Parameter entry has been deleted");
    if (removed == 0)
        return QStringLiteral("The Parameter entry was not found in this configuration");
    return QStringLiteral("The %1 Parameter entries have been deleted").arg(removed);
}

} // namespace

FrmDeleteParameter::FrmDeleteParameter(ParameterDialogHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmDeleteParameter"));
    setWindowTitle(QStringLiteral("Delete Parameter"));
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(px(DeleteDialogWidth), px(DeleteDialogHeight));
    setSizeGripEnabled(true);

    Label1 = named(new QLabel(QStringLiteral("Choose a system parameter to delete:"), this),
                   QStringLiteral("Label1"));
    place(Label1, 120, 135, 6000, 390);
    QFont prompt = font();
    prompt.setPointSize(12);
    Label1->setFont(prompt);

    lstParameter = named(new QTreeWidget(this), QStringLiteral("lstParameter"));
    place(lstParameter, 30, 645, 7935, 2625);
    lstParameter->setRootIsDecorated(false);
    lstParameter->setItemsExpandable(false);
    lstParameter->setUniformRowHeights(true);
    lstParameter->setSelectionMode(QAbstractItemView::SingleSelection);
    lstParameter->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are read-only: a deletion takes its pair from the row's record, never from a text.
    lstParameter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstParameter->setSortingEnabled(false);
    lstParameter->header()->setStretchLastSection(false);
    lstParameter->setAccessibleName(QStringLiteral("Parameters that can be deleted"));
    Label1->setBuddy(lstParameter);

    Command2 = named(new QPushButton(QStringLiteral("Delete"), this), QStringLiteral("Command2"));
    place(Command2, 2025, 3450, 1425, 855);
    Command2->setDefault(true);
    Command1 = named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("Command1"));
    place(Command1, 4095, 3465, 1350, 855);

    setTabOrder(lstParameter, Command1);
    setTabOrder(Command1, Command2);
    lstParameter->setFocus();
    connect(Command2, &QPushButton::clicked, this, guarded([this] { Command2_Click(); }));
    connect(Command1, &QPushButton::clicked, this, guarded([this] { Command1_Click(); }));

    GetDeletableParameters();
    FillParameterList();
}

// An unreadable table shows its error and leaves the list empty: no entry can then be known
// not to be a system parameter.
void FrmDeleteParameter::GetDeletableParameters() {
    DeletableParameters.clear();
    QList<ParameterRecord> system;
    try {
        system = host_.systemParameters();
    } catch (const RunTimeError& e) {
        reportError(e);
        return;
    }
    DeletableParameters = qm::DeletableParameters(host_.parameters(), system);
}

void FrmDeleteParameter::FillParameterList() {
    lstParameter->clear();
    lstParameter->setHeaderLabels({QStringLiteral("Class"), QStringLiteral("Parameter"),
                                   QStringLiteral("Description"), QStringLiteral("Value"),
                                   QStringLiteral("Index")});
    lstParameter->setColumnHidden(IndexColumn, true);
    Form_Resize();
    QList<QTreeWidgetItem*> rows;
    for (qsizetype i = 0; i < DeletableParameters.size(); ++i) {
        const ParameterRecord& r = DeletableParameters[i];
        // The value in decimal, whatever base the grid shows.
        auto* row = new QTreeWidgetItem({QString::number(r.Class), QString::number(r.Parameter),
                                         r.Description, QString::number(r.Value),
                                         QString::number(r.Index)});
        row->setData(ClassColumn, RecordRole, static_cast<int>(i));
        rows << row;
    }
    lstParameter->addTopLevelItems(rows);
}

void FrmDeleteParameter::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    runGuarded([this] { Form_Resize(); });
}

// The list spans the dialog's inner width; its four shown columns take 1/7, 1/7, 1/2 and 1/12
// of it. The label, the buttons and the list's top and height stay as designed.
void FrmDeleteParameter::Form_Resize() {
    lstParameter->setGeometry(0, lstParameter->y(), width(), lstParameter->height());
    const double w = lstParameter->width();
    const double shares[] = {7, 7, 2, 12};
    for (int column = ClassColumn; column <= ValueColumn; ++column)
        lstParameter->setColumnWidth(column, static_cast<int>(std::lround(w / shares[column])));
}

const ParameterRecord& FrmDeleteParameter::recordOf(const QTreeWidgetItem* row) const {
    return DeletableParameters.at(row->data(ClassColumn, RecordRole).toInt());
}

void FrmDeleteParameter::removeRowsOf(qint16 Class, qint16 Parameter) {
    for (int i = lstParameter->topLevelItemCount() - 1; i >= 0; --i) {
        const ParameterRecord& r = recordOf(lstParameter->topLevelItem(i));
        if (r.Class == Class && r.Parameter == Parameter) delete lstParameter->takeTopLevelItem(i);
    }
}

// Every entry with the selected row's pair leaves the configuration, and every row of that
// pair leaves the list, so no row is left naming an entry that is gone.
void FrmDeleteParameter::Command2_Click() {
    if (lstParameter->topLevelItemCount() == 0) return;
    const QList<QTreeWidgetItem*> selected = lstParameter->selectedItems();
    if (selected.isEmpty()) {
        MsgBox(QStringLiteral("Select a parameter to delete"));
        return;
    }
    const ParameterRecord picked = recordOf(selected.first());
    try {
        const int removed = host_.removeParameter(picked.Class, picked.Parameter);
        removeRowsOf(picked.Class, picked.Parameter);
        MsgBox(deletedMessage(removed));
        if (lstParameter->topLevelItemCount() > 0) {
            lstParameter->setCurrentItem(lstParameter->topLevelItem(0));
            lstParameter->setFocus();
        }
    } catch (const RunTimeError& e) {
        reportError(e);
    }
}

void FrmDeleteParameter::Command1_Click() {
    reject();
}

} // namespace qm
