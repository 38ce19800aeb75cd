#include "MessageBoxPrompt.h"

#include "platform/PromptService.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSpacerItem>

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

// The width a title bar needs to show the box's title whole: window managers draw it in a
// bold face beside the window's icon and its three buttons, each about as wide as the bar is
// high, with some room at both ends. A short question ("Go Interactive? ") made a box
// narrower than that, and the title showed cut ("7380-...mark").
int titleBarWidth(const QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int barHeight = metrics.height() + 8;
    return metrics.horizontalAdvance(box.windowTitle()) + 4 * barHeight + 2 * metrics.height();
}

// A message box sizes itself to its text and buttons; a spacer across its layout makes it at
// least as wide as its title bar needs.
void holdTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(
        new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// A Yes/No question is answered by its Yes or No button only. Qt takes Escape, and closing
// the box by its frame, for No: at "Save Changes before Exit?" that discarded every edit, also
// when the Escape had been pressed during a wait, before the question was even shown.
class ButtonsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore(); // the box stays open
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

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
        box.installEventFilter(new ButtonsOnly(&box));
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    holdTitle(box);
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
        // Closing an OK-only box by its frame is its OK. A Yes/No question ended other than
        // by its buttons (only code can end it so) counts as No.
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
