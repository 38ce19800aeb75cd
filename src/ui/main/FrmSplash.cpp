/*
 * Shows the splash picture, then makes and loads the main window inside Form_Load; the Pause timer
 * is enabled only after that load, so the pause runs from its end. When it ticks, the splash
 * hides, shows the main window and closes. The main window is held in the caller's pointer, so it
 * outlives the splash.
 */
#include "FrmSplash.h"

#include "FrmStart.h"
#include "Pictures.h"
#include "UiTimings.h"
#include "platform/HandlerGuard.h"
#include "ui/controls/FormTimer.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace qm {

FrmSplash::FrmSplash(std::unique_ptr<FrmStart>& mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("7380 Quillomark"));
    // Closing deletes the splash; the main window is not affected, since only a reference to the
    // caller's pointer is kept.
    setAttribute(Qt::WA_DeleteOnClose);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(splashPicture());
    Image1->adjustSize();
    Pause = new FormTimer(uiTimings().Pause, this);
    Pause->setObjectName(QStringLiteral("Pause"));
    connect(Pause, &FormTimer::tick, this, guarded([this] { Pause_Timer(); }));
}

void FrmSplash::Form_Load() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, 1024x768 is assumed, which puts the splash at (256, 192).
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    move(static_cast<int>(screenSize.width() * 0.25f),
         static_cast<int>(screenSize.height() * 0.25f));
    resize(Image1->size());
    Image1->move(0, 0);
    show();
    // Let the splash be drawn before the long load runs inside this handler.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    mainWindow_ = std::make_unique<FrmStart>();
    mainWindow_->Form_Load();
    emit mainWindowLoaded();

    Pause->setEnabled(true); // the pause counts from the end of the load
}

void FrmSplash::Pause_Timer() {
    // Stops the timer first, so the handover runs only once.
    Pause->setEnabled(false);
    hide();
    if (mainWindow_) mainWindow_->show();
    close(); // unloads the splash
}

} // namespace qm
