// The window's events routed to its handlers, in one place.
#include "FrmStart.h"

namespace qm {

void FrmStart::connectHandlers() {
    on(oView, &OptionGroup::optionClicked, &FrmStart::oView_Click);
    on(windows.VScroll1, &QScrollBar::valueChanged, &FrmStart::VScroll1_Change);
    on(parameters.VScroll2, &QScrollBar::valueChanged, &FrmStart::VScroll2_Change);
    on(CoolBar1, &ToolBand::heightChanged, &FrmStart::CoolBar1_HeightChanged);

    on(mnuPrint, &MenuEntry::chosen, &FrmStart::mnuPrint_Click);
    on(mnuExit, &MenuEntry::chosen, &FrmStart::mnuExit_Click);
    on(mnuAbout, &MenuEntry::chosen, &FrmStart::mnuAbout_Click);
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
