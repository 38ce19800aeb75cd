#pragma once

#include "ui/controls/CommandButton.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/Frame.h"
#include "ui/controls/Label.h"
#include "ui/controls/LineControl.h"
#include "ui/controls/UpDown.h"
#include "ui/main/Rows.h"

#include <QLineEdit>
#include <QScrollBar>

// The Parameters page: the scrolling grid of optional parameters (one `ParameterRow` each)
// under its column headers.

namespace qm {

struct ParametersPage {
    Frame* fParameters = nullptr; // "Parameters"

    Panel* pParOut = nullptr;
    Panel* pParTools = nullptr;
    Panel* pParIn = nullptr;
    QScrollBar* VScroll2 = nullptr;
    CommandButton* bClass = nullptr;
    CommandButton* bParam = nullptr;
    CommandButton* bDesc = nullptr;
    CommandButton* bValue = nullptr;
    ControlArray<ParameterRow> parameterRows{ParameterRow{}};
    ControlArray<LineControl*> lPara1{nullptr}; // column lines

    // Row controls by array name and index, as the handlers name them.
    Label* lClass(int i) { return parameterRows[i].lClass; }
    Label* lParam(int i) { return parameterRows[i].lParam; }
    Label* lDesc(int i) { return parameterRows[i].lDesc; }
    QLineEdit* tVal(int i) { return parameterRows[i].tVal; }
    UpDown* udVal(int i) { return parameterRows[i].udVal; }
    LineControl* lPara2(int i) { return parameterRows[i].lPara2; }
};

} // namespace qm
