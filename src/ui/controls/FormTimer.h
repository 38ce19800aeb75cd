#pragma once

#include <QObject>
#include <QTimer>

// A window timer: it ticks every interval while enabled and keeps ticking until a handler
// disables it (the one-shot timers of the window disable themselves on their tick).
// Enabling an enabled timer changes nothing; a new interval restarts a running timer; an
// interval of 0 never ticks.

namespace qm {

class FormTimer : public QObject {
    Q_OBJECT
public:
    FormTimer(int intervalMs, QObject* parent);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);

signals:
    void tick();

private:
    void apply();

    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 0;
};

} // namespace qm
