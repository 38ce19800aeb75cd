// Interactive mode: entering it (identify the device, start the poll, send the whole setup),
// leaving it, and the five-second poll of the device's identity and input video standard.
#include "FrmStart.h"
#include "device/Commands.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"

#include <utility>

namespace qm {

namespace {

void storeInMode(const QString& value) {
    SaveSetting(WindowSection, QStringLiteral("InMode"), value);
}

} // namespace

void FrmStart::setChecks(const QString& mode) {
    if (mode == QLatin1String("inter")) {
        // The mode the operator asks for is stored now, whatever comes of it: a port that
        // would not open, a refused identity or a device lost on the way leave the program
        // offline, and the next start still asks to go interactive. An OffLine chosen while
        // entering waits or runs comes later and wins.
        storeInMode(QStringLiteral("On"));
        mode_.askInteractive();
        // Entering talks to the device: after the exchange in progress, if any.
        link.WhenIdle([this] { enterInteractive(); });
    } else if (mode == QLatin1String("off")) {
        // What the link knew of the device is of the mode being left (DeviceLink::ForgetDevice;
        // inside a running change, when that change ends).
        link.ForgetDevice();
        // Shown now only when leaving interactive mode; entering shows its own end, and a file
        // command holding interactive mode off ends offline when it ends.
        if (mode_.goOffline()) showOfflineMode();
    }
}

void FrmStart::showOfflineMode() {
    mnuHD7380->setEnabled(true);
    mnuHD7380Q->setEnabled(true);
    InterTime->setEnabled(false);
    windows.chPrev->setValue(CheckBox::Clear);
    showModeMenus();
    linkState().showOffline(); // "Offline", offline picture, images hidden, indicator red
}

void FrmStart::showModeMenus() {
    mnuInter->setCheckMark(mode_.interactive());
    mnuOff->setCheckMark(!mode_.interactive());
}

void FrmStart::enterInteractive() {
    // Nothing to enter: OffLine was chosen before entering could run, or interactive already.
    if (!mode_.startEntering()) return;
    mnuHD7380->setEnabled(false);
    mnuHD7380Q->setEnabled(false);
    state().AnimationStep = 0;
    // The poll and the link judge the device from here on: nothing left from before (an
    // offline command's "Sent" or "Local Mode", an identity) counts.
    link.ForgetDevice();
    declinedStandard_ = {};
    // A port that cannot be opened has been reported by the opening; the mode is refused
    // without asking the device.
    const bool portOpen = link.OpenPortIfClosed();
    if (portOpen) {
        bGetID->press();
        link.ReceivePacket();
    }
    // OffLine chosen during the identification (or the port lost) is not undone: the program
    // stays offline.
    if (mode_.finishEntering(portOpen && link.Identified())) {
        InterTime->setEnabled(true);
        showModeMenus();
        bSConfig->press();
        // Send Setup may have found the device silent and gone offline, or OffLine came.
        if (mode_.interactive()) linkState().setImage1Visible(0, true);
    } else {
        // The identification exchange has already said why, in its own words (or the
        // operator chose OffLine meanwhile).
        InterTime->setEnabled(false);
        showModeMenus();
        linkState().hideActivityImages();
        mnuHD7380->setEnabled(true);
        mnuHD7380Q->setEnabled(true);
    }
}

void FrmStart::mnuInter_Click() {
    setChecks(QStringLiteral("inter"));
}

void FrmStart::mnuOff_Click() {
    // Wins over whatever runs when it comes: entering (waiting or running), a file command's
    // setup, Send Setup, the poll's tick. Each ends offline, with no poll.
    mode_.askOffline();
    setChecks(QStringLiteral("off"));
    storeInMode(QStringLiteral("Off"));
}

// The status request and its wait, shared by the normal poll and the local-mode probe.
void FrmStart::pollStatusRequest() {
    link.StatusWait(VideoStatusRequest());
}

void FrmStart::InterTime_Timer() {
    if (!state().IsPollAllowed || link.dPause.Enabled()) return;
    // A tick is a change of the link: it is skipped, not put off, while another change runs
    // (a tick inside the first tick's question among them) or work waits for the link.
    link.RunIfFree([this] { pollTick(); });
}

// The poll's rule, from the handshake the link keeps (never panel 1's text). A tick runs only
// with the link free (RunIfFree), so no acknowledgement is ever on its way at a tick: "Sent"
// was left by a wait that has ended, whose own command has judged its failure. So "Sent",
// "Ack In", "Nack In" and none: identify the device, then ask its status. "Local Mode": the
// local-mode probe, a status request alone. "ACK LOST" (a window highlight left
// unacknowledged): the poll gives up with "Comm Error".
void FrmStart::pollTick() {
    Q_ASSERT(!link.ExchangeInProgress());
    SharedState& s = state();
    s.AnimationStep = s.AnimationStep + 1;
    if (s.AnimationStep > 4) s.AnimationStep = 0;
    linkState().hideActivityImages();

    using Handshake = DeviceLink::Handshake;
    const Handshake handshake = link.LastHandshake();
    const bool interactive = mode_.interactive();
    const bool finished = handshake == Handshake::Sent || handshake == Handshake::AckIn ||
                          handshake == Handshake::NackIn || handshake == Handshake::None;
    // What the operator chose at the tick's start: a choice made during its waits is the
    // one "InMode" keeps.
    const unsigned choices = mode_.choices();
    if (interactive && finished) {
        bGetID->press();
        if (!link.PortOpen()) return;
        // A device that no longer identifies itself has been reported once by the
        // identification; polling on would repeat that box every period. A device in local
        // mode stays polled: the local-mode probe brings it back when it is released.
        if (!link.Identified() && link.LastHandshake() != Handshake::LocalMode) {
            pollGivesUp(choices);
            return;
        }
        // OffLine chosen during the tick's waits ends it: nothing more is asked or sent.
        if (!mode_.interactive()) return;
        pollStatusRequest();
        if (!mode_.interactive()) return;
        // Only a valid status reply names a standard; without one (no answer, a corrupt
        // one) there is nothing to compare and nothing to ask about.
        if (s.DeviceVideoStandard.isEmpty()) return;
        if (s.DeviceVideoStandard == comVS->text()) {
            declinedStandard_ = {};
            linkState().setImage1Visible(s.AnimationStep, true);
            return;
        }
        // Once the operator has kept the configuration's standard against this report (No,
        // or a standard the list lacks), it is asked again only when the device reports
        // another standard or the selection changes.
        const std::pair declined{s.DeviceVideoStandard, comVS->text()};
        if (declinedStandard_ == declined) return;
        if (!AskYesNo(QStringLiteral(
                "Video Standard from box changed. Change 7380-Quillomark Video Standard?"))) {
            declinedStandard_ = declined;
            return;
        }
        declinedStandard_ = {};
        const int remembered = comVS->listIndex();
        if (comVS->listCount() < 1) return;
        for (int i = 0; i < comVS->listCount(); ++i) {
            comVS->setListIndex(i);
            if (comVS->text() == s.DeviceVideoStandard) break;
        }
        if (comVS->text() != s.DeviceVideoStandard) {
            comVS->setListIndex(remembered);
            MsgBox(s.DeviceVideoStandard +
                   QStringLiteral(" Input Video Standard not supported. No changes made."));
            declinedStandard_ = declined; // as a No: not asked again for this report
        }
    } else if (interactive && handshake == Handshake::LocalMode) {
        InterTime->setEnabled(false);
        link.SetHandshake(Handshake::None);
        pollStatusRequest();
        // The poll comes back only while still interactive; going offline during
        // the probe's wait would otherwise restart it and end in a false "Comm Error".
        if (mode_.interactive()) InterTime->setEnabled(true);
    } else {
        // Offline first: nothing is sent while the box is read.
        pollGivesUp(choices);
        MsgBox(CommErrorMessage);
    }
}

// The poll gives up on the device: the device is lost (offline at once), and "Off" is stored
// as the operator's choice would be, unless the operator chose a mode while the tick waited
// (OffLine, then Interactive to enter anew): "InMode" keeps that last choice, whatever comes of
// the entering it asked for.
void FrmStart::pollGivesUp(unsigned choicesAtTickStart) {
    link.LoseDevice();
    stopPollAndGoOffline();
    if (mode_.choices() == choicesAtTickStart) storeInMode(QStringLiteral("Off"));
}

// The device was lost (silent, its port gone or stalled) or the poll gave up: the poll stops
// and the program goes offline. Going offline by itself stores nothing: "InMode" keeps the
// mode the operator last asked for.
void FrmStart::stopPollAndGoOffline() {
    InterTime->setEnabled(false);
    setChecks(QStringLiteral("off"));
}

} // namespace qm
