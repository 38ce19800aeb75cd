#include "MessageBoxPrompt.h"

#include "platform/PromptService.h"

#include <QApplication>
#include <QMessageBox>

namespace qm {

namespace {

int openBoxes = 0;

QMessageBox::Icon iconOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Exclamation:
        return QMessageBox::Warning;
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

PromptAnswer show(const Prompt& prompt) {
    QMessageBox box(iconOf(prompt.icon),
                    prompt.title.isEmpty() ? QStringLiteral("7380-Quillomark") : prompt.title,
                    prompt.text, QMessageBox::NoButton, QApplication::activeWindow());
    switch (prompt.buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    ++openBoxes;
    const int pressed = box.exec();
    --openBoxes;
    switch (pressed) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        // Closing an OK-only box by its frame is its OK; a question closed so is its No.
        return prompt.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
    }
}

} // namespace

void installMessageBoxPrompts() {
    setPromptHandler(show);
}

bool isOwnPromptOpen() {
    return openBoxes > 0;
}

} // namespace qm
