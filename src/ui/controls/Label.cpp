/*
 * Label that can size its width to its text, measuring again only when the text, font or width
 * changed since the last fit.
 */
#include "Label.h"

namespace qm {

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) {
    setText(caption);
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    fitWidth();
}

void Label::setCaption(const QString& caption) {
    const bool changed = caption != text();
    setText(caption);
    fitWidth();
    if (changed) emit captionChanged();
}

void Label::fitWidth() {
    if (!autoSize_) return;
    if (width() == fittedWidth_ && text() == fittedText_ && font() == fittedFont_) return;
    fittedText_ = text();
    fittedFont_ = font();
    // The text's advance plus 2 pixels: a caption 50 pixels wide gives a width of 52.
    fittedWidth_ = fontMetrics().horizontalAdvance(fittedText_) + 2;
    resize(fittedWidth_, height());
}

} // namespace qm
