/*
 * Keeps the link's display values for the main window and announces each change through `changed`.
 * Every setter ignores out-of-range targets and values equal to the current one, and otherwise
 * stores the value and emits once. The combined operations are built on these setters, so one call
 * may emit several times; only `reset` writes the fields directly and emits once.
 */
#include "LinkState.h"

namespace qm {

// Red leaves the switch and falls through to the final return, as would any value outside the
// three enumerators.
quint32 LinkState::rgb(Indicator colour) {
    switch (colour) {
    case Indicator::Green:
        return 0x00FF00;
    case Indicator::Yellow:
        return 0xFFFF00;
    case Indicator::Red:
        break;
    }
    return 0xFF0000;
}

LinkState::LinkState(QObject* parent) : QObject(parent) {
    // Buttons start enabled, and `reset` restores that.
    buttons_.fill(true);
}

QString LinkState::panel(int number) const {
    // Numbers 1 to 4 map to array slots 0 to 3: panel 4 reads `panels_[3]`.
    if (number < 1 || number > 4) return {};
    return panels_[number - 1];
}

void LinkState::setPanel(int number, const QString& text) {
    if (number < 1 || number > 4 || panels_[number - 1] == text) return;
    panels_[number - 1] = text;
    touch();
}

void LinkState::setPanel3Picture(Picture picture) {
    if (picture_ == picture) return;
    picture_ = picture;
    touch();
}

void LinkState::setPComBut(Indicator colour) {
    if (indicator_ == colour) return;
    indicator_ = colour;
    touch();
}

bool LinkState::image1Visible(int index) const {
    return index >= 0 && index < int(images_.size()) && images_[index];
}

void LinkState::setImage1Visible(int index, bool visible) {
    if (index < 0 || index >= int(images_.size()) || images_[index] == visible) return;
    images_[index] = visible;
    touch();
}

void LinkState::hideActivityImages() {
    bool any = false;
    // Clears every image, but emits only if at least one was visible, and then only once.
    for (bool& v : images_) {
        any = any || v;
        v = false;
    }
    if (any) touch();
}

bool LinkState::buttonEnabled(Button button) const {
    return button >= 0 && button < ButtonCount && buttons_[button];
}

void LinkState::setButtonEnabled(Button button, bool enabled) {
    if (button < 0 || button >= ButtonCount || buttons_[button] == enabled) return;
    buttons_[button] = enabled;
    touch();
}

void LinkState::enableLinkButtons() {
    setLinkButtonsEnabled(true);
}

void LinkState::setLinkButtonsEnabled(bool enabled) {
    // Goes from `bOpen`, the first enumerator, through all six buttons. Each change emits on its
    // own, so up to six signals.
    for (int b = bOpen; b < ButtonCount; ++b)
        setButtonEnabled(Button(b), enabled);
}

void LinkState::setTInput(const QString& text) {
    if (monitor_ == text) return;
    monitor_ = text;
    touch();
}

void LinkState::setTInputVisible(bool visible) {
    if (monitorVisible_ == visible) return;
    monitorVisible_ = visible;
    touch();
}

// Each of the four steps emits separately when it changes something.
void LinkState::showOffline() {
    setPanel(2, QStringLiteral("Offline"));
    setPanel3Picture(OfflinePicture);
    hideActivityImages();
    setPComBut(Indicator::Red);
}

// Emits even when nothing differed.
void LinkState::reset() {
    panels_ = {};
    picture_ = NoPicture;
    indicator_ = Indicator::Red;
    images_ = {};
    buttons_.fill(true);
    monitor_.clear();
    monitorVisible_ = false;
    touch();
}

} // namespace qm
