#pragma once

// The program's own prompt service: every message and question in a message box titled
// "7380-Quillomark"; Yes/No questions default to Yes and are answered only by their Yes or
// No button (Escape and the frame's close do nothing there). A box's text is plain text, as
// every label's is (ui/controls/PlainText.h); no box here sets an informative text, which
// stays Qt's automatic format.

namespace qm {

void installMessageBoxPrompts();

// True while one of our own message boxes is open.
bool isOwnPromptOpen();

} // namespace qm
