// The window's events routed to its handlers, in one place.
#include "FrmStart.h"

namespace qm {

void FrmStart::connectHandlers() {
    on(oView, &OptionGroup::optionClicked, &FrmStart::oView_Click);
    on(windows.VScroll1, &QScrollBar::valueChanged, &FrmStart::VScroll1_Change);
    on(parameters.VScroll2, &QScrollBar::valueChanged, &FrmStart::VScroll2_Change);
    on(parameters.bClass, &CommandButton::clicked, &FrmStart::bClass_Click);
    on(parameters.bDesc, &CommandButton::clicked, &FrmStart::bDesc_Click);
    on(parameters.bValue, &CommandButton::clicked, &FrmStart::bValue_Click);
    on(CoolBar1, &ToolBand::heightChanged, &FrmStart::CoolBar1_HeightChanged);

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
    connectSpinEditors();
    connectInteractiveHandlers();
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
    on(&parameters.grid, &ParameterGrid::udValChanged, &FrmStart::udVal_Change);
}

void FrmStart::connectWindowRowEditors(int index) {
    const WindowRow& row = windows.windowRows[index];
    connect(row.udVer, &UpDown::valueChanged, this,
            guarded([this, index] { udVer_Change(index); }));
    connect(row.udHor, &UpDown::valueChanged, this,
            guarded([this, index] { udHor_Change(index); }));
}

WindowRow& FrmStart::createWindowRow() {
    WindowRow& row = windows.windowRows.create();
    emit windowRowCreated(windows.windowRows.ubound());
    return row;
}

int FrmStart::createParameterRow() {
    parameters.grid.create();
    return parameters.grid.ubound();
}

} // namespace qm
