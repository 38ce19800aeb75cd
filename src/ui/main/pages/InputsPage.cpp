// The Inputs page as designed: the input time code's two source lists.
#include "PageDesign.h"
#include "ui/main/FrmStart.h"

namespace qm {

using namespace pagedesign;

// Places the input's time-bits and user-bits lists, which are element 0 of outputs.comTB and
// outputs.ComUB. These lists have an edit field, and the Outputs handlers undo any typing in it.
void FrmStart::buildInputsPage() {
    inputs.fCodes = frame(client_, QStringLiteral("fCodes"), QStringLiteral("Inputs"), 10, 0,
                          PageWidth, PageHeight);
    inputs.fCodes->setForeColor(PageGreen);
    // Each label's top is 60 below its list's top: 600 against 540.
    label(inputs.fCodes, QStringLiteral("lInputTimeBits"), QStringLiteral("Time Bits: "), 360, 600);
    outputs.comTB[0] =
        list(inputs.fCodes, nth("comTB", 0), ComboList::Style::WithEditField, 1560, 540, 4200);
    label(inputs.fCodes, QStringLiteral("lInputUserBits"), QStringLiteral("User Bits:"), 360, 1080);
    outputs.ComUB[0] =
        list(inputs.fCodes, nth("ComUB", 0), ComboList::Style::WithEditField, 1560, 1020, 4200);
}

} // namespace qm
