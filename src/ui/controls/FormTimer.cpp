/*
 * Wraps a QTimer so the enabled state and the interval can be written in any order; apply() alone
 * starts or stops it.
 */
#include "FormTimer.h"

namespace qm {

FormTimer::FormTimer(int intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FormTimer::tick);
}

void FormTimer::setEnabled(bool on) {
    // Enabling a running timer returns here, so its countdown is not restarted.
    if (on == enabled_) return;
    enabled_ = on;
    apply();
}

void FormTimer::setInterval(int ms) {
    interval_ = ms;
    apply();
}

void FormTimer::apply() {
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

} // namespace qm
