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
    // `apply` runs at the next refresh if `shownWith` is shown then, else once it is shown;
    // a later wish for the same `target` and `key` replaces it. For what is drawn from data
    // of its own (a grid's rows).
    void setWhenShown(QWidget* shownWith, const void* target, int key, std::function<void()> apply);
    // Draws what changed now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Wish {
        QPointer<QWidget> shownWith;
        const void* target;
        int key;
        std::function<void()> apply;
        bool same(const Wish& other) const { return target == other.target && key == other.key; }
    };
    void schedule();

    QTimer timer_;
    std::function<void()> showLinkState_;
    bool linkChanged_ = false;
    std::vector<Wish> wishes_;     // since the last refresh: the last one per target and key
    std::vector<Wish> untilShown_; // waiting for their widget to be shown
};

} // namespace qm
