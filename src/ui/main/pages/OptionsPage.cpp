// The Options page as designed: an empty frame.
#include "PageDesign.h"
#include "ui/main/FrmStart.h"

namespace qm {

using namespace pagedesign;

void FrmStart::buildOptionsPage() {
    options.fOptions = frame(client_, QStringLiteral("fOptions"), QStringLiteral("Options"), 10, 0,
                             PageWidth, PageHeight);
    options.fOptions->setForeColor(PageGreen);
}

} // namespace qm
