// The status-bar clear timer: offline, the four panels are emptied once per chosen period.
#include "FrmStart.h"
#include "UiTimings.h"

namespace qm {

void FrmStart::SetTimer(int choice) {
    MenuEntry* const choices[] = {mnu10, mnu20, mnu30, mnu60, mnuNever};
    if (choice < 1 || choice > 5) return;
    if (choice == 5) {
        tClearStat->setEnabled(false);
    } else {
        tClearStat->setInterval(uiTimings().ClearPeriods[choice - 1]);
        tClearStat->setEnabled(true);
    }
    for (int i = 0; i < 5; ++i)
        choices[i]->setCheckMark(i == choice - 1);
}

void FrmStart::tClearStat_Timer() {
    if (isInteractive()) return; // in interactive mode the bar carries the link's live texts
    // Nor while the link is at work: the bar shows the exchange under way. The next period
    // clears it. The panels only show the link's values: emptying them changes no decision.
    const bool exchanging = link.dPause.Enabled() || link.TimerNew.Enabled() ||
                            link.timeRes.Enabled() || link.FirmwareTimer.Enabled();
    if (exchanging || !linkState().buttonEnabled(LinkState::bSConfig)) return;
    for (int panel = 1; panel <= 4; ++panel)
        setPanelText(panel, QString());
    linkState().setPanel3Picture(LinkState::OfflinePicture);
}

} // namespace qm
