#pragma once

#include "Commands.h"
#include "LinkGate.h"
#include "LinkHost.h"
#include "LinkState.h"
#include "LinkTimer.h"
#include "SerialLine.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

// The device link and the main window's link buttons and serial event, without widgets.
// A newcomer reads, in this order:
// - LinkGate.h: who may talk to the device and when (changes, put-off work, the device lost);
// - ExchangePatterns.cpp: the ways a command waits for its answer, late answers, failures;
// - DeviceLink.cpp: the port, the frame writer `SendPacket`, going offline, the link buttons
//   and the serial event;
// - LinkReceiver.cpp: the receiver `ReceivePacket`, `DispatchPacket` and the reply handlers.
//
// The shared variables (`CommandBytes`, `FrameBuffer`, `IsSendBlocked`, `VideoStatus`,
// `DeviceVideoStandard`, `FirmwareVersion`, `IsAwaitingFirmware`, `PortAvailable`,
// `PortNumber`, `CurrentHardwareType`) are those of qm::state(); where each that the link sets
// is set and starts afresh: LinkGate.h (`PortNumber` it only reads). `CommandBytes` mirrors the
// last command the link went to send, written or not; a sender hands its command to the
// pattern, which sends exactly that. The status bar and the link panel are `StatBar()`; the
// rest of the main window is reached through a LinkHost.
//
// Waits are nested event loops (QCoreApplication::processEvents with WaitForMoreEvents):
// they cost no CPU while nothing happens, and everything runs inside them, the operator's
// input included (the window stays usable). Every interval is in LinkTimings.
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
// - each answer byte (Ack, Nack, Local Mode) is taken and counted on its own, also when
//   several arrive in one read; noise and broadcast notices are never counted as answers;
// - clearing the byte monitor at 200 characters only clears the text; no byte is dropped;
// - what a reply handler sends (Select Mode after a broadcast notice or a flood) is put off
//   like any other work: it never replaces or answers the exchange in progress; a device
//   that repeats its broadcast notice until it is switched gets one switch and one box, and
//   what the receiver asked for is dropped once the port closed or the device was lost;
// - `SendPacket`'s drain is bounded by `DrainTimeout`; a stalled port takes `ComP1_OnComm`'s
//   clear-to-send timeout path once; a port that vanished (QSerialPort's ResourceError) goes
//   offline once, with one box naming the port and its system path;
// - a reply shorter than its handler reads goes to the receiver's recovery ("Buff Over"),
//   never past the frame;
// - every wait also ends at once when the port is closed, and a command that finds the port
//   closed is never counted as acknowledged: the operator gets one box, and the change ends;
// - a port that cannot be opened is reported once by `bOpen_Click`, naming the port, its
//   system path and the system's reason, and the command that needed it goes no further;
//   with no port found at start, the port the settings choose and why the probe missed it.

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
    // After a wait that took no answer of its command, how long the link lets a late answer
    // come before it sends anything else: the wait's own interval, at least this and at most
    // four times it. Also how long, from its send, the answer to a command sent without a
    // wait (or to a repeated status request) may take before the next command goes out.
    int LateAnswerWait = 250;
    int PutOffRetry = 20; // put-off work that found a box or a dialog open looks again
};

// Status texts (exact, blanks included).
namespace LinkText {
inline const QString AckIn = QStringLiteral("Ack In");
inline const QString NackIn = QStringLiteral("Nack In");
inline const QString LocalMode = QStringLiteral("Local Mode");
inline const QString Sent = QStringLiteral("Sent");
inline const QString AckLost = QStringLiteral("ACK LOST");
// The poll's message when the device fails it; also an editor's change that met silence.
inline const QString CommError =
    QStringLiteral("Comm Error, Interactive mode suspended, click OK to continue.");
// The same when the device answers, but only after its waits have ended.
inline const QString CommErrorLate =
    QStringLiteral("Comm Error, 7380 answers too late, Interactive mode suspended, click OK "
                   "to continue.");
// The identification got its reply only after its wait had ended.
inline const QString IdentificationLate =
    QStringLiteral("7380 answers too late: its answers arrive after the program has stopped "
                   "waiting for them. Check the port and the cable, then try again.");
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
    // The serial control `ComP1`. A QtSerialLine unless a test gives another (a test that
    // drives its fake line keeps its own pointer to it). Only the link writes to it: others
    // read it.
    void setSerialLine(std::unique_ptr<SerialLine> line);
    const SerialLine& ComP1() const { return *line_; }
    const LinkTimings& timings() const { return timings_; }
    bool PortOpen() const { return line_->isOpen(); }

    // ---- the gate (LinkGate.h) ----------------------------------------------------
    // Runs `action` as a change now when the link is free, or inside the change whose own
    // code calls it; otherwise puts it off. `target` names what it changes.
    void WhenIdle(std::function<void()> action, const QString& target = {}) {
        gate_.WhenIdle(std::move(action), target);
    }
    // The poll: a change now when the link is free, else nothing.
    bool RunIfFree(const std::function<void()>& action) { return gate_.RunIfFree(action); }
    bool MayStartNow() const { return gate_.MayStartNow(); }
    int putOffCount() const { return gate_.putOffCount(); }
    bool ExchangeInProgress() const { return exchanges_ > 0; }
    // See LinkGate::setModalCheck.
    void setModalCheck(std::function<bool()> check) { gate_.setModalCheck(std::move(check)); }

    // ---- the main window's wait timers --------------------------------
    LinkTimer dPause;        // acknowledgement and identification waits
    LinkTimer TimerNew;      // the longer acknowledgement waits
    LinkTimer timeRes;       // status wait; its tick repeats the status request once
    LinkTimer FirmwareTimer; // the About box's `Timer1`

    // ---- what the link knows of the device ----------------------------------------------
    // The identity, the handshake and whether an answer to the last wait may still come late
    // are what the link has learnt of the device it talks to, and are forgotten together: what
    // comes from the device afterwards is judged on its own ("Local Mode" or "ACK LOST" met
    // before names nothing of the device now). Where it is called, and where each of the link's
    // values starts afresh, is listed once, at the top of LinkGate.h.
    //
    // Called from inside a running change's wait or box (Mode > OffLine while a change
    // waits), ForgetDevice takes effect when that change ends: the change goes on to its end
    // with what its own exchanges learnt (Send Setup still sends an HD7380Q its own settings;
    // a step refused under local control still ends the run). From a change's own code, or
    // outside every change, at once.
    void ForgetDevice();

    // The identity byte of the last identification reply that named a known model (0: none;
    // where it starts afresh: LinkGate.h). Only a reply taken inside an identification's own
    // count sets it: one that comes after the identification gave up (its wait and quiet
    // period over, its failure box perhaps open) is a late answer like any other and
    // identifies nothing. Panel 4 shows the model, but what the link and the editors send goes
    // by this value, never by the panel: the operator's commands (Save, Save As, Open) write
    // their own texts there.
    quint8 DeviceIdentity() const { return known_.identity; }
    // The model of the identified device ("HD7380", "DAVE7380", "HD7380Q"); empty: none.
    QString DeviceModel() const { return ModelOf(known_.identity); }
    // A device is identified: one the program can run interactive mode with.
    bool Identified() const { return known_.identity != 0; }
    // The identified device is an HD7380Q: it takes the SDI program output and the down
    // converter control.
    bool IdentifiedHD7380Q() const { return known_.identity == HD7380QIdentity; }
    // The model the last identification named, as panel 4 shows it (kept where the link
    // forgets the device: LinkGate.h). The printed sheet shows it; nothing sent goes by it.
    QString LastNamedModel() const { return namedModel_; }
    // The model an identification reply's identity byte names; empty for one not known.
    static QString ModelOf(quint8 identity);
    static constexpr quint8 HD7380QIdentity = 0x20;

    // Where the handshake of the link's commands stands: an acknowledgement wait's command
    // sent, the device's last answer byte taken (Ack, Nack, Local Mode), a window highlight's
    // acknowledgement lost; where it is set and starts afresh: LinkGate.h. Panel 1 shows it
    // (HandshakeText), but the poll, Send Setup and the identification decide on this value,
    // never on the panel: the status clear timer empties the panels offline, and a text
    // written there changes nothing the link does. The identification names local mode only
    // for a Local Mode answer its own wait took.
    enum class Handshake { None, Sent, AckIn, NackIn, LocalMode, AckLost };
    Q_ENUM(Handshake)
    Handshake LastHandshake() const { return known_.handshake; }
    // Sets the handshake and shows it in panel 1.
    void SetHandshake(Handshake handshake);
    // Panel 1's text for a handshake ("" for None).
    static QString HandshakeText(Handshake handshake);

    // ---- frame writer -----------------------------------------------------------------
    // Frames and writes `command`, exactly as handed, with no wait for its own answer (the "no
    // wait" pattern), once the answer to the link's last command has come or cannot be told
    // from this one's any more (ExchangePatterns.cpp); `CommandBytes` mirrors it. False when
    // nothing was written: the port is closed (said once, and the change ends: see LoseDevice) or
    // the change has lost the device already.
    bool SendPacket(CommandList command);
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

    // ---- exchange patterns (ExchangePatterns.cpp) ------------------------------------
    // Each takes the command it sends from its caller and sends exactly that. Each first lets
    // the answer to the link's own last command come, when that may still come (a command
    // sent without a wait, a repeated status request), then takes what waits in the input (a
    // late answer to an earlier command is never taken as this one's), and counts what the
    // device answers in its wait: LastAnswerMissing() afterwards. A wait that took no answer
    // of its command (an answer byte; for a request also its reply frame), whatever else it
    // took, lets a late answer come (LateAnswerWait) before the pattern returns; what comes
    // then counts as none for its own command, and marks the change as meeting a device
    // that answers too late.
    //
    // Acknowledgement wait on T (dPause unless the sender waits on TimerNew): panel 1
    // "Sent", the command written, wait for "Ack In" or T's tick. True when acknowledged: an
    // acknowledgement came and no refusal before it in the same wait. The sender then does
    // its own failure step (ReportFailure).
    bool AcknowledgementWait(const CommandList& command, LinkTimer& T);
    // SendParameter's timed variant: the command written, then messages run until T ticks,
    // without the receiver; true when an acknowledgement came and nothing was refused.
    bool TimedAcknowledgementWait(const CommandList& command, LinkTimer& T);
    // Status wait: `timeRes` 100 ms, the request written, wait for a byte or the tick (which
    // repeats the request once), receive once more. `DeviceVideoStandard` is emptied after the
    // waiting input was taken, so only this request's reply fills it. With `untilStandard`
    // (Send Setup) the wait ends at the reply that names a standard, not at any byte, and the
    // repeat gets a wait of its own.
    void StatusWait(const CommandList& command, bool untilStandard = false);
    // Single read: clears `VideoStatus`, writes the request, `afterSend`, one receive pass.
    // Returns `VideoStatus`.
    int SingleRead(const CommandList& command, const std::function<void()>& afterSend = {});
    // A request answered by the video status within `limitMs` (the Standard Select Mode
    // entries): `VideoStatus` cleared, the request written, wait until a status reply sets
    // it or the limit. Returns `VideoStatus`.
    int StatusRead(const CommandList& command, int limitMs,
                   const std::function<void()>& afterSend = {});
    // Identification wait: the body of bGetID_Click after the port test.
    void IdentificationWait();
    // The About box's firmware query (`GetFirmwareVersion`): waiting input taken, then
    // FirmwareVersion cleared, then up to FirmwareAttempts attempts of the firmware wait;
    // FirmwareVersion holds the result (empty: unknown).
    void GetFirmwareVersion();
    // The last exchange's wait took nothing at all (no answer byte, no frame, not even noise)
    // while the port was open: the device is silent, or too slow for the wait. Where it is set
    // and starts afresh: LinkGate.h.
    bool LastAnswerMissing() const { return answerMissing_; }
    // The last acknowledgement wait ended acknowledged; where it is set and starts afresh:
    // LinkGate.h.
    bool LastAcknowledged() const { return lastAcknowledged_; }
    // The running change met a device that answers after its waits.
    bool AnswersLate() const { return gate_.change().late; }
    // A sender's failure message for a command the device did not take. Nothing when the
    // change has lost the device already (it said so). When the device gave no answer at all
    // in interactive mode, the poll's "Comm Error ..." (or that it answers too late) instead,
    // once, and the device is lost (LoseDevice).
    void ReportFailure(const QString& failure);
    // The device is lost for the running change: silent or too late in interactive mode,
    // Send Setup ended by silence, the port gone, stalled or found closed. The first time in a
    // change the host takes the program offline; true then (the caller shows its one box).
    // Later exchanges of the change send nothing and show nothing.
    bool LoseDevice();
    bool ChangeLost() const { return gate_.change().lost; }
    // Lets the window run until `until` holds or `timer` ticks (or the port closes), taking
    // what the device sends: the wait every pattern shares. Only inside an exchange.
    void WaitOn(LinkTimer& timer, const std::function<bool()>& until = {}, bool receive = true);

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
    // The other timers' ticks: timeRes repeats the status wait's request once, runs the
    // receiver and disables itself; TimerNew and the About box's Timer1 disable themselves.
    void timeRes_Timer();
    void TimerNew_Timer();
    void FirmwareTimer_Timer();

    // Counters for tests and the benchmark.
    int receivePasses() const { return receivePasses_; }
    // Messages (answer bytes, frames, noise) the receiver has taken so far.
    quint64 messagesTaken() const { return messagesTaken_; }
    // Answer bytes (Ack, Nack, Local Mode) the receiver has taken so far, each on its own.
    quint64 answerBytesTaken() const { return answerBytesTaken_; }
    // Frames written to the open port so far.
    quint64 framesSent() const { return framesSent_; }

private:
    // Held by every exchange pattern from its start until its answer is judged. It checks the
    // start with the gate (LinkGate.h, rule 5) and owns the pattern's count of the device's
    // answers, so that a pattern written with it counts right by construction:
    //   Exchange exchange(*this);
    //   if (!exchange.begin()) return;      // owed answers let come, waiting input taken
    //   ... write, wait ...
    //   exchange.end();                     // what the wait took
    //   exchange.letLateAnswerCome(interval); // the quiet period, when no answer came
    // An exchange that sends nothing (refused by the gate, or of a change that has lost the
    // device) counts nothing: it never touches the count of the exchange in whose wait it was
    // begun.
    class Exchange {
    public:
        explicit Exchange(DeviceLink& link);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;
        // False when the gate refused it (LinkGate.h, rule 5): the pattern sends nothing.
        bool allowed() const { return allowed_; }
        // False when refused (logged), or when the change has lost the device already (said
        // once): the pattern sends nothing.
        bool sends() const;
        // Starts the count, before the send: the answer still owed to the link's last command
        // is let come (bounded), what waits in the input is taken, and what the device answers
        // from here on is this exchange's. False, and nothing counted, when it sends nothing.
        bool begin();
        // The wait is over: LastAnswerMissing() tells whether it took nothing at all, and the
        // exchange knows whether it took an answer of its command. Once. A count left without
        // it (a send that failed: the port is closed) judges nothing.
        void end();
        // Since begin(): an acknowledgement came, and no refusal (Nack, Local Mode).
        bool acknowledged() const;
        // The wait, from begin() to end(), took a "Local Mode" answer.
        bool tookLocalMode() const { return tookLocalMode_; }
        // Ends the count if still open; then, when the wait took no answer of its command, lets
        // a late answer come for a while bounded by `interval` (at least LateAnswerWait, at
        // most four times it), ended by the answer. What comes then counts as none for this
        // command and marks the change as meeting a device that answers too late; an answer
        // still owed after it makes the next exchange's first input a late answer.
        void letLateAnswerCome(int interval);

    private:
        DeviceLink& link_;
        const bool allowed_;
        bool counting_ = false; // between begin() and end()
        bool ended_ = false;
        // The link's counts when the count began.
        quint64 messagesAtBegin_ = 0;
        quint64 answersAtBegin_ = 0;
        quint64 answerBytesAtBegin_ = 0;
        quint64 refusalsAtBegin_ = 0;
        quint64 localModesAtBegin_ = 0;
        bool answered_ = false; // the wait took an answer of its command
        bool tookLocalMode_ = false;
    };

    // The frame writer without the gate's check: the patterns' own sends and the status
    // wait's repeat.
    bool writeFrame(const CommandList& command);
    void classify(const QByteArray& message);
    void recover();
    void feedMonitor(const QByteArray& message, qint64 stillWaiting);
    void showPortClosed(const QString& panel2);
    // A box the link shows of its own accord (not a change's own report: a port gone or
    // stalled, the receiver's boxes, the broadcast notice's box): at once when no box, dialog
    // or menu is open, otherwise put off to the top of the event loop (LinkGate.h, rule 7);
    // once for a text, however often it is asked for meanwhile. `afterwards` runs once the box
    // has been shown and closed.
    void showOwnBox(const QString& text, const std::function<void()>& afterwards = {});
    // A box the receiver shows for what the device sent (an unknown command, a wrong packet id
    // or address, an invalid identity): never over another box, a dialog or a menu.
    void receiverBox(const QString& text);
    void unknownCommand(const QByteArray& frame);
    // What the receiver puts off (Select Mode) runs only while the port it came from stays
    // open and the device is not lost: not when the port closed or the device was lost since
    // `epoch` (linkEpoch_ then). It never opens the port itself.
    bool stillLinked(quint64 epoch) const { return linkEpoch_ == epoch && line_->isOpen(); }
    // The broadcast notice's change: Select Mode, panel 3, then its box.
    void switchFromBroadcast(quint64 epoch);
    void portGone(const QString& message);
    void portVanished();
    void onFrameGap();
    // Takes what waits in the input before an exchange sends; what it takes after an
    // exchange that got no answer is that exchange's late answer.
    void TakeWaitingInput();
    // The receiver took a message: an answer byte, or a frame (`reply`: not a broadcast
    // notice). Counts it against what the device owes the link.
    void noteAnswer(bool answerByte, bool reply);
    // Lets the answers still owed for a command sent without a wait (or a repeated request)
    // come, until they have come or their bound has passed (not at all with the port closed);
    // then owes nothing.
    void letOwedAnswersCome();
    // The two acknowledgement waits: ending at the acknowledgement, or running the whole
    // interval of T without the receiver (`endsAtAck` false).
    bool acknowledgement(const CommandList& command, LinkTimer& T, bool endsAtAck);
    // WaitOn a timer of its own that ends the wait after `ms`.
    void waitAtMost(int ms, const std::function<bool()>& until);
    void noteLateAnswer();
    // ForgetDevice's work, at once.
    void forgetDevice();
    // One pass of "let the window system process pending messages": timers, painting, the
    // serial data, the operator's input. Blocks until something happens unless the receiver
    // has work waiting or `mayBlock` is false.
    void LetMessagesRun(bool mayBlock = true);
    // One pass of the event loop for a wait, counted as one of the link's waits.
    void runEvents(QEventLoop::ProcessEventsFlags flags);

    LinkTimings timings_;
    LinkState status_;
    LinkHost defaultHost_;
    LinkHost* host_ = &defaultHost_;
    std::unique_ptr<SerialLine> line_;
    QMetaObject::Connection lineConnection_;
    LinkGate gate_;

    // Partial-frame assembly: the waiting count last seen with a partial frame at the
    // front, and whether FrameGap ms have passed since without a new byte.
    qint64 partialCount_ = -1;
    bool gapExpired_ = false;
    QTimer frameGap_;
    // The link opened the port and has not closed it (the port can vanish under it). Where it
    // is set and starts afresh: LinkGate.h.
    bool linkOpen_ = false;
    // Why each port number did not open when probed (empty: it opened, or was not probed).
    std::array<QString, 5> probeFailures_;
    int receivePasses_ = 0;
    quint64 messagesTaken_ = 0;
    quint64 refusalsTaken_ = 0; // "Nack In" and "Local Mode" answers taken so far
    quint64 answerBytesTaken_ = 0;
    // What the device owes the link: answers to the commands it wrote (one each) that have not
    // come yet, whether the last of them was a request (answered by a reply frame or an answer
    // byte) or a command (by an answer byte only), and until when the link waits for them
    // before it sends again. The answers of the link's commands are counted as they come.
    // Where it starts afresh: LinkGate.h.
    struct OwedAnswers {
        int count = 0;
        bool request = false;
        QDeadlineTimer until;
    };
    OwedAnswers owed_;
    quint64 answersTaken_ = 0;    // answers counted against what was owed
    quint64 repliesTaken_ = 0;    // frames other than broadcast notices
    quint64 localModesTaken_ = 0; // "Local Mode" answers taken so far
    quint64 framesSent_ = 0;
    int exchanges_ = 0;          // Exchange holds in force
    bool answerMissing_ = false; // the last exchange's wait took nothing at all
    bool lastAcknowledged_ = false;
    // The status wait in progress repeats this request at timeRes's tick; empty: none. Its own
    // exchange clears it when it ends.
    CommandList statusRepeat_;
    // Counts every closing of the port and every loss of the device: housekeeping put off
    // before one of them is dropped.
    quint64 linkEpoch_ = 0;
    // A switch from broadcast mode waits or shows its box: further notices add nothing.
    bool broadcastSwitchPending_ = false;
    // What the link knows of the device (see ForgetDevice), in one place so that it is
    // forgotten as a whole.
    struct DeviceKnowledge {
        Handshake handshake = Handshake::None; // LastHandshake()
        quint8 identity = 0;                   // DeviceIdentity()
        // The last wait's answer did not come, not even in its quiet period: what the next
        // exchange takes first is a late answer, and marks its change as meeting a device that
        // answers too late. Where it is set and cleared: LinkGate.h.
        bool answerDue = false;
    };
    DeviceKnowledge known_;
    QString namedModel_; // LastNamedModel(): not part of what the link forgets
    // ForgetDevice was called inside a change's wait or box: the link forgets when it ends.
    bool forgetWhenChangeEnds_ = false;
    // An identification's count is open: only a reply taken now identifies the device.
    bool identifying_ = false;
};

} // namespace qm
