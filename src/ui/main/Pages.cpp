// The page selector.
#include "FrmStart.h"

namespace qm {

Frame* FrmStart::pageFrame(int index) const {
    switch (index) {
    case 1:
        return outputs.fOutputs;
    case 2:
        return windows.fWindows;
    case 3:
        return parameters.fParameters;
    case 4:
        return options.fOptions;
    case 5:
        return downConverter.fDownConverter;
    default:
        return inputs.fCodes; // any other index shows the Inputs page
    }
}

void FrmStart::oView_Click(int index) {
    for (int i = 0; i <= 5; ++i)
        pageFrame(i)->hide();
    pageFrame(index)->show();
}

} // namespace qm
