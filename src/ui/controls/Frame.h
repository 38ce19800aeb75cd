#pragma once

#include <QColor>
#include <QWidget>

// A frame: an etched border with an optional caption in its own colour (the caption colour
// does not pass on to the controls inside, as a palette would).

namespace qm {

class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor foreColor_ = QColor(0, 0, 0);
};

// A panel that holds and clips other controls (the window's picture boxes).
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    void setBorder(bool border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backColor_;
    bool border_ = false;
};

} // namespace qm
