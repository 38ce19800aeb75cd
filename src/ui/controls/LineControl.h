#pragma once

#include <QColor>
#include <QWidget>

// A line drawn between two points of its parent (pixels). Used for the grid's column lines
// and row separators; it takes no mouse input.

namespace qm {

class LineControl : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget* parent = nullptr);

    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    void setX1(int v) {
        x1_ = v;
        place();
    }
    void setY1(int v) {
        y1_ = v;
        place();
    }
    void setX2(int v) {
        x2_ = v;
        place();
    }
    void setY2(int v) {
        y2_ = v;
        place();
    }
    void setPoints(int x1, int y1, int x2, int y2);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    int x1_ = 0;
    int y1_ = 0;
    int x2_ = 0;
    int y2_ = 0;
    QColor color_ = QColor(128, 128, 128);
};

} // namespace qm
