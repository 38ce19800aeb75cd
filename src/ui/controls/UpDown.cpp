#include "UpDown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

namespace qm {

namespace {
QToolButton* arrow(Qt::ArrowType type, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(arrow(Qt::UpArrow, this)), down_(arrow(Qt::DownArrow, this)) {
    setFocusPolicy(Qt::TabFocus);
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
    resize(16, 19);
}

void UpDown::setValue(qint32 value) {
    if (value == value_) return;
    value_ = value;
    emit valueChanged();
}

void UpDown::step(qint32 towards) {
    const qint64 low = std::min(min_, max_);
    const qint64 high = std::max(min_, max_);
    if (value_ == towards) return;
    const qint64 delta = towards > value_ ? increment_ : -qint64(increment_);
    const qint64 next = std::clamp(qint64(value_) + delta, low, high);
    setValue(static_cast<qint32>(next));
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up)
        stepUp();
    else if (event->key() == Qt::Key_Down)
        stepDown();
    else
        QWidget::keyPressEvent(event);
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace qm
