#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

// What the main window shows of the link (status bar, indicator, activity images, link
// buttons, byte monitor) and of Send Setup's yellow highlight is drawn from one refresh of
// what changed, at most once every `interval` milliseconds. A command changes the link state
// several times and Send Setup highlights a control for a few milliseconds only: drawing each
// change cost more than the exchange itself. A highlight is applied as a difference: a
// control whose colour is the one wanted at the refresh gets no new palette, so a control
// highlighted and put back between two refreshes is not repainted at all, and a control that
// is not shown (its page or the window hidden) gets its colour when it is shown.

namespace qm {

class DisplayRefresh : public QObject {
    Q_OBJECT
public:
    // What a highlight colours: the background (lists, text boxes, labels) or the caption
    // (check boxes, option buttons).
    enum class Part { Background, Caption };

    DisplayRefresh(int interval, std::function<void()> showLinkState, QObject* parent = nullptr);

    // The link state changed: shown at the next refresh.
    void linkStateChanged();
    // `widget` is to show `colour` on `part` from the next refresh on.
    void setColour(QWidget* widget, Part part, const QColor& colour);
    // Draws what changed now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    struct Wanted {
        QPointer<QWidget> widget;
        Part part;
        QColor colour;
    };
    QTimer timer_;
    std::function<void()> showLinkState_;
    bool linkChanged_ = false;
    std::vector<Wanted> colours_;    // since the last refresh: one per widget, the last wish
    std::vector<Wanted> untilShown_; // for widgets not shown now
};

} // namespace qm
