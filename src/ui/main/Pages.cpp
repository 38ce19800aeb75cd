// The page selector and the two scrolling panels.
#include "FrmStart.h"

namespace qm {

Frame* FrmStart::pageFrame(int index) const {
    switch (index) {
    case 1:
        return fOutputs;
    case 2:
        return fWindows;
    case 3:
        return fParameters;
    case 4:
        return fOptions;
    case 5:
        return fDownConverter;
    default:
        return fCodes; // any other index shows the Inputs page
    }
}

void FrmStart::oView_Click(int index) {
    for (int i = 0; i <= 5; ++i)
        pageFrame(i)->hide();
    pageFrame(index)->show();
}

// At value 0 each inner panel stands right under its 255-twip header strip; a larger value
// moves it up by as many twips.
void FrmStart::VScroll1_Change() {
    pWinIn->move(pWinIn->x(), px(255 - VScroll1->value()));
}

void FrmStart::VScroll2_Change() {
    pParIn->move(pParIn->x(), px(255 - VScroll2->value()));
}

} // namespace qm
