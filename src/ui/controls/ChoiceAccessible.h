#pragma once

// What accessibility tools see of the window's option buttons and drop-down lists.
// - An option button (OptionButton) is a radio button: its group, not Qt's automatic
//   exclusivity, keeps one selected, and Qt would report such a button as a check box. Its
//   toggle action selects it as a click does.
// - A drop-down list (ComboList) is named by its accessible name (its label's text), as the
//   other editors are, and carries its selected text as its value: Qt names a list by its
//   value on Linux, so a tool read "1080i/60" where the operator needs "Video Standard". A
//   list without a name of its own keeps its value as its name. Its parts (the drop-down
//   and the edit field) and its show-menu action are those of any list; the drop-down's
//   selected item is the entry shown (ComboList keeps it so, also before it first opens).

namespace qm {

// Registers both with Qt's accessibility once; the controls call it as they are made.
void installChoiceAccessibility();

} // namespace qm
