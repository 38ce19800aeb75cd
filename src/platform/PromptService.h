#pragma once

#include <QString>
#include <functional>

// Message boxes and questions go through one service, so tests can script the answers and
// see every text the program shows. The program's own service shows a message box titled
// with the application title.

namespace qm {

enum class PromptIcon { None, Information, Exclamation, Critical, Question };
enum class PromptButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

struct Prompt {
    QString text;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
    QString title; // empty: the application title
};

using PromptHandler = std::function<PromptAnswer(const Prompt&)>;

// Shows a prompt through the installed handler. Without one, OK-only boxes answer Ok and
// questions answer their first button (nothing blocks).
PromptAnswer showPrompt(const Prompt& prompt);

// Convenience forms.
void MsgBox(const QString& text, PromptIcon icon = PromptIcon::None);
bool AskYesNo(const QString& text); // true on Yes

// How many prompts are open now (each runs its own event loop while it waits for an answer):
// the device link tells by it whether a handler runs inside a box shown during an exchange.
int promptsOpen();

// Installs a handler and returns the one it replaced.
PromptHandler setPromptHandler(PromptHandler handler);

} // namespace qm
