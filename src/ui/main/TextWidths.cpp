#include "TextWidths.h"

#include "FrmStart.h"

#include <QComboBox>
#include <QMap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace qm {

int listWidthFor(const QComboBox* list) {
    const QFontMetrics metrics = list->fontMetrics();
    int text = 0;
    for (int i = 0; i < list->count(); ++i)
        text = std::max(text, metrics.horizontalAdvance(list->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    return list->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), list)
        .width();
}

namespace {

QList<QWidget*> childrenOf(QWidget* parent) {
    return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

bool besideEachOther(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Widens the children of one frame as `widths` asks, moving the ones beside them to the right;
// returns the width the frame then needs.
int widenChildren(QWidget* parent, const QMap<QWidget*, int>& widths) {
    QList<QWidget*> children = childrenOf(parent);
    std::sort(children.begin(), children.end(),
              [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    int designedRight = 0;
    int designedLeft = parent->width();
    for (QWidget* c : children) {
        designedRight = std::max(designedRight, c->x() + c->width());
        designedLeft = std::min(designedLeft, c->x());
    }
    // Left to right: each child moves by the most that a widened or moved child beside it
    // and to its left has grown or moved.
    QMap<QWidget*, int> shift;
    QMap<QWidget*, QRect> designed;
    for (QWidget* c : children)
        designed[c] = c->geometry();
    int right = 0;
    for (QWidget* c : children) {
        int by = 0;
        for (QWidget* left : children) {
            if (left == c) break;
            if (designed[left].right() < designed[c].left() &&
                besideEachOther(designed[left], designed[c]))
                by = std::max(by, shift.value(left) + widths.value(left, designed[left].width()) -
                                      designed[left].width());
        }
        shift[c] = by;
        c->setGeometry(designed[c].x() + by, designed[c].y(),
                       std::max(designed[c].width(), widths.value(c, 0)), designed[c].height());
        right = std::max(right, c->x() + c->width());
    }
    const int room = std::min(parent->width() - designedRight, designedLeft);
    return right + std::max(room, 0);
}

} // namespace

void widenLinedUp(const QList<std::pair<QWidget*, int>>& asked) {
    QList<std::pair<QWidget*, int>> level = asked;
    while (!level.isEmpty()) {
        // The widths of this level, shared by the controls lined up with each, by frame.
        QMap<QWidget*, QMap<QWidget*, int>> byParent;
        for (const auto& [control, width] : level) {
            if (width <= control->width()) continue;
            if (!qobject_cast<Frame*>(control->parentWidget())) {
                // A page, or a band of the tool band: it holds the others' places itself.
                control->resize(width, control->height());
                continue;
            }
            QMap<QWidget*, int>& widths = byParent[control->parentWidget()];
            for (QWidget* sibling : childrenOf(control->parentWidget()))
                if (sibling->x() == control->x() && sibling->width() == control->width())
                    widths[sibling] = std::max(widths.value(sibling), width);
        }
        level.clear();
        for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
            const int needed = widenChildren(it.key(), it.value());
            if (needed > it.key()->width()) level.append({it.key(), needed});
        }
    }
}

void fitListsToEntries(FrmStart& f) {
    QList<std::pair<QWidget*, int>> asked;
    for (ComboList* list : f.findChildren<ComboList*>())
        asked.append({list, listWidthFor(list)});
    widenLinedUp(asked);
}

void fitToCaptions(const QList<QWidget*>& controls) {
    QList<std::pair<QWidget*, int>> asked;
    for (QWidget* c : controls)
        asked.append({c, c->sizeHint().width()});
    widenLinedUp(asked);
}

} // namespace qm
