#pragma once

#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboList.h"
#include "ui/controls/CommandButton.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/Frame.h"
#include "ui/controls/Label.h"
#include "ui/controls/LineControl.h"
#include "ui/controls/UpDown.h"
#include "ui/main/Rows.h"

#include <QLineEdit>
#include <QScrollBar>
#include <array>

// The Windows page: the scrolling list of character windows (one `WindowRow` each) under its
// column headers, the attributes, the virtual slate and the text window's message.

namespace qm {

struct WindowsPage {
    Frame* fWindows = nullptr; // "Windows"

    Frame* fPosition = nullptr;
    Panel* pWinOut = nullptr;
    Panel* pWinTools = nullptr;
    Panel* pWinIn = nullptr;
    QScrollBar* VScroll1 = nullptr;
    CommandButton* bName = nullptr;
    CommandButton* bSlate = nullptr;
    CommandButton* bOn = nullptr;
    CommandButton* bField = nullptr;
    CommandButton* bSymbol = nullptr;
    CommandButton* bDblHeight = nullptr;
    CommandButton* bVer = nullptr;
    CommandButton* bHor = nullptr;
    ControlArray<WindowRow> windowRows{WindowRow{}};
    ControlArray<LineControl*> Line1{nullptr}; // column lines
    ControlArray<LineControl*> Line2{nullptr}; // row separators
    Frame* fAttribs = nullptr;
    Frame* fVirtual = nullptr;
    CheckBox* chPrev = nullptr;
    UpDown* UDDur = nullptr;
    Frame* fWinMess = nullptr;
    QLineEdit* tWinMess = nullptr;
    // 0 aspect ratio and 4 SDI program out (both on the DownConverter page), 1 slate mode,
    // 2 character style, 3 character size.
    std::array<ComboList*, 5> ComWin{};

    // Row controls by array name and index, as the handlers name them.
    Label* lName(int i) { return windowRows[i].lName; }
    CheckBox* chSlate(int i) { return windowRows[i].chSlate; }
    CheckBox* chOnOff(int i) { return windowRows[i].chOnOff; }
    CheckBox* chField(int i) { return windowRows[i].chField; }
    CheckBox* chSym(int i) { return windowRows[i].chSym; }
    CheckBox* chDblSize(int i) { return windowRows[i].chDblSize; }
    QLineEdit* tVert(int i) { return windowRows[i].tVert; }
    UpDown* udVer(int i) { return windowRows[i].udVer; }
    QLineEdit* tHor(int i) { return windowRows[i].tHor; }
    UpDown* udHor(int i) { return windowRows[i].udHor; }
};

} // namespace qm
