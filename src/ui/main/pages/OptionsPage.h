#pragma once

#include "ui/controls/Frame.h"

// The Options page: designed empty, and its selector stays hidden.

namespace qm {

struct OptionsPage {
    Frame* fOptions = nullptr; // "Options"
};

} // namespace qm
