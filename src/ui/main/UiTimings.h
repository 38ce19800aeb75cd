#pragma once

#include "device/DeviceLink.h"

#include <array>

// Every interval of the splash and the main window, in milliseconds. Tests shorten them
// before the windows are built.

namespace qm {

struct UiTimings {
    int Pause = 4000;       // the splash's `Pause`
    int InterTime = 5000;   // the interactive poll
    int Timer1 = 250;       // the window-name hover delay
    int tClearStat = 10000; // the status-bar clear timer as designed
    // The status-bar clear periods of the choices 1 to 4 ("10 Seconds" ... "60 Seconds").
    std::array<int, 4> ClearPeriods = {10000, 20000, 30000, 60000};
    // The link state and the highlights are drawn at most this often.
    int DisplayRefresh = 50;
    LinkTimings link;
};

// The intervals the next windows are built with.
UiTimings& uiTimings();

} // namespace qm
