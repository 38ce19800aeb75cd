#pragma once

#include "ui/controls/ComboList.h"
#include "ui/controls/Frame.h"

#include <array>

// The DownConverter page: the processing mode and the two filters. Its aspect-ratio and SDI
// program out lists are elements 0 and 4 of `ComWin`, which the Windows page holds.

namespace qm {

struct DownConverterPage {
    Frame* fDownConverter = nullptr; // "DownConverter"

    Frame* fDownConv = nullptr;              // "Aspect Ratio:"
    Frame* fProcessingMode = nullptr;        // "Processing Mode:"
    Frame* fFilters = nullptr;               // "Filters:"
    Frame* fSDIProgramOut = nullptr;         // "SDI Program Out"
    std::array<ComboList*, 3> ComDownConv{}; // processing mode, horizontal, vertical filter
};

} // namespace qm
