#pragma once

#include <QWidget>

// A spin control (a pair of arrows; the number it holds is shown by a text box of the
// window's own). Min may lie above Max: the up arrow always moves towards Max, so a vertical
// control whose Max is the smaller number counts down as the line moves up the picture.
// Changing Min or Max neither clamps the value nor raises an event; a value written from
// code is taken as it is. valueChanged() is raised whenever the value changes, by an arrow
// or by code, and never when the same value is written again. With the keyboard focus the
// arrows stand inside a frame in the highlight colour; accessibility tools read the value
// and the range (UpDownAccessible.h). An arrow held down repeats until it is released, or
// until a modal box or dialog opens over the window: the box takes the pointer, and its
// release would never reach the arrow.

namespace qm {

class UpDownArrow;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    qint32 min() const { return min_; }
    void setMin(qint32 min) { min_ = min; }
    qint32 max() const { return max_; }
    void setMax(qint32 max) { max_ = max; }
    qint32 increment() const { return increment_; }
    void setIncrement(qint32 increment) { increment_ = increment; }

    // The range as numbers, whichever way the arrows run.
    qint32 lowest() const { return min_ < max_ ? min_ : max_; }
    qint32 highest() const { return min_ < max_ ? max_ : min_; }

    qint32 value() const { return value_; }
    void setValue(qint32 value);

    // What the arrows do: one increment towards Max (up) or Min (down), kept in the range.
    void stepUp() { step(max_); }
    void stepDown() { step(min_); }

signals:
    void valueChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void step(qint32 towards);
    void placeArrows();
    void endHold();

    qint32 min_ = 0;
    qint32 max_ = 10;
    qint32 value_ = 0;
    qint32 increment_ = 1;
    UpDownArrow* up_ = nullptr;
    UpDownArrow* down_ = nullptr;
};

} // namespace qm
