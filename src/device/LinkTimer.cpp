#include "LinkTimer.h"

namespace qm {

LinkTimer::LinkTimer(int interval, QObject* parent) : QObject(parent), interval_(interval) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (enabled_)
            emit Timer();
    });
}

void LinkTimer::setEnabled(bool on) {
    if (on == enabled_)
        return;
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
    if (enabled_)
        timer_.start(interval_);
}

} // namespace qm
