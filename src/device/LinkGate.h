#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The gate of the device link: who may talk to the device, and when. Everything the link
// does with the device happens inside a change; this file is the whole of the rules.
//
// 1. A change is one piece of work that talks to the device: an operator's edit with the
//    commands it sends, a menu command, a link button, Send Setup, New or Open with the
//    configuration they send, the poll's tick, the About box's query. It starts through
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
    // Put-off work that found a box, a dialog or a menu open looks again after this long.
    QTimer retry_;
};

} // namespace qm
