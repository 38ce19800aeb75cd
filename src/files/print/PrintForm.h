#pragma once

#include "PrintService.h"

#include <QLine>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

// The print form `frmPrint`: one page of the configuration sheet, laid out as its design
// says and filled by `PrintConfiguration`. It is never shown: it is a plain value (controls
// with their geometry, texts, check states, visibility and enabled state), drawn onto the
// printer by the sheet renderer. Geometry is in twips, relative to the control's container.
//
// The form is loaded from its design when it is made; `fprintconfig` prints the shared
// instance and unloads it, so the next page starts from the design again.

namespace qm {

struct PrintControl {
    enum class Kind { Section, Picture, Label, TextBox, CheckBox, Button, Line };

    Kind kind = Kind::Label;
    QString name;                                        // e.g. "tOutbox(3)"
    QRect rect;                                          // left, top, width, height (not for lines)
    QLine line;                                          // a line's two ends
    QString text;                                        // caption or text
    int value = 0;                                       // a check box's 0 clear, 1 set, 2 greyed
    bool visible = true;                                 // the control's own flag
    bool enabled = true;                                 // disabled controls print greyed
    Qt::Alignment align = Qt::AlignLeft;                 // of the text in its rectangle
    bool wordWrap = false;                               // a caption may run onto further lines
    bool border = true;                                  // text boxes and pictures
    bool opaque = false;                                 // a label's text hides what lies under it
    int fontTwips = 160;                                 // text height (8 points)
    std::vector<std::unique_ptr<PrintControl>> children; // sections and pictures

    PrintControl* add(std::unique_ptr<PrintControl> child);
    // A hidden copy of this control (a run-time element of its control array).
    std::unique_ptr<PrintControl> copy(const QString& newName) const;
};

// One row of the window table (page 1).
struct PrintWindowRow {
    PrintControl* lName = nullptr;
    PrintControl* chSlate = nullptr;
    PrintControl* chOnOff = nullptr;
    PrintControl* chField = nullptr;
    PrintControl* chSym = nullptr;
    PrintControl* chDblSize = nullptr;
    PrintControl* tVert = nullptr;
    PrintControl* tHor = nullptr;
};

// One row of the parameter table (page 2), with the rule under it.
struct PrintParameterRow {
    PrintControl* lClass = nullptr;
    PrintControl* lParam = nullptr;
    PrintControl* lDesc = nullptr;
    PrintControl* tVal = nullptr;
    PrintControl* lPara2 = nullptr;
};

class FrmPrint {
public:
    // The form's client area.
    static constexpr int Width = 12720;
    static constexpr int Height = 11115;
    // The design's controls reach no further right than this; the page fits this width.
    static constexpr int UsedWidth = 11400;
    static constexpr int WindowTableRows = 22;

    FrmPrint(); // loaded from its design
    FrmPrint(const FrmPrint&) = delete;
    FrmPrint& operator=(const FrmPrint&) = delete;

    const PrintControl& form() const { return *form_; }

    // Header fields and their labels (`lUserBits` 5 to 9), the page footer.
    std::array<PrintControl*, 26> tOutbox{};
    std::array<PrintControl*, 10> lUserBits{}; // elements 5 to 9 exist
    PrintControl* lPage = nullptr;

    // Page 1 sections and their fields.
    PrintControl* fCodes = nullptr;
    PrintControl* fOutputs = nullptr;
    PrintControl* fLTCOut = nullptr;
    PrintControl* fWhite = nullptr;
    PrintControl* fVITC1 = nullptr;
    PrintControl* fVITC2 = nullptr;
    PrintControl* fVITC3 = nullptr;
    PrintControl* fAttribs = nullptr;
    PrintControl* fVirtual = nullptr;
    PrintControl* fWinMess = nullptr;
    PrintControl* fSDIProgramOut = nullptr;
    PrintControl* fDownConv = nullptr;
    PrintControl* fPosition = nullptr;
    PrintControl* chVITC = nullptr;
    PrintControl* chDups = nullptr;
    PrintControl* chSync = nullptr;
    PrintControl* chEnable = nullptr;
    PrintControl* chPrev = nullptr;
    PrintControl* tLineNumber4 = nullptr; // `tLineNumber`(4), the slate duration
    PrintControl* tWinMess = nullptr;
    PrintControl* TxtSDI = nullptr;
    std::array<PrintControl*, 3> TxtNew{};
    std::array<PrintControl*, 12> lMisc{}; // elements 9 to 11 exist
    std::array<PrintWindowRow, WindowTableRows> windowRows{};

    // Page 2: the parameter table.
    PrintControl* fParameters = nullptr;
    PrintControl* pParOut = nullptr;
    PrintControl* pParTools = nullptr;
    PrintControl* pParIn = nullptr;
    PrintControl* bClass = nullptr;
    PrintControl* bParam = nullptr;
    PrintControl* bDesc = nullptr;
    PrintControl* bValue = nullptr;
    std::vector<PrintParameterRow> parameterRows; // element 0 from the design
    std::vector<PrintControl*> lPara1;            // column rules; element 0 from the design

    // Loads element `index` of the parameter row arrays (and of `lPara2`) as hidden copies
    // of element 0; elements below it that do not exist yet are loaded too.
    PrintParameterRow& loadParameterRow(int index);
    // Loads element `index` of the column rules `lPara1` as a hidden copy of element 0.
    PrintControl* loadColumnRule(int index);

private:
    void buildHeader();
    void buildInputsAndOutputs();
    void buildWindowSettings();
    void buildDownConverter();
    void buildWindowTable();
    void buildParameterTable();

    std::unique_ptr<PrintControl> form_;
};

// Design geometry of the window table's rows: the top of row n (0 to 21).
int windowTableRowTop(int n);

// The shared print form, loaded from its design on first access.
FrmPrint& frmPrint();
// Whether the shared form is loaded (tests look at its life cycle).
bool isPrintFormLoaded();

// `fprintconfig`: prints the shared form as one page on the printer of the moment, then
// unloads the form, whatever became of the page.
PrintOutcome fprintconfig();

} // namespace qm
