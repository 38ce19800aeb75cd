#include "UpDown.h"

#include "UpDownAccessible.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointF>
#include <QToolButton>
#include <algorithm>

namespace qm {

namespace {

// The width of the focus frame around the arrows, in pixels.
constexpr int FocusFrameWidth = 2;

} // namespace

// An arrow that repeats while the pointer holds it.
class UpDownArrow : public QToolButton {
public:
    UpDownArrow(Qt::ArrowType type, QWidget* parent) : QToolButton(parent) {
        setArrowType(type);
        setAutoRepeat(true);
        setFocusPolicy(Qt::NoFocus);
    }

    // Ends a hold as a release away from the arrow does: the repeat stops, nothing more is
    // clicked, and the pointer moving back over the arrow does not press it again.
    void letGo() {
        const QPointF away(-1, -1);
        QMouseEvent release(QEvent::MouseButtonRelease, away, mapToGlobal(away), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        mouseReleaseEvent(&release);
    }
};

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new UpDownArrow(Qt::UpArrow, this)),
      down_(new UpDownArrow(Qt::DownArrow, this)) {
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

// A modal box or dialog opening over the window (a message the program shows while the
// operator holds an arrow, such as a refusal by the device) ends the hold: its release goes to
// the box or is dropped, so the arrow would otherwise go on stepping, and sending, after the
// box was answered. Qt hands the window's blocking down to every widget in it.
bool UpDown::event(QEvent* event) {
    if (event->type() == QEvent::WindowBlocked) endHold();
    return QWidget::event(event);
}

void UpDown::endHold() {
    up_->letGo();
    down_->letGo();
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
