// Adding and removing parameters: the list and the main window's parameter grid kept in step,
// the Options menu's two parameter entries, and the main window's side of their dialogs.
#include "ParameterMaintenance.h"

#include "FrmDeleteParameter.h"
#include "FrmEditParameters.h"
#include "FrmStart.h"
#include "model/Loaders.h"
#include "model/ParameterEdits.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/RunTimeError.h"
#include "ui/views/Integer16.h"
#include "ui/views/StartupRows.h"

namespace qm {

namespace {

// A step of the addition that fails is passed over: the confirmation and the rebuild, which
// lays every row out again from the list, still follow.
template <class Step> void passOver(Step&& step) {
    try {
        step();
    } catch (const RunTimeError&) {
    }
}

// The top of a new row `n`: 7 below the separator of the last shown row above it, or at the
// panel's first place when none is shown.
int topOfNewRow(ParametersPage& p, int n) {
    int above = n - 1;
    while (above >= 0 && !p.lPara2(above).shown())
        --above;
    return above < 0 ? ParameterRowGap : p.lPara2(above).y1() + ParameterRowGap;
}

} // namespace

void AppendParameterRow(FrmStart& f, qint16& referenceRow) {
    if (state().ParameterList.isEmpty()) return;
    const int n = static_cast<int>(state().ParameterList.size()) - 1;
    const ParameterRecord record = state().ParameterList[n];
    ParametersPage& p = f.parameters;
    while (p.grid.ubound() < n)
        f.createParameterRow();
    p.lClass(n).setCaption(QString::number(record.Class));
    if (IsHiddenClassCaption(p.lClass(n).caption())) {
        p.setRowShown(n, false);
        return;
    }
    // The row shows its own entry, so the change handling its value runs stores into that
    // entry and, in interactive mode, sends that parameter.
    p.placeRow(n, record, topOfNewRow(p, n));
    referenceRow = toInteger(n);
}

void AddParameter(FrmStart& f, qint16 Parameter, qint16 Class, const QString& Description,
                  qint16 Value) {
    SharedState& s = state();
    // The entry goes into the list first, and the configuration counts as changed from here
    // on, whatever the grid steps below do.
    s.ParameterList.append(ParameterRecord{Class, Parameter, Description, Value, 0});
    s.IsSaved = false;
    passOver([&] { AppendParameterRow(f, s.LastParameterRow); });
    passOver([&] {
        ParametersPage& p = f.parameters;
        for (int k = 0; k <= 2 && k <= p.lPara1.ubound(); ++k)
            p.lPara1[k]->setY2(p.pParIn->height() + ParameterDividerOverhang);
    });
    MsgBox(QStringLiteral("The new parameter has been added to this configuration."),
           PromptIcon::Information);
    passOver([&] { f.bClass_Click(); });
}

void RebuildParameterGrid(FrmStart& f) {
    f.truncateParameterRows(1);
    BuildParameterRows(f);
    f.parameters.fParameters->update();
    f.bClass_Click();
}

// ---- the main window's side of the dialogs ---------------------------------------------------

QList<ParameterRecord> MainWindowParameterHost::parameters() const {
    return state().ParameterList;
}

QList<ParameterRecord> MainWindowParameterHost::systemParameters() const {
    return ReadSystemParameters();
}

QList<ParameterRecord> MainWindowParameterHost::retiredParameters() const {
    return ReadDeletedParameters();
}

void MainWindowParameterHost::addParameter(const ParameterRecord& record) {
    AddParameter(f_, record.Parameter, record.Class, record.Description, record.Value);
}

int MainWindowParameterHost::removeParameter(qint16 Class, qint16 Parameter) {
    const int removed = RemoveParameter(state().ParameterList, Class, Parameter);
    if (removed == 0) return 0;
    // Unsaved from the moment the list changed, even if the rebuild below fails.
    state().IsSaved = false;
    RebuildParameterGrid(f_);
    return removed;
}

// ---- the Options menu's entries ----------------------------------------------------------------

// Each opening makes the dialog afresh; interactive mode goes on while it is open.
void FrmStart::mnuAddParameter_Click() {
    MainWindowParameterHost host(*this);
    FrmEditParameters dialog(host, this);
    dialog.exec();
}

void FrmStart::mnuRemoveParameter_Click() {
    MainWindowParameterHost host(*this);
    FrmDeleteParameter dialog(host, this);
    dialog.exec();
}

} // namespace qm
