/*
 * Paints a captioned etched frame and a plain panel itself; each setter stores its value and calls
 * update() for the next paint.
 */
#include "Frame.h"

#include <QPainter>
#include <QPalette>

namespace qm {

Frame::Frame(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

void Frame::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Frame::setForeColor(const QColor& color) {
    foreColor_ = color;
    update();
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int captionHeight = caption_.isEmpty() ? 0 : fm.height();
    // The border's top runs through the caption's middle: a font height of 16 puts it at 8.
    const int top = captionHeight / 2;
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(box);
    p.setPen(palette().color(QPalette::Light));
    // A Mid rectangle with a Light one a pixel lower and further right gives the etched look.
    p.drawRect(box.adjusted(1, 1, 1, 1));
    if (caption_.isEmpty()) return;
    const QRect text(8, 0, fm.horizontalAdvance(caption_) + 4, captionHeight);
    // The caption box starts 8 pixels in and is 4 pixels wider than the text; filling it with the
    // window colour blanks the border underneath.
    p.fillRect(text, palette().color(QPalette::Window));
    p.setPen(foreColor_);
    p.drawText(text, Qt::AlignCenter, caption_);
}

Panel::Panel(QWidget* parent) : QWidget(parent) {}

void Panel::setBackColor(const QColor& color) {
    backColor_ = color;
    // Filled whole: a new colour repaints the panel only, not what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, color.isValid() && color.alpha() == 255);
    update();
}

void Panel::setBorder(bool border) {
    border_ = border;
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (backColor_.isValid()) p.fillRect(rect(), backColor_);
    if (border_) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace qm
