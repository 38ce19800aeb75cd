#pragma once

// The program's mode, one value of its own. The Mode menu's check marks, the poll's timer and
// panel 3 only show it; everything that decides reads it here: the editors' and senders'
// "interactive?" (SetupHost/LinkHost::isInteractive), the poll's tick, the status clear, the
// Hardware Type menu, the About box's firmware query, the hover highlight, the end of
// entering and the end of every file command's suspension.
//
// - Offline: nothing is sent by the editors, no poll.
// - Entering: Mode > Interactive was asked for; entering waits for the link or identifies the
//   device. Still offline for the editors and the menus.
// - Interactive: the editors send, the poll runs (held while a change needs the link alone).
// - Suspended: a file command (New, Open, Save, Save As, Print) holds interactive mode off
//   around its work; it returns to interactive when the command ends.
//
// Marks say how a step in between ends:
// - offline asked: Mode > OffLine was chosen since interactive mode was last asked for. An
//   entering that waits or runs ends offline, and so does a suspension: the operator's last
//   choice wins over whatever ran when it came.
// - device lost: the link lost the device (or its port) while a file command held interactive
//   mode off: the command ends offline instead of resuming.
// - left offline: the program went offline while entering ran, or Mode > OffLine came while a
//   file command held interactive mode off. That entering or command ends offline even when
//   Mode > Interactive came after it: going offline made the link forget the device, so the
//   entering asked for last runs afresh once it has ended (identifies the device, sends the
//   setup) rather than the program going on interactive with no device identified.

namespace qm {

class ProgramMode {
public:
    enum class State { Offline, Entering, Interactive, Suspended };

    State state() const { return state_; }
    bool interactive() const { return state_ == State::Interactive; }
    bool offlineAsked() const { return offlineAsked_; }
    bool deviceLost() const { return deviceLost_; }
    // How many modes the operator has chosen so far (Mode > Interactive or OffLine, the
    // start-up's Yes): work that ran across a choice leaves the stored mode to it.
    unsigned choices() const { return choices_; }

    // Mode > Interactive, or Yes to the start-up question: an OffLine chosen before is
    // superseded; from offline, entering is on its way. After an OffLine during a running
    // entering or a file command, the entering asked for now runs once that one has ended
    // offline (left offline, above).
    void askInteractive() {
        ++choices_;
        offlineAsked_ = false;
        if (state_ == State::Offline) state_ = State::Entering;
    }
    // Mode > OffLine, before the program goes offline (goOffline).
    void askOffline() {
        ++choices_;
        offlineAsked_ = true;
        if (state_ == State::Suspended) leftOffline_ = true;
    }

    // Entering starts to run. False when there is nothing to enter: OffLine was chosen since it
    // was asked for, or the program is interactive already.
    bool startEntering() {
        if (offlineAsked_ || state_ == State::Interactive || state_ == State::Suspended)
            return false;
        state_ = State::Entering;
        leftOffline_ = false;
        return true;
    }
    // Entering has identified the device or not. Interactive only when it did and nothing took
    // the program offline meanwhile (OffLine, the port lost); true then.
    bool finishEntering(bool identified) {
        if (identified && !offlineAsked_ && !leftOffline_ && state_ == State::Entering) {
            state_ = State::Interactive;
            return true;
        }
        state_ = State::Offline;
        return false;
    }

    // A file command holds interactive mode off; false (nothing held) when not interactive.
    bool suspend() {
        if (state_ != State::Interactive) return false;
        state_ = State::Suspended;
        deviceLost_ = false;
        leftOffline_ = false;
        return true;
    }
    // The file command has ended: interactive again (true), or offline when OffLine was chosen
    // or the device lost meanwhile, an Interactive chosen after the OffLine included (false:
    // the caller shows the program offline).
    bool resume() {
        const bool offline = offlineAsked_ || deviceLost_ || leftOffline_;
        deviceLost_ = false;
        leftOffline_ = false;
        state_ = offline ? State::Offline : State::Interactive;
        return !offline;
    }

    // The program goes offline: Mode > OffLine, the poll giving up, the device or its port lost,
    // the close. True when it leaves interactive mode now, and the caller shows it. Entering
    // ends offline when it looks again; a suspended command ends offline when it ends.
    bool goOffline() {
        switch (state_) {
        case State::Offline:
            return false;
        case State::Entering:
            state_ = State::Offline;
            leftOffline_ = true; // a running entering ends offline, asked again or not
            return false;
        case State::Interactive:
            state_ = State::Offline;
            return true;
        case State::Suspended:
            if (!offlineAsked_) deviceLost_ = true; // not the operator's choice: the link's
            return false;
        }
        return false;
    }

private:
    State state_ = State::Offline;
    bool offlineAsked_ = false;
    bool deviceLost_ = false;
    bool leftOffline_ = false;
    unsigned choices_ = 0;
};

} // namespace qm
