// The DownConverter page as designed: aspect ratio, processing mode, filters and SDI output.
#include "PageDesign.h"
#include "ui/main/FrmStart.h"

namespace qm {

using namespace pagedesign;

// Builds the page inside client_. Each frame, list or label gets its parent, name, caption or
// style, and then the position and size numbers as drawn in the design. Frames also get a height.
void FrmStart::buildDownConverterPage() {
    downConverter.fDownConverter =
        frame(client_, QStringLiteral("fDownConverter"), QStringLiteral("DownConverter"), 10, 0,
              PageWidth, PageHeight);
    downConverter.fDownConverter->setForeColor(PagePurple);

    downConverter.fDownConv = frame(downConverter.fDownConverter, QStringLiteral("fDownConv"),
                                    QStringLiteral("Aspect Ratio:"), 240, 360, 3600, 900);
    // The aspect-ratio list is stored as ComWin[0] and not on this page. Its clicks therefore go
    // to ComWin_Click(0), like the Windows page's lists.
    windows.ComWin[0] =
        list(downConverter.fDownConv, nth("ComWin", 0), ComboList::Style::ListOnly, 180, 360, 3240);

    downConverter.fProcessingMode =
        frame(downConverter.fDownConverter, QStringLiteral("fProcessingMode"),
              QStringLiteral("Processing Mode:"), 4080, 360, 3600, 900);
    // The ComDownConv order is fixed: 0 processing mode, 1 horizontal filter, 2 vertical filter.
    // ComDownConv_Click reads the lists in that order.
    downConverter.ComDownConv[0] = list(downConverter.fProcessingMode, nth("ComDownConv", 0),
                                        ComboList::Style::ListOnly, 180, 360, 3240);

    downConverter.fFilters = frame(downConverter.fDownConverter, QStringLiteral("fFilters"),
                                   QStringLiteral("Filters:"), 240, 1440, 7440, 1260);
    // Each label sits at left 180 and each list at 1800 on the same row. The list's top is 60
    // higher: 330 against 390, and 750 against 810.
    label(downConverter.fFilters, QStringLiteral("lHorizontalFilter"),
          QStringLiteral("Horizontal Filter"), 180, 390, 1560);
    downConverter.ComDownConv[1] = list(downConverter.fFilters, nth("ComDownConv", 1),
                                        ComboList::Style::ListOnly, 1800, 330, 3600);
    label(downConverter.fFilters, QStringLiteral("lVerticalFilter"),
          QStringLiteral("Vertical Filter"), 180, 810, 1560);
    downConverter.ComDownConv[2] = list(downConverter.fFilters, nth("ComDownConv", 2),
                                        ComboList::Style::ListOnly, 1800, 750, 3600);

    downConverter.fSDIProgramOut =
        frame(downConverter.fDownConverter, QStringLiteral("fSDIProgramOut"),
              QStringLiteral("SDI Program Out"), 240, 2880, 3600, 900);
    // The SDI output list is ComWin[4], so its clicks run ComWin_Click(4).
    windows.ComWin[4] = list(downConverter.fSDIProgramOut, nth("ComWin", 4),
                             ComboList::Style::ListOnly, 180, 360, 3240);
}

} // namespace qm
