#include "DeviceLink.h"

#include "Commands.h"
#include "QtSerialLine.h"
#include "model/SharedState.h"
#include "platform/HandlerGuard.h"
#include "platform/PromptService.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <utility>

namespace qm {

namespace {

constexpr int FirmwareReplyLength = 21; // 02, count 18, 0F 00 36, 15 data bytes, checksum
constexpr int MonitorLimit = 200;       // the byte monitor restarts past this many characters
constexpr int MonitorFlood = 50;        // ... and presses bSend when more bytes are waiting

// A reply handler read past the end of its frame: the receiver's recovery takes it.
struct ShortReply : std::exception {
    const char* what() const noexcept override { return "reply shorter than its handler reads"; }
};

quint8 at(const QByteArray& frame, int index) {
    if (index < 0 || index >= frame.size()) throw ShortReply();
    return quint8(frame[index]);
}

// A number appended to a message: one leading blank for a value that is not negative.
QString num(int value) {
    return value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value);
}

QString hex2(quint8 b) {
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

// A byte as an "ANSI" (Windows-1252) character.
QChar ansi(quint8 b) {
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (b >= 0x80 && b <= 0x9F) return QChar(high[b - 0x80]);
    return QChar(b);
}

bool inList(quint8 code, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
        if (code >= lo && code <= hi) return true;
    return false;
}

const QString PortClosedMessage = QStringLiteral("Open Com Port before sending cmmands.");

// "Com1 (/dev/ttyS0)": the port's name and its system path.
QString PortAndPath(int number) {
    return QStringLiteral("Com%1 (%2)").arg(number).arg(ComPortName(number));
}

// "Com1 (/dev/ttyS0) could not be opened: No such file or directory".
QString PortOpenFailure(int number, const QString& reason) {
    return PortAndPath(number) + QStringLiteral(" could not be opened: ") + reason;
}

// The port vanished while open: the adapter was unplugged, or the device behind it went.
QString PortLostMessage(int number) {
    return PortAndPath(number) + QStringLiteral(" is no longer available. The program is offline.");
}

// What a wait lets run: everything, the operator's input included. The window stays usable
// while the device answers; what the operator starts meanwhile that needs the link is put off
// by the gate (WhenIdle), not held back with the input, which would replay clicks and keys
// later where they no longer belong.
constexpr QEventLoop::ProcessEventsFlags WaitEvents = QEventLoop::AllEvents;

// Set in the tests' environment: a wait begun inside another exchange's wait ends the run.
bool strictGate() {
    static const bool strict = qEnvironmentVariableIntValue("QM_STRICT_LINK_GATE") != 0;
    return strict;
}

} // namespace

DeviceLink::DeviceLink(const LinkTimings& t, QObject* parent)
    : QObject(parent), dPause(t.dPause, this), TimerNew(t.TimerNew, this), timeRes(t.timeRes, this),
      FirmwareTimer(t.FirmwareTimer, this), timings_(t) {
    connect(&dPause, &LinkTimer::Timer, this, &DeviceLink::dPause_Timer);
    connect(&TimerNew, &LinkTimer::Timer, this, &DeviceLink::TimerNew_Timer);
    // The entries that run the receiver, and through it the reply handlers and what they
    // call, report a failure under the handler guard.
    connect(&timeRes, &LinkTimer::Timer, this, guarded([this] { timeRes_Timer(); }));
    connect(&FirmwareTimer, &LinkTimer::Timer, this, &DeviceLink::FirmwareTimer_Timer);
    frameGap_.setSingleShot(true);
    frameGap_.setTimerType(Qt::PreciseTimer);
    connect(&frameGap_, &QTimer::timeout, this, guarded([this] { onFrameGap(); }));
    setSerialLine(std::make_unique<QtSerialLine>());
}

DeviceLink::~DeviceLink() {
    if (line_) {
        disconnect(lineConnection_);
        line_->close();
    }
}

void DeviceLink::setHost(LinkHost* host) {
    host_ = host ? host : &defaultHost_;
}

void DeviceLink::setSerialLine(std::unique_ptr<SerialLine> line) {
    if (line_) {
        disconnect(lineConnection_);
        line_->close();
    }
    line_ = std::move(line);
    linkOpen_ = false;
    partialCount_ = -1;
    gapExpired_ = false;
    lineConnection_ = connect(line_.get(), &SerialLine::OnComm, this,
                              guarded([this](int commEvent) { ComP1_OnComm(commEvent); }));
}

// ---- frame writer ----------------------------------------------------------------------

quint8 DeviceLink::Checksum(const QByteArray& frame) {
    int sum = 0; // a running total that does not wrap
    for (int i = 1; i < frame.size(); ++i)
        sum += quint8(frame[i]);
    return quint8((256 - (sum & 255)) & 255);
}

QByteArray DeviceLink::BuildFrame(const QList<int>& commandBytes) {
    const int n = int(commandBytes.size());
    QByteArray frame(n + 3, '\0');
    frame[0] = char(Stx);
    frame[1] = char(n & 0xFF);
    for (int i = 0; i < n; ++i)
        frame[i + 2] = char(commandBytes[i] & 0xFF); // negative: its low 8 bits
    frame[n + 2] = char(Checksum(frame.left(n + 2)));
    return frame;
}

QByteArray DeviceLink::BuildFrame(const QList<quint8>& commandBytes) {
    return BuildFrame(QList<int>(commandBytes.begin(), commandBytes.end()));
}

void DeviceLink::SendPacket(const QList<quint8>& commandBytes) {
    const QByteArray frame = BuildFrame(commandBytes);
    state().FrameBuffer = frame;

    if (line_->isOpen()) {
        line_->Output(frame);
        ++framesSent_;
        status_.setPComBut(LinkState::Indicator::Green);
        status_.hideActivityImages();
        status_.setPanel(3, QStringLiteral("Packet Out"));
        if (line_->OutBufferCount() > 0) {
            // The drain, bounded: messages run meanwhile, and no other sender starts.
            const Exchange drain(*this);
            QTimer deadline;
            deadline.setSingleShot(true);
            deadline.setTimerType(Qt::PreciseTimer);
            bool expired = false;
            connect(&deadline, &QTimer::timeout, this, [&expired] { expired = true; });
            deadline.start(timings_.DrainTimeout);
            while (!expired && line_->isOpen() && line_->OutBufferCount() > 0)
                runEvents(QEventLoop::WaitForMoreEvents);
            if (!line_->isOpen()) return; // the port vanished: its lost-port event takes it offline
            if (line_->OutBufferCount() > 0) {
                ComP1_OnComm(comEventCTSTO); // stalled: the clear-to-send timeout path
                return;
            }
        }
        status_.setPComBut(LinkState::Indicator::Yellow);
        status_.hideActivityImages();
        return;
    }

    status_.setPanel(2, QStringLiteral("Port Closed"));
    status_.setPComBut(LinkState::Indicator::Red);
    status_.hideActivityImages();
    status_.setPanel3Picture(LinkState::OfflinePicture);
    status_.setPanel(1, LinkText::AckIn);
    MsgBox(PortClosedMessage);
    status_.enableLinkButtons();
}

// ---- receiver ----------------------------------------------------------------------

namespace {

bool isAnswerByte(quint8 b) {
    return b == AckByte || b == NackByte || b == LocalModeByte;
}

// What a receive pass takes of the bytes waiting: `skip` bytes that start no message (line
// noise, frames that failed their length or checksum), then `take` bytes of the message
// behind them. A frame that failed is searched for the next start byte and the scan goes
// on from there, so a stray 02 in front of a reply, whose count claims bytes of the reply,
// does not swallow it.
struct Scan {
    qsizetype skip = 0;
    qsizetype take = 0;
    bool partial = false; // a frame still arriving stands behind the skipped bytes
    QString failure;      // panel 3's text for the last frame that failed
};

Scan scanInput(const QByteArray& bytes, bool gapExpired) {
    Scan sc;
    const qsizetype n = bytes.size();
    qsizetype pos = 0;
    while (pos < n) {
        const quint8 b = quint8(bytes[pos]);
        if (isAnswerByte(b)) {
            // An answer byte, and what follows it up to the start of a frame (04 04 05 is
            // one "Ack In"); a reply after it in the same read is kept: the device sends
            // them one after the other.
            const qsizetype next = bytes.indexOf(char(Stx), pos + 1);
            sc.skip = pos;
            sc.take = (next < 0 ? n : next) - pos;
            return sc;
        }
        if (b != Stx) { // noise in front of a message
            ++pos;
            continue;
        }
        const qsizetype held = n - pos;
        if (held < 2 || held < quint8(bytes[pos + 1]) + 3) {
            if (!gapExpired) { // still arriving: wait for its last byte or the gap
                sc.skip = pos;
                sc.partial = true;
                return sc;
            }
            if (held < 2) { // a lone start byte: the receiver's recovery
                sc.skip = pos;
                sc.take = 1;
                return sc;
            }
            sc.failure = QStringLiteral("Packet Length Mismatch");
            const qsizetype next = bytes.indexOf(char(Stx), pos + 1);
            pos = next < 0 ? n : next;
            continue;
        }
        const qsizetype length = quint8(bytes[pos + 1]) + 3;
        const QByteArray frame = bytes.mid(pos, length);
        if (quint8(frame.back()) == DeviceLink::Checksum(frame.left(length - 1))) {
            sc.skip = pos;
            sc.take = length;
            return sc;
        }
        sc.failure = QStringLiteral("Checksum Error");
        const qsizetype next = frame.indexOf(char(Stx), 1);
        pos += next < 0 ? length : next;
    }
    sc.skip = n;
    return sc;
}

} // namespace

bool DeviceLink::ReceiverHasWork() const {
    const qint64 waiting = line_->InBufferCount();
    if (waiting < 1) return false;
    if (state().IsAwaitingFirmware && waiting < FirmwareReplyLength) return false;
    const Scan sc = scanInput(line_->Peek(waiting), gapExpired_);
    // A frame still arriving alone: work only when a byte came since the last pass saw it.
    return sc.skip + sc.take > 0 || waiting != partialCount_;
}

void DeviceLink::ReceivePacket() {
    ++receivePasses_;
    const qint64 waiting = line_->InBufferCount();
    if (waiting < 1) {
        partialCount_ = -1;
        gapExpired_ = false;
        return;
    }
    if (state().IsAwaitingFirmware && waiting < FirmwareReplyLength)
        return; // the firmware reply is taken whole, all 21 bytes

    const Scan sc = scanInput(line_->Peek(waiting), gapExpired_);
    if (sc.skip + sc.take == 0) {
        // A frame still arriving: leave it waiting until its last byte or a gap.
        if (waiting != partialCount_) {
            partialCount_ = waiting;
            frameGap_.start(timings_.FrameGap);
        }
        return;
    }
    partialCount_ = -1;
    gapExpired_ = false;
    frameGap_.stop();
    state().IsAwaitingFirmware = false;

    // The message is taken out of the input before it is acted on: nested passes and bytes
    // that arrive meanwhile lose nothing. The bytes skipped in front of it show in the
    // monitor with it.
    const QByteArray taken = line_->Input(sc.skip + sc.take);
    if (taken.isEmpty()) return;
    ++messagesTaken_;
    try {
        feedMonitor(taken, line_->InBufferCount());
        if (!sc.failure.isEmpty()) status_.setPanel(3, sc.failure);
        if (taken.size() > sc.skip) classify(taken.mid(sc.skip));
        status_.setPComBut(LinkState::Indicator::Green);
    } catch (const ShortReply&) {
        // A reply shorter than its handler reads. Every other error of the handlers
        // called from here is a fault of its own and goes to the caller's handler guard.
        recover();
    }
}

void DeviceLink::feedMonitor(const QByteArray& message, qint64 stillWaiting) {
    if (!status_.tInputVisible()) return;
    QString text = status_.tInput();
    for (int i = 0; i < message.size(); ++i) {
        text += QString::number(quint8(message[i]), 16).toUpper() + QLatin1Char(',');
        if (text.size() > MonitorLimit) {
            // Clearing the monitor drops no byte; a flood still gets a SelectMode.
            const qint64 left =
                (message.size() - i - 1) + std::max(stillWaiting, line_->InBufferCount());
            if (left > MonitorFlood) {
                status_.setTInput(text);
                bSend_Click();
            }
            text.clear();
        }
    }
    status_.setTInput(text);
}

void DeviceLink::classify(const QByteArray& message) {
    switch (at(message, 0)) {
    case Stx: // a whole frame with a good checksum, or a lone start byte (short)
        at(message, 1);
        timeRes.setEnabled(false);
        DispatchPacket(message);
        break;
    case AckByte:
        status_.setPanel(1, LinkText::AckIn);
        state().IsSendBlocked = false;
        break;
    case NackByte:
        status_.setPanel(1, LinkText::NackIn);
        state().IsSendBlocked = false;
        break;
    case LocalModeByte:
        status_.setPanel(1, LinkText::LocalMode);
        state().IsSendBlocked = true;
        break;
    default:
        break;
    }
}

// The short message has already been taken out of the input: what came behind it (the
// replies and answers queued after it) stays waiting and is taken by the next passes.
void DeviceLink::recover() {
    status_.setPanel(3, QStringLiteral("Buff Over"));
    status_.setPComBut(LinkState::Indicator::Yellow);
    status_.hideActivityImages();
}

void DeviceLink::onFrameGap() {
    if (line_->InBufferCount() == partialCount_ && partialCount_ > 0)
        gapExpired_ = true; // no byte for FrameGap ms: take the partial frame as it is
    ReceivePacket();
    while (ReceiverHasWork())
        ReceivePacket();
}

// ---- reply dispatch and handlers
// ----------------------------------------------------------------------

void DeviceLink::DispatchPacket(const QByteArray& frame) {
    const quint8 address = at(frame, 2);
    const quint8 id = at(frame, 3);
    const auto route = [&](quint8 wanted, void (DeviceLink::*handler)(const QByteArray&)) {
        if (id == wanted)
            (this->*handler)(frame);
        else
            MsgBox(QStringLiteral("Packet ID Error") + num(id));
    };
    switch (address) {
    case SystemAddress:
        route(SystemId, &DeviceLink::HandleSystemReply);
        break;
    case Addr0:
        route(Addr0Id, &DeviceLink::HandleAddr0Reply);
        break;
    case TimecodeAddress:
        route(TimecodeId, &DeviceLink::HandleTimecodeReply);
        break;
    case CharAddress:
        route(CharId, &DeviceLink::HandleCharReply);
        break;
    default:
        MsgBox(QStringLiteral("Address Incorrect ") + num(address));
        break;
    }
}

namespace {
void unknownCommand(const QByteArray& frame) {
    MsgBox(QStringLiteral("Unknown Command ") + num(at(frame, 2)) + num(at(frame, 3)) +
           num(at(frame, 4)));
}
} // namespace

QString DeviceLink::FirmwareText(const QByteArray& data) {
    QString text;
    for (int i = 0; i < 8; ++i)
        text += ansi(at(data, i));
    text += QLatin1Char(' ');
    for (int i = 8; i <= 10; ++i)
        text += hex2(at(data, i));
    const QChar type = ansi(at(data, 11));
    if (type == QLatin1Char('R')) return text;
    text += QLatin1Char(' ') + type + QLatin1Char(' ');
    for (int i = 12; i <= 14; ++i)
        text += hex2(at(data, i));
    return text;
}

void DeviceLink::HandleSystemReply(const QByteArray& frame) {
    const quint8 code = at(frame, 4);
    if (inList(code, {{0x02, 0x02},
                      {0x04, 0x04},
                      {0x08, 0x0D},
                      {0x10, 0x11},
                      {0x31, 0x31},
                      {0x38, 0x3A},
                      {0xD0, 0xD0}}))
        return;
    SharedState& s = state();
    switch (code) {
    case VideoStatusCode: {
        const quint8 status = at(frame, 5);
        s.VideoStatus = status;
        const bool manual = status & 0x80;
        host_->setStandardSelectChecks(manual);
        if (manual) status_.setPanel(3, QStringLiteral("Auto Disable"));
        if (status & 0x40) {
            status_.setPanel(3, QStringLiteral("No Video Present "));
            status_.setPanel3Picture(LinkState::NoVideoPicture);
        } else {
            status_.setPanel(3, QStringLiteral("Video Present "));
            status_.setPanel3Picture(LinkState::VideoPresentPicture);
        }
        const QString name = StandardName(status & 0x3F);
        if (!name.isEmpty()) s.DeviceVideoStandard = name;
        status_.setPanel(2, s.DeviceVideoStandard);
        break;
    }
    case IdentificationCode: {
        const quint8 identity = at(frame, 5);
        QString model;
        switch (identity) {
        case 0x02:
        case 0x08:
            model = QStringLiteral("HD7380");
            break;
        case 0x0A:
            model = QStringLiteral("DAVE7380");
            break;
        case 0x20:
            model = QStringLiteral("HD7380Q");
            break;
        default:
            MsgBox(QStringLiteral("Invalid Identification Recieved, verify com port and retry. ") +
                   num(identity) + num(at(frame, 6)));
            return;
        }
        status_.setPanel(4, model);
        s.IsSendBlocked = false;
        if (identity == 0x20)
            host_->mnuHD7380Q_Click();
        else
            host_->mnuHD7380_Click();
        break;
    }
    case FirmwareVersionCode: {
        FirmwareTimer.setEnabled(false);
        // Built whole before it is stored: a short reply leaves FirmwareVersion as it was.
        const QString text = FirmwareText(frame.mid(5, frame.size() - 6));
        s.FirmwareVersion = text;
        break;
    }
    case BroadcastPacketCode:
        status_.setPanel(3, QStringLiteral("Broadcast Packet In"));
        bSend_Click();
        MsgBox(QStringLiteral("Broadcast Mode detected, switched to Select Mode"));
        break;
    default:
        unknownCommand(frame);
        break;
    }
}

void DeviceLink::HandleAddr0Reply(const QByteArray& frame) {
    if (at(frame, 4) == 0x2C) return;
    unknownCommand(frame);
}

void DeviceLink::HandleTimecodeReply(const QByteArray& frame) {
    if (inList(at(frame, 4), {{0x16, 0x16},
                              {0x18, 0x1F},
                              {0x43, 0x43},
                              {0x45, 0x46},
                              {0x48, 0x48},
                              {0x4A, 0x4A},
                              {0x4C, 0x4D},
                              {0x4F, 0x4F},
                              {0x51, 0x51},
                              {0x53, 0x53},
                              {0x55, 0x55},
                              {0x57, 0x5F},
                              {0x66, 0x66},
                              {0x68, 0x6B},
                              {0x78, 0x7E},
                              {0x8E, 0x9F},
                              {0xB0, 0xBD},
                              {0xD0, 0xD0}}))
        return;
    unknownCommand(frame);
}

void DeviceLink::HandleCharReply(const QByteArray& frame) {
    if (inList(at(frame, 4), {{0x30, 0x3B}})) return;
    unknownCommand(frame);
}

// ---- command catalogue and exchanges
// ----------------------------------------------------------------------

void DeviceLink::LetMessagesRun(bool mayBlock) {
    runEvents(mayBlock && !ReceiverHasWork() ? QEventLoop::WaitForMoreEvents
                                             : QEventLoop::AllEvents);
}

void DeviceLink::WaitOn(LinkTimer& timer, const std::function<bool()>& until, bool receive) {
    const Exchange exchange(*this);
    timer.setEnabled(true);
    bool ended = false; // by `until` or a closed port, not by the timer
    while (timer.Enabled()) {
        if (!line_->isOpen()) {
            timer.setEnabled(false); // nothing more can come, and its tick must send nothing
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

void DeviceLink::TakeWaitingInput() {
    // What has arrived but not yet been read from the port is read first.
    runEvents(QEventLoop::AllEvents);
    while (ReceiverHasWork())
        ReceivePacket();
}

quint64 DeviceLink::beginAnswerCount() {
    TakeWaitingInput();
    return messagesTaken_;
}

void DeviceLink::endAnswerCount(quint64 before) {
    answerMissing_ = line_->isOpen() && messagesTaken_ == before;
}

bool DeviceLink::AcknowledgementWait(LinkTimer& T) {
    const Exchange exchange(*this);
    if (changeFoundSilent()) return false;
    const quint64 before = beginAnswerCount();
    status_.setPanel(1, LinkText::Sent);
    SendPacket(state().CommandBytes);
    WaitOn(T, [this] { return status_.panel(1) == LinkText::AckIn; });
    T.setEnabled(false);
    endAnswerCount(before);
    return status_.panel(1) == LinkText::AckIn;
}

bool DeviceLink::TimedAcknowledgementWait(LinkTimer& T) {
    const Exchange exchange(*this);
    if (changeFoundSilent()) return false;
    const quint64 before = beginAnswerCount();
    status_.setPanel(1, LinkText::Sent);
    SendPacket(state().CommandBytes);
    WaitOn(T, {}, false);
    endAnswerCount(before);
    return status_.panel(1) == LinkText::AckIn;
}

// This change has found the device silent and said so: its later commands are not sent.
bool DeviceLink::changeFoundSilent() {
    if (silentChange_) answerMissing_ = true;
    return silentChange_;
}

void DeviceLink::ReportFailure(const QString& failure) {
    if (answerMissing_ && silentChange_) return; // said once for this change
    if (answerMissing_ && host_->isInteractive()) {
        silentChange_ = inChange_;
        host_->deviceFellSilent();
        return;
    }
    MsgBox(failure);
}

void DeviceLink::StatusWait() {
    const Exchange exchange(*this);
    timeRes.setInterval(timings_.timeRes);
    const quint64 before = beginAnswerCount();
    SendPacket(state().CommandBytes);
    if (!line_->isOpen()) return; // nothing was sent; the frame writer has said so once
    // Ends at the first byte waiting; until then `timeRes`'s tick repeats the request once.
    // The wait over, the timer stops too: a byte that ended the wait without being the reply
    // (a stray byte, a damaged frame) would otherwise leave its tick to resend whatever
    // `CommandBytes` holds by then, outside any exchange.
    WaitOn(timeRes, [this] { return ReceiverHasWork(); });
    timeRes.setEnabled(false);
    endAnswerCount(before);
}

int DeviceLink::SingleRead(const std::function<void()>& afterSend) {
    const Exchange exchange(*this);
    const quint64 before = beginAnswerCount();
    state().VideoStatus = 0;
    SendPacket(state().CommandBytes);
    if (afterSend) afterSend();
    ReceivePacket();
    endAnswerCount(before);
    return state().VideoStatus;
}

bool DeviceLink::Identified() const {
    const QString p4 = status_.panel(4);
    return p4.endsWith(QLatin1String("7380")) || p4.endsWith(QLatin1String("7380Q"));
}

void DeviceLink::IdentificationWait() {
    const Exchange exchange(*this); // its failure message included
    const quint64 before = beginAnswerCount();
    status_.setPanel(4, QStringLiteral("Getting ID"));
    state().CommandBytes = IdentificationRequest();
    SendPacket(state().CommandBytes);
    WaitOn(dPause, [this] { return Identified(); });
    dPause.setEnabled(false);
    endAnswerCount(before);
    dPause.setInterval(timings_.dPauseAfterId);
    if (!Identified() && line_->isOpen()) {
        status_.setPComBut(LinkState::Indicator::Red);
        status_.hideActivityImages();
        status_.setPanel(4, QStringLiteral("Get Id Failed. "));
        if (status_.panel(1) == LinkText::LocalMode)
            MsgBox(QStringLiteral("Local Mode detected, Interactive mode suspended."));
        else
            MsgBox(QStringLiteral("Ensure that the PC is properly connected and the proper Com "
                                  "Port is selected from the Options Menu."));
    }
}

void DeviceLink::GetFirmwareVersion() {
    const Exchange exchange(*this);
    SharedState& s = state();
    // Only this device's answer counts: an earlier device's version, or this one's from an
    // earlier query, must not show for a device that does not answer now.
    s.FirmwareVersion.clear();
    TakeWaitingInput();
    for (int attempt = 0; attempt < std::max(1, timings_.FirmwareAttempts); ++attempt) {
        s.CommandBytes = FirmwareVersionRequest();
        FirmwareTimer.setEnabled(false);
        FirmwareTimer.setInterval(timings_.FirmwareTimer);
        s.IsAwaitingFirmware = true;
        SendPacket(s.CommandBytes);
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
}

// ---- one exchange at a time
// ----------------------------------------------------------------------

void DeviceLink::runEvents(QEventLoop::ProcessEventsFlags flags) {
    ++loopDepth_;
    const struct Left {
        int& depth;
        ~Left() { --depth; }
    } left{loopDepth_};
    QCoreApplication::processEvents(WaitEvents | flags);
}

int DeviceLink::depth() const {
    return loopDepth_ + promptsOpen();
}

DeviceLink::Exchange::Exchange(DeviceLink& link) : link_(link) {
    if (link_.wouldNest()) link_.gateViolation();
    if (link_.exchanges_++ == 0) link_.holdDepth_ = link_.depth();
}

DeviceLink::Exchange::~Exchange() {
    if (--link_.exchanges_ == 0 && !link_.putOff_.isEmpty()) link_.schedulePutOff();
}

bool DeviceLink::MayStartNow() const {
    if (exchanges_ > 0 || runningPutOff_) return !wouldNest();
    return putOff_.isEmpty(); // otherwise after what waits already
}

// Code that runs deeper than the link's holder (or the put-off work running) runs inside one
// of its waits or boxes.
bool DeviceLink::wouldNest() const {
    if (exchanges_ > 0) return depth() != holdDepth_;
    return runningPutOff_ && depth() != putOffDepth_;
}

// A handler started an exchange inside another exchange's wait or box instead of putting it
// off: its answer could end the other's wait. The operator's work goes on (an exchange
// cannot be put off from the middle of its caller); a test run ends here.
void DeviceLink::gateViolation() const {
    if (strictGate()) qFatal("device link: an exchange began inside another exchange's wait");
    qCritical("device link: an exchange began inside another exchange's wait");
}

void DeviceLink::WhenIdle(std::function<void()> action, const QString& target) {
    if (!action) return;
    if (MayStartNow()) {
        runChange(action);
        return;
    }
    if (!target.isEmpty()) {
        for (PutOff& waiting : putOff_)
            if (waiting.target == target) {
                waiting.action = std::move(action); // reads its values when it runs
                return;
            }
    }
    putOff_.append({target, std::move(action)});
    if (exchanges_ == 0 && !runningPutOff_) schedulePutOff();
}

// A change's own senders, called from inside it, are part of it.
void DeviceLink::runChange(const std::function<void()>& action) {
    if (inChange_) {
        action();
        return;
    }
    inChange_ = true;
    silentChange_ = false;
    const struct Ended {
        DeviceLink& link;
        ~Ended() {
            link.inChange_ = false;
            link.silentChange_ = false;
        }
    } ended{*this};
    action();
}

void DeviceLink::schedulePutOff() {
    if (putOffScheduled_) return;
    putOffScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            putOffScheduled_ = false;
            runPutOff();
        },
        Qt::QueuedConnection);
}

// The work put off, in the order it came, one piece per pass of the event loop, each under
// the handler guard. A piece may run exchanges of its own; what handlers put off inside its
// waits joins the end of the list. When the link's holder or a piece still running was
// reached here (inside one of their waits or boxes), nothing runs: they hand on when they end.
void DeviceLink::runPutOff() {
    if (exchanges_ > 0 || runningPutOff_ || putOff_.isEmpty()) return;
    runningPutOff_ = true;
    putOffDepth_ = depth();
    const std::function<void()> action = putOff_.takeFirst().action;
    runGuarded([this, &action] { runChange(action); });
    runningPutOff_ = false;
    if (!putOff_.isEmpty() && exchanges_ == 0) schedulePutOff();
}

// ---- going offline, port probe, hardware type
// ----------------------------------------------------------------------

// What every closing of the port leaves behind: no frame half-assembled, the indicator red,
// the activity images hidden, the offline picture and the given text in panel 2.
void DeviceLink::showPortClosed(const QString& panel2) {
    linkOpen_ = false;
    partialCount_ = -1;
    gapExpired_ = false;
    frameGap_.stop();
    status_.setPComBut(LinkState::Indicator::Red);
    status_.hideActivityImages();
    status_.setPanel3Picture(LinkState::OfflinePicture);
    status_.setPanel(2, panel2);
}

void DeviceLink::ClosePort(qint16 reason) {
    (void)reason; // the callers pass 1 or 9; it is not read
    if (line_->isOpen() || linkOpen_) {
        host_->setChecks(QStringLiteral("off"));
        line_->close();
    }
    showPortClosed(QStringLiteral("Offline"));
    host_->stopPoll();
    host_->setModeMenuOffline();
    status_.enableLinkButtons();
}

QString DeviceLink::ProbeComPorts() {
    QString result;
    if (line_->isOpen()) return result; // the control refuses a new port number while open
    for (int number = 1; number <= 4; ++number) {
        line_->setCommPort(number);
        QString error;
        const bool opened = line_->open(&error);
        probeFailures_[number] = error; // what opening the link says of a port not found
        if (!opened) continue;
        line_->close();
        state().PortAvailable[number] = true;
        result += QString::number(number);
    }
    return result;
}

void DeviceLink::SetHD7380() {
    state().CurrentHardwareType = QStringLiteral("HD7380");
    host_->showHD7380QFrames(false);
}

void DeviceLink::SetHD7380Q() {
    state().CurrentHardwareType = QStringLiteral("HD7380Q");
    host_->showHD7380QFrames(true);
}

// ---- link buttons and serial event
// ----------------------------------------------------------------------

void DeviceLink::bOpen_Click() {
    if (line_->isOpen()) {
        status_.setPanel(2, QStringLiteral("Port Open Already "));
        return;
    }
    status_.setTInput(QString());
    status_.setPanel(1, QString());
    // The port stays closed when it cannot be opened. The operator learns which port, where,
    // and why, once; the commands that opened it end here rather than write to a closed port.
    const auto refuse = [this](int number, const QString& reason) {
        status_.setPComBut(LinkState::Indicator::Red);
        status_.setPanel(2, QStringLiteral("Port Open Failed "));
        MsgBox(PortOpenFailure(number, reason));
    };
    const int number = state().PortNumber;
    if (number < 1) {
        // No port opened when the program started, so none was chosen: the port the settings
        // choose is named, with the reason it was not found then.
        const int wanted = SettingsComPort();
        const QString reason = probeFailures_[wanted];
        refuse(wanted,
               reason.isEmpty() ? QStringLiteral("not found when the program started") : reason);
        return;
    }
    line_->setCommPort(number);
    QString reason;
    if (!line_->open(&reason)) {
        refuse(number, reason);
        return;
    }
    linkOpen_ = true;
    partialCount_ = -1;
    gapExpired_ = false;
    status_.setPComBut(LinkState::Indicator::Green);
    status_.hideActivityImages();
    status_.setPanel(2, QStringLiteral("Port Open "));
}

void DeviceLink::bClose_Click() {
    if (!line_->isOpen()) {
        status_.setPanel(2, QStringLiteral("Port Closed Already "));
        return;
    }
    host_->setChecks(QStringLiteral("off"));
    line_->close();
    showPortClosed(QStringLiteral("Port Closed "));
}

bool DeviceLink::OpenPortIfClosed() {
    if (!line_->isOpen()) bOpen_Click();
    return line_->isOpen();
}

void DeviceLink::bGetID_Click() {
    if (!OpenPortIfClosed()) return;
    IdentificationWait();
}

void DeviceLink::bBroad_Click() {
    if (!OpenPortIfClosed()) return;
    state().CommandBytes = BroadcastModeCommand();
    SendPacket(state().CommandBytes);
}

void DeviceLink::bSend_Click() {
    if (!OpenPortIfClosed()) return;
    state().CommandBytes = SelectModeCommand();
    SendPacket(state().CommandBytes);
    status_.setPanel(3, QStringLiteral("Mode Switched to Select"));
}

void DeviceLink::dPause_Timer() {
    dPause.setEnabled(false);
}

void DeviceLink::timeRes_Timer() {
    SendPacket(state().CommandBytes);
    ReceivePacket();
    timeRes.setEnabled(false);
}

void DeviceLink::TimerNew_Timer() {
    TimerNew.setEnabled(false);
}

void DeviceLink::FirmwareTimer_Timer() {
    FirmwareTimer.setEnabled(false);
}

void DeviceLink::ComP1_OnComm(int commEvent) {
    switch (commEvent) {
    case comEvReceive:
        status_.setPComBut(LinkState::Indicator::Green);
        status_.hideActivityImages();
        ReceivePacket();
        // readyRead is not raised again while this handler is on the stack: take
        // whatever came meanwhile now.
        while (ReceiverHasWork())
            ReceivePacket();
        break;
    case comEventCTSTO:
        ClosePort(9);
        MsgBox(QStringLiteral("CTS Timeout Transfer aborted"));
        break;
    case comEventPortLost: {
        // Not a time-out: the port itself is gone. The operator learns which one, and that
        // the program is offline until it is back and opened again.
        const int number = line_->CommPort();
        ClosePort(9);
        MsgBox(PortLostMessage(number));
        break;
    }
    default: // framing errors and receive overflows: nothing
        break;
    }
}

} // namespace qm
