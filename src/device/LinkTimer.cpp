#include "LinkTimer.h"

namespace qm {

LinkTimer::LinkTimer(int interval, QObject* parent) : QObject(parent), interval_(interval) {
    timer_.setTimerType(Qt::PreciseTimer);
    // One tick at a time: the next interval starts when the tick handler has returned
    // (a handler that lets messages run is never entered again by its own timer).
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!enabled_) return;
        emit Timer();
        if (enabled_ && !timer_.isActive()) timer_.start(interval_);
    });
}

void LinkTimer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        timer_.start(interval_);
    else
        timer_.stop();
}

void LinkTimer::restart() {
    setEnabled(false);
    setEnabled(true);
}

void LinkTimer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_) timer_.start(interval_);
}

} // namespace qm
