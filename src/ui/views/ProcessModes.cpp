// `FillProcessModes`: the down-converter processing modes offered for the video standard that
// the standard list shows, in table order, the first one selected.
#include "LoadStuff.h"
#include "ViewControls.h"
#include "model/SharedState.h"

namespace qm {

void FillProcessModes(FrmStart& f) {
    ComboList* modes = f.downConverter.ComDownConv[0];
    modes->clearList();
    for (const ProcessModeRecord& row : state().ProcessModes)
        if (f.comVS->text() == row.VideoStandard && !row.Ignore1) modes->addEntry(row.Description);
    selectFirst(modes);
}

} // namespace qm
