// The window's events routed to its handlers, in one place.
#include "FrmStart.h"

namespace qm {

// Wires each event of the window to its handler once. The connections below are made with no
// uniqueness flag, so running this again would connect each signal a second time and each handler
// would then run twice.
void FrmStart::connectHandlers() {
    on(oView, &OptionGroup::optionClicked, &FrmStart::oView_Click);
    on(windows.VScroll1, &QScrollBar::valueChanged, &FrmStart::VScroll1_Change);
    on(parameters.VScroll2, &QScrollBar::valueChanged, &FrmStart::VScroll2_Change);
    on(parameters.bClass, &CommandButton::clicked, &FrmStart::bClass_Click);
    on(parameters.bDesc, &CommandButton::clicked, &FrmStart::bDesc_Click);
    on(parameters.bValue, &CommandButton::clicked, &FrmStart::bValue_Click);
    on(CoolBar1, &ToolBand::heightChanged, &FrmStart::CoolBar1_HeightChanged);

    on(mnuNew, &MenuEntry::chosen, &FrmStart::mnuNew_Click);
    on(mnuOpen, &MenuEntry::chosen, &FrmStart::mnuOpen_Click);
    on(mnuSav, &MenuEntry::chosen, &FrmStart::mnuSav_Click);
    on(mnuSave, &MenuEntry::chosen, &FrmStart::mnuSave_Click);
    on(mnuPrint, &MenuEntry::chosen, &FrmStart::mnuPrint_Click);
    on(mnuExit, &MenuEntry::chosen, &FrmStart::mnuExit_Click);
    on(mnuAbout, &MenuEntry::chosen, &FrmStart::mnuAbout_Click);
    on(mnuAddParameter, &MenuEntry::chosen, &FrmStart::mnuAddParameter_Click);
    on(mnuRemoveParameter, &MenuEntry::chosen, &FrmStart::mnuRemoveParameter_Click);
    on(mnuCom1, &MenuEntry::chosen, &FrmStart::mnuCom1_Click);
    on(mnuCom2, &MenuEntry::chosen, &FrmStart::mnuCom2_Click);
    on(mnuCom3, &MenuEntry::chosen, &FrmStart::mnuCom3_Click);
    on(mnuCom4, &MenuEntry::chosen, &FrmStart::mnuCom4_Click);
    on(mnuCommD, &MenuEntry::chosen, &FrmStart::mnuCommD_Click);
    on(mnu10, &MenuEntry::chosen, &FrmStart::mnu10_Click);
    on(mnu20, &MenuEntry::chosen, &FrmStart::mnu20_Click);
    on(mnu30, &MenuEntry::chosen, &FrmStart::mnu30_Click);
    on(mnu60, &MenuEntry::chosen, &FrmStart::mnu60_Click);
    on(mnuNever, &MenuEntry::chosen, &FrmStart::mnuNever_Click);

    on(tClearStat, &FormTimer::tick, &FrmStart::tClearStat_Timer);
    // The spin editors are connected before the other editors. Both helpers attach a slot to
    // windowRowCreated, and Qt runs slots in the order they were connected. A new window row
    // therefore gets its udVer and udHor connections before its check boxes get theirs.
    connectSpinEditors();
    connectEditors();
    connectInteractiveHandlers();
}

// The editors that send as they change: each value change of a check box, list, option, spin
// control or text box, by the operator or by code, runs its handler; rows created later are
// connected as they are created.
void FrmStart::connectEditors() {
    on(outputs.chVITC, &CheckBox::valueClicked, &FrmStart::chVITC_Click);
    on(outputs.chEnable, &CheckBox::valueClicked, &FrmStart::chEnable_Click);
    on(outputs.chDups, &CheckBox::valueClicked, &FrmStart::chDups_Click);
    on(outputs.chSync, &CheckBox::valueClicked, &FrmStart::chSync_Click);
    on(outputs.UpDown1, &UpDown::valueChanged, &FrmStart::UpDown1_Change);
    on(oVITC, &OptionGroup::optionClicked, &FrmStart::oVITC_Click);
    // Each lambda captures its own element index by value. Element 0 is the input pair on the
    // Inputs page. Elements 1 to 4 are LTC and the three VITC lines.
    for (int i = 0; i < 5; ++i) {
        ComboList* tb = outputs.comTB[i];
        // A click records and sends the choice. Typing puts back the recorded choice. A key press
        // also restores it before the list handles the key.
        connect(tb, &ComboList::selectionClicked, this, guarded([this, i] { comTB_Click(i); }));
        connect(tb, &ComboList::textTyped, this, guarded([this, i] { comTB_Change(i); }));
        connect(tb, &ComboList::keyDown, this,
                guarded([this, i](int key, Qt::KeyboardModifiers shift) {
                    comTB_KeyDown(i, key, shift);
                }));
        ComboList* ub = outputs.ComUB[i];
        connect(ub, &ComboList::selectionClicked, this, guarded([this, i] { ComUB_Click(i); }));
        connect(ub, &ComboList::textTyped, this, guarded([this, i] { ComUB_Change(i); }));
        connect(ub, &ComboList::keyDown, this,
                guarded([this, i](int key, Qt::KeyboardModifiers shift) {
                    ComUB_KeyDown(i, key, shift);
                }));
        // Only the selection click of each ComWin list is connected, unlike the three signals of
        // each source list.
        connect(windows.ComWin[i], &ComboList::selectionClicked, this,
                guarded([this, i] { ComWin_Click(i); }));
    }
    // All three lists share one handler. It ignores the index, because the three settings are
    // always sent together.
    for (int i = 0; i < 3; ++i)
        connect(downConverter.ComDownConv[i], &ComboList::selectionClicked, this,
                guarded([this, i] { ComDownConv_Click(i); }));
    on(windows.chPrev, &CheckBox::valueClicked, &FrmStart::chPrev_Click);
    on(windows.UDDur, &UpDown::valueChanged, &FrmStart::UDDur_Change);
    on(windows.tWinMess, &QLineEdit::textChanged, &FrmStart::tWinMess_Change);
    // Rows that exist now are connected here. Rows added later reach connectWindowRowBoxes through
    // windowRowCreated instead.
    for (int i = 0; i < windows.windowRows.count(); ++i)
        connectWindowRowBoxes(i);
    connect(this, &FrmStart::windowRowCreated, this, &FrmStart::connectWindowRowBoxes);
}

// The table pairs each of the row's five check boxes with its member-function handler, and each
// handler is called with the row's index.
void FrmStart::connectWindowRowBoxes(int index) {
    const WindowRow& row = windows.windowRows[index];
    const std::pair<CheckBox*, void (FrmStart::*)(int)> boxes[] = {
        {row.chDblSize, &FrmStart::chDblSize_Click},
        {row.chSlate, &FrmStart::chSlate_Click},
        {row.chField, &FrmStart::chField_Click},
        {row.chSym, &FrmStart::chSym_Click},
        {row.chOnOff, &FrmStart::chOnOff_Click}};
    // Each lambda copies its handler: clang before 16 cannot capture a structured binding.
    for (const auto& [box, handler] : boxes)
        connect(box, &CheckBox::valueClicked, this,
                guarded([this, h = handler, index] { (this->*h)(index); }));
}

// Every value change of a spin-control array, by an arrow or by code, runs its change
// handler with the element's index; rows created later are connected as they are created.
void FrmStart::connectSpinEditors() {
    for (const int n : {1, 2, 3, 5, 6, 7})
        connect(outputs.upVitc1[n], &UpDown::valueChanged, this,
                guarded([this, n] { upVitc1_Change(n); }));
    for (int i = 0; i < windows.windowRows.count(); ++i)
        connectWindowRowEditors(i);
    connect(this, &FrmStart::windowRowCreated, this, &FrmStart::connectWindowRowEditors);
    // The grid raises a single udValChanged signal for all its value editors, so parameter rows
    // need no per-row wiring.
    on(&parameters.grid, &ParameterGrid::udValChanged, &FrmStart::udVal_Change);
}

// Connects one row's vertical and horizontal spinners, passing the row's index to each handler.
void FrmStart::connectWindowRowEditors(int index) {
    const WindowRow& row = windows.windowRows[index];
    connect(row.udVer, &UpDown::valueChanged, this,
            guarded([this, index] { udVer_Change(index); }));
    connect(row.udHor, &UpDown::valueChanged, this,
            guarded([this, index] { udHor_Change(index); }));
}

// Adds a row and then emits its index, which is the new upper bound. With rows 0 to 2, the new row
// is 3 and windowRowCreated(3) is emitted. Sender and receiver are the same object, so both wiring
// slots run before the reference is returned.
WindowRow& FrmStart::createWindowRow() {
    WindowRow& row = windows.windowRows.create();
    emit windowRowCreated(windows.windowRows.ubound());
    return row;
}

// Returns the new row's index, which is the grid's upper bound after create. No signal is emitted
// here.
int FrmStart::createParameterRow() {
    parameters.grid.create();
    return parameters.grid.ubound();
}

} // namespace qm
