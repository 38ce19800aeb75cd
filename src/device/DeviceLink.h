#pragma once

#include "LinkHost.h"
#include "LinkState.h"
#include "LinkTimer.h"
#include "SerialLine.h"

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

// The device link and the main window's link buttons and serial event, without widgets:
// the frame writer `SendPacket`, the receiver `ReceivePacket`, `DispatchPacket` and the
// reply handlers, the exchange patterns, `ClosePort`, `ProbeComPorts`, `SetHD7380`,
// `SetHD7380Q`, and `bOpen_Click`, `bClose_Click`, `bGetID_Click`, `bBroad_Click`,
// `bSend_Click`, `dPause_Timer`, `ComP1_OnComm`.
//
// The shared variables (`CommandBytes`, `FrameBuffer`, `IsSendBlocked`, `VideoStatus`,
// `DeviceVideoStandard`, `FirmwareVersion`, `IsAwaitingFirmware`, `PortAvailable`,
// `PortNumber`, `CurrentHardwareType`) are those of qm::state(). The status bar and the
// link panel are `StatBar()`; the rest of the main window is reached through a LinkHost.
//
// Waits are nested event loops (QCoreApplication::processEvents with WaitForMoreEvents):
// they cost no CPU while nothing happens. Every interval is in LinkTimings.
//
// What the link does so that a slow, noisy or vanishing device costs no data and no
// endless boxes:
// - the firmware reply is taken once all 21 bytes are waiting;
// - a frame split across reads is assembled: a partial frame stays waiting until its
//   last byte arrives, or until no byte has come for `FrameGap` ms, and is then
//   classified as a whole frame would be;
// - a frame is taken by its length; bytes after it stay waiting for the next pass; the
//   receiver takes its message out of the input before it acts on it, so nested passes
//   and bytes that arrive meanwhile lose nothing;
// - bytes that start no message (line noise, a stray 02, a frame that failed its length or
//   checksum) are shown in the byte monitor and skipped up to the next answer byte or 02;
// - clearing the byte monitor at 200 characters only clears the text; no byte is dropped;
// - `SendPacket`'s drain is bounded by `DrainTimeout`; a stalled port takes `ComP1_OnComm`'s
//   clear-to-send timeout path once; a port that vanished (QSerialPort's ResourceError) goes
//   offline once, with one box naming the port and its system path;
// - a reply shorter than its handler reads goes to the receiver's recovery ("Buff Over"),
//   never past the frame;
// - every wait also ends at once when the port is closed (opening failed, or the device
//   vanished), so a closed port costs the operator one box, not one per wait or retry;
// - a port that cannot be opened is reported once by `bOpen_Click`, naming the port, its
//   system path and the system's reason, and the command that needed it goes no further;
//   with no port found at start, the port the settings choose and why the probe missed it;
// - one exchange at a time, kept by the link itself: the waits let everything run, the
//   operator's input included (the window stays usable), and an exchange starts only while
//   no other is in progress. Work that would start one meanwhile is put off with WhenIdle and
//   runs from the event loop once the link is free, in order, each piece judged on its own
//   answer. A wait that would begin inside another exchange's wait is a fault of its caller:
//   it is reported, and ends a test run at once (QM_STRICT_LINK_GATE).

namespace qm {

// Every interval of the link, in milliseconds. Tests shorten them.
struct LinkTimings {
    int dPause = 10000;       // `dPause` when the window is built
    int dPauseAfterId = 100;  // `dPause` after the first identification wait
    int TimerNew = 10000;     // `TimerNew`
    int timeRes = 100;        // `timeRes`, set by each status wait
    int FirmwareTimer = 1000; // the About box's `Timer1` (firmware wait)
    int FirmwareAttempts = 3; // firmware queries before the About box gives up
    int DrainTimeout = 2000;  // bound of SendPacket's output drain
    int FrameGap = 50;        // silence after which a partial frame is given up
};

// Status texts (exact, blanks included).
namespace LinkText {
inline const QString AckIn = QStringLiteral("Ack In");
inline const QString NackIn = QStringLiteral("Nack In");
inline const QString LocalMode = QStringLiteral("Local Mode");
inline const QString Sent = QStringLiteral("Sent");
} // namespace LinkText

class DeviceLink : public QObject {
    Q_OBJECT
public:
    explicit DeviceLink(const LinkTimings& timings = {}, QObject* parent = nullptr);
    ~DeviceLink() override;

    // ---- wiring -------------------------------------------------------------------
    LinkState& StatBar() { return status_; }
    const LinkState& StatBar() const { return status_; }
    void setHost(LinkHost* host); // nullptr: no-op host
    LinkHost& host() { return *host_; }
    // The serial control `ComP1`. A QtSerialLine unless a test gives another.
    void setSerialLine(std::unique_ptr<SerialLine> line);
    SerialLine& ComP1() { return *line_; }
    const LinkTimings& timings() const { return timings_; }
    bool PortOpen() const { return line_->isOpen(); }

    // ---- the main window's wait timers --------------------------------
    LinkTimer dPause;        // acknowledgement and identification waits
    LinkTimer TimerNew;      // the longer acknowledgement waits
    LinkTimer timeRes;       // status wait; its tick resends `CommandBytes` once
    LinkTimer FirmwareTimer; // the About box's `Timer1`

    // ---- frame writer -----------------------------------------------------------------
    // Frames and writes one command (every caller passes state().CommandBytes).
    void SendPacket(const QList<quint8>& commandBytes);
    // The frame of a command list: 02, count, bytes (negative elements and elements
    // above 255 by their low 8 bits), checksum.
    static QByteArray BuildFrame(const QList<int>& commandBytes);
    static QByteArray BuildFrame(const QList<quint8>& commandBytes);
    static quint8 Checksum(const QByteArray& frame); // over bytes 1 .. size-1

    // ---- receiver -----------------------------------------------------------------
    void ReceivePacket();
    // True when a receive pass would take something now (bytes waiting that are not a
    // partial frame within its gap, nor a firmware reply still short of 21 bytes).
    bool ReceiverHasWork() const;

    // ---- reply dispatch and handlers
    // -----------------------------------------------------------------
    void DispatchPacket(const QByteArray& frame);
    void HandleSystemReply(const QByteArray& frame);
    void HandleAddr0Reply(const QByteArray& frame);
    void HandleTimecodeReply(const QByteArray& frame);
    void HandleCharReply(const QByteArray& frame);
    // The firmware text of a FirmwareVersionReply's 15 data bytes.
    static QString FirmwareText(const QByteArray& data);

    // ---- exchange patterns -------------------------------------------------
    // The wait every exchange shares: enables `timer`, then lets pending messages run,
    // running the receiver after each pass unless `receive` is false, until the timer is
    // disabled (its tick, or a handler), `until` holds, or the port is closed (the timer
    // is then disabled: nothing more can come). The receiver runs once more at the end.
    // A pass costs no CPU while nothing happens. The wait holds the link (Exchange).
    void WaitOn(LinkTimer& timer, const std::function<bool()>& until = {}, bool receive = true);
    // Acknowledgement wait on T (dPause unless the sender waits on TimerNew): panel 1
    // "Sent", SendPacket(CommandBytes), wait for "Ack In" or T's tick. True when
    // acknowledged; the sender then does its own failure step.
    bool AcknowledgementWait(LinkTimer& T);
    // SendParameter's timed variant: SendPacket(CommandBytes), then let
    // messages run until T ticks, without the receiver; true when panel 1 reads "Ack In".
    bool TimedAcknowledgementWait(LinkTimer& T);
    // Status wait: `timeRes` 100 ms, SendPacket(CommandBytes), wait for a byte or the
    // tick, receive once more. The caller has filled CommandBytes and emptied what the
    // reply sets (DeviceVideoStandard).
    void StatusWait();
    // Single read: clears `VideoStatus`, SendPacket(CommandBytes), `afterSend`, one receive
    // pass. Returns `VideoStatus`.
    int SingleRead(const std::function<void()>& afterSend = {});
    // Identification wait: the body of bGetID_Click after the port test.
    void IdentificationWait();
    // Panel 4 names an identified device: it ends in "7380" or "7380Q".
    bool Identified() const;
    // Takes what waits in the input before an exchange sends: a late answer to an earlier
    // command is never taken as the answer of the next one.
    void TakeWaitingInput();
    // The last exchange's wait took nothing at all from the device (no answer byte, no
    // frame, not even noise) while the port was open: the device is silent, or too slow
    // for the wait. An answer that comes after its wait has ended counts as none.
    bool LastAnswerMissing() const { return answerMissing_; }
    // An exchange of its own (Send Setup's status requests) counts the device's answers as the
    // exchange patterns do: beginAnswerCount before it sends (late input is taken first),
    // endAnswerCount when its wait is over, which sets LastAnswerMissing().
    quint64 beginAnswerCount();
    void endAnswerCount(quint64 before);
    // A sender's failure message for a command the device did not take. When the device gave
    // no answer at all in interactive mode, the host says so instead, once for the whole
    // change (see WhenIdle), and goes offline; the change's later commands are not sent.
    void ReportFailure(const QString& failure);
    // The About box's firmware query (`GetFirmwareVersion`): FirmwareVersion cleared, then up
    // to FirmwareAttempts attempts of the firmware wait; FirmwareVersion holds the result
    // (empty: unknown). What came meanwhile and is not the reply is received at the end.
    void GetFirmwareVersion();
    // One pass of "let the window system process pending messages": timers, painting, the
    // serial data; the operator's input waits for the event loop after the wait. Blocks until
    // something happens unless the receiver has work waiting or `mayBlock` is false.
    void LetMessagesRun(bool mayBlock = true);

    // ---- going offline, port probe, hardware type
    // -----------------------------------------------------------------
    void ClosePort(qint16 reason = 1);
    QString ProbeComPorts();
    void SetHD7380();
    void SetHD7380Q();

    // ---- link buttons and serial event
    // -----------------------------------------------------------------
    void bOpen_Click();
    // Presses bOpen when the port is closed. False when it stays closed: bOpen has told the
    // operator why, and the command that needed the port ends.
    bool OpenPortIfClosed();
    void bClose_Click();
    void bGetID_Click();
    void bBroad_Click();
    void bSend_Click();
    void dPause_Timer();
    void ComP1_OnComm(int commEvent);
    // The other timers' ticks: timeRes resends CommandBytes once, runs the
    // receiver and disables itself; TimerNew and the About box's Timer1 disable themselves.
    void timeRes_Timer();
    void TimerNew_Timer();
    void FirmwareTimer_Timer();

    // ---- one exchange at a time
    // -----------------------------------------------------------------
    // Held by every exchange from its send until its answer is judged (and by a sender
    // across its failure message, by Send Setup across its whole run). Holds taken by the
    // holder's own code nest; one taken by a handler that runs inside the holder's wait or
    // box is the fault the gate exists to prevent (see gateViolation).
    class Exchange {
    public:
        explicit Exchange(DeviceLink& link);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;

    private:
        DeviceLink& link_;
    };
    bool ExchangeInProgress() const { return exchanges_ > 0; }
    // True when an exchange started from here would run now: no exchange is in progress and
    // nothing put off is waiting, or the caller is the code that holds the link (or runs the
    // put-off work) itself, not a handler running inside one of its waits or boxes.
    bool MayStartNow() const;
    // The one way to put work off. Runs `action` now when MayStartNow(); otherwise keeps it
    // and runs it from the event loop once the link is free, after everything put off before
    // it. A `target` names what the action sends (a window, a parameter): a later action for
    // the same target replaces one still waiting, which then sends the value current when it
    // runs, once.
    // Each action is one change of the operator's: a device found silent during it is
    // reported once, and its later exchanges send nothing.
    void WhenIdle(std::function<void()> action, const QString& target = {});
    // Actions put off and not yet run.
    int putOffCount() const { return int(putOff_.size()); }

    // Counters for tests and the benchmark.
    int receivePasses() const { return receivePasses_; }
    // Messages (answer bytes, frames, noise) the receiver has taken so far: an exchange
    // that sees it unchanged got no answer at all.
    quint64 messagesTaken() const { return messagesTaken_; }
    // Frames written to the open port so far.
    quint64 framesSent() const { return framesSent_; }

private:
    void classify(const QByteArray& message);
    void recover();
    void feedMonitor(const QByteArray& message, qint64 stillWaiting);
    void showCtsTimeout();
    void showPortClosed(const QString& panel2);
    void onFrameGap();
    void runPutOff();
    // One pass of the event loop for a wait, counted as one of the link's waits.
    void runEvents(QEventLoop::ProcessEventsFlags flags);

    LinkTimings timings_;
    LinkState status_;
    LinkHost defaultHost_;
    LinkHost* host_ = &defaultHost_;
    std::unique_ptr<SerialLine> line_;
    QMetaObject::Connection lineConnection_;

    // Partial-frame assembly: the waiting count last seen with a partial frame at the
    // front, and whether FrameGap ms have passed since without a new byte.
    qint64 partialCount_ = -1;
    bool gapExpired_ = false;
    QTimer frameGap_;
    // The link opened the port and has not closed it (the port can vanish under it).
    bool linkOpen_ = false;
    // Why each port number did not open when probed (empty: it opened, or was not probed).
    std::array<QString, 5> probeFailures_;
    int receivePasses_ = 0;
    quint64 messagesTaken_ = 0;
    quint64 framesSent_ = 0;

    // The gate. `loopDepth_` counts the link's own waits (event loops) now running; with the
    // prompts open it tells how deep inside waits and boxes the code now running is. The
    // holder of the link and the put-off work each run at the depth they started at.
    int depth() const;
    bool wouldNest() const;
    void gateViolation() const;
    void schedulePutOff();
    int exchanges_ = 0;   // Exchange holds in force
    int loopDepth_ = 0;   // link waits running
    int holdDepth_ = 0;   // depth of the code holding the link
    int putOffDepth_ = 0; // depth of the put-off work running
    struct PutOff {
        QString target;
        std::function<void()> action;
    };
    QList<PutOff> putOff_; // work waiting for the link
    bool runningPutOff_ = false;
    bool putOffScheduled_ = false;

    // One change (a WhenIdle action) running, and whether the device fell silent during it.
    void runChange(const std::function<void()>& action);
    bool inChange_ = false;
    bool silentChange_ = false;
    bool answerMissing_ = false; // the last exchange's wait took nothing at all
    bool changeFoundSilent();
};

} // namespace qm
