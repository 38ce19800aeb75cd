#pragma once

// What accessibility tools see of the spin control `UpDown`: a spin box whose value, minimum
// and maximum they read and set the way they do a QSpinBox's. The range is reported as
// numbers, the smaller bound as the minimum, also for a vertical control whose Min lies above
// its Max; "increase" moves towards the larger number. A value set by a tool is kept in the
// range and raises the control's change like an arrow.

namespace qm {

// Registers the interface with Qt's accessibility once; the spin control calls it.
void installUpDownAccessibility();

} // namespace qm
