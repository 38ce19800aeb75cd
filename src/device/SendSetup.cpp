// `SendSetup`: the run as a whole and the check of the device's video standard. The
// configuration sequence between the check and the closing request is SetupSequence.cpp.
#include "DeviceLink.h"
#include "SetupRun.h"
#include "SetupSenders.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"

#include <utility>

namespace qm {

namespace {
// bit 7 of the video status: the device selects its standard manually
constexpr int AutoDisableBit = 0x80;

const QString NotDetected = QStringLiteral("Video Standard not detected. Verify communications.");
// The device answered, but only after the waits had ended.
const QString LateAtStart = QStringLiteral(
    "Comm Error, 7380 answers too late: its answers arrive after the program has stopped "
    "waiting for them. Send Setup ended.");

constexpr LinkState::Button LinkButtons[] = {LinkState::bOpen,  LinkState::bSend,
                                             LinkState::bClose, LinkState::bGetID,
                                             LinkState::bBroad, LinkState::bSConfig};
} // namespace

void SendSetup(DeviceLink& link, SetupHost& host) {
    // The run is one change of the link (LinkGate.h): from its first request to its last
    // message no other exchange comes between its own. The operator's edits made meanwhile go
    // out after it.
    // A change of standard starts the run over, once; the interrupted round does nothing
    // further.
    bool startedOver = false;
    for (;;) {
        SetupRun run(link, host, startedOver);
        run.Start();
        const SetupRun::Check check = run.CheckVideoStandard();
        if (check == SetupRun::Check::StartOver) {
            startedOver = true;
            continue;
        }
        if (check == SetupRun::Check::Send) {
            run.SendConfiguration();
            run.ClosingRequest();
        }
        run.Finish();
        return;
    }
}

void SetupRun::Start() {
    host_.setPollEnabled(false);
    for (const LinkState::Button button : LinkButtons)
        link_.StatBar().setButtonEnabled(button, false);
    highlight(SetupControl::comVS, 0, true);
}

SetupRun::Check SetupRun::CheckVideoStandard() {
    const bool silent = statusRequest();
    if (stopped_) {
        highlight(SetupControl::comVS, 0, false);
        return Check::Finish;
    }
    const QString device = state().DeviceVideoStandard;
    if (device.isEmpty()) {
        MsgBox(silent && link_.AnswersLate() ? LateAtStart : NotDetected);
        highlight(SetupControl::comVS, 0, false);
        // No answer at all: the device is silent, and the poll would only say so again.
        if (silent) link_.LoseDevice();
        return Check::Finish;
    }
    const QString selected = editors().comVS;
    if (selected == device) {
        highlight(SetupControl::comVS, 0, false);
        return Check::Send;
    }
    if (startedOver_) {
        // The device was sent the selected standard and still reports another one: it cannot
        // take it. Asking again would only send it again.
        MsgBox(QStringLiteral("Video Standard not changed, 7380 still reports ") + device +
               QStringLiteral(". Send Setup ended."));
        highlight(SetupControl::comVS, 0, false);
        return Check::Finish;
    }

    // The device's own standard codes, in manual and automatic selection alike ("720p/60"
    // is 8 in both).
    const int code = StandardCodeOf(selected);
    if (state().VideoStatus & AutoDisableBit) {
        if (!AskYesNo(QStringLiteral("Video Standard will be changed!")))
            return Check::Finish;            // comVS stays yellow
        if (code == 0) return Check::Finish; // no code: nothing sent, comVS stays yellow
        sendOnly(SetVideoStandardCommand(quint8(code)));
        highlight(SetupControl::comVS, 0, false);
        return stopped_ ? Check::Finish : Check::StartOver;
    }

    if (!AskYesNo(QStringLiteral("Video Standard Mismatch, Switch to Manual Mode?"))) {
        MsgBox(
            QStringLiteral("Change Input Source Video, or select the appropriate Video Standard."));
        highlight(SetupControl::comVS, 0, false);
        return Check::Finish;
    }
    sendOnly(StandardSelectModeCommand(1));
    link_.StatBar().setPanel(3, QStringLiteral("Changed to Manual Mode"));
    if (code == 0 || stopped_) {
        highlight(SetupControl::comVS, 0, false);
        return Check::Finish;
    }
    sendOnly(SetVideoStandardCommand(quint8(code)));
    highlight(SetupControl::comVS, 0, false);
    return stopped_ ? Check::Finish : Check::StartOver;
}

// The closing request is a step like the others. Alone without an answer at the end of the
// run, it tells that the device has just fallen silent: its message, then offline.
void SetupRun::ClosingRequest() {
    if (stopped_) return;
    const bool silent = statusRequest();
    if (stopped_) return;
    if (noteSilence(silent, QStringLiteral("status request"), NotDetected)) {
        if (stopped_) return; // the second step in a row without an answer: said once
        if (link_.AnswersLate()) heldFailure_ = LateAtStart;
        showHeldFailure();
        highlight(SetupControl::comVS, 0, false);
        link_.LoseDevice();
        return;
    }
    if (state().DeviceVideoStandard.isEmpty()) {
        MsgBox(NotDetected);
        highlight(SetupControl::comVS, 0, false);
        return;
    }
    // "Complete" only when the device acknowledged every step. The other text is as short:
    // the panel shows about as many characters.
    link_.StatBar().setPanel(3, refused_ == 0 ? QStringLiteral("7380 Configuration Complete. ")
                                : refused_ == 1
                                    ? QStringLiteral("1 step not acknowledged. ")
                                    : QStringLiteral("%1 steps not acknowledged. ").arg(refused_));
}

void SetupRun::Finish() {
    showHeldFailure();
    if (host_.isInteractive()) host_.setPollEnabled(true);
    link_.StatBar().enableLinkButtons();
}

// ---- exchanges ----------------------------------------------------------------------------

// The port closed under the run, or the device was lost and said so: nothing more is sent.
bool SetupRun::portLost() {
    if (!link_.PortOpen() || link_.ChangeLost()) stopped_ = true;
    return stopped_;
}

// The status wait that ends at the reply naming a standard (DeviceLink::StatusWait).
bool SetupRun::statusRequest() {
    if (stopped_) return false;
    link_.StatusWait(VideoStatusRequest(), true);
    if (portLost()) return false; // nothing was sent, or the port went: said once
    return link_.LastAnswerMissing();
}

bool SetupRun::exchange(const CommandList& command, LinkTimer& timer, const QString& failure,
                        const QString& name) {
    if (stopped_) return true;
    const bool acknowledged = link_.AcknowledgementWait(command, timer);
    if (portLost()) return true;
    return judge(acknowledged, name, failure);
}

bool SetupRun::judge(bool acknowledged, const QString& name, const QString& failure) {
    const bool silent = !acknowledged && link_.LastAnswerMissing();
    if (noteSilence(silent, name, failure)) return false;
    if (acknowledged) return true;
    if (link_.LastHandshake() == DeviceLink::Handshake::LocalMode) {
        // Under local control the device takes nothing: every later step would fail too.
        stopped_ = true;
        MsgBox(QStringLiteral("Local Mode detected, Send Setup ended."));
        return false;
    }
    ++refused_;
    if (!failure.isEmpty()) MsgBox(failure); // refused: its own message
    return false;
}

bool SetupRun::noteSilence(bool silent, const QString& name, const QString& failure) {
    if (!silent) {
        showHeldFailure();
        return false;
    }
    if (!silentStepHeld_) { // the first step without an answer: wait for the next one
        ++refused_;         // not acknowledged, whatever comes next
        silentStepHeld_ = true;
        silentName_ = name;
        heldFailure_ = failure;
        return true;
    }
    // Two steps in a row without any answer in their waits: the device has stopped answering,
    // or answers only after the waits.
    stopped_ = true;
    const QString what = link_.AnswersLate() ? QStringLiteral("answers too late")
                                             : QStringLiteral("stopped answering");
    silentStepHeld_ = false;
    heldFailure_.clear();
    if (link_.LoseDevice())
        MsgBox(QStringLiteral("Comm Error, 7380 %1 during Send Setup, at the %2. "
                              "It now holds only part of the configuration. Send Setup ended.")
                   .arg(what, silentName_));
    return true;
}

// A run that lost the device has said so once: the message a step kept back before the loss
// is dropped, not shown after it.
void SetupRun::showHeldFailure() {
    silentStepHeld_ = false;
    const QString held = std::exchange(heldFailure_, QString());
    if (!held.isEmpty() && !link_.ChangeLost()) MsgBox(held);
}

void SetupRun::sendOnly(const CommandList& command) {
    if (stopped_) return;
    link_.SendPacket(command);
    portLost();
}

} // namespace qm
