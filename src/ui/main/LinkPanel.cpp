// The main window's side of the device link: the link buttons call the link's handlers, and
// the status bar, the link indicator, the activity images, the buttons' enabled state and
// the byte monitor show the link state. Everything that connects the window to the link is
// here.
#include "DisplayRefresh.h"
#include "FrmStart.h"
#include "UiTimings.h"
#include "device/SetupSenders.h"

#include <QApplication>
#include <QScopeGuard>

namespace qm {

void FrmStart::connectLink() {
    // The buttons open, close or talk to the port: once the exchange in progress, if any, has
    // been judged.
    const auto whenFree = [this](void (DeviceLink::*click)()) {
        return guarded([this, click] { link.WhenIdle([this, click] { (link.*click)(); }); });
    };
    connect(bOpen, &QPushButton::clicked, &link, whenFree(&DeviceLink::bOpen_Click));
    connect(bClose, &QPushButton::clicked, &link, whenFree(&DeviceLink::bClose_Click));
    connect(bGetID, &QPushButton::clicked, &link, whenFree(&DeviceLink::bGetID_Click));
    connect(bSend, &QPushButton::clicked, &link, whenFree(&DeviceLink::bSend_Click));
    connect(bBroad, &QPushButton::clicked, &link, whenFree(&DeviceLink::bBroad_Click));
    on(bSConfig, &QPushButton::clicked, &FrmStart::bSConfig_Click);
    // Put-off work waits while a dialog or a menu is open, not only a box of the program's.
    link.setModalCheck([] {
        return QApplication::activeModalWidget() != nullptr ||
               QApplication::activePopupWidget() != nullptr;
    });
    // The link state changes several times per command; the window shows it from one
    // refresh of what changed (DisplayRefresh.h).
    display_ = new DisplayRefresh(
        uiTimings().DisplayRefresh, [this] { showLinkState(); }, this);
    connect(&linkState(), &LinkState::changed, display_, &DisplayRefresh::linkStateChanged);
    showLinkState();
}

void FrmStart::showLinkState() {
    const LinkState& s = linkState();
    for (int panel = 1; panel <= 4; ++panel)
        if (StatBar->panelText(panel) != s.panel(panel))
            StatBar->setPanelText(panel, s.panel(panel));
    const LinkState::Picture picture = s.panel3Picture();
    const QPixmap pixmap = picture == LinkState::NoPicture ? QPixmap() : Image2[picture]->pixmap();
    if (StatBar->panelPicture(3).cacheKey() != pixmap.cacheKey())
        StatBar->setPanelPicture(3, pixmap);

    const quint32 rgb = LinkState::rgb(s.pComBut());
    const QColor colour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    if (pComBut->backColor() != colour) pComBut->setBackColor(colour);
    for (int i = 0; i < 5; ++i)
        if (Image1[i]->isHidden() == s.image1Visible(i)) Image1[i]->setVisible(s.image1Visible(i));

    const std::pair<CommandButton*, LinkState::Button> buttons[] = {
        {bOpen, LinkState::bOpen},   {bSend, LinkState::bSend},   {bClose, LinkState::bClose},
        {bGetID, LinkState::bGetID}, {bBroad, LinkState::bBroad}, {bSConfig, LinkState::bSConfig}};
    for (const auto& [button, which] : buttons)
        button->setEnabled(s.buttonEnabled(which));

    if (tInput->toPlainText() != s.tInput()) tInput->setPlainText(s.tInput());
    if (tInput->isHidden() == s.tInputVisible()) tInput->setVisible(s.tInputVisible());
}

void FrmStart::refreshDisplay() {
    display_->refresh();
}

void FrmStart::bSConfig_Click() {
    link.WhenIdle([this] {
        applyPendingTyping(); // the device gets what the boxes show
        restartClearPeriod();
        // The run's closing text in panel 3 stays a whole period, counted from the end of the
        // run: after the last of its boxes has been answered, however long that took.
        const auto atTheEnd = qScopeGuard([this] { restartClearPeriod(); });
        if (!link.OpenPortIfClosed()) return; // said why, once
        bGetID->press();
        // A device that gave no answer at all, or that is under local control, has been
        // reported by the identification: every step of the run would only fail after it.
        // A silent device is lost; one under local control is not: interactive mode stays on
        // and the poll watches it until it is released.
        if (!link.Identified() && link.LastHandshake() == DeviceLink::Handshake::LocalMode) return;
        if (!link.Identified() && link.LastAnswerMissing()) {
            link.LoseDevice();
            return;
        }
        SendSetup(link, *this);
    });
}

// A running clear period starts afresh; a stopped one stays stopped.
void FrmStart::restartClearPeriod() {
    if (!tClearStat->enabled()) return;
    tClearStat->setEnabled(false);
    tClearStat->setEnabled(true);
}

void FrmStart::stopPoll() {
    InterTime->setEnabled(false);
}

// The port has closed and the mode has gone offline with it (setChecks "off").
void FrmStart::setModeMenuOffline() {
    showModeMenus();
}

void FrmStart::showHD7380QFrames(bool shown) {
    for (Frame* f :
         {downConverter.fSDIProgramOut, downConverter.fProcessingMode, downConverter.fFilters})
        f->setVisible(shown);
}

void FrmStart::setStandardSelectChecks(bool manual) {
    mnuMan->setCheckMark(manual);
    mnuAuto->setCheckMark(!manual);
}

} // namespace qm
