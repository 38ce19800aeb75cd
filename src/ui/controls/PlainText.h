#pragma once

// The one rule for text shown in labels: every label of the program, and every label Qt makes
// for it (a message box's text, a tooltip, a file dialog's captions), shows its text as plain
// text. No text of the program relies on markup. Installed once, at the program's start.

namespace qm {

void installPlainText();

} // namespace qm
