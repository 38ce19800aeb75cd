#pragma once

#include <QObject>
#include <QString>
#include <array>

// The link state kept in the main window's status bar and link panel: the four panel texts of
// `StatBar`, panel 3's picture, the link indicator `pComBut`, the activity images `Image1`(0..4),
// the six link buttons' enabled state and the byte monitor `tInput`. The main window shows it
// (connect to `changed`) and writes its own texts through it too (file messages in panel 4, the
// status-clear timer, ...). The panels only show the link's values, and the link decides on none
// of their texts: panel 1 shows the handshake (DeviceLink::LastHandshake), panel 4 the device's
// model (DeviceLink::DeviceIdentity).
//
// No widgets: the main window maps the values onto its controls.

namespace qm {

class LinkState : public QObject {
    Q_OBJECT
public:
    // The six link buttons, in the order the link enables them.
    enum Button { bOpen, bSend, bClose, bGetID, bBroad, bSConfig, ButtonCount };

    // `pComBut`'s background colour. Red at start: the port is closed.
    enum class Indicator { Red, Green, Yellow };
    // 0xRRGGBB of a colour: red 255,0,0; green 0,255,0; yellow 255,255,0.
    static quint32 rgb(Indicator colour);

    // Panel 3's picture: an element of `Image2`, or none.
    enum Picture {
        NoPicture = -1,
        VideoPresentPicture = 0,
        NoVideoPicture = 1,
        OfflinePicture = 2
    };

    explicit LinkState(QObject* parent = nullptr);

    // Status bar panels, numbered 1 to 4 (other numbers: "" / ignored).
    QString panel(int number) const;
    void setPanel(int number, const QString& text);
    Picture panel3Picture() const { return picture_; }
    void setPanel3Picture(Picture picture);

    Indicator pComBut() const { return indicator_; }
    void setPComBut(Indicator colour);

    // `Image1`(index), index 0 to 4.
    bool image1Visible(int index) const;
    void setImage1Visible(int index, bool visible);
    void hideActivityImages(); // hide Image1 elements 0 to 4

    bool buttonEnabled(Button button) const;
    void setButtonEnabled(Button button, bool enabled);
    // Enable bOpen, bSend, bClose, bGetID, bBroad and bSConfig, in this order.
    void enableLinkButtons();
    void setLinkButtonsEnabled(bool enabled);

    // The byte monitor `tInput`: its text, and whether it is visible (the communication
    // panel is shown; the main window's `setCommD` sets it).
    QString tInput() const { return monitor_; }
    void setTInput(const QString& text);
    bool tInputVisible() const { return monitorVisible_; }
    void setTInputVisible(bool visible);

    // The link-side effects of `setChecks` "off": panel 2 "Offline", panel 3's
    // offline picture, activity images hidden, indicator red. The main window's setChecks
    // may call it; the rest of setChecks (menus, poll, chPrev) is the main window's.
    void showOffline();

    // Everything back to the state of a freshly built window.
    void reset();

signals:
    // Any of the above changed.
    void changed();

private:
    void touch() { emit changed(); }

    std::array<QString, 4> panels_;
    Picture picture_ = NoPicture;
    Indicator indicator_ = Indicator::Red;
    std::array<bool, 5> images_{};
    std::array<bool, ButtonCount> buttons_{};
    QString monitor_;
    bool monitorVisible_ = false;
};

} // namespace qm
