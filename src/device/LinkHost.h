#pragma once

#include <QString>

// What the device link needs of the main window beyond the link state (LinkState.h): the
// Mode menu and the poll, the Hardware Type menu, the Standard Select Mode check marks and
// the hardware-type frames. The main window implements it; tests fake it. Every function
// has a no-op default, so a host overrides only what it has.

namespace qm {

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // `setChecks` with "off" or "inter". The link calls it with "off" only:
    // from `bClose_Click` and `ClosePort` while the port is open, before it closes. The
    // host does the whole of setChecks "off" (menus, `InterTime`, `chPrev`, and the
    // link-side effects, for which LinkState::showOffline() exists).
    virtual void setChecks(const QString& mode) { (void)mode; }

    // `ClosePort` steps 3 and 4: disable the poll timer `InterTime`; uncheck `mnuInter`
    // and check `mnuOff`.
    virtual void stopPoll() {}
    virtual void setModeMenuOffline() {}

    // Hardware Type menu handlers, run by the identification reply. They do
    // nothing while interactive; otherwise they set the check marks and
    // `CurrentHardwareType` and call DeviceLink::SetHD7380 / SetHD7380Q.
    virtual void mnuHD7380_Click() {}
    virtual void mnuHD7380Q_Click() {}

    // `SetHD7380` / `SetHD7380Q`: show (true) or hide (false) the frames
    // `fSDIProgramOut`, `fProcessingMode` and `fFilters`.
    virtual void showHD7380QFrames(bool shown) { (void)shown; }

    // The video-status reply's Standard Select Mode check marks: manual checks `mnuMan`
    // and unchecks `mnuAuto`; automatic does the reverse.
    virtual void setStandardSelectChecks(bool manual) { (void)manual; }

    // The program's mode is interactive (the Mode menu's `mnuInter` check mark shows it).
    virtual bool isInteractive() const { return false; }
    // The device is lost (silent or too late in interactive mode, Send Setup ended by
    // silence, its port gone, stalled or found closed): the link has said so in one box. The
    // host takes the program offline, with the poll stopped; while a file command has
    // interactive mode suspended, when that command ends instead of resuming it. "InMode" is
    // left as it is: it keeps the mode the operator last asked for.
    virtual void deviceLost() {}
};

} // namespace qm
