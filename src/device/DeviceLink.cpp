// The port and the frame writer: opening and closing, `SendPacket`, going offline, the port
// probe and hardware type, the link buttons and the serial event. The receiver is
// LinkReceiver.cpp, the exchange patterns ExchangePatterns.cpp, the gate LinkGate.h.
#include "DeviceLink.h"

#include "Commands.h"
#include "QtSerialLine.h"
#include "model/SharedState.h"
#include "platform/HandlerGuard.h"
#include "platform/PromptService.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <utility>

namespace qm {

namespace {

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

const QString PortClosedMessage = QStringLiteral("Open Com Port before sending cmmands.");

} // namespace

DeviceLink::DeviceLink(const LinkTimings& t, QObject* parent)
    : QObject(parent), dPause(t.dPause, this), TimerNew(t.TimerNew, this), timeRes(t.timeRes, this),
      FirmwareTimer(t.FirmwareTimer, this), timings_(t), gate_(t.PutOffRetry) {
    connect(&dPause, &LinkTimer::Timer, this, &DeviceLink::dPause_Timer);
    connect(&TimerNew, &LinkTimer::Timer, this, &DeviceLink::TimerNew_Timer);
    // The entries that run the receiver, and through it the reply handlers and what they
    // call, report a failure under the handler guard.
    connect(&timeRes, &LinkTimer::Timer, this, guarded([this] { timeRes_Timer(); }));
    connect(&FirmwareTimer, &LinkTimer::Timer, this, &DeviceLink::FirmwareTimer_Timer);
    frameGap_.setSingleShot(true);
    frameGap_.setTimerType(Qt::PreciseTimer);
    connect(&frameGap_, &QTimer::timeout, this, guarded([this] { onFrameGap(); }));
    gate_.setChangeEnded([this] {
        if (forgetWhenChangeEnds_) forgetDevice();
    });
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
    forgetDevice();
    partialCount_ = -1;
    gapExpired_ = false;
    owed_ = {};
    lineConnection_ = connect(line_.get(), &SerialLine::OnComm, this,
                              guarded([this](int commEvent) { ComP1_OnComm(commEvent); }));
}

// ---- what the link knows of the device -----------------------------------------------------

void DeviceLink::ForgetDevice() {
    if (gate_.inChange() && !gate_.MayStartNow()) {
        forgetWhenChangeEnds_ = true; // the running change keeps what it learnt to its end
        return;
    }
    forgetDevice();
}

void DeviceLink::forgetDevice() {
    forgetWhenChangeEnds_ = false;
    known_ = {};
    SetHandshake(Handshake::None);
}

void DeviceLink::SetHandshake(Handshake handshake) {
    known_.handshake = handshake;
    status_.setPanel(1, HandshakeText(handshake));
}

QString DeviceLink::HandshakeText(Handshake handshake) {
    switch (handshake) {
    case Handshake::Sent:
        return LinkText::Sent;
    case Handshake::AckIn:
        return LinkText::AckIn;
    case Handshake::NackIn:
        return LinkText::NackIn;
    case Handshake::LocalMode:
        return LinkText::LocalMode;
    case Handshake::AckLost:
        return LinkText::AckLost;
    case Handshake::None:
        break;
    }
    return {};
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

bool DeviceLink::SendPacket(CommandList command) {
    const Exchange exchange(*this);
    if (!exchange.sends()) return false;
    letOwedAnswersCome(); // the answer to the link's last command is not taken as this one's
    return writeFrame(command);
}

bool DeviceLink::writeFrame(const CommandList& command) {
    const QByteArray frame = BuildFrame(command);
    state().FrameBuffer = frame;
    state().CommandBytes = command; // the last command to go out, written or not, for readers

    if (line_->isOpen()) {
        // Owed one answer, counted before the write: it can come while the output drains.
        ++owed_.count;
        owed_.request = IsRequest(command);
        owed_.until.setRemainingTime(timings_.LateAnswerWait, Qt::PreciseTimer);
        line_->Output(frame);
        ++framesSent_;
        status_.setPComBut(LinkState::Indicator::Green);
        status_.hideActivityImages();
        status_.setPanel(3, QStringLiteral("Packet Out"));
        if (line_->OutBufferCount() > 0) {
            // The drain, bounded: messages run meanwhile.
            QTimer deadline;
            deadline.setSingleShot(true);
            deadline.setTimerType(Qt::PreciseTimer);
            bool expired = false;
            connect(&deadline, &QTimer::timeout, this, [&expired] { expired = true; });
            deadline.start(timings_.DrainTimeout);
            while (!expired && line_->isOpen() && line_->OutBufferCount() > 0)
                runEvents(QEventLoop::WaitForMoreEvents);
            if (!line_->isOpen()) { // vanished under the drain
                portVanished();
                return false;
            }
            if (line_->OutBufferCount() > 0) {
                ComP1_OnComm(comEventCTSTO); // stalled: the clear-to-send timeout path
                return false;
            }
        }
        status_.setPComBut(LinkState::Indicator::Yellow);
        status_.hideActivityImages();
        return true;
    }

    // Nothing was written. The operator is told once, and the command is not counted as
    // acknowledged: the change that sent it ends here, and the program goes offline. A port the
    // link had open has vanished: that is what the operator is told.
    if (linkOpen_) {
        portVanished();
        return false;
    }
    if (gate_.change().lost) return false;
    status_.setPanel(2, QStringLiteral("Port Closed"));
    status_.setPComBut(LinkState::Indicator::Red);
    status_.hideActivityImages();
    status_.setPanel3Picture(LinkState::OfflinePicture);
    const bool first = LoseDevice();
    SetHandshake(Handshake::AckIn); // after the loss, which forgets the handshake
    if (first) MsgBox(PortClosedMessage);
    status_.enableLinkButtons();
    return false;
}

// ---- going offline, port probe, hardware type
// ----------------------------------------------------------------------

// What every closing of the port leaves behind: no frame half-assembled, the indicator red,
// the activity images hidden, the offline picture and the given text in panel 2.
void DeviceLink::showPortClosed(const QString& panel2) {
    ++linkEpoch_;
    forgetDevice(); // whatever answers on the port when it opens again is judged anew
    linkOpen_ = false;
    owed_ = {}; // nothing more can come
    partialCount_ = -1;
    gapExpired_ = false;
    frameGap_.stop();
    status_.setPComBut(LinkState::Indicator::Red);
    status_.hideActivityImages();
    status_.setPanel3Picture(LinkState::OfflinePicture);
    status_.setPanel(2, panel2);
}

// The port stalled or vanished: the device is lost for the change that met it, the program
// goes offline once, and the operator gets one box. Whoever notices it (the port's own event,
// or a change's own code finding the port closed), the program goes offline at once; the box
// follows the rule of every box of the link's own.
void DeviceLink::portGone(const QString& message) {
    const bool first = LoseDevice();
    ClosePort(9);
    if (first) showOwnBox(message);
}

// Decided here alone, wherever the box comes from: a menu open during a change's wait is as
// much in the way as one open outside every change, and a box opened over it would close it.
void DeviceLink::showOwnBox(const QString& text, const std::function<void()>& afterwards) {
    const auto show = [text, afterwards] {
        const auto done = qScopeGuard([&afterwards] {
            if (afterwards) afterwards();
        });
        MsgBox(text);
    };
    if (gate_.overlayOpen())
        gate_.Later(show, QStringLiteral("box: ") + text);
    else
        show();
}

// Not a time-out: the port itself is gone. The operator learns which one, and that the program
// is offline until it is back and opened again; once, whichever notices it first: the port's
// own event, or an exchange that finds the port closed under it.
void DeviceLink::portVanished() {
    if (linkOpen_) portGone(PortLostMessage(line_->CommPort()));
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
    // The device on the port, opened now or not, is judged anew; nothing is owed on it.
    forgetDevice();
    owed_ = {};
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

// A port that does not open is a device lost for the change that needed it: bOpen has said
// why, and in interactive mode the program goes offline rather than try again at every poll.
// Once lost, the change does not try again.
bool DeviceLink::OpenPortIfClosed() {
    if (line_->isOpen()) return true;
    if (gate_.change().lost) return false;
    bOpen_Click();
    if (line_->isOpen()) return true;
    LoseDevice();
    return false;
}

void DeviceLink::bGetID_Click() {
    if (!OpenPortIfClosed()) return;
    IdentificationWait();
}

void DeviceLink::bBroad_Click() {
    if (!OpenPortIfClosed()) return;
    SendPacket(BroadcastModeCommand());
}

void DeviceLink::bSend_Click() {
    if (!OpenPortIfClosed()) return;
    if (!SendPacket(SelectModeCommand())) return;
    status_.setPanel(3, QStringLiteral("Mode Switched to Select"));
}

void DeviceLink::dPause_Timer() {
    dPause.setEnabled(false);
}

// The status wait's own repeat, part of its exchange; outside one the tick sends nothing.
void DeviceLink::timeRes_Timer() {
    if (!statusRepeat_.isEmpty()) writeFrame(statusRepeat_);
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
        portGone(QStringLiteral("CTS Timeout Transfer aborted"));
        break;
    case comEventPortLost:
        portVanished();
        break;
    default: // framing errors and receive overflows: nothing
        break;
    }
}

} // namespace qm
