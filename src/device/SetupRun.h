#pragma once

#include "Commands.h"
#include "SetupHost.h"

#include <QString>

// One Send Setup run: the video standard check, the configuration sequence and the closing
// status request, with the exchanges they share. Used by SendSetup only.
//
// A run that finds the port closed after an exchange (it was never opened, or the device
// vanished and the link went offline) sends nothing more: the frame writer or the
// clear-to-send message has told the operator once, and every later step would only repeat
// it. The remaining steps still restore their controls' colours.

namespace qm {

class DeviceLink;
class LinkTimer;

class SetupRun {
public:
    SetupRun(DeviceLink& link, SetupHost& host) : link_(link), host_(host) {}

    enum class Check { Send, StartOver, Finish };

    void Start();
    Check CheckVideoStandard();
    void SendConfiguration(); // the configuration sequence
    void ClosingRequest();
    void Finish();

private:
    // Status request: `VideoStatusRequest` with the status wait; DeviceVideoStandard
    // emptied before.
    void statusRequest();
    // Acknowledged exchange of `command` on `timer`; `failure` in a box when not
    // acknowledged. True when acknowledged (or when nothing could be sent any more).
    bool exchange(const CommandList& command, LinkTimer& timer, const QString& failure);
    // Unacknowledged send.
    void sendOnly(const CommandList& command);
    bool portLost();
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
    SetupConfiguration editors_;
    bool stopped_ = false; // the port was found closed: nothing more is sent
};

} // namespace qm
