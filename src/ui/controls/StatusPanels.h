#pragma once

#include <QPixmap>
#include <QStatusBar>
#include <array>

class QLabel;

// The window's status bar with four panels, numbered 1 to 4, each with a text and a
// picture shown before the text. A panel draws its text itself: a new text repaints the
// panel and never lays out the status bar and the window again (as a label's new text
// does), since the link changes the panels' texts on every command. Accessibility tools see
// each panel's text as a label named by the text, described by what the panel shows
// ("Link handshake"), and are told when the text changes.

namespace qm {

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int PanelCount = 4;

    explicit StatusPanels(QWidget* parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QPixmap panelPicture(int panel) const;
    void setPanelPicture(int panel, const QPixmap& picture);

private:
    struct Panel {
        QLabel* picture = nullptr;
        class PanelText* text = nullptr;
        QPixmap pixmap;
    };
    bool valid(int panel) const { return panel >= 1 && panel <= PanelCount; }

    std::array<Panel, PanelCount> panels_{};
};

} // namespace qm
