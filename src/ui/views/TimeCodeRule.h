#pragma once

// The time-code assignment rule: which VITC modes the current operating mode offers and which
// sources each time-bits and user-bits list holds. The start-up fill and the database
// defaults both apply it after disabling the three VITC-mode options and emptying the ten
// source lists, each in its own order.

namespace qm {

class FrmStart;

// How an applying row's VITC-mode option is written: the start-up fill selects it before it
// enables it, the database defaults enable it first.
enum class OptionWrite { SelectThenEnable, EnableThenSelect };

// For every "Time Code Assignments" row of OperatingModeName not marked "Ignore1", in table
// order: enables and selects its VITC-mode option and appends the sources of its
// "Field Value" to the list its "Field Name" names.
void AssignTimeCodeSources(FrmStart& f, OptionWrite order);

// For the selected VITC mode: selects the first entry of every source list that has one and
// shows the line frames for that many lines.
void SelectTimeCodeDefaults(FrmStart& f);

} // namespace qm
