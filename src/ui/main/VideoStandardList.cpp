// The video-standard list: a selection is remembered and the standard-dependent parts of the
// window follow it; typing into its text is undone at once. It sends nothing itself. The
// standard is kept in the file, so a new one has to be saved.
#include "FrmStart.h"
#include "model/SharedState.h"
#include "ui/views/LoadStuff.h"

namespace qm {

void FrmStart::comVS_Click() {
    // The remembered position is one byte; nothing selects one outside it, and a position
    // that does not fit (no selection) leaves the remembered one as it was.
    const int selected = comVS->listIndex();
    if (selected >= 0 && selected <= 255) state().LastStandardIndex = quint8(selected);
    state().IsSaved = false;
    FillProcessModes(*this);
    ApplyStandardLimits(*this);
}

void FrmStart::comVS_Change() {
    if (comVS->listCount() > 0) comVS->setListIndex(state().LastStandardIndex);
}

// The key is not consumed: after the restore it moves the selection from the remembered entry.
void FrmStart::comVS_KeyDown(int keyCode, Qt::KeyboardModifiers shift) {
    (void)keyCode;
    (void)shift;
    comVS_Change();
}

} // namespace qm
