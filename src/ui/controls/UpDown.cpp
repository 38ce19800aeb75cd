#include "UpDown.h"

#include "UpDownAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace qm {

namespace {

// The width of the focus frame around the arrows, in pixels.
constexpr int FocusFrameWidth = 2;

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
    installUpDownAccessibility();
    setFocusPolicy(Qt::TabFocus);
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
    resize(16, 19);
}

void UpDown::setValue(qint32 value) {
    if (value == value_) return;
    value_ = value;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
    emit valueChanged();
}

void UpDown::step(qint32 towards) {
    const qint64 low = lowest();
    const qint64 high = highest();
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
    placeArrows();
}

// The arrows fill the control; with the focus they make room for the frame.
void UpDown::placeArrows() {
    const QRect inside = hasFocus() ? rect().adjusted(FocusFrameWidth, FocusFrameWidth,
                                                      -FocusFrameWidth, -FocusFrameWidth)
                                    : rect();
    const int half = inside.height() / 2;
    up_->setGeometry(inside.x(), inside.y(), inside.width(), half);
    down_->setGeometry(inside.x(), inside.y() + half, inside.width(), inside.height() - half);
}

void UpDown::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    placeArrows();
    update();
}

void UpDown::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    placeArrows();
    update();
}

void UpDown::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

} // namespace qm
