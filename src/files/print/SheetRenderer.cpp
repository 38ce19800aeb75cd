/*
 * Paints the print form's tree of controls with a QPainter, in twips. `paintPage` sets one uniform
 * scale from twips to device units, shrunk when the form would not fit the printable area, and
 * hands the root control to `paintControl`. That function walks the tree recursively: lines,
 * labels, text boxes, check boxes and buttons are drawn by their helper and end there, while
 * sections and pictures draw their own frame and then paint their children, moved to the
 * container's top left and clipped to its rectangle. Each helper sets the pen it draws with.
 */
#include "SheetRenderer.h"

#include "PrintForm.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace qm {

namespace {

using Kind = PrintControl::Kind;

// Enabled text and marks are drawn in Ink and disabled ones in Greyed; GreyedFill goes behind
// disabled boxes and greyed check squares.
const QColor Ink(0, 0, 0);
const QColor Greyed(128, 128, 128);
const QColor Rule(128, 128, 128);
const QColor BoxBorder(64, 64, 64);
const QColor GreyedFill(224, 224, 224);
const QColor ButtonFace(232, 232, 232);

constexpr int TwipsPerInch = 1440;
constexpr int LineWidth = 12;   // a rule, about a screen pixel
constexpr int TextPadding = 60; // between a box's border and its text
constexpr int CheckSize = 165;  // a check box's square

// The form's fields are sized for a narrow dialog font: the condensed face keeps captions
// and texts inside them.
QFont fontOf(const PrintControl& c) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(c.fontTwips); // twips: the painter's transform makes them device units
    // No ligatures: "On/Off" stays six letters for whoever searches or copies the page.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Flat caps and mitred joins make a rectangle's corners meet exactly, with no cap sticking out
// past a line's end.
QPen pen(const QColor& colour, int width = LineWidth) {
    QPen p(colour, width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// The control's own vertical alignment wins; without one, the caller's default applies: top for
// labels, centred for text boxes.
int textFlags(const PrintControl& c, Qt::Alignment vertical) {
    int flags = int(c.align & Qt::AlignHorizontal_Mask);
    flags |=
        (c.align & Qt::AlignVertical_Mask) ? int(c.align & Qt::AlignVertical_Mask) : int(vertical);
    if (c.wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

void paintLabel(QPainter& p, const PrintControl& c) {
    if (c.text.isEmpty()) return;
    p.setFont(fontOf(c));
    const int flags = textFlags(c, Qt::AlignTop);
    // Only the area the text takes, widened by the padding on both sides, is whited out, so an
    // opaque label covers a rule or frame behind it just where its letters are.
    if (c.opaque) {
        const QRect used = p.boundingRect(c.rect, flags, c.text);
        p.fillRect(used.adjusted(-TextPadding, 0, TextPadding, 0), Qt::white);
    }
    p.setPen(c.enabled ? Ink : Greyed);
    p.drawText(c.rect, flags, c.text);
}

void paintTextBox(QPainter& p, const PrintControl& c) {
    // The grey fill comes first so the border is drawn over it.
    if (!c.enabled) p.fillRect(c.rect, GreyedFill);
    if (c.border) {
        p.setPen(pen(c.enabled ? BoxBorder : Greyed));
        p.setBrush(Qt::NoBrush);
        p.drawRect(c.rect);
    }
    if (c.text.isEmpty()) return;
    // A box keeps its text inside its border; a borderless one only inside its width.
    p.save();
    // A borderless box's clip reaches one font height above and below its rectangle, so tall
    // glyphs are not cut; save and restore keep the clip to this box alone.
    p.setClipRect(c.border ? c.rect : c.rect.adjusted(0, -c.fontTwips, 0, c.fontTwips),
                  Qt::IntersectClip);
    p.setFont(fontOf(c));
    p.setPen(c.enabled ? Ink : Greyed);
    p.drawText(c.rect.adjusted(TextPadding, 0, -TextPadding, 0), textFlags(c, Qt::AlignVCenter),
               c.text);
    p.restore();
}

void paintCheckBox(QPainter& p, const PrintControl& c) {
    // The square sits at the control's left edge, centred vertically on it.
    const int top = c.rect.center().y() - CheckSize / 2;
    const QRect square(c.rect.left(), top, CheckSize, CheckSize);
    // Value 2 gives a grey square and a grey tick even on an enabled control; value 1 gives a
    // black tick on white.
    const bool grey = !c.enabled || c.value == 2;
    p.fillRect(square, grey ? GreyedFill : QColor(Qt::white));
    p.setPen(pen(c.enabled ? BoxBorder : Greyed));
    p.setBrush(Qt::NoBrush);
    p.drawRect(square);
    if (c.value == 1 || c.value == 2) {
        const QPolygon tick({QPoint(square.left() + 35, top + 85),
                             QPoint(square.left() + 70, top + 125),
                             QPoint(square.left() + 135, top + 40)});
        p.setPen(pen(grey ? Greyed : Ink, 25));
        p.drawPolyline(tick);
    }
    if (c.text.isEmpty()) return;
    p.setFont(fontOf(c));
    p.setPen(c.enabled ? Ink : Greyed);
    p.drawText(c.rect.adjusted(CheckSize + 75, 0, 0, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
               c.text);
}

void paintButton(QPainter& p, const PrintControl& c) {
    p.fillRect(c.rect, ButtonFace);
    p.setPen(pen(Rule));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.rect);
    p.setFont(fontOf(c));
    p.setPen(c.enabled ? Ink : Greyed);
    p.drawText(c.rect, int(Qt::AlignCenter), c.text);
}

// A frame's etched border starts at the middle of its caption; the caption interrupts it.
void paintSectionFrame(QPainter& p, const PrintControl& c) {
    const QFont font = fontOf(c);
    // Half the caption's line height: the frame's top edge is moved down by this much, so it runs
    // through the middle of the caption.
    const int half = QFontMetrics(font).height() / 2;
    p.setPen(pen(Rule));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.rect.adjusted(0, half, 0, 0));
    if (c.text.isEmpty()) return;
    p.setFont(font);
    const QRect caption =
        p.boundingRect(QRect(c.rect.left() + 120, c.rect.top(), c.rect.width() - 240, 2 * half),
                       int(Qt::AlignLeft | Qt::AlignTop), c.text);
    p.fillRect(caption.adjusted(-45, 0, 45, 0), Qt::white);
    p.setPen(Ink);
    p.drawText(caption, int(Qt::AlignLeft | Qt::AlignTop), c.text);
}

} // namespace

void paintControl(QPainter& p, const PrintControl& c) {
    // A hidden control is skipped together with everything it holds.
    if (!c.visible) return;
    switch (c.kind) {
    case Kind::Line:
        p.setPen(pen(Rule));
        p.drawLine(c.line);
        return;
    case Kind::Label:
        paintLabel(p, c);
        return;
    case Kind::TextBox:
        paintTextBox(p, c);
        return;
    case Kind::CheckBox:
        paintCheckBox(p, c);
        return;
    case Kind::Button:
        paintButton(p, c);
        return;
    // Section and Picture leave the switch with break, reaching the children loop; every other
    // kind returns, so children of those kinds are never painted.
    case Kind::Section:
        paintSectionFrame(p, c);
        break;
    case Kind::Picture:
        if (c.border) {
            p.setPen(pen(Rule));
            p.setBrush(Qt::NoBrush);
            p.drawRect(c.rect);
        }
        break;
    }
    // What a container holds is placed from its top left and clipped to it.
    p.save();
    p.translate(c.rect.topLeft());
    // The clip is intersected with any clip already set, so a nested control is cut to every
    // container around it.
    p.setClipRect(QRect(QPoint(0, 0), c.rect.size()), Qt::IntersectClip);
    for (const auto& child : c.children)
        paintControl(p, *child);
    p.restore();
}

void paintPage(QPainter& p, const FrmPrint& form, QSize printable, int dpi) {
    // The fit is the smaller of the width and height ratios, capped at 1, so the form is shrunk
    // just enough to fit and never enlarged; the width compared is `UsedWidth`, not the form's
    // full width.
    const double unitsPerTwip = double(dpi) / TwipsPerInch;
    const double fit = std::min({1.0, printable.width() / (FrmPrint::UsedWidth * unitsPerTwip),
                                 printable.height() / (FrmPrint::Height * unitsPerTwip)});
    p.save();
    p.scale(unitsPerTwip * fit, unitsPerTwip * fit);
    paintControl(p, form.form());
    p.restore();
}

} // namespace qm
