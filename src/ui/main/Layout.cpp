// Layout and focus: the tool band spans the window, the pages stand under it, the byte
// monitor above the status bar; the window's own activation allows the poll.
#include "FrmStart.h"
#include "MessageBoxPrompt.h"
#include "model/SharedState.h"

#include <QEvent>

namespace qm {

// The window's size is its own (menu bar, pages and status bar), not its frame's: the
// window manager's frame is known only after the window is first shown, so a frame size kept
// at the close would be applied to the inside at the next start, and the window would grow
// by the frame at every start. Its place is the frame's top left corner, which move() takes
// and frameGeometry() gives back before and after the first show alike.
double FrmStart::windowHeightTwips() const {
    return twips(height());
}
double FrmStart::windowWidthTwips() const {
    return twips(width());
}
double FrmStart::windowTopTwips() const {
    return twips(frameGeometry().y());
}
double FrmStart::windowLeftTwips() const {
    return twips(frameGeometry().x());
}

void FrmStart::setWindowHeightTwips(double h) {
    resize(width(), std::max(0, px(h)));
    if (!isVisible()) Form_Resize(); // a hidden window gets its resize event only when shown
}

void FrmStart::setWindowWidthTwips(double w) {
    resize(std::max(0, px(w)), height());
    if (!isVisible()) Form_Resize();
}

void FrmStart::setWindowTopTwips(double t) {
    move(frameGeometry().x(), px(t));
}

void FrmStart::setWindowLeftTwips(double l) {
    move(px(l), frameGeometry().y());
}

namespace {
double monitorTop(double windowHeight, const QWidget* statusBar, const QWidget* monitor) {
    return windowHeight - twips(statusBar->height()) - twips(monitor->height()) - 750;
}
} // namespace

void FrmStart::Form_Resize() {
    CoolBar1->resize(px(windowWidthTwips() - 100), CoolBar1->height());
    const int pagesTop = CoolBar1->y() + CoolBar1->height();
    for (Frame* page : {inputs.fCodes, outputs.fOutputs, windows.fWindows, parameters.fParameters,
                        options.fOptions})
        page->move(page->x(), pagesTop);
    tInput->move(tInput->x(), px(monitorTop(windowHeightTwips(), StatBar, tInput)));
    tInput->resize(px(twips(CoolBar1->width()) - 100), tInput->height());
    downConverter.fDownConverter->move(downConverter.fDownConverter->x(), pagesTop);
}

void FrmStart::CoolBar1_HeightChanged(float newHeightTwips) {
    const int pagesTop = CoolBar1->y() + px(newHeightTwips);
    for (int i = 0; i <= 5; ++i)
        pageFrame(i)->move(pageFrame(i)->x(), pagesTop);
    tInput->move(tInput->x(), px(monitorTop(windowHeightTwips(), StatBar, tInput)));
    tInput->resize(px(twips(CoolBar1->width()) - 100), tInput->height());
}

void FrmStart::Form_GotFocus() {
    state().IsPollAllowed = true;
}

// Form_Deactivate and Form_LostFocus are members of the hover highlight.

void FrmStart::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    runGuarded([this] { Form_Resize(); });
}

bool FrmStart::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        runGuarded([this] { Form_GotFocus(); });
        break;
    case QEvent::WindowDeactivate:
        // A message box of our own takes the activation; the operator has not left.
        if (!isOwnPromptOpen()) {
            runGuarded([this] {
                Form_Deactivate();
                Form_LostFocus();
            });
        }
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

} // namespace qm
