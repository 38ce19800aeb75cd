// The receiver `ReceivePacket` and the reply handlers: what the device sends is taken whole,
// shown in the byte monitor, and turned into the status panels and the shared state. Nothing
// here sends: what a reply asks for (Select Mode after a broadcast notice or a flood of bytes)
// is put off through the gate, so it never replaces or answers the exchange in progress, and
// is dropped when the port closes or the device is lost before it runs.
#include "DeviceLink.h"

#include "Commands.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"

#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <initializer_list>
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

} // namespace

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
            // One answer byte: each answers a command of its own, also when several arrive
            // in one read (04 05 is an acknowledgement and a refusal, not one "Ack In").
            sc.skip = pos;
            sc.take = 1;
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
                gate_.Later(
                    [this, epoch = linkEpoch_] {
                        if (stillLinked(epoch)) bSend_Click();
                    },
                    QStringLiteral("bSend"));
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
        // A reply answers a request; a broadcast notice comes of the device's own accord.
        noteAnswer(false, !(message.size() > 4 && quint8(message[2]) == SystemAddress &&
                            quint8(message[4]) == BroadcastPacketCode));
        DispatchPacket(message);
        break;
    case AckByte:
        SetHandshake(Handshake::AckIn);
        state().IsSendBlocked = false;
        noteAnswer(true, false);
        break;
    case NackByte:
        SetHandshake(Handshake::NackIn);
        state().IsSendBlocked = false;
        ++refusalsTaken_;
        noteAnswer(true, false);
        break;
    case LocalModeByte:
        SetHandshake(Handshake::LocalMode);
        state().IsSendBlocked = true;
        ++refusalsTaken_;
        ++localModesTaken_;
        noteAnswer(true, false);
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
            receiverBox(QStringLiteral("Packet ID Error") + num(id));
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
        receiverBox(QStringLiteral("Address Incorrect ") + num(address));
        break;
    }
}

void DeviceLink::unknownCommand(const QByteArray& frame) {
    receiverBox(QStringLiteral("Unknown Command ") + num(at(frame, 2)) + num(at(frame, 3)) +
                num(at(frame, 4)));
}

// The receiver runs inside any wait, box, dialog or menu: its box is one of the link's own,
// once for a text however often the device repeats what asked for it.
void DeviceLink::receiverBox(const QString& text) {
    showOwnBox(text);
}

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

QString DeviceLink::ModelOf(quint8 identity) {
    switch (identity) {
    case 0x02:
    case 0x08:
        return QStringLiteral("HD7380");
    case 0x0A:
        return QStringLiteral("DAVE7380");
    case HD7380QIdentity:
        return QStringLiteral("HD7380Q");
    default:
        return {};
    }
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
        const QString model = ModelOf(identity);
        if (model.isEmpty()) {
            receiverBox(
                QStringLiteral("Invalid Identification Recieved, verify com port and retry. ") +
                num(identity) + num(at(frame, 6)));
            return;
        }
        s.IsSendBlocked = false;
        // Only a reply taken inside an identification's own count identifies the device; one
        // that comes after the identification gave up is a late answer like any other: the
        // command that asked has failed and ends so, whatever the device says now.
        if (!identifying_) break;
        known_.identity = identity;
        namedModel_ = model;
        status_.setPanel(4, model);
        if (identity == HD7380QIdentity)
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
        // The device repeats its notice until it gets Select Mode: one switch, with its box,
        // whatever comes while it waits or its box is open.
        if (!broadcastSwitchPending_) {
            broadcastSwitchPending_ = true;
            gate_.Later([this, epoch = linkEpoch_] { switchFromBroadcast(epoch); },
                        QStringLiteral("broadcast"));
        }
        break;
    default:
        unknownCommand(frame);
        break;
    }
}

// The switch counts as pending until its box has been shown: a box put off behind an open menu
// still stands for it, and a notice meanwhile adds no second switch.
void DeviceLink::switchFromBroadcast(quint64 epoch) {
    auto done = qScopeGuard([this] { broadcastSwitchPending_ = false; });
    if (!stillLinked(epoch)) return;
    bSend_Click(); // Select Mode, then panel 3 "Mode Switched to Select"
    if (ChangeLost()) return;
    done.dismiss();
    showOwnBox(QStringLiteral("Broadcast Mode detected, switched to Select Mode"),
               [this] { broadcastSwitchPending_ = false; });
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

} // namespace qm
