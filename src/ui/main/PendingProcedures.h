#pragma once

class QString;

// Procedures the main window calls whose bodies come with later work: the whole-configuration
// sender of the link.

namespace qm {

class DeviceLink;

// `SendSetup`: sends the configuration shown in the main window to the device.
void SendSetup(DeviceLink& link);

} // namespace qm
