#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The gate of the device link: who may talk to the device, and when. Everything the link
// does with the device happens inside a change; this file is the whole of the rules.
//
// The link decides on values of its own, never on a widget's text: whether a command was
// acknowledged (the answers it counted), where the handshake stands (the last answer byte
// taken: the poll and the local-mode checks), which device it talks to (the identity a reply
// inside an identification's own count set), whether the port is open, whether the running
// change has lost the device. The status panels, menus and lists only show them: what an
// operator command writes there changes nothing the link sends. This is the one list of where
// each is set and starts afresh (several values' own comments point here): every member of the
// link's classes and every shared value the code under src/device/ writes, but for these kinds,
// left out on purpose: fixed configuration (the timings given at construction); collaborators
// (the host, the serial line, its port and connection, the gate's callbacks); timers whose
// running state the wait or the value they time already tells (the wait timers, `frameGap_`,
// the gate's `retry_`); counts kept by scope (`exchanges_`, the gate's `waits_`); the state of
// one exchange or one Send Setup round, made afresh with it; running totals read only as
// differences or by tests (what the receiver took, `framesSent_`, `receivePasses_`); caches of
// what is shown (the panels, panel 3's picture, the indicator, the activity images, the
// reasons a probe or an open found). The shared values the link sets are listed last, with
// where they are kept. The link forgets the device (the handshake, the identity and the
// answer-due mark together) at once where bOpen finds the port closed, where the port closes,
// where a serial line is given and where the device is lost; where the program goes offline
// and entering interactive mode starts it asks for that (DeviceLink::ForgetDevice), and asked
// inside a change's wait or box, it forgets when that change ends (`forgetWhenChangeEnds_`,
// cleared wherever the link forgets).
// - the handshake (`known_.handshake`): "Sent" where an acknowledgement wait has started its
//   count, before its send; each answer byte taken (Ack, Nack, Local Mode); "ACK LOST" where a
//   window highlight is not acknowledged (one that sent nothing too); "Ack In" where the frame
//   writer finds the port closed, the link had not opened it (`linkOpen_` clear) and the change
//   had not lost the device already (set after the loss, which forgot it). None where the link
//   forgets the device, and where the poll's local-mode probe starts;
// - the identity (`known_.identity`): set only by a reply naming a known model while an
//   identification's own count is open (`identifying_`: from just before its send to the end
//   of its wait); none where the link forgets the device, and where an identification starts;
// - whether the last acknowledgement wait was acknowledged (`lastAcknowledged_`): false where
//   one the gate allows starts, and where an exchange the gate refuses starts outside every
//   other; true only where an acknowledgement wait ends acknowledged (one whose change had lost
//   the device, or whose send failed, leaves it false). Other exchanges and the link
//   forgetting the device keep it;
// - whether the last exchange's wait took nothing at all (`answerMissing_`, not the mark
//   below): false where an exchange pattern starts its count (SendPacket starts none) and
//   where an exchange the gate refuses starts outside every other; set where that count ends,
//   true when the port is open and the wait took nothing at all (a count whose send failed
//   leaves it false). The link forgetting the device keeps it;
// - the mark of an answer still due (`known_.answerDue`: the last wait's answer did not come,
//   not even in its quiet period): cleared where an exchange pattern starts its count and
//   where the link forgets the device; each quiet period leaves it set when an answer is still
//   owed at its end, cleared otherwise. A command sent without a wait (SendPacket) starts no
//   count and leaves it: with it set, its own answer, however prompt, counts as late (its
//   change meets a device that answers too late) when a later exchange takes it from the
//   waiting input as it starts;
// - the model the last identification named (`namedModel_`: what panel 4 shows, and the
//   printed sheet): only where another identification names one; the link forgetting the
//   device keeps it;
// - the answers owed for the frames on the line (`owed_`): one more for each frame written to
//   the open port, which also sets whether it was a request and their bound (LateAnswerWait
//   from its write); one fewer for each answer byte taken, and for each reply frame when the
//   last frame was a request. None where bOpen finds the port closed, where the port closes and
//   where a serial line is given. Otherwise those still owed are all given up together in two
//   places: where the next exchange that sends starts (SendPacket too), after waiting for them
//   until their bound at most (not at all once it has passed, or with the port closed); and at
//   the end of the quiet period of a wait that took no answer of its command (none runs with
//   the port closed; a wait that took its answer leaves the rest owed, as a repeated request's
//   second answer). An answer can still come after that: one that comes after the next
//   command's send is taken as that command's (ExchangePatterns.cpp). The link forgetting the
//   device keeps them: an answer still coming must not be taken as the next command's;
// - the request the status wait repeats at timeRes's tick (`statusRepeat_`): set where a
//   status wait has started its count, emptied where it returns; outside one the tick sends
//   nothing;
// - the partial-frame assembly: the waiting count last seen with only a frame still arriving
//   in front (`partialCount_`), set where a receive pass finds a new such count, which starts
//   `frameGap_`; and whether FrameGap ms have passed since with no new byte (`gapExpired_`),
//   set where `frameGap_` ends with that count unchanged. Both start afresh where a pass takes
//   something or finds nothing waiting, where bOpen opens the port, where the port closes and
//   where a serial line is given;
// - whether the port is open: the serial line's own state (PortOpen()), which changes under
//   the link when the port vanishes, and whether the link opened it and has not closed it
//   since (`linkOpen_`): set where bOpen opens the port; cleared where the port closes and
//   where a serial line is given. With `linkOpen_` set, a closed line is a port that vanished:
//   whoever meets it first (the port's event, a write, a wait) takes the program offline, once.
//   The port number the line opens (`CommPort()`): set where bOpen goes to open the port and by
//   the probe for each port it tries. Whether the line has reported its port lost
//   (QtSerialLine's `lost_`): set at its first resource or read error, which closes the port;
//   cleared where it goes to open one;
// - the count of the port's closings and the device's losses (`linkEpoch_`): one more where
//   ClosePort runs (a port open or not), where bClose closes the port and where the device is
//   lost; the probe's closings and a serial line given leave it; never starts afresh. What the
//   receiver put off runs only while it is unchanged and the port is open;
// - whether a switch from broadcast mode is pending (`broadcastSwitchPending_`): set where a
//   broadcast notice is taken with none pending (the switch is put off then); cleared where
//   that switch runs and the port is closed, or was closed or the device lost since the
//   notice; where its change has lost the device once Select Mode is sent; otherwise once its
//   box has been shown and closed (a box put off behind another box, a dialog or a menu still
//   counts);
// - the acknowledgement timer's interval (`dPause`): the timings' `dPause` from construction,
//   their `dPauseAfterId` from the end of each identification wait whose request was written;
//   Send Setup's character size step alone waits the timings' `dPause`, and puts back what it
//   found. The other wait timers keep their timings (timeRes's and FirmwareTimer's are set
//   again where each status wait and each firmware attempt starts);
// - the two things shown that are decided on (LinkState): the byte monitor, which the receiver
//   feeds only while it is shown (Options > Comm Dialog On Off) and whose restart past 200
//   characters asks for Select Mode against a flood; emptied where bOpen finds the port closed
//   and where the main window lays out its character-window rows. The six link buttons: all
//   off where a Send Setup round starts; all on where the run finishes, in ClosePort, and
//   where the frame writer finds the port closed as for "Ack In" above; the status clear timer
//   reads bSConfig disabled for Send Setup running;
// - the gate's own: the work put off (`putOff_`, rules 2 and 3): added where work is put off
//   (replacing work still waiting for the same target), taken one a pass at the top; nothing
//   else empties it. Whether a change runs (`inChange_`), where it began (`changeStart_`) and
//   what it has met (`change_`: `lost` where LoseDevice runs inside it, `late` where an answer
//   is taken late): set where each change starts; `inChange_` and `change_` back to none where
//   it ends. The delivery of a press (`inputDelivery_`): set at the press, cleared at its
//   release or at the queued reset behind it. A pass over the put-off work queued
//   (`scheduled_`): set where one is queued, cleared as it runs;
// - the standard report the operator declined at the poll's question (`declinedStandard_`,
//   FrmStart.h): set where the operator answers No, or answers Yes and is told in a box that
//   the standard is not supported (the list lacks it); none where entering interactive mode
//   starts, where the device reports the standard chosen, and where the operator answers Yes
//   otherwise;
// - the shared values the link and its senders set, kept in qm::state() (model/SharedState.h);
//   none starts afresh where the link forgets the device or the port closes. `IsSendBlocked`:
//   set by a Local Mode answer taken; cleared by an Ack or Nack taken and by an identification
//   reply naming a known model (one taken outside an identification's count too); an editor's
//   send that holds sends sets it for its wait and clears it when the wait ends, whatever came
//   meanwhile. `VideoStatus`: the status byte of each status reply taken; 0 where a single
//   read or a status read starts its count, and a status read puts back after its quiet period
//   what its own wait took. `DeviceVideoStandard`: the standard each status reply names, when
//   the program knows it (another leaves it); emptied where a status wait starts its count,
//   which puts back after its quiet period what its own wait took. `FirmwareVersion`: the text
//   of each firmware reply taken (a short one leaves it); emptied where the About box's
//   firmware query starts its count. `IsAwaitingFirmware`: set where each attempt of that
//   query goes to write its request; cleared where the query ends (answered, out of attempts
//   or the port closed) and by each receive pass that takes something; while it is set, the
//   receiver takes nothing until 21 bytes wait. `PortAvailable`: set for each of ports 1 to 4
//   that opens when the probe tries it (ProbeComPorts, which the start runs once; it tries
//   none while the port is open); never cleared. The Com menu enables its entries by it, and
//   the start picks its port among them. `CurrentHardwareType`: set at start from the
//   settings' "HardwareType", and by SetHD7380 and SetHD7380Q and the Hardware Type menu's
//   handlers that call them: at start, from the menu offline, and for an identification reply
//   taken inside an identification's count unless the program is interactive (the handlers do
//   nothing then). Never cleared; the settings keep it at exit; nothing the link sends goes by
//   it. `CommandBytes` and `FrameBuffer`: the command and the frame the frame writer last went
//   to write, written or not; nothing decides on them. A window's `Highlighted` (CharWindows):
//   set by each window highlight to what it asked for, whatever the answer and also when it
//   sent nothing (one skipped, with sends blocked or the name hidden, leaves it); false for a
//   window loaded or added. The hover highlight sends only where it differs.
//
// Operator commands that are not changes run whenever the operator gives them, inside a
// change's wait included (the wait keeps the window usable; a dialog or a box such a command
// opens runs inside the wait, and the change's own code goes on only once the command has
// ended). Each touches only what is listed here, and the link decides on none of it; a command
// that needs more is made a change (rule 1). tests/ui_interactive/tst_operator_in_waits.cpp runs
// Save, Save As, Print, OffLine (alone, and followed by Interactive), Add and Remove Parameter,
// Hardware Type, the two sorts, the display base and the video standard list inside each kind
// of long work: Send Setup from its button, entering interactive mode, the setup New and Open
// send (Open with its dialog cancelled too), the poll's tick to a device that answers and to
// one that has gone silent. Comm Dialog, Stat Bar TimeOut, an editor's value, Exit and the
// page tabs are not in that table. None of the commands had to become a change.
// - File > Save, Save As: typing still pending applied (its sends put off); the file written
//   from the lists and the editors; interactive mode suspended around the save and resumed
//   (the program's mode, ui/main/ProgramMode.h, and what shows it: the poll's timer, the Mode
//   menu's check marks, panel 3's text and picture, the activity images); panel 4 ("File
//   <name> Saved ", or " not confirmed " when the disk did not confirm the save); the saved
//   flag, the current file's name, the window title. Inside New's or Open's setup nothing more
//   is suspended (that command holds interactive mode off and resumes it), and the current
//   name is already the one of what the lists hold: New names its configuration as it loads
//   the defaults and Open takes the file's name as it loads it, both before their setup's
//   waits. So a Save there writes the new configuration under its own name (a New never
//   written asks through the Save dialog when a New.qmk is there), never over the file that
//   was open. A device lost meanwhile leaves the program offline when the command ends.
// - File > Print: the same suspension; the window copied to the printer, under the title that
//   names the configuration it holds (as for Save); a box when nothing was printed.
// - Mode > OffLine: the program's mode goes offline and "InMode" is stored "Off"; the Mode
//   menu's check marks, the Hardware Type menu enabled, the poll's timer, the slate preview
//   cleared (its send put off, and dropped offline), the offline look of panels 2 and 3 and of
//   the indicator; what the link knew of the device forgotten (once the running change has
//   ended: that change goes on with what its own exchanges learnt). It wins over whatever runs when
//   it comes: entering, waiting or running, ends offline; a file command's suspension (New's or
//   Open's setup, a Save, a Print) ends offline instead of resuming, and shows it then; Send Setup
//   goes on to its end with no poll after it; the poll's tick asks and sends nothing more. The port
//   stays open; what the editors put off sends nothing once offline. Mode > Interactive chosen
//   after it, in the same wait, does not undo it: the work still ends offline, and entering
//   runs afresh once it has ended (the device identified anew, the setup sent). "InMode" keeps
//   that last choice ("On"): a poll's tick that gives up meanwhile stores nothing over it.
// - Options > Comm Dialog On Off: the byte monitor and the Get ID, Send and Broad buttons
//   shown or hidden (with the monitor hidden a flood of bytes gets no Select Mode).
// - Options > Stat Bar TimeOut: the period of the status clear timer, which empties the panels
//   offline, only while no wait of the link runs and Send Setup is not running.
// - Options > Add New Parameter, Remove Parameter: their dialogs; entries added to or removed
//   from the parameter list, the grid laid out again (in interactive mode the rows whose value
//   changes put their sends off), the saved flag. Send Setup sends the entries as they stood at
//   its start (one removed since is skipped, one added is left for the next run; in
//   interactive mode its own row sends it, put off); a parameter's send finds its entry when it
//   runs, by class, number and description and by how many entries of that key come before
//   it.
// - Options > Hardware Type: nothing while interactive, and its entries are disabled from the
//   start of entering until the program is offline again (a file command's suspension
//   included); offline its check marks, the hardware type kept in the settings, the HD7380Q
//   frames shown or hidden. What goes out for an HD7380Q goes by the identified device, not by
//   this menu.
// - The parameter grid's Class and Description sorts: the list's order and the rows; a value
//   written to a row's spin control puts its send off, and the send finds its entry the same
//   way when it runs; a sort never swaps two entries of one key.
// - Value (Hex/Dec): the display base, the value texts, the list's values taken from the rows
//   as shown; no send.
// - The page tabs, the scroll bars, the tool band: layout only.
// - The video standard list: the standard chosen, the process modes and limits that follow it
//   (their value changes put their sends off), the saved flag; it sends nothing itself. Chosen
//   during the poll's wait, the tick compares the device's report with it and may ask.
// - An editor's value (a check box, list, spin control or text box): stored in the lists; in
//   interactive mode its send is a change, put off.
// - The saved flag an edit clears (an editor's value, a parameter added or removed, the video
//   standard list) stays cleared when the edit comes during New's or Open's setup: they mark
//   what they loaded saved before its waits, not after them.
// - File > Exit, closing the window: put off like a change while the link is busy, so it runs
//   only where a change could start.
// Help > Contents is disabled. Everything else the operator starts is a change (rule 1).
//
// 1. A change is one piece of work that talks to the device: an editor's send, New and Open
//    (with the save they offer and the configuration they send), Mode > Interactive, Options >
//    Com1 to Com4, Standard Select Mode and Char Inserter, Help > About (the firmware query),
//    a link button, Send Setup, the poll's tick, the hover highlight. It starts through
//    WhenIdle (RunIfFree for the poll, which skips a tick rather than queue it).
// 2. A change starts at once only at the top of the event loop: no change running, no link
//    wait, message box, dialog or menu open, nothing put off waiting before it, and not inside
//    the delivery of the operator's press (the focus change it makes included). Otherwise it
//    is put off. A change started while a press is delivered would run its waits under the
//    press: the release would come before the pressed control has seen its press, and the
//    click would be lost. Put off, it runs right after, and the click lands.
// 3. Put-off work runs only from the top of the event loop, never inside a wait, a box, a
//    dialog or a menu, whoever opened it; in the order it came, one change per pass of the
//    event loop. A change put off for a target (a window, a parameter: what it changes, never
//    where it is shown) replaces one for the same target still waiting, and reads its values
//    when it runs.
// 4. Inside a change, the depth at which code runs is counted from the change's own start:
//    the link's waits, the boxes and the event loops (dialogs, boxes) opened since. The
//    change's own code runs at depth 0, whatever menu or list is open meanwhile (a menu runs
//    no event loop of its own: when a wait ends with it still up, the change goes on as it
//    would without it). At depth 0 it may send several commands and start further changes:
//    those run inside it, at once and in its order, ahead of anything put off meanwhile.
//    Code deeper down is a handler inside one of its waits or boxes: its changes are put off.
// 5. Every exchange start is checked, nested ones included: an exchange begun outside every
//    change, or from a handler inside a change's wait or box, is a fault of its caller. It
//    sends nothing, counts as not acknowledged and is logged once; a test run ends at once
//    (QM_STRICT_LINK_GATE). The exchange patterns check it; only the link writes to the
//    serial line.
// 6. The first time a change finds the device lost (silent, too late, its port gone, stalled
//    or closed) the change says so once and ends: its later commands send nothing and show
//    nothing, and the program goes offline once (DeviceLink::LoseDevice).
// 7. The receiver sends nothing: what a reply asks for (Select Mode and the broadcast notice's
//    box, Select Mode against a flood) is put off, once however often the device repeats it,
//    and is dropped when the port closed or the device was lost before it runs; it never opens
//    a port. Every box the link shows of its own accord (a port that vanished, the
//    clear-to-send timeout, the box of a frame the device should not send: an unknown command,
//    a wrong packet id or address, an invalid identity; the broadcast notice's box) follows one
//    rule, decided in one place (DeviceLink::showOwnBox): it opens at once when no box, dialog
//    or menu is open, whoever opened it, inside a change's wait and in a change's own code
//    alike; otherwise it is put off to the top of the event loop, once for a text however often
//    it is asked for. Going offline never waits for it. A change's own report (a refused
//    command, a silent device) is a step of that change and opens where the change stands.

namespace qm {

class LinkGate : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit LinkGate(int retryMs, QObject* parent = nullptr);

    // Runs `action` as a change now when the link is free, or as part of the change whose own
    // code calls it; otherwise puts it off (rule 3).
    void WhenIdle(Action action, const QString& target = {});
    // Always puts `action` off, even when the link is free: for the receiver, whose handlers
    // may run inside any wait.
    void Later(Action action, const QString& target = {});
    // Runs `action` as a change now when the link is free; otherwise does nothing.
    bool RunIfFree(const Action& action);
    // True when an exchange started from here would run now: the link is free, or the caller
    // is the running change's own code.
    bool MayStartNow() const;
    bool inChange() const { return inChange_; }
    int putOffCount() const { return int(putOff_.size()); }

    // The link's own waits, counted for the depth at which code runs.
    void enterWait() { ++waits_; }
    void leaveWait() { --waits_; }
    // Tells whether a dialog or a menu of the window is open (a modal widget or a popup): no
    // change starts then (rule 2). The link has no widgets of its own; the main window gives
    // it this.
    void setModalCheck(std::function<bool()> check) { modalCheck_ = std::move(check); }
    // Runs at the end of every change, before anything put off meanwhile may start.
    void setChangeEnded(Action ended) { changeEnded_ = std::move(ended); }
    // A box, a dialog or a menu is open, whoever opened it: a box shown now would open over it.
    bool overlayOpen() const;

    // Every exchange pattern calls it before it sends, nested ones included. False for an
    // exchange begun outside a change or from inside a change's wait or box (rule 5): it is
    // logged (the run ends in tests), and the pattern sends nothing.
    bool checkExchangeStart() const;

    // What the running change has met so far; nothing outside a change.
    struct ChangeState {
        bool lost = false; // the device was lost and the change said so
        bool late = false; // an answer came after its wait had ended
    };
    ChangeState& change() { return change_; }
    const ChangeState& change() const { return change_; }

protected:
    // Notes the delivery of the operator's press (rule 2).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void noteInputDelivery();

private:
    // Where code runs: the link's waits, the boxes open, the event loops running.
    struct Level {
        int waits = 0;
        int prompts = 0;
        int loops = 0;
    };
    Level level() const;
    // How deep the code now running is: inside a change, counted from the change's start (its
    // own code runs at 0); outside, inside waits, boxes, dialogs and menus.
    int depth() const;
    bool atTop() const { return depth() == 0; }
    void runChange(const Action& action);
    void putOff(Action action, const QString& target);
    void schedule();
    void runPutOff();

    struct PutOff {
        QString target;
        Action action;
    };
    QList<PutOff> putOff_;
    bool inChange_ = false;
    bool scheduled_ = false;
    int waits_ = 0;
    Level changeStart_; // where the running change began
    // An input event is being delivered; cleared from the top of the event loop after it.
    bool inputDelivery_ = false;
    ChangeState change_;
    std::function<bool()> modalCheck_;
    Action changeEnded_;
    // Put-off work that found a box, a dialog or a menu open looks again after this long.
    QTimer retry_;
};

} // namespace qm
