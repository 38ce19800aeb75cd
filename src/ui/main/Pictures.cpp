/*
 * Draws the windows' pictures in code with QPainter instead of loading images: a 480×300 splash,
 * one 16×16 frame of the activity animation per step, and an 18×16 monitor icon coloured by video
 * state. Each function paints a fresh antialiased pixmap and returns it by value, so there is no
 * shared state and no required call order.
 */
#include "Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace qm {

QPixmap splashPicture() {
    QPixmap pixmap(480, 300);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(24, 40, 88));
    sky.setColorAt(1, QColor(6, 10, 28));
    p.fillRect(pixmap.rect(), sky);

    // A test-pattern strip: the device works on broadcast video.
    const QColor bars[] = {Qt::white,   Qt::yellow, Qt::cyan, Qt::green,
                           Qt::magenta, Qt::red,    Qt::blue};
    // 480 / 7 truncates to 68, so the seven bars span 476 pixels. Each bar is drawn one pixel
    // wider so neighbours overlap without a seam, and the last few pixels on the right keep the
    // sky gradient.
    const int barWidth = 480 / 7;
    for (int i = 0; i < 7; ++i)
        p.fillRect(i * barWidth, 190, barWidth + 1, 36, bars[i].darker(115));

    QFont title(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 50, 480, 60), Qt::AlignCenter, QStringLiteral("7380 Quillomark"));
    QFont line(QStringLiteral("DejaVu Sans"), 12);
    p.setFont(line);
    p.setPen(QColor(200, 210, 240));
    p.drawText(QRect(0, 115, 480, 30), Qt::AlignCenter,
               QStringLiteral("Configuration utility of the 7380 device family"));
    p.drawText(QRect(0, 245, 480, 30), Qt::AlignCenter, QStringLiteral("Loading..."));
    return pixmap;
}

QPixmap activityPicture(int step) {
    QPixmap pixmap(16, 16);
    // A QPixmap made with only a size holds undefined pixels, so it is cleared to transparent
    // before the dots are painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Five dots on a ring; the lit one moves round with the step.
    for (int i = 0; i < 5; ++i) {
        // Starting at -π/2 puts dot 0 at the top, at (8, 2.5). Each next dot is 72° further on,
        // which runs clockwise because y grows downward. A step outside 0 to 4 lights no dot.
        const double angle = -M_PI / 2 + i * 2 * M_PI / 5;
        const QPointF c(8 + 5.5 * qCos(angle), 8 + 5.5 * qSin(angle));
        p.setPen(Qt::NoPen);
        p.setBrush(i == step ? QColor(0, 170, 0) : QColor(190, 190, 190));
        p.drawEllipse(c, 2.2, 2.2);
    }
    return pixmap;
}

QPixmap videoPicture(int kind) {
    QPixmap pixmap(18, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Kind 0 is green and 1 is red. Every other value, not only 2, gives grey.
    const QColor screen =
        kind == 0 ? QColor(0, 170, 0) : (kind == 1 ? QColor(200, 0, 0) : QColor(150, 150, 150));
    p.setPen(QColor(60, 60, 60));
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(1.5, 1.5, 15, 10), 1.5, 1.5);
    p.drawLine(QPointF(9, 12), QPointF(9, 14));
    p.drawLine(QPointF(5, 14.5), QPointF(13, 14.5));
    return pixmap;
}

} // namespace qm
