#pragma once

#include "Commands.h"
#include "SetupHost.h"

#include <QList>
#include <QString>

// One Send Setup run: the video standard check, the configuration sequence and the closing
// status request, with the exchanges they share. Used by SendSetup only.
//
// A run that finds the port closed after an exchange (it was never opened, or the device
// vanished and the link went offline) sends nothing more: the frame writer or the
// clear-to-send message has told the operator once, and every later step would only repeat
// it. The remaining steps still restore their controls' colours.
//
// Every step reads the editors at the moment it sends: the operator may edit while the run
// goes on, and what they leave is what the device gets. The steps that walk a list (the
// parameters, the windows) fix what they send when they start, each entry by its key and as
// which copy of that key it stands (a file may hold a pair twice; every window the table does
// not name has number 0), and look each one up when they send it: every entry goes out once,
// and a sort or a relayout meanwhile skips none and sends none twice.
//
// A device that stops answering is reported once: a step that got no answer at all keeps its
// message back until the next step has been answered; when that one got no answer either, the
// run ends with one message naming what the device was sent when it went silent. An answer
// that comes after its step's wait counts as none. A device under local control ends the run
// at its first such answer; a refused step shows its own message, and the run counts the steps
// not acknowledged: it reports the configuration complete only when there were none.

namespace qm {

class DeviceLink;
class LinkTimer;

class SetupRun {
public:
    // `startedOver`: this round follows a change of standard sent by the round before.
    SetupRun(DeviceLink& link, SetupHost& host, bool startedOver = false)
        : link_(link), host_(host), startedOver_(startedOver) {}

    enum class Check { Send, StartOver, Finish };

    void Start();
    Check CheckVideoStandard();
    void SendConfiguration(); // the configuration sequence
    void ClosingRequest();
    void Finish();

private:
    // Status request: `VideoStatusRequest` with the status wait; DeviceVideoStandard
    // emptied before. True when the device answered nothing at all.
    bool statusRequest();
    // Acknowledged exchange of `command` on `timer`; `failure` in a box when not
    // acknowledged. True when acknowledged (or when nothing could be sent any more). `name`
    // says what the step sends ("character size").
    bool exchange(const CommandList& command, LinkTimer& timer, const QString& failure,
                  const QString& name);
    // A step's outcome: silence, local mode, a refusal (its `failure`, if any, shown).
    bool judge(bool acknowledged, const QString& name, const QString& failure);
    // Unacknowledged send.
    void sendOnly(const CommandList& command);
    bool portLost();
    // The editors as they stand now.
    SetupConfiguration editors() { return host_.gatherSetup(); }
    // After a step: whether it got no answer at all. The first such step keeps its message
    // (`failure`; none when empty) back; the second in a row ends the run with one message
    // naming the first (`name`). True when the step's own message is not to be shown now.
    bool noteSilence(bool silent, const QString& name, const QString& failure);
    // The slate as the editors show it (Preview on, or the slate mode).
    void sendSlateAsShown();
    // Shows the message kept back for a step without any answer.
    void showHeldFailure();
    void highlight(SetupControl control, int index, bool on) {
        host_.highlight(control, index, on);
    }

    // The sequence's steps, in order.
    void sendParameters();
    void sendVitcMode();
    void sendAssignments(int first, int count);
    void sendVitcOutput();
    void sendWhiteFlag();
    void sendVitcLines();
    void sendCharStyle();
    void sendCharInserter(bool on, const QString& failure);
    void sendCharSize();
    void sendSlateDuration();
    void sendSlateMode();
    void sendDownConverter();
    void sendWindows();
    void sendWindowHighlights();
    void sendClosing();

    DeviceLink& link_;
    SetupHost& host_;
    bool startedOver_ = false;
    bool stopped_ = false; // the port was found closed, or the device stopped answering
    int refused_ = 0;      // steps the device did not acknowledge (refused, or no answer)
    // The last step got no answer at all: its name and its failure message, not yet shown.
    bool silentStepHeld_ = false;
    QString silentName_;
    QString heldFailure_;
};

} // namespace qm
