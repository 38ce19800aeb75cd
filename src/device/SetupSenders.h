#pragma once

#include "SetupHost.h"

#include <QtGlobal>

// The senders that read the main window's editors (through a SetupHost) besides the shared
// lists: one character window, its highlight on the device, one parameter, the virtual
// slate, and the whole configuration.

namespace qm {

class DeviceLink;

// One character window as just edited, shown highlighted; "Window Assignment error" when
// not acknowledged; in interactive mode the slate follows, whatever the answer.
void SendWindow(DeviceLink& link, SetupHost& host, qint16 Index);

// Window `Index` with the highlight `Flag` (0 or 0x80), recorded in its `Highlighted`
// whatever the answer ("ACK LOST" in panel 1 when not acknowledged). Nothing while
// `IsSendBlocked` is set or the window's name label is hidden.
void SetWindowHighlight(DeviceLink& link, SetupHost& host, qint16 Index, qint16 Flag);

// ParameterList[Index], except classes 25 and 1; the wait always lasts the whole `dPause`.
void SendParameter(DeviceLink& link, qint16 Index);

// In interactive mode and unless `IsSendBlocked`: the slate on (Preview) or the slate mode.
void SendSlate(DeviceLink& link, SetupHost& host);

// The whole configuration: the device's video standard checked (and settled with the
// operator), every setting sent in order, "7380 Configuration Complete. " at the end.
// The poll and the six link buttons are off while it runs and restored on every path.
void SendSetup(DeviceLink& link, SetupHost& host);

} // namespace qm
