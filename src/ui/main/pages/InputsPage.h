#pragma once

#include "ui/controls/Frame.h"

// The Inputs page: the sources of the input time code. Its two lists are element 0 of the
// source arrays, which the Outputs page holds.

namespace qm {

struct InputsPage {
    Frame* fCodes = nullptr; // "Inputs"
};

} // namespace qm
