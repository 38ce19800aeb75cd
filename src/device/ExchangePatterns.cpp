// The exchange patterns: the ways a command waits for the device's answer, and how an answer
// that does not come, comes late or is a refusal is judged. Who may start an exchange, and
// when, is the gate's (LinkGate.h).
//
// Answers are one byte without a tag: a late answer cannot be told from the answer of the
// next command. The link makes that as right as the protocol allows, counting answers as
// answers (an answer byte, or a request's reply frame; never noise, nor a broadcast notice):
// - every command the link writes is owed one answer; no command goes out while an answer to
//   the link's own last command may still come: after a command sent without a wait (Select
//   Mode, Broadcast Mode, a video standard, Standard Select Mode's setting) or a status
//   request repeated at its tick, the next pattern first lets that answer come, bounded by
//   LateAnswerWait from its send and ended by the answer, so a device that answers costs
//   nothing;
// - every pattern then takes what waits in the input, so what came before its send is never
//   taken as its answer;
// - a wait that took no answer of its command, whatever else it took (noise, a frame), lets a
//   late answer come for a bounded while before the pattern returns (LateAnswerWait), ended
//   by the answer, so the next command does not meet it; what comes then counts as none for
//   its own command, and tells that the device answers too late;
// - each answer byte is counted on its own, also when several arrive in one read, and a
//   refusal inside a wait is not undone by an acknowledgement in the same wait.
// A device that answers later than both its wait and the late-answer period still has its
// answer taken as the next command's: nothing on the line can tell them apart.
#include "DeviceLink.h"

#include "Commands.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <algorithm>

namespace qm {

namespace {
// What a wait lets run: everything, the operator's input included. The window stays usable
// while the device answers; what the operator starts meanwhile that needs the link is put off
// by the gate, not held back with the input, which would replay clicks and keys later where
// they no longer belong.
constexpr QEventLoop::ProcessEventsFlags WaitEvents = QEventLoop::AllEvents;
} // namespace

// Every start is checked, one begun inside another's wait too: a refused exchange sends
// nothing and takes no answer, so the exchange that waits keeps its own. Begun outside every
// other exchange, it tells its caller "not acknowledged, not the device's silence"; inside one
// it leaves that one's results alone.
DeviceLink::Exchange::Exchange(DeviceLink& link)
    : link_(link), allowed_(link.gate_.checkExchangeStart()) {
    if (!allowed_ && link_.exchanges_ == 0) {
        link_.lastAcknowledged_ = false;
        link_.answerMissing_ = false;
    }
    ++link_.exchanges_;
}

bool DeviceLink::Exchange::sends() const {
    return allowed_ && !link_.gate_.change().lost;
}

DeviceLink::Exchange::~Exchange() {
    --link_.exchanges_;
}

// The order matters: the answer owed to the last command first, then the input waiting, and
// only then the marks this exchange's answers are counted from.
bool DeviceLink::Exchange::begin() {
    if (counting_ || ended_ || !sends()) return false;
    DeviceLink& l = link_;
    l.letOwedAnswersCome();
    l.TakeWaitingInput();
    l.known_.answerDue = false;
    l.answerMissing_ = false;
    messagesAtBegin_ = l.messagesTaken_;
    answersAtBegin_ = l.answersTaken_;
    answerBytesAtBegin_ = l.answerBytesTaken_;
    refusalsAtBegin_ = l.refusalsTaken_;
    localModesAtBegin_ = l.localModesTaken_;
    counting_ = true;
    return true;
}

void DeviceLink::Exchange::end() {
    if (!counting_) return;
    counting_ = false;
    ended_ = true;
    DeviceLink& l = link_;
    l.answerMissing_ = l.line_->isOpen() && l.messagesTaken_ == messagesAtBegin_;
    answered_ = l.answersTaken_ != answersAtBegin_;
    tookLocalMode_ = l.localModesTaken_ != localModesAtBegin_;
}

// Every answer byte since the count began that is not a refusal is an acknowledgement.
bool DeviceLink::Exchange::acknowledged() const {
    return (counting_ || ended_) && link_.refusalsTaken_ == refusalsAtBegin_ &&
           link_.answerBytesTaken_ != answerBytesAtBegin_;
}

// A repeated request whose first answer came leaves the repeat's answer owed: the next
// pattern lets it come before it sends (letOwedAnswersCome).
void DeviceLink::Exchange::letLateAnswerCome(int interval) {
    end();
    DeviceLink& l = link_;
    if (!ended_ || answered_ || !l.line_->isOpen()) return;
    const int quiet =
        std::clamp(interval, l.timings_.LateAnswerWait, 4 * std::max(1, l.timings_.LateAnswerWait));
    const quint64 before = l.answersTaken_;
    if (l.owed_.count > 0) l.waitAtMost(quiet, [&l] { return l.owed_.count == 0; });
    while (l.ReceiverHasWork())
        l.ReceivePacket();
    if (l.answersTaken_ != before) l.noteLateAnswer();
    l.known_.answerDue = l.owed_.count > 0;
    l.owed_.count = 0; // given up: what comes later is indistinguishable from the next answer
}

void DeviceLink::runEvents(QEventLoop::ProcessEventsFlags flags) {
    gate_.enterWait();
    const struct Left {
        LinkGate& gate;
        ~Left() { gate.leaveWait(); }
    } left{gate_};
    QCoreApplication::processEvents(WaitEvents | flags);
}

void DeviceLink::LetMessagesRun(bool mayBlock) {
    runEvents(mayBlock && !ReceiverHasWork() ? QEventLoop::WaitForMoreEvents
                                             : QEventLoop::AllEvents);
}

// Enables `timer`, then lets pending messages run, running the receiver after each pass unless
// `receive` is false, until the timer is disabled (its tick, or a handler), `until` holds, or
// the port is closed (the timer is then disabled: nothing more can come). The receiver runs
// once more at the end. A pass costs no CPU while nothing happens.
void DeviceLink::WaitOn(LinkTimer& timer, const std::function<bool()>& until, bool receive) {
    const Exchange exchange(*this);
    if (!exchange.allowed()) return;
    timer.setEnabled(true);
    bool ended = false; // by `until` or a closed port, not by the timer
    while (timer.Enabled()) {
        if (!line_->isOpen()) {
            timer.setEnabled(false); // nothing more can come, and its tick must send nothing
            portVanished();          // when the link had it open: it is gone
            ended = true;
            break;
        }
        if (until && until()) {
            ended = true;
            break;
        }
        if (receive) {
            LetMessagesRun();
            ReceivePacket();
        } else {
            // The serial event takes the answer.
            runEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    // The timer's tick and the answer can come in the same pass, the tick handled first:
    // an answer that has already arrived is still taken, not left for the next exchange.
    if (!ended) LetMessagesRun(false);
    ReceivePacket();
}

void DeviceLink::waitAtMost(int ms, const std::function<bool()>& until) {
    LinkTimer limit(ms);
    connect(&limit, &LinkTimer::Timer, &limit, [&limit] { limit.setEnabled(false); });
    WaitOn(limit, until);
}

void DeviceLink::TakeWaitingInput() {
    // What has arrived but not yet been read from the port is read first. A pass of the event
    // loop costs more than the whole exchange's own work: it is made only when the port has
    // something to read.
    if (line_->isOpen() && line_->BytesUnread() > 0) runEvents(QEventLoop::AllEvents);
    const quint64 before = answerBytesTaken_ + repliesTaken_;
    while (ReceiverHasWork())
        ReceivePacket();
    if (known_.answerDue && answerBytesTaken_ + repliesTaken_ != before) noteLateAnswer();
}

void DeviceLink::noteLateAnswer() {
    gate_.change().late = true;
}

void DeviceLink::noteAnswer(bool answerByte, bool reply) {
    if (answerByte) ++answerBytesTaken_;
    if (reply) ++repliesTaken_;
    if (owed_.count > 0 && (answerByte || (reply && owed_.request))) {
        --owed_.count;
        ++answersTaken_;
    }
}

void DeviceLink::letOwedAnswersCome() {
    if (owed_.count > 0 && line_->isOpen() && !owed_.until.hasExpired()) {
        TakeWaitingInput(); // most often it has come already
        if (owed_.count > 0 && !owed_.until.hasExpired())
            waitAtMost(int(owed_.until.remainingTime()), [this] { return owed_.count == 0; });
    }
    owed_.count = 0; // what comes after the bound is indistinguishable from the next answer
}

bool DeviceLink::AcknowledgementWait(const CommandList& command, LinkTimer& T) {
    return acknowledgement(command, T, true);
}

bool DeviceLink::TimedAcknowledgementWait(const CommandList& command, LinkTimer& T) {
    return acknowledgement(command, T, false);
}

// Acknowledged by the answers counted, not by panel 1's text, which only shows the handshake.
bool DeviceLink::acknowledgement(const CommandList& command, LinkTimer& T, bool endsAtAck) {
    Exchange exchange(*this);
    if (exchange.allowed()) lastAcknowledged_ = false;
    if (!exchange.begin()) return false;
    SetHandshake(Handshake::Sent);
    if (!writeFrame(command)) return false;
    if (endsAtAck)
        WaitOn(T, [&exchange] { return exchange.acknowledged(); });
    else
        WaitOn(T, {}, false); // the whole interval; the serial event takes the answer
    T.setEnabled(false);
    exchange.end();
    lastAcknowledged_ = exchange.acknowledged();
    exchange.letLateAnswerCome(T.Interval());
    return lastAcknowledged_;
}

void DeviceLink::StatusWait(const CommandList& command, bool untilStandard) {
    Exchange exchange(*this);
    if (!exchange.begin()) return;
    SharedState& s = state();
    timeRes.setInterval(timings_.timeRes);
    // Emptied only now: a late reply taken above cannot fill it for this request.
    s.DeviceVideoStandard.clear();
    statusRepeat_ = command;
    const struct Done {
        CommandList& repeat;
        ~Done() { repeat.clear(); }
    } done{statusRepeat_};
    if (!writeFrame(command)) return;
    const auto standardKnown = [&s] { return !s.DeviceVideoStandard.isEmpty(); };
    if (!untilStandard) {
        // Ends at the first byte left waiting for the receiver; until then `timeRes`'s tick
        // repeats the request once. A lone answer byte (Ack, Nack, Local Mode) is taken by
        // the receiver at once and leaves nothing waiting, so it gets the repeat too.
        // The wait over, the timer stops too: a byte that ended the wait without being the
        // reply would otherwise leave its tick to send the request outside any exchange.
        WaitOn(timeRes, [this] { return ReceiverHasWork(); });
        timeRes.setEnabled(false);
    } else {
        // Ends at the reply that names a standard rather than at any byte: the device
        // acknowledges the standard commands sent without a wait just before a start-over; an
        // acknowledgement later than the bound it was let come in would end the wait before
        // the reply came. Every reply frame the receiver takes disables timeRes; its tick
        // repeats the request, which gets a wait of its own.
        WaitOn(timeRes, standardKnown);
        timeRes.setEnabled(false);
        if (!standardKnown() && line_->isOpen()) waitAtMost(timings_.timeRes, standardKnown);
    }
    exchange.end();
    const QString standard = s.DeviceVideoStandard;
    exchange.letLateAnswerCome(timings_.timeRes);
    s.DeviceVideoStandard = standard; // a late reply counts as none for this request
}

int DeviceLink::SingleRead(const CommandList& command, const std::function<void()>& afterSend) {
    Exchange exchange(*this);
    if (!exchange.begin()) return 0;
    state().VideoStatus = 0;
    if (!writeFrame(command)) return 0;
    if (afterSend) afterSend();
    ReceivePacket();
    exchange.end();
    return state().VideoStatus;
}

int DeviceLink::StatusRead(const CommandList& command, int limitMs,
                           const std::function<void()>& afterSend) {
    Exchange exchange(*this);
    if (!exchange.begin()) return 0;
    SharedState& s = state();
    s.VideoStatus = 0;
    if (!writeFrame(command)) return 0;
    if (afterSend) afterSend();
    waitAtMost(limitMs, [&s] { return s.VideoStatus != 0; });
    exchange.end();
    const int status = s.VideoStatus;
    exchange.letLateAnswerCome(limitMs);
    s.VideoStatus = status;
    return status;
}

void DeviceLink::IdentificationWait() {
    Exchange exchange(*this); // its failure message included
    if (!exchange.begin()) return;
    known_.identity = 0; // only this request's reply identifies the device
    status_.setPanel(4, QStringLiteral("Getting ID"));
    {
        // The count is open from the send to the end of the wait: a reply taken later (in the
        // quiet period, or while the failure box below is read) is a late answer and
        // identifies nothing, so the command that asked ends as failed.
        identifying_ = true;
        const auto closed = qScopeGuard([this] { identifying_ = false; });
        if (!writeFrame(IdentificationRequest())) return;
        WaitOn(dPause, [this] { return Identified(); });
        dPause.setEnabled(false);
        exchange.end();
    }
    const int interval = dPause.Interval();
    dPause.setInterval(timings_.dPauseAfterId);
    if (Identified() || !line_->isOpen()) return;
    exchange.letLateAnswerCome(interval);
    status_.setPComBut(LinkState::Indicator::Red);
    status_.hideActivityImages();
    status_.setPanel(4, QStringLiteral("Get Id Failed. "));
    // In interactive mode a device that gave no answer in time is lost like any silent
    // exchange's: offline at once, before the box, so nothing is sent while it is read.
    if (answerMissing_ && host_->isInteractive()) LoseDevice();
    // Local mode only when this wait took the device's Local Mode answer: a handshake left
    // from an earlier command names nothing of a device that is silent now.
    if (AnswersLate())
        MsgBox(LinkText::IdentificationLate);
    else if (exchange.tookLocalMode())
        MsgBox(QStringLiteral("Local Mode detected, Interactive mode suspended."));
    else
        MsgBox(QStringLiteral("Ensure that the PC is properly connected and the proper Com "
                              "Port is selected from the Options Menu."));
}

void DeviceLink::GetFirmwareVersion() {
    Exchange exchange(*this);
    // Only this device's answer to this query counts: what waits in the input is taken first,
    // and only then is the version of an earlier query or device cleared.
    if (!exchange.begin()) return;
    SharedState& s = state();
    s.FirmwareVersion.clear();
    for (int attempt = 0; attempt < std::max(1, timings_.FirmwareAttempts); ++attempt) {
        FirmwareTimer.setEnabled(false);
        FirmwareTimer.setInterval(timings_.FirmwareTimer);
        s.IsAwaitingFirmware = true;
        if (!writeFrame(FirmwareVersionRequest())) break;
        WaitOn(FirmwareTimer);
        if (!s.FirmwareVersion.isEmpty() || !line_->isOpen())
            break; // answered, or no port: one box, not one per attempt
    }
    s.IsAwaitingFirmware = false;
    // While the query waited, the receiver left everything waiting until 21 bytes were
    // there: an answer byte or a status reply that came meanwhile is taken now, not as the
    // answer of the next exchange.
    while (ReceiverHasWork())
        ReceivePacket();
    exchange.end();
    exchange.letLateAnswerCome(timings_.FirmwareTimer);
}

void DeviceLink::ReportFailure(const QString& failure) {
    if (gate_.change().lost) return; // the change has said why already
    if (answerMissing_ && host_->isInteractive()) {
        const bool late = AnswersLate();
        if (LoseDevice()) MsgBox(late ? LinkText::CommErrorLate : LinkText::CommError);
        return;
    }
    MsgBox(failure);
}

bool DeviceLink::LoseDevice() {
    LinkGate::ChangeState& change = gate_.change();
    if (change.lost) return false;
    change.lost = gate_.inChange();
    ++linkEpoch_; // what the receiver put off meanwhile is dropped
    // What the link knew of the device is of no use any more: the change that lost it sends
    // nothing further, and the next one judges the device anew.
    forgetDevice();
    host_->deviceLost();
    return true;
}

} // namespace qm
