#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QScrollBar;
class QWidget;

// The rows of a scrolling panel within reach of the wheel and the keyboard. An inner panel
// holds the rows and is moved inside its parent (the outer panel) by a vertical scroll bar
// whose change handler places it. Here:
// - the mouse wheel turned over the inner panel or any control on it scrolls the bar exactly
//   as the same wheel over the bar itself (nothing when the bar is disabled);
// - the keyboard focus arriving on a control of the inner panel (Tab, Shift+Tab, a shortcut
//   or code, not a mouse click) that lies outside the visible part scrolls the bar by as
//   little as brings its row (the control and the controls the keyboard reaches level with
//   it) with a small margin into view.
// It watches the application's events, since the row controls stop mouse events from
// reaching the panel (the hover highlight needs that) and rows are created at any time.

namespace qm {

class PanelScroller : public QObject {
    Q_OBJECT
public:
    // `header`: the strip that covers the top of the outer panel (none: nullptr);
    // `unitsPerPixel`: the bar's units that move the panel by one pixel.
    PanelScroller(QWidget* inner, QScrollBar* bar, QWidget* header, int unitsPerPixel,
                  QObject* parent = nullptr);

    // Scrolls so that `control` (on the inner panel) is in view.
    void bringIntoView(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOnPanel(QObject* object) const;
    QRect rowOf(QWidget* control) const;

    QPointer<QWidget> inner_;
    QPointer<QScrollBar> bar_;
    QPointer<QWidget> header_;
    int unitsPerPixel_;
};

} // namespace qm
