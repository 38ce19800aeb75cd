// The window's events routed to its handlers, in one place.
#include "FrmStart.h"

namespace qm {

void FrmStart::connectHandlers() {
    connect(oView, &OptionGroup::optionClicked, this, &FrmStart::oView_Click);
    connect(windows.VScroll1, &QScrollBar::valueChanged, this, &FrmStart::VScroll1_Change);
    connect(parameters.VScroll2, &QScrollBar::valueChanged, this, &FrmStart::VScroll2_Change);
    connect(CoolBar1, &ToolBand::heightChanged, this, &FrmStart::CoolBar1_HeightChanged);

    connect(mnuExit, &MenuEntry::chosen, this, &FrmStart::mnuExit_Click);
    connect(mnuCom1, &MenuEntry::chosen, this, &FrmStart::mnuCom1_Click);
    connect(mnuCom2, &MenuEntry::chosen, this, &FrmStart::mnuCom2_Click);
    connect(mnuCom3, &MenuEntry::chosen, this, &FrmStart::mnuCom3_Click);
    connect(mnuCom4, &MenuEntry::chosen, this, &FrmStart::mnuCom4_Click);
    connect(mnuCommD, &MenuEntry::chosen, this, &FrmStart::mnuCommD_Click);
    connect(mnu10, &MenuEntry::chosen, this, &FrmStart::mnu10_Click);
    connect(mnu20, &MenuEntry::chosen, this, &FrmStart::mnu20_Click);
    connect(mnu30, &MenuEntry::chosen, this, &FrmStart::mnu30_Click);
    connect(mnu60, &MenuEntry::chosen, this, &FrmStart::mnu60_Click);
    connect(mnuNever, &MenuEntry::chosen, this, &FrmStart::mnuNever_Click);

    connect(tClearStat, &FormTimer::tick, this, &FrmStart::tClearStat_Timer);
    connectInteractiveHandlers();
}

WindowRow& FrmStart::createWindowRow() {
    WindowRow& row = windows.windowRows.create();
    emit windowRowCreated(windows.windowRows.ubound());
    return row;
}

ParameterRow& FrmStart::createParameterRow() {
    ParameterRow& row = parameters.parameterRows.create();
    emit parameterRowCreated(parameters.parameterRows.ubound());
    return row;
}

} // namespace qm
