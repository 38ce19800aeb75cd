// The Windows page as designed: the character-window list with row 0 (further rows copy it),
// its column headers and scroll bar, the attributes, the virtual slate and the text message;
// the list's scrolling and the rows' position editors.
#include "PageDesign.h"
#include "device/SetupSenders.h"
#include "model/SharedState.h"
#include "ui/controls/CodePageValidator.h"
#include "ui/main/FrmStart.h"

namespace qm {

using namespace pagedesign;

void FrmStart::buildWindowsPage() {
    windows.fWindows = frame(client_, QStringLiteral("fWindows"), QStringLiteral("Windows"), 10, 0,
                             PageWidth, PageHeight);
    windows.fWindows->setForeColor(PagePurple);

    windows.fPosition = frame(windows.fWindows, QStringLiteral("fPosition"),
                              QStringLiteral("Position"), 240, 360, 7560, 4200);
    windows.pWinOut = named(new Panel(windows.fPosition), QStringLiteral("pWinOut"));
    place(windows.pWinOut, 120, 225, 7200, 3735);
    windows.pWinIn = named(new Panel(windows.pWinOut), QStringLiteral("pWinIn"));
    place(windows.pWinIn, 0, 255, 6870, 2895);

    // Row 0 of the window list, as designed; further rows copy it.
    WindowRow& row = windows.windowRows[0];
    row.lName = named(new Label(QString(), windows.pWinIn), nth("lName", 0));
    place(row.lName, 120, 60, 630, 195);
    row.lName->setAutoSize(true);
    const auto rowCheck = [this](const char* array, int left) {
        return check(windows.pWinIn, nth(array, 0), QString(), left, 45, 255, 200);
    };
    row.chSlate = rowCheck("chSlate", 1680);
    row.chOnOff = rowCheck("chOnOff", 2265);
    row.chField = rowCheck("chField", 3000);
    row.chSym = rowCheck("chSym", 3600);
    row.chDblSize = rowCheck("chDblSize", 4395);
    // The position boxes of row 0 show its spin controls' designed 0, so that a copy whose
    // position is never changed still shows its number.
    row.tVert = numberBox(windows.pWinIn, nth("tVert", 0), 5070, 30, 495, 285);
    row.tVert->setText(QStringLiteral("0"));
    row.udVer = spin(windows.pWinIn, nth("udVer", 0), 5550, 30, 240, 285);
    row.tHor = numberBox(windows.pWinIn, nth("tHor", 0), 6000, 30, 492, 288);
    row.tHor->setText(QStringLiteral("0"));
    row.udHor = spin(windows.pWinIn, nth("udHor", 0), 6480, 30, 300, 285);
    windows.Line1[0] = line(windows.pWinIn, nth("Line1", 0), 1530, 0, 1530, PageHeight);
    windows.Line2[0] = line(windows.pWinIn, nth("Line2", 0), 0, 0, 10000, 0);

    windows.pWinTools = named(new Panel(windows.pWinOut), QStringLiteral("pWinTools"));
    place(windows.pWinTools, 0, 0, 6870, 255);
    windows.bName =
        header(windows.pWinTools, QStringLiteral("bName"), QStringLiteral("Name"), 0, 1545, 250);
    windows.bSlate =
        header(windows.pWinTools, QStringLiteral("bSlate"), QStringLiteral("Slate"), 1545, 540);
    windows.bOn =
        header(windows.pWinTools, QStringLiteral("bOn"), QStringLiteral("On/Off"), 2070, 735);
    windows.bField =
        header(windows.pWinTools, QStringLiteral("bField"), QStringLiteral("Field"), 2805, 570);
    windows.bSymbol =
        header(windows.pWinTools, QStringLiteral("bSymbol"), QStringLiteral("Symbol"), 3360, 735);
    windows.bDblHeight = header(windows.pWinTools, QStringLiteral("bDblHeight"),
                                QStringLiteral("Dbl Height"), 4095, 900);
    windows.bVer =
        header(windows.pWinTools, QStringLiteral("bVer"), QStringLiteral("Vertical"), 4980, 855);
    windows.bHor =
        header(windows.pWinTools, QStringLiteral("bHor"), QStringLiteral("Horizontal"), 5850, 975);

    windows.VScroll1 =
        named(new QScrollBar(Qt::Vertical, windows.pWinOut), QStringLiteral("VScroll1"));
    place(windows.VScroll1, 6870, 0, 255, 3675);
    windows.VScroll1->setRange(0, 0);

    windows.fAttribs = frame(windows.fWindows, QStringLiteral("fAttribs"),
                             QStringLiteral("Attributes"), 7920, 360, 3240, 1260);
    label(windows.fAttribs, QStringLiteral("lStyle"), QStringLiteral("Style:"), 180, 390, 1000);
    windows.ComWin[2] =
        list(windows.fAttribs, nth("ComWin", 2), ComboList::Style::ListOnly, 1200, 330, 1900);
    label(windows.fAttribs, QStringLiteral("lFontSize"), QStringLiteral("Font Size:"), 180, 810,
          1000);
    windows.ComWin[3] =
        list(windows.fAttribs, nth("ComWin", 3), ComboList::Style::ListOnly, 1200, 750, 1900);

    windows.fVirtual = frame(windows.fWindows, QStringLiteral("fVirtual"),
                             QStringLiteral("Virtual Slate"), 7920, 1740, 3240, 1560);
    label(windows.fVirtual, QStringLiteral("lSlateMode"), QStringLiteral("Mode:"), 180, 390, 1000);
    windows.ComWin[1] =
        list(windows.fVirtual, nth("ComWin", 1), ComboList::Style::ListOnly, 1200, 330, 1900);
    windows.chPrev = check(windows.fVirtual, QStringLiteral("chPrev"), QStringLiteral("Preview"),
                           180, 750, 1500);
    label(windows.fVirtual, QStringLiteral("lDuration"), QStringLiteral("Duration (frs):"), 180,
          1170, 1400);
    outputs.tLineNumber[4] = numberBox(windows.fVirtual, nth("tLineNumber", 4), 1560, 1110);
    windows.UDDur = spin(windows.fVirtual, QStringLiteral("UDDur"), 2055, 1110);
    // The box shows the duration's designed 0 until the first change: the defaults write the
    // same 0, which is no change.
    outputs.tLineNumber[4]->setText(QStringLiteral("0"));

    windows.fWinMess = frame(windows.fWindows, QStringLiteral("fWinMess"),
                             QStringLiteral("Text Window Message"), 7920, 3420, 3240, 900);
    windows.tWinMess = named(new QLineEdit(windows.fWinMess), QStringLiteral("tWinMess"));
    place(windows.tWinMess, 180, 360, 2880, 315);
    // The message is kept in the configuration file as Windows-1252 text: a character that
    // code page lacks is refused as it is typed, so a save never fails on it.
    windows.tWinMess->setValidator(new CodePageValidator(windows.tWinMess));
}

// At value 0 the inner panel stands right under its 255-twip header strip; a larger value
// moves it up by as many twips.
void FrmStart::VScroll1_Change() {
    windows.pWinIn->move(windows.pWinIn->x(), px(255 - windows.VScroll1->value()));
}

// A window's position, as the operator or code changes it: shown, stored, and in interactive
// mode sent (the window highlighted, as every edit sends it).
void FrmStart::udVer_Change(int index) {
    cSetControl(QStringLiteral("udVer"), index);
    sendWindowWhenFree(index);
    state().IsSaved = false;
}

void FrmStart::udHor_Change(int index) {
    cSetControl(QStringLiteral("udHor"), index);
    sendWindowWhenFree(index);
    state().IsSaved = false;
}

} // namespace qm
