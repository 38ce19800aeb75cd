#pragma once

#include <QObject>
#include <QTimer>

// A window timer as the link uses it: `Enabled` and `Interval`, a tick every Interval
// milliseconds while enabled (every tick handler of the link disables its timer, so in
// practice each enabling gives at most one tick). Precise, so a wait never ends early.

namespace qm {

class LinkTimer : public QObject {
    Q_OBJECT
public:
    explicit LinkTimer(int interval, QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    // Enabling a disabled timer starts a full interval; enabling an enabled one changes nothing.
    void setEnabled(bool on);
    // Disable, then enable: a fresh full interval.
    void restart();

    int Interval() const { return interval_; }
    // A new interval while enabled starts a fresh full interval.
    void setInterval(int ms);

signals:
    // The tick. The timer is still enabled when this is emitted; the handler decides.
    void Timer();

private:
    QTimer timer_;
    bool enabled_ = false;
    int interval_;
};

} // namespace qm
