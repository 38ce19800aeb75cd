// The main window's side of the device link: the link buttons call the link's handlers, and
// the status bar, the link indicator, the activity images, the buttons' enabled state and
// the byte monitor show the link state. Everything that connects the window to the link is
// here.
#include "FrmStart.h"
#include "device/SetupSenders.h"

namespace qm {

void FrmStart::connectLink() {
    connect(bOpen, &QPushButton::clicked, &link, [this] { link.bOpen_Click(); });
    connect(bClose, &QPushButton::clicked, &link, [this] { link.bClose_Click(); });
    connect(bGetID, &QPushButton::clicked, &link, [this] { link.bGetID_Click(); });
    connect(bSend, &QPushButton::clicked, &link, [this] { link.bSend_Click(); });
    connect(bBroad, &QPushButton::clicked, &link, [this] { link.bBroad_Click(); });
    connect(bSConfig, &QPushButton::clicked, this, &FrmStart::bSConfig_Click);
    connect(&linkState(), &LinkState::changed, this, &FrmStart::showLinkState);
    showLinkState();
}

void FrmStart::showLinkState() {
    const LinkState& s = linkState();
    for (int panel = 1; panel <= 4; ++panel)
        if (StatBar->panelText(panel) != s.panel(panel))
            StatBar->setPanelText(panel, s.panel(panel));
    const LinkState::Picture picture = s.panel3Picture();
    StatBar->setPanelPicture(3, picture == LinkState::NoPicture ? QPixmap()
                                                                : Image2[picture]->pixmap());

    const quint32 rgb = LinkState::rgb(s.pComBut());
    pComBut->setBackColor(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    for (int i = 0; i < 5; ++i)
        Image1[i]->setVisible(s.image1Visible(i));

    const std::pair<CommandButton*, LinkState::Button> buttons[] = {
        {bOpen, LinkState::bOpen},   {bSend, LinkState::bSend},   {bClose, LinkState::bClose},
        {bGetID, LinkState::bGetID}, {bBroad, LinkState::bBroad}, {bSConfig, LinkState::bSConfig}};
    for (const auto& [button, which] : buttons)
        button->setEnabled(s.buttonEnabled(which));

    if (tInput->toPlainText() != s.tInput()) tInput->setPlainText(s.tInput());
    tInput->setVisible(s.tInputVisible());
}

void FrmStart::bSConfig_Click() {
    if (tClearStat->enabled()) { // a running clear period starts afresh
        tClearStat->setEnabled(false);
        tClearStat->setEnabled(true);
    }
    if (!link.PortOpen()) bOpen->press();
    bGetID->press();
    SendSetup(link, *this);
}

void FrmStart::stopPoll() {
    InterTime->setEnabled(false);
}

void FrmStart::setModeMenuOffline() {
    mnuInter->setCheckMark(false);
    mnuOff->setCheckMark(true);
}

void FrmStart::showHD7380QFrames(bool shown) {
    for (Frame* f : {fSDIProgramOut, fProcessingMode, fFilters})
        f->setVisible(shown);
}

void FrmStart::setStandardSelectChecks(bool manual) {
    mnuMan->setCheckMark(manual);
    mnuAuto->setCheckMark(!manual);
}

} // namespace qm
