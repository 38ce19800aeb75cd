/*
 * Routes every message box and question through one installed handler and counts the prompts
 * currently inside it. Without a handler, each prompt answers at once.
 */
#include "PromptService.h"

#include <utility>

namespace qm {

namespace {
PromptHandler& handler() {
    static PromptHandler h;
    return h;
}
int openCount = 0;
} // namespace

int promptsOpen() {
    return openCount;
}

PromptAnswer showPrompt(const Prompt& prompt) {
    if (handler()) {
        ++openCount;
        // Its destructor lowers the count even when the handler throws, so promptsOpen never stays
        // raised.
        const struct Closed {
            ~Closed() { --openCount; }
        } closed;
        return handler()(prompt);
    }
    switch (prompt.buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    // Ok and OkCancel boxes answer Ok.
    default:
        return PromptAnswer::Ok;
    }
}

void MsgBox(const QString& text, PromptIcon icon) {
    showPrompt({text, PromptButtons::Ok, icon, {}});
}

bool AskYesNo(const QString& text) {
    return showPrompt({text, PromptButtons::YesNo, PromptIcon::Question, {}}) == PromptAnswer::Yes;
}

PromptHandler setPromptHandler(PromptHandler h) {
    return std::exchange(handler(), std::move(h));
}

} // namespace qm
