// The device option menus: Standard Select Mode (automatic or manual choice of the video
// standard on the device), the character inserter on and off, and the hardware type.
#include "FrmStart.h"
#include "device/Commands.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"

namespace qm {

// The menu entries talk to the device once the exchange in progress, if any, has been judged.
void FrmStart::mnuAuto_Click() {
    link.WhenIdle([this] { standardSelectMode(false); });
}

void FrmStart::mnuMan_Click() {
    link.WhenIdle([this] { standardSelectMode(true); });
}

// The reply is waited for, at most for the status wait's interval, rather than taken only
// when it has already arrived: the serial input is read only while events run, so a single
// receive pass right after the write would find no reply from a prompt device and report
// "Mode Set error" nearly every time. Nothing is sent twice.
int FrmStart::readVideoStatus() {
    return link.StatusRead(VideoStatusRequest(), link.timings().timeRes, [this] {
        setPanelText(3, QStringLiteral("Video Sense Sent"));
        linkState().setPanel3Picture(LinkState::OfflinePicture);
    });
}

void FrmStart::standardSelectMode(bool manual) {
    if (!link.OpenPortIfClosed()) return; // said why, once
    const int status = readVideoStatus();
    if (link.ChangeLost()) return; // said once
    if (status == 0) {
        // A silent device in interactive mode is lost: the poll's box, offline at once.
        link.ReportFailure(QStringLiteral("Mode Set error"));
        linkState().setPComBut(LinkState::Indicator::Red);
        linkState().hideActivityImages();
        mnuAuto->setCheckMark(false);
        mnuMan->setCheckMark(false);
        return;
    }
    const bool deviceManual = status > 127;
    if (deviceManual == manual) {
        setPanelText(3, manual ? QStringLiteral("In Manual Mode") : QStringLiteral("In Auto Mode"));
        return;
    }
    // No acknowledgement is awaited; the next status reply sets the check marks.
    if (!link.SendPacket(StandardSelectModeCommand(manual ? 1 : 0))) return;
    setPanelText(3, manual ? QStringLiteral("Changed to Manual Mode")
                           : QStringLiteral("Changed to Auto Mode"));
}

void FrmStart::mnuCharOn_Click() {
    link.WhenIdle([this] { charInserter(true); });
}

void FrmStart::mnuCharOff_Click() {
    link.WhenIdle([this] { charInserter(false); });
}

void FrmStart::charInserter(bool on) {
    SharedState& s = state();
    if (!link.OpenPortIfClosed()) {
        // The opening has said why, once. The setting is the configuration's all the same (an
        // operator without a device sets it for a file): the command counts as acknowledged.
        mnuCharOn->setCheckMark(on);
        mnuCharOff->setCheckMark(!on);
        s.IsSaved = false;
        return;
    }
    if (link.AcknowledgementWait(SetCharInserterCommand(on), link.dPause)) {
        mnuCharOn->setCheckMark(on);
        mnuCharOff->setCheckMark(!on);
    } else {
        link.ReportFailure(on ? QStringLiteral("Char On error") : QStringLiteral("Char Off error"));
        linkState().setPComBut(LinkState::Indicator::Red);
        linkState().hideActivityImages();
        mnuCharOn->setCheckMark(false);
        mnuCharOff->setCheckMark(false);
    }
    s.IsSaved = false;
}

// While interactive the hardware type stays as the identification on entering made it.
void FrmStart::mnuHD7380_Click() {
    if (isInteractive()) return;
    mnuHD7380->setCheckMark(true);
    mnuHD7380Q->setCheckMark(false);
    state().CurrentHardwareType = QStringLiteral("HD7380");
    link.SetHD7380();
}

void FrmStart::mnuHD7380Q_Click() {
    if (isInteractive()) return;
    mnuHD7380Q->setCheckMark(true);
    mnuHD7380->setCheckMark(false);
    state().CurrentHardwareType = QStringLiteral("HD7380Q");
    link.SetHD7380Q();
}

} // namespace qm
