// The events of interactive mode, the device option menus, the hover highlight and the
// video-standard list routed to their handlers.
#include "FrmStart.h"
#include "ui/controls/EventTap.h"

namespace qm {

namespace {

// Mouse moves reach only the control under the pointer: a move over a row's control must not
// also count as a move over the panel or frame around it.
EventTap* tap(QWidget* control) {
    control->setAttribute(Qt::WA_NoMousePropagation);
    return EventTap::of(control);
}

template <class Handler> void onMouseMove(FrmStart* f, QWidget* control, Handler handler) {
    QObject::connect(tap(control), &EventTap::mouseMoved, f, guarded(std::move(handler)));
}

// A spin control's arrows are controls of their own: moves over them are the spin control's.
template <class Handler> void onSpinMouseMove(FrmStart* f, UpDown* spin, Handler handler) {
    onMouseMove(f, spin, handler);
    for (QWidget* part : spin->findChildren<QWidget*>())
        onMouseMove(f, part, handler);
}

} // namespace

void FrmStart::connectInteractiveHandlers() {
    on(mnuInter, &MenuEntry::chosen, &FrmStart::mnuInter_Click);
    on(mnuOff, &MenuEntry::chosen, &FrmStart::mnuOff_Click);
    on(InterTime, &FormTimer::tick, &FrmStart::InterTime_Timer);

    on(mnuAuto, &MenuEntry::chosen, &FrmStart::mnuAuto_Click);
    on(mnuMan, &MenuEntry::chosen, &FrmStart::mnuMan_Click);
    on(mnuCharOn, &MenuEntry::chosen, &FrmStart::mnuCharOn_Click);
    on(mnuCharOff, &MenuEntry::chosen, &FrmStart::mnuCharOff_Click);
    on(mnuHD7380, &MenuEntry::chosen, &FrmStart::mnuHD7380_Click);
    on(mnuHD7380Q, &MenuEntry::chosen, &FrmStart::mnuHD7380Q_Click);

    on(comVS, &ComboList::selectionClicked, &FrmStart::comVS_Click);
    on(comVS, &ComboList::textTyped, &FrmStart::comVS_Change);
    on(comVS, &ComboList::keyDown, &FrmStart::comVS_KeyDown);

    on(Timer1, &FormTimer::tick, &FrmStart::Timer1_Timer);
    onMouseMove(this, windows.pWinIn, [this] { pWinIn_MouseMove(); });
    onMouseMove(this, windows.pWinOut, [this] { pWinOut_MouseMove(); });
    onMouseMove(this, windows.fPosition, [this] { fPosition_MouseMove(); });
    for (QWidget* outer : std::initializer_list<QWidget*>{
             windows.bName, windows.bOn, windows.bSlate, windows.bSymbol, windows.bField,
             windows.bHor, windows.bVer, windows.fWindows, windows.fAttribs, windows.fVirtual,
             windows.fWinMess, downConverter.fDownConv})
        onMouseMove(this, outer, [this] { SwitchOffHighlights(); });

    for (int i = 0; i < windows.windowRows.count(); ++i)
        connectWindowRowHover(i);
    connect(this, &FrmStart::windowRowCreated, this, &FrmStart::connectWindowRowHover);
}

void FrmStart::connectWindowRowHover(int index) {
    const WindowRow& row = windows.windowRows[index];
    onMouseMove(this, row.lName, [this, index] { lName_MouseMove(index); });
    const std::pair<QWidget*, void (FrmStart::*)(int)> moves[] = {
        {row.chOnOff, &FrmStart::chOnOff_MouseMove},
        {row.chSlate, &FrmStart::chSlate_MouseMove},
        {row.chSym, &FrmStart::chSym_MouseMove},
        {row.chField, &FrmStart::chField_MouseMove},
        {row.chDblSize, &FrmStart::chDblSize_MouseMove},
        {row.tHor, &FrmStart::tHor_MouseMove},
        {row.tVert, &FrmStart::tVert_MouseMove}};
    // Each lambda copies its handler: clang before 16 cannot capture a structured binding.
    for (const auto& [control, handler] : moves)
        onMouseMove(this, control, [this, h = handler, index] { (this->*h)(index); });
    onSpinMouseMove(this, row.udHor, [this, index] { udHor_MouseMove(index); });
    onSpinMouseMove(this, row.udVer, [this, index] { udVer_MouseMove(index); });
    const std::pair<QWidget*, void (FrmStart::*)(int)> focusLosses[] = {
        {row.chOnOff, &FrmStart::chOnOff_LostFocus},
        {row.chSlate, &FrmStart::chSlate_LostFocus},
        {row.chSym, &FrmStart::chSym_LostFocus},
        {row.chField, &FrmStart::chField_LostFocus},
        {row.chDblSize, &FrmStart::chDblSize_LostFocus},
        {row.tHor, &FrmStart::tHor_LostFocus},
        {row.tVert, &FrmStart::tVert_LostFocus},
        {row.udHor, &FrmStart::udHor_LostFocus},
        {row.udVer, &FrmStart::udVer_LostFocus}};
    for (const auto& [control, handler] : focusLosses)
        connect(EventTap::of(control), &EventTap::focusLost, this,
                guarded([this, h = handler, index] { (this->*h)(index); }));
}

} // namespace qm
