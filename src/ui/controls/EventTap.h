#pragma once

#include <QObject>

class QWidget;

// Mouse movement and focus events of any control, as signals: the window's hover and focus
// handlers attach to labels, panels, frames and buttons alike through this one tap.

namespace qm {

class EventTap : public QObject {
    Q_OBJECT
public:
    // The tap of a control, installed on first use (it also turns on mouse tracking).
    static EventTap* of(QWidget* control);

signals:
    void mouseMoved();
    void focusGained();
    void focusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EventTap(QWidget* control);
};

} // namespace qm
