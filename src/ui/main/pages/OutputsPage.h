#pragma once

#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboList.h"
#include "ui/controls/Frame.h"
#include "ui/controls/UpDown.h"

#include <QLabel>
#include <QLineEdit>
#include <array>

// The Outputs page: the LTC and the three VITC outputs with their sources and line numbers,
// the VITC switches and the white flag.

namespace qm {

struct OutputsPage {
    Frame* fOutputs = nullptr; // "Outputs"

    // Time-bits and user-bits sources: 0 input (on the Inputs page), 1 LTC, 2, 3, 4 the 1st,
    // 2nd, 3rd VITC line.
    std::array<ComboList*, 5> comTB{};
    std::array<ComboList*, 5> ComUB{};

    Frame* fLTCOut = nullptr;
    Frame* fVITC1 = nullptr;
    Frame* fVITC2 = nullptr;
    Frame* fVITC3 = nullptr;
    std::array<UpDown*, 8> upVitc1{}; // 1, 2, 3 lines; 5, 6, 7 their duplicates
    std::array<QLabel*, 8> lLine{};   // their captions, by the same index
    // 0 white flag, 1-3 and 5-7 lines, 4 slate duration (on the Windows page).
    std::array<QLineEdit*, 8> tLineNumber{};
    CheckBox* chVITC = nullptr;
    CheckBox* chDups = nullptr;
    CheckBox* chSync = nullptr;
    Frame* fWhite = nullptr;
    CheckBox* chEnable = nullptr;
    UpDown* UpDown1 = nullptr; // white flag line
};

} // namespace qm
