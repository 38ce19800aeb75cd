// The design of the six pages and their editors. Every page frame stands at the same place
// below the tool band; the page selector shows one at a time.
#include "Design.h"
#include "FrmStart.h"

namespace qm {

namespace {

// Every page element is created this way: construct with its parent, give it an object name
// through named, and place it in design units.
Frame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top,
             int width, int height) {
    auto* f = named(new Frame(caption, parent), name);
    place(f, left, top, width, height);
    return f;
}

// Most labels pass only left and top and take 1200×255. For example, "Time Bits: " at (360, 600)
// gets a 1200×255 box.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
              int width = 1200, int height = 255) {
    auto* l = named(new QLabel(caption, parent), name);
    place(l, left, top, width, height);
    return l;
}

// Every combo list is 330 high, so callers choose only the width and the edit style.
ComboList* list(QWidget* parent, const QString& name, ComboList::Style style, int left, int top,
                int width) {
    auto* c = named(new ComboList(style, parent), name);
    place(c, left, top, width, 330);
    return c;
}

// Numbers are right-aligned. The default 495 width lets a paired spin stand at left + 495.
QLineEdit* numberBox(QWidget* parent, const QString& name, int left, int top, int width = 495,
                     int height = 285) {
    auto* t = named(new QLineEdit(parent), name);
    t->setAlignment(Qt::AlignRight);
    place(t, left, top, width, height);
    return t;
}

UpDown* spin(QWidget* parent, const QString& name, int left, int top, int width = 240,
             int height = 285) {
    auto* u = named(new UpDown(parent), name);
    place(u, left, top, width, height);
    return u;
}

// The height defaults to 285, the height of the text boxes and spins beside them.
CheckBox* check(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                int width, int height = 285) {
    auto* c = named(new CheckBox(caption, parent), name);
    place(c, left, top, width, height);
    return c;
}

// A header always stands at top 0 of its strip. NoFocus keeps clicks on it from taking focus away
// from the editors.
CommandButton* header(QWidget* parent, const QString& name, const QString& caption, int left,
                      int width, int height = 255) {
    auto* b = named(new CommandButton(caption, parent), name);
    b->setFocusPolicy(Qt::NoFocus);
    place(b, left, 0, width, height);
    return b;
}

// A line gets no place call: its geometry comes only from its two end points.
LineControl* line(QWidget* parent, const QString& name, int x1, int y1, int x2, int y2) {
    auto* l = named(new LineControl(parent), name);
    l->setPoints(px(x1), px(y1), px(x2), px(y2));
    return l;
}

// Builds a widget's object name from its array name and element index, so each one can be found as
// that control array element.
QString nth(const char* array, int index) {
    return elementName(QString::fromLatin1(array), index);
}

} // namespace

void FrmStart::buildInputsPage() {
    // Every page frame is a child of client_ at (10, 0) with the same PageWidth × PageHeight.
    // pageFrame lets the selector hide all six and show one.
    fCodes = frame(client_, QStringLiteral("fCodes"), QStringLiteral("Inputs"), 10, 0, PageWidth,
                   PageHeight);
    fCodes->setForeColor(PageGreen);
    label(fCodes, QStringLiteral("lInputTimeBits"), QStringLiteral("Time Bits: "), 360, 600);
    // comTB and ComUB are shared with the Outputs page: element 0 belongs to Inputs, and elements
    // 1 to 4 belong to the output frames.
    comTB[0] = list(fCodes, nth("comTB", 0), ComboList::Style::WithEditField, 1560, 540, 4200);
    label(fCodes, QStringLiteral("lInputUserBits"), QStringLiteral("User Bits:"), 360, 1080);
    ComUB[0] = list(fCodes, nth("ComUB", 0), ComboList::Style::WithEditField, 1560, 1020, 4200);
}

void FrmStart::buildOutputsPage() {
    fOutputs = frame(client_, QStringLiteral("fOutputs"), QStringLiteral("Outputs"), 10, 0,
                     PageWidth, PageHeight);
    fOutputs->setForeColor(PageGreen);

    // The sources of one output, and for a VITC line its line numbers: line n and its
    // duplicate n + 4.
    const auto sources = [this](Frame* f, int index) {
        label(f, nth("lTimeBits", index), QStringLiteral("Time Bits:"), 180, 345);
        comTB[index] =
            list(f, nth("comTB", index), ComboList::Style::WithEditField, 1200, 285, 3840);
        label(f, nth("lUserBits", index), QStringLiteral("User Bits:"), 180, 735);
        ComUB[index] =
            list(f, nth("ComUB", index), ComboList::Style::WithEditField, 1200, 675, 3840);
    };
    // tLineNumber and upVitc1 are arrays shared across pages. With n = 1..3, this fills elements
    // 1–3 and 5–7. tLineNumber[0] is the White Flag line and tLineNumber[4] is the Virtual Slate
    // duration on the Windows page.
    const auto lines = [this](Frame* f, int n) {
        label(f, nth("lLine", n), QStringLiteral("Line Number"), 180, 1140);
        // The spin's left is the text box's left plus its default width: 1320 + 495 = 1815, and
        // 3840 + 495 = 4335.
        tLineNumber[n] = numberBox(f, nth("tLineNumber", n), 1320, 1080);
        upVitc1[n] = spin(f, nth("upVitc1", n), 1815, 1080);
        // The 1320 width overrides the label default of 1200 for the longer caption.
        label(f, nth("lLine", n + 4), QStringLiteral("Duplicate Line"), 2520, 1140, 1320);
        tLineNumber[n + 4] = numberBox(f, nth("tLineNumber", n + 4), 3840, 1080);
        upVitc1[n + 4] = spin(f, nth("upVitc1", n + 4), 4335, 1080);
    };

    // The LTC frame takes comTB/ComUB element 1 and has no line numbers, so it is shorter: 1140
    // high, against 1560 for the VITC frames.
    fLTCOut =
        frame(fOutputs, QStringLiteral("fLTCOut"), QStringLiteral("LTC"), 240, 360, 5280, 1140);
    sources(fLTCOut, 1);
    // The left-column frames are stacked with 120 gaps. LTC ends at 360 + 1140 = 1500, so VITC 1
    // starts at 1620; VITC 1 ends at 3180, so VITC 2 starts at 3300.
    fVITC1 = frame(fOutputs, QStringLiteral("fVITC1"), QStringLiteral("VITC 1st Line"), 240, 1620,
                   5280, 1560);
    sources(fVITC1, 2);
    lines(fVITC1, 1);
    fVITC2 = frame(fOutputs, QStringLiteral("fVITC2"), QStringLiteral("VITC 2nd Line"), 240, 3300,
                   5280, 1560);
    sources(fVITC2, 3);
    lines(fVITC2, 2);
    // VITC 3 opens the right column at x 5760, level with LTC at top 360.
    fVITC3 = frame(fOutputs, QStringLiteral("fVITC3"), QStringLiteral("VITC 3rd Line"), 5760, 360,
                   5400, 1560);
    sources(fVITC3, 4);
    lines(fVITC3, 3);

    // The three check boxes stand 360 apart (2100, 2460, 2820), between VITC 3's bottom at 1920
    // and White Flag's top at 3300.
    chVITC =
        check(fOutputs, QStringLiteral("chVITC"), QStringLiteral("VITC Enabled"), 5880, 2100, 3000);
    chDups = check(fOutputs, QStringLiteral("chDups"),
                   QStringLiteral("Encode Duplicate VITC Lines"), 5880, 2460, 4200);
    chSync = check(fOutputs, QStringLiteral("chSync"), QStringLiteral("Synchronize Line Numbers"),
                   5880, 2820, 4200);

    fWhite = frame(fOutputs, QStringLiteral("fWhite"), QStringLiteral("White Flag"), 5760, 3300,
                   5400, 1560);
    chEnable = check(fWhite, QStringLiteral("chEnable"), QStringLiteral("Enabled"), 180, 330, 1500);
    label(fWhite, QStringLiteral("lWhiteLine"), QStringLiteral("Line Number"), 180, 810);
    // The White Flag line uses tLineNumber element 0 with its own UpDown1, not an upVitc1 element.
    tLineNumber[0] = numberBox(fWhite, nth("tLineNumber", 0), 1440, 750);
    UpDown1 = spin(fWhite, QStringLiteral("UpDown1"), 1935, 750);
}

void FrmStart::buildWindowsPage() {
    fWindows = frame(client_, QStringLiteral("fWindows"), QStringLiteral("Windows"), 10, 0,
                     PageWidth, PageHeight);
    fWindows->setForeColor(PagePurple);

    fPosition = frame(fWindows, QStringLiteral("fPosition"), QStringLiteral("Position"), 240, 360,
                      7560, 4200);
    // pWinOut is the clipping outer panel. pWinIn, the row panel, starts 255 down, just under the
    // 255-high pWinTools header strip placed at its top.
    pWinOut = named(new Panel(fPosition), QStringLiteral("pWinOut"));
    place(pWinOut, 120, 225, 7200, 3735);
    pWinIn = named(new Panel(pWinOut), QStringLiteral("pWinIn"));
    place(pWinIn, 0, 255, 6870, 2895);

    // Row 0 of the window list, as designed; further rows copy it.
    WindowRow& row = windowRows[0];
    // The name label sizes itself to its caption. The designed 630×195 is only its starting size.
    row.lName = named(new Label(QString(), pWinIn), nth("lName", 0));
    place(row.lName, 120, 60, 630, 195);
    row.lName->setAutoSize(true);
    // Row check boxes have no caption, share a 255×200 size at top 45, and each sits under its
    // column header.
    const auto rowCheck = [this](const char* array, int left) {
        return check(pWinIn, nth(array, 0), QString(), left, 45, 255, 200);
    };
    // For example, chSlate at 1680 falls inside the Slate header, which spans 1545 to 2085.
    row.chSlate = rowCheck("chSlate", 1680);
    row.chOnOff = rowCheck("chOnOff", 2265);
    row.chField = rowCheck("chField", 3000);
    row.chSym = rowCheck("chSym", 3600);
    row.chDblSize = rowCheck("chDblSize", 4395);
    row.tVert = numberBox(pWinIn, nth("tVert", 0), 5070, 30, 495, 285);
    row.udVer = spin(pWinIn, nth("udVer", 0), 5550, 30, 240, 285);
    row.tHor = numberBox(pWinIn, nth("tHor", 0), 6000, 30, 492, 288);
    row.udHor = spin(pWinIn, nth("udHor", 0), 6480, 30, 300, 285);
    // Line1 is the vertical divider at 1530, near the Name header's right edge at 1545. Line2 is a
    // horizontal rule along the row's top from 0 to 10000.
    Line1[0] = line(pWinIn, nth("Line1", 0), 1530, 0, 1530, PageHeight);
    Line2[0] = line(pWinIn, nth("Line2", 0), 0, 0, 10000, 0);

    pWinTools = named(new Panel(pWinOut), QStringLiteral("pWinTools"));
    place(pWinTools, 0, 0, 6870, 255);
    // The Name header passes 250 for its height, where the other headers take the 255 default.
    bName = header(pWinTools, QStringLiteral("bName"), QStringLiteral("Name"), 0, 1545, 250);
    bSlate = header(pWinTools, QStringLiteral("bSlate"), QStringLiteral("Slate"), 1545, 540);
    bOn = header(pWinTools, QStringLiteral("bOn"), QStringLiteral("On/Off"), 2070, 735);
    bField = header(pWinTools, QStringLiteral("bField"), QStringLiteral("Field"), 2805, 570);
    bSymbol = header(pWinTools, QStringLiteral("bSymbol"), QStringLiteral("Symbol"), 3360, 735);
    bDblHeight =
        header(pWinTools, QStringLiteral("bDblHeight"), QStringLiteral("Dbl Height"), 4095, 900);
    bVer = header(pWinTools, QStringLiteral("bVer"), QStringLiteral("Vertical"), 4980, 855);
    bHor = header(pWinTools, QStringLiteral("bHor"), QStringLiteral("Horizontal"), 5850, 975);

    // The scroll bar starts with range 0..0, so it has no travel as built.
    VScroll1 = named(new QScrollBar(Qt::Vertical, pWinOut), QStringLiteral("VScroll1"));
    place(VScroll1, 6870, 0, 255, 3675);
    VScroll1->setRange(0, 0);

    // The right column starts at x 7920, just past the Position frame's right edge at 240 + 7560 =
    // 7800.
    fAttribs = frame(fWindows, QStringLiteral("fAttribs"), QStringLiteral("Attributes"), 7920, 360,
                     3240, 1260);
    label(fAttribs, QStringLiteral("lStyle"), QStringLiteral("Style:"), 180, 390, 1000);
    // The ComWin array spans pages: element 0 is aspect ratio and 4 is SDI Program Out on
    // DownConverter, 1 is slate mode, 2 is style and 3 is font size here.
    ComWin[2] = list(fAttribs, nth("ComWin", 2), ComboList::Style::ListOnly, 1200, 330, 1900);
    label(fAttribs, QStringLiteral("lFontSize"), QStringLiteral("Font Size:"), 180, 810, 1000);
    ComWin[3] = list(fAttribs, nth("ComWin", 3), ComboList::Style::ListOnly, 1200, 750, 1900);

    fVirtual = frame(fWindows, QStringLiteral("fVirtual"), QStringLiteral("Virtual Slate"), 7920,
                     1740, 3240, 1560);
    label(fVirtual, QStringLiteral("lSlateMode"), QStringLiteral("Mode:"), 180, 390, 1000);
    ComWin[1] = list(fVirtual, nth("ComWin", 1), ComboList::Style::ListOnly, 1200, 330, 1900);
    chPrev = check(fVirtual, QStringLiteral("chPrev"), QStringLiteral("Preview"), 180, 750, 1500);
    label(fVirtual, QStringLiteral("lDuration"), QStringLiteral("Duration (frs):"), 180, 1170,
          1400);
    // This is element 4 of the shared tLineNumber array. Its 1560 + 495 = 2055 gives UDDur's left.
    tLineNumber[4] = numberBox(fVirtual, nth("tLineNumber", 4), 1560, 1110);
    UDDur = spin(fVirtual, QStringLiteral("UDDur"), 2055, 1110);

    fWinMess = frame(fWindows, QStringLiteral("fWinMess"), QStringLiteral("Text Window Message"),
                     7920, 3420, 3240, 900);
    tWinMess = named(new QLineEdit(fWinMess), QStringLiteral("tWinMess"));
    place(tWinMess, 180, 360, 2880, 315);
}

void FrmStart::buildParametersPage() {
    fParameters = frame(client_, QStringLiteral("fParameters"), QStringLiteral("Parameters"), 10, 0,
                        PageWidth, PageHeight);
    fParameters->setForeColor(PageGreen);

    // pParOut clips; pParIn is the row panel, 240 below pParOut's top. ParameterGrid::Design
    // positions are pixels inside it.
    pParOut = named(new Panel(fParameters), QStringLiteral("pParOut"));
    place(pParOut, 120, 240, 8025, 4110);
    pParIn = named(new Panel(pParOut), QStringLiteral("pParIn"));
    place(pParIn, 0, 240, 7710, 3612);

    // Row 0 of the parameter grid, as designed; further rows copy it.
    ParameterRow& row = parameterRows[0];
    // Row labels start with no caption, share top 60 and height 195, and differ only in left and
    // width.
    const auto rowLabel = [this](const char* array, int left, int width) {
        auto* l = named(new Label(QString(), pParIn), nth(array, 0));
        place(l, left, 60, width, 195);
        return l;
    };
    row.lClass = rowLabel("lClass", 120, 585);
    row.lParam = rowLabel("lParam", 1080, 660);
    row.lDesc = rowLabel("lDesc", 2160, 585);
    row.lDesc->setAutoSize(true);
    // The value box ends at 6240 + 1092 = 7332, so the spin at 7320 slightly overlaps it.
    row.tVal = numberBox(pParIn, nth("tVal", 0), 6240, 60, 1092, 285);
    row.udVal = spin(pParIn, nth("udVal", 0), 7320, 60, 240, 288);
    // lPara2 is row 0's separator under the row, at y 450. lPara1 is the column divider at x 1050,
    // the Class header's width.
    row.lPara2 = line(pParIn, nth("lPara2", 0), 0, 450, 15000, 450);
    lPara1[0] = line(pParIn, nth("lPara1", 0), 1050, 0, 1050, 2040);

    // The header strip is 9495 wide, wider than pParOut's 8025, so headers past the panel edge are
    // clipped.
    pParTools = named(new Panel(pParOut), QStringLiteral("pParTools"));
    place(pParTools, 0, 0, 9495, 255);
    // The headers never take keyboard focus. The tooltips give the sorting and Dec/Hex roles,
    // which other code performs on click.
    bClass = header(pParTools, QStringLiteral("bClass"), QStringLiteral("Class"), 0, 1050, 250);
    bClass->setToolTip(QStringLiteral("Sort List by Class/Parameter"));
    bParam = header(pParTools, QStringLiteral("bParam"), QStringLiteral("Parameter"), 1020, 1020);
    bDesc = header(pParTools, QStringLiteral("bDesc"), QStringLiteral("Description"), 2040, 4092);
    bDesc->setToolTip(QStringLiteral("Sort List by Description"));
    bValue = header(pParTools, QStringLiteral("bValue"), QStringLiteral("Value (Dec)"), 6120, 1572);
    bValue->setToolTip(QStringLiteral("Toggle Dec or Hex View"));

    // As with VScroll1, this starts with range 0..0.
    VScroll2 = named(new QScrollBar(Qt::Vertical, pParOut), QStringLiteral("VScroll2"));
    place(VScroll2, 7710, 270, 255, 3252);
    VScroll2->setRange(0, 0);
}

void FrmStart::buildOptionsPage() {
    // The Options page holds nothing but its frame.
    fOptions = frame(client_, QStringLiteral("fOptions"), QStringLiteral("Options"), 10, 0,
                     PageWidth, PageHeight);
    fOptions->setForeColor(PageGreen);
}

void FrmStart::buildDownConverterPage() {
    fDownConverter = frame(client_, QStringLiteral("fDownConverter"),
                           QStringLiteral("DownConverter"), 10, 0, PageWidth, PageHeight);
    fDownConverter->setForeColor(PagePurple);

    // Aspect Ratio and Processing Mode sit side by side at 240 and 4080, each 3600 × 900, with a
    // list-only combo inside.
    fDownConv = frame(fDownConverter, QStringLiteral("fDownConv"), QStringLiteral("Aspect Ratio:"),
                      240, 360, 3600, 900);
    ComWin[0] = list(fDownConv, nth("ComWin", 0), ComboList::Style::ListOnly, 180, 360, 3240);

    fProcessingMode = frame(fDownConverter, QStringLiteral("fProcessingMode"),
                            QStringLiteral("Processing Mode:"), 4080, 360, 3600, 900);
    ComDownConv[0] =
        list(fProcessingMode, nth("ComDownConv", 0), ComboList::Style::ListOnly, 180, 360, 3240);

    // The Filters frame spans both upper frames: 240 + 7440 = 7680, Processing Mode's right edge.
    fFilters = frame(fDownConverter, QStringLiteral("fFilters"), QStringLiteral("Filters:"), 240,
                     1440, 7440, 1260);
    label(fFilters, QStringLiteral("lHorizontalFilter"), QStringLiteral("Horizontal Filter"), 180,
          390, 1560);
    ComDownConv[1] =
        list(fFilters, nth("ComDownConv", 1), ComboList::Style::ListOnly, 1800, 330, 3600);
    label(fFilters, QStringLiteral("lVerticalFilter"), QStringLiteral("Vertical Filter"), 180, 810,
          1560);
    ComDownConv[2] =
        list(fFilters, nth("ComDownConv", 2), ComboList::Style::ListOnly, 1800, 750, 3600);

    // SDI Program Out sits below Filters, at 1440 + 1260 + 180 = 2880.
    fSDIProgramOut = frame(fDownConverter, QStringLiteral("fSDIProgramOut"),
                           QStringLiteral("SDI Program Out"), 240, 2880, 3600, 900);
    ComWin[4] = list(fSDIProgramOut, nth("ComWin", 4), ComboList::Style::ListOnly, 180, 360, 3240);
}

} // namespace qm
