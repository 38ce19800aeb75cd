// The print form's design: its header fields, the page-1 sections with their fields and the
// window table, and the hidden page-2 parameter table; and the form's life cycle.
#include "PrintForm.h"

#include "PrintService.h"

namespace qm {

using Kind = PrintControl::Kind;

// The parent owns the child; the returned pointer stays valid while the parent lives, since
// growing the vector moves only the unique_ptr and not the control.
PrintControl* PrintControl::add(std::unique_ptr<PrintControl> child) {
    children.push_back(std::move(child));
    return children.back().get();
}

// Copies only the control's own properties; its children are not copied, so the copy has none.
std::unique_ptr<PrintControl> PrintControl::copy(const QString& newName) const {
    auto c = std::make_unique<PrintControl>();
    c->kind = kind;
    c->name = newName;
    c->rect = rect;
    c->line = line;
    c->text = text;
    c->value = value;
    c->enabled = enabled;
    c->align = align;
    c->wordWrap = wordWrap;
    c->border = border;
    c->opaque = opaque;
    c->fontTwips = fontTwips;
    c->visible = false; // a loaded element starts invisible
    return c;
}

namespace {

// Names an element of a control array: element("tOutbox", 25) gives "tOutbox(25)".
QString element(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// The parent takes ownership, and the builders keep only the returned pointer.
PrintControl* make(PrintControl* parent, Kind kind, const QString& name, QRect rect,
                   const QString& text = {}) {
    auto c = std::make_unique<PrintControl>();
    c->kind = kind;
    c->name = name;
    c->rect = rect;
    c->text = text;
    return parent->add(std::move(c));
}

PrintControl* section(PrintControl* parent, const char* name, const char* caption, int left,
                      int top, int width, int height) {
    return make(parent, Kind::Section, QLatin1String(name), QRect(left, top, width, height),
                QLatin1String(caption));
}

// A label's caption stands at its top; inside the sections labels stand 60 twips lower than
// the field beside them, so their text lines up with the field's.
PrintControl* label(PrintControl* parent, const QString& name, const char* caption, int left,
                    int top, int width) {
    // Labels are 225 twips high, 60 less than a field's 285.
    return make(parent, Kind::Label, name, QRect(left, top, width, 225), QLatin1String(caption));
}

constexpr int FieldHeight = 285;

PrintControl* field(PrintControl* parent, const QString& name, int left, int top, int width) {
    return make(parent, Kind::TextBox, name, QRect(left, top, width, FieldHeight));
}

PrintControl* check(PrintControl* parent, const QString& name, const char* caption, int left,
                    int top, int width) {
    return make(parent, Kind::CheckBox, name, QRect(left, top, width, 240), QLatin1String(caption));
}

PrintControl* rule(PrintControl* parent, const QString& name, QLine line) {
    // A line's rectangle stays empty; only its endpoints place it.
    PrintControl* c = make(parent, Kind::Line, name, QRect());
    c->line = line;
    return c;
}

std::unique_ptr<FrmPrint>& sharedForm() {
    // One form at a time: frmPrint builds it on demand and fprintconfig destroys it after each
    // print.
    static std::unique_ptr<FrmPrint> form;
    return form;
}

} // namespace

// The root is a borderless picture the size of the page, and the builders add their sections to it
// in this order, which is also the order of its children.
FrmPrint::FrmPrint() : form_(std::make_unique<PrintControl>()) {
    form_->kind = Kind::Picture;
    form_->name = QStringLiteral("frmPrint");
    form_->rect = QRect(0, 0, Width, Height);
    form_->border = false;
    buildHeader();
    buildInputsAndOutputs();
    buildWindowSettings();
    buildDownConverter();
    buildWindowTable();
    buildParameterTable();
    // The footer: drawn over whatever reaches down to it.
    lPage = make(form_.get(), Kind::Label, QStringLiteral("lPage"), QRect(45, 10815, 11295, 240),
                 QStringLiteral("Page 1 of 2"));
    lPage->align = Qt::AlignHCenter;
    lPage->opaque = true;
}

void FrmPrint::buildHeader() {
    PrintControl* f = form_.get();
    lUserBits[9] = label(f, element("lUserBits", 9), "Mode Name:", 4125, 120, 1200);
    tOutbox[25] = field(f, element("tOutbox", 25), 5385, 120, 4452);
    // "Date Printed:" stands centred over its field.
    lUserBits[8] = label(f, element("lUserBits", 8), "Date Printed:", 9765, 120, 1500);
    lUserBits[8]->align = Qt::AlignHCenter;
    // Example: the label spans 9765 to 11265 and the field spans 9885 to 11145; both centre on
    // 10515, so the centred caption and the date line up.
    tOutbox[24] = field(f, element("tOutbox", 24), 9885, 360, 1260);
    tOutbox[24]->align = Qt::AlignHCenter;
    lUserBits[5] = label(f, element("lUserBits", 5), "VITC Mode:", 5205, 540, 1300);
    tOutbox[21] = field(f, element("tOutbox", 21), 6585, 480, 1260);
    lUserBits[6] = label(f, element("lUserBits", 6), "Comm Port:", 5205, 840, 1300);
    tOutbox[22] = field(f, element("tOutbox", 22), 6585, 840, 1260);
    lUserBits[7] = label(f, element("lUserBits", 7), "Video Standard:", 8025, 840, 1380);
    tOutbox[23] = field(f, element("tOutbox", 23), 9405, 840, 1800);
}

void FrmPrint::buildInputsAndOutputs() {
    PrintControl* f = form_.get();
    // A section's time-bits and user-bits fields, one line each.
    const auto sources = [this](PrintControl* s, int first, int labelWidth, int fieldWidth) {
        // Labels stand 60 twips below their fields (330 and 690 against 270 and 630), and fields
        // start where the label column ends; only the two tOutbox fields are kept, not the labels.
        label(s, element("lTimeBitsOf", first), "Time Bits:", 120, 330, labelWidth);
        tOutbox[first] = field(s, element("tOutbox", first), 120 + labelWidth, 270, fieldWidth);
        label(s, element("lUserBitsOf", first + 1), "User Bits:", 120, 690, labelWidth);
        tOutbox[first + 1] =
            field(s, element("tOutbox", first + 1), 120 + labelWidth, 630, fieldWidth);
    };
    // Across the builders each tOutbox index from 0 to 25 is filled exactly once: 0–1 inputs, 2–3
    // LTC, 4–9 the VITC sources, 10 the white flag line, 11–16 the VITC lines and duplicate lines,
    // 17 aspect ratio, 18–20 attributes and slate mode, and 21–25 the header.
    fCodes = section(f, "fCodes", "Inputs", 45, 0, 3972, 1212);
    sources(fCodes, 0, 960, 2760);

    fOutputs = section(f, "fOutputs", "Active Outputs", 45, 1200, 4755, 5172);
    fLTCOut = section(fOutputs, "fLTCOut", "LTC", 120, 200, 3492, 1092);
    sources(fLTCOut, 2, 840, 2430);
    fWhite = section(fOutputs, "fWhite", "White Flag", 3615, 195, 1080, 1092);
    label(fWhite, QStringLiteral("lWhiteLine"), "Line Number", 90, 270, 960);
    tOutbox[10] = field(fWhite, element("tOutbox", 10), 90, 510, 600);
    chEnable = check(fWhite, QStringLiteral("chEnable"), "Enabled", 90, 810, 960);

    // A VITC line's section: its sources, and its line and duplicate line under one label.
    const auto vitc = [&](const char* name, const char* caption, int left, int top, int width,
                          int sourceField, int lineField) {
        PrintControl* s = section(fOutputs, name, caption, left, top, width, 1092);
        sources(s, sourceField, 840, 2430);
        label(s, element("lLineNumbers", lineField), "Line Numbers", 3480, 330, 1020);
        // The line and its duplicate take lineField and lineField + 1; at 3480 and 3990 with width
        // 480, they leave 30 twips between them.
        tOutbox[lineField] = field(s, element("tOutbox", lineField), 3480, 630, 480);
        tOutbox[lineField + 1] = field(s, element("tOutbox", lineField + 1), 3990, 630, 480);
        return s;
    };
    fVITC1 = vitc("fVITC1", "VITC 1st Line", 120, 1280, 4560, 4, 11);
    fVITC2 = vitc("fVITC2", "VITC 2nd Line", 120, 2360, 4560, 6, 13);
    fVITC3 = vitc("fVITC3", "VITC 3rd Line", 135, 3450, 4545, 8, 15);
    chVITC = check(fOutputs, QStringLiteral("chVITC"), "VITC Enabled", 240, 4560, 1400);
    chDups =
        check(fOutputs, QStringLiteral("chDups"), "Encode Duplicate VITC Lines", 1680, 4560, 2950);
    chSync =
        check(fOutputs, QStringLiteral("chSync"), "Synchronize Line Numbers", 1680, 4800, 2950);
}

void FrmPrint::buildWindowSettings() {
    PrintControl* f = form_.get();
    fAttribs = section(f, "fAttribs", "Attributes", 45, 6360, 3132, 972);
    label(fAttribs, QStringLiteral("lStyle"), "Style:", 120, 300, 900);
    tOutbox[18] = field(fAttribs, element("tOutbox", 18), 1080, 240, 1935);
    label(fAttribs, QStringLiteral("lFontSize"), "Font Size:", 120, 630, 900);
    tOutbox[19] = field(fAttribs, element("tOutbox", 19), 1080, 570, 1935);

    fVirtual = section(f, "fVirtual", "Virtual Slate", 45, 7320, 3132, 1092);
    label(fVirtual, QStringLiteral("lDuration"), "Duration (frs):", 120, 330, 1320);
    // The slate duration is the single element tLineNumber(4), right-aligned as a number.
    tLineNumber4 = field(fVirtual, element("tLineNumber", 4), 1440, 270, 600);
    tLineNumber4->align = Qt::AlignRight;
    chPrev = check(fVirtual, QStringLiteral("chPrev"), "Preview", 2160, 292, 900);
    label(fVirtual, QStringLiteral("lSlateMode"), "Mode:", 120, 690, 900);
    tOutbox[20] = field(fVirtual, element("tOutbox", 20), 1080, 630, 1935);

    fWinMess = section(f, "fWinMess", "Text Window Message", 45, 8400, 3132, 615);
    tWinMess = field(fWinMess, QStringLiteral("tWinMess"), 120, 240, 2895);

    fSDIProgramOut = section(f, "fSDIProgramOut", "SDI Program Out", 30, 9000, 3132, 852);
    TxtSDI = field(fSDIProgramOut, QStringLiteral("TxtSDI"), 120, 330, 2895);
}

void FrmPrint::buildDownConverter() {
    fDownConv = section(form_.get(), "fDownConv", "Down Converter", 30, 9840, 11280, 852);
    label(fDownConv, QStringLiteral("lAspect"), "Aspect Ratio:", 120, 390, 1080);
    tOutbox[17] = field(fDownConv, element("tOutbox", 17), 1200, 330, 1800);
    lMisc[9] = label(fDownConv, element("lMisc", 9), "Processing Mode:", 3240, 390, 1380);
    TxtNew[0] = field(fDownConv, element("TxtNew", 0), 4620, 330, 2300);
    lMisc[10] = label(fDownConv, element("lMisc", 10), "H. Filter:", 7140, 390, 840);
    TxtNew[1] = field(fDownConv, element("TxtNew", 1), 7980, 330, 1200);
    lMisc[11] = label(fDownConv, element("lMisc", 11), "V. Filter:", 9420, 390, 840);
    TxtNew[2] = field(fDownConv, element("TxtNew", 2), 10260, 330, 900);
}

int windowTableRowTop(int n) {
    // Spreads the rows evenly: row 0 starts at 540 and row WindowTableRows - 1 at 7380.
    // Multiplying before dividing keeps rounding from adding up over the rows. n = WindowTableRows
    // gives a top one step below the last row, which places the bottom rule. WindowTableRows must
    // be above 1.
    return 540 + n * (7380 - 540) / (FrmPrint::WindowTableRows - 1);
}

namespace {

// The window table's columns: header caption and the left edge of its row controls.
struct WindowColumn {
    const char* caption;
    int left;
};
// Each column runs from its left edge to the next column's left edge; the last runs to
// WindowTableRight.
constexpr std::array<WindowColumn, 8> WindowColumns = {{{"Name", 45},
                                                        {"Slate", 1695},
                                                        {"On/Off", 2295},
                                                        {"Field", 3015},
                                                        {"Symbol", 3615},
                                                        {"Dbl Height", 4320},
                                                        {"Vertical", 4860},
                                                        {"Horizontal", 5655}}};
constexpr int WindowTableRight = 6525;
constexpr int WindowHeaderTop = 200;
// Rules run this far above each row's top (and under the last row).
constexpr int RuleAboveRow = 22;

} // namespace

void FrmPrint::buildWindowTable() {
    fPosition = section(form_.get(), "fPosition", "Active Window Position", 4785, 1215, 6570, 8115);
    // Header captions: small and bottom-aligned over their column; "Dbl Height" takes two
    // lines in its narrow column.
    for (std::size_t c = 0; c < WindowColumns.size(); ++c) {
        const int left = WindowColumns[c].left;
        // Captions are 30 twips narrower than their column, leaving room for the column rule:
        // "Name" spans 45 to 1665, and the next column's rule stands at 1695 - 30 = 1665.
        const int right =
            c + 1 < WindowColumns.size() ? WindowColumns[c + 1].left : WindowTableRight;
        PrintControl* h = make(fPosition, Kind::Label, element("lHeader", int(c)),
                               QRect(left, WindowHeaderTop, right - left - 30, 310),
                               QLatin1String(WindowColumns[c].caption));
        h->align = Qt::AlignLeft | Qt::AlignBottom;
        h->wordWrap = true;
        h->fontTwips = 140;
    }
    // The height of the rule under the last row, also used as the end of the column rules so that
    // they meet it.
    const int bottom = windowTableRowTop(WindowTableRows) - RuleAboveRow;
    // This gives WindowTableRows + 1 horizontal rules: one above each row and one under the last.
    for (int n = 0; n <= WindowTableRows; ++n) {
        const int y = windowTableRowTop(n) - RuleAboveRow;
        rule(fPosition, element("lRowRule", n), QLine(45, y, WindowTableRight, y));
    }
    // Column rules start from column 1, so the table's left edge gets none.
    for (std::size_t c = 1; c < WindowColumns.size(); ++c) {
        const int x = WindowColumns[c].left - 30;
        rule(fPosition, element("lColumnRule", int(c)), QLine(x, WindowHeaderTop, x, bottom));
    }
    for (int n = 0; n < WindowTableRows; ++n) {
        const int top = windowTableRowTop(n);
        PrintWindowRow& row = windowRows[n];
        row.lName =
            make(fPosition, Kind::Label, element("lName", n), QRect(45, top + 45, 1590, 225));
        const auto box = [&](const char* array, int column) {
            return make(fPosition, Kind::CheckBox, element(array, n),
                        QRect(WindowColumns[column].left, top, 240, 255));
        };
        row.chSlate = box("chSlate", 1);
        row.chOnOff = box("chOnOff", 2);
        row.chField = box("chField", 3);
        row.chSym = box("chSym", 4);
        row.chDblSize = box("chDblSize", 5);
        // Position boxes start 10 twips above the row and are 20 twips shorter than a field.
        const auto position = [&](const char* array, int column, int width) {
            PrintControl* t =
                make(fPosition, Kind::TextBox, element(array, n),
                     QRect(WindowColumns[column].left, top - 10, width, FieldHeight - 20));
            t->border = false;
            t->align = Qt::AlignRight;
            return t;
        };
        row.tVert = position("tVert", 6, 735);
        row.tHor = position("tHor", 7, 810);
    }
}

namespace {

// The parameter table's design: the value box's height and the gaps of its row layout
// (7 pixels above and below a row's value box, at 15 twips per pixel). Rows 360 twips
// apart put the 24 rows of the shipped parameter list above the page footer.
constexpr int ValueBoxHeight = 150;
constexpr int RowGapTwips = 7 * 15;

} // namespace

void FrmPrint::buildParameterTable() {
    // Only row 0 and one column rule are built here; loadParameterRow and loadColumnRule copy them
    // for any further rows and columns.
    fParameters = section(form_.get(), "fParameters", "Parameters", 30, 1080, 8004, 9132);
    fParameters->visible = false; // page 2 only
    pParOut =
        make(fParameters, Kind::Picture, QStringLiteral("pParOut"), QRect(120, 240, 7764, 1000));
    pParTools = make(pParOut, Kind::Picture, QStringLiteral("pParTools"), QRect(0, 0, 7740, 255));
    pParTools->border = false;
    const auto header = [&](const char* name, const char* caption, int left, int width) {
        PrintControl* b = make(pParTools, Kind::Button, QLatin1String(name),
                               QRect(left, 0, width, 255), QLatin1String(caption));
        b->align = Qt::AlignCenter;
        return b;
    };
    // The header buttons abut: 840, then 840 + 1200 = 2040, then 2040 + 4080 = 6120, and 6120 +
    // 1572 = 7692 stays within the 7740-twip bar.
    bClass = header("bClass", "Class", 0, 840);
    bParam = header("bParam", "Parameter", 840, 1200);
    bDesc = header("bDesc", "Description", 2040, 4080);
    bValue = header("bValue", "Value (Dec)", 6120, 1572);

    pParIn = make(pParOut, Kind::Picture, QStringLiteral("pParIn"), QRect(0, 255, 7740, 600));
    pParIn->border = false;
    PrintParameterRow row;
    // Row 0 starts one gap below pParIn's top.
    const int top = RowGapTwips;
    row.lClass = make(pParIn, Kind::Label, element("lClass", 0), QRect(120, top, 690, 195));
    row.lParam = make(pParIn, Kind::Label, element("lParam", 0), QRect(1080, top, 900, 195));
    row.lDesc = make(pParIn, Kind::Label, element("lDesc", 0), QRect(2160, top, 3900, 195));
    row.tVal =
        make(pParIn, Kind::TextBox, element("tVal", 0), QRect(6240, top, 1380, ValueBoxHeight));
    row.tVal->border = false;
    row.tVal->align = Qt::AlignRight | Qt::AlignTop; // on the line of the row's labels
    // The rule under the row lies at 105 + 150 + 105 = 360, the row spacing of the table's design.
    const int ruleY = top + ValueBoxHeight + RowGapTwips;
    row.lPara2 = rule(pParIn, element("lPara2", 0), QLine(0, ruleY, 15000, ruleY));
    parameterRows.push_back(row);
    // The column rule at 840 falls on the edge between the Class and Parameter headers.
    lPara1.push_back(rule(pParIn, element("lPara1", 0), QLine(840, 0, 840, 2040)));
}

// Adds rows up to index by copying row 0's controls into pParIn, naming each copy by its own
// index: with only row 0 present, index 3 makes rows 1 to 3. The copies keep row 0's rectangles
// and start hidden. Row 0 must exist, which the constructor ensures. The returned reference lasts
// only until a later call grows the list.
PrintParameterRow& FrmPrint::loadParameterRow(int index) {
    while (int(parameterRows.size()) <= index) {
        const int i = int(parameterRows.size());
        const PrintParameterRow& first = parameterRows.front();
        PrintParameterRow row;
        row.lClass = pParIn->add(first.lClass->copy(element("lClass", i)));
        row.lParam = pParIn->add(first.lParam->copy(element("lParam", i)));
        row.lDesc = pParIn->add(first.lDesc->copy(element("lDesc", i)));
        row.tVal = pParIn->add(first.tVal->copy(element("tVal", i)));
        row.lPara2 = pParIn->add(first.lPara2->copy(element("lPara2", i)));
        parameterRows.push_back(row);
    }
    return parameterRows[index];
}

// Works as loadParameterRow does, for the vertical rules; each copy keeps the first rule's line
// and starts hidden.
PrintControl* FrmPrint::loadColumnRule(int index) {
    while (int(lPara1.size()) <= index)
        lPara1.push_back(pParIn->add(lPara1.front()->copy(element("lPara1", int(lPara1.size())))));
    return lPara1[index];
}

// Builds the form on first use; any reference it returns becomes invalid once fprintconfig
// destroys the form.
FrmPrint& frmPrint() {
    std::unique_ptr<FrmPrint>& form = sharedForm();
    if (!form) form = std::make_unique<FrmPrint>();
    return *form;
}

// True from a frmPrint call until the next fprintconfig.
bool isPrintFormLoaded() {
    return sharedForm() != nullptr;
}

// Prints from the shared form, building it if needed, then destroys it, so rows loaded for this
// print are gone and the next print starts again from the design.
PrintOutcome fprintconfig() {
    const PrintOutcome outcome = printFormPage(frmPrint());
    sharedForm().reset();
    return outcome;
}

} // namespace qm
