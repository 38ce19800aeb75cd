/*
 * Draws the parameter grid's rows with a small pool of real widget sets, bound to whichever rows
 * lie in or near the visible part of the row panel. Set 0 is the designed row widgets; further
 * sets come from cloneElement on demand, capped at MaxRowSets. When one row's data changes,
 * onRowChanged redraws its bound set at once. Layout changes, panel moves and view resizes
 * schedule one deferred refresh. That refresh re-indexes shown rows by vertical band, keeps
 * focused or wanted sets, rebinds free ones and re-chains Tab. Operator edits go back to the grid
 * through each spin's valueChanged.
 */
#include "ParameterGridView.h"

#include "platform/HandlerGuard.h"
#include "ui/controls/BackColor.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/Frame.h"
#include "ui/controls/PanelScroller.h"
#include "ui/controls/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace qm {

namespace {

// Sets of row widgets at most: far more than a view holds, so only rows that overlap one
// another (a builder's passing state) can go undrawn, and never thousands of widgets.
constexpr size_t MaxRowSets = 200;

constexpr GridControl Boxes[] = {GridControl::lClass, GridControl::lParam, GridControl::lDesc,
                                 GridControl::tVal, GridControl::udVal};

bool shown(const ParameterGridRow& row, GridControl control) {
    return row.shown[static_cast<size_t>(control)];
}

void setName(QWidget* w, const char* array, int row) {
    w->setObjectName(elementName(QString::fromLatin1(array), row));
}

void setAccessibleNameOnce(QWidget* w, const QString& name) {
    if (w->accessibleName() != name) w->setAccessibleName(name);
}

} // namespace

ParameterGridView::ParameterGridView(ParameterGrid& grid, const ParameterRowWidgets& designed,
                                     Panel* rows, QWidget* view, QWidget* header,
                                     QScrollBar* scrollBar, SpinEntry::BaseSource valueBase)
    : QObject(rows), grid_(grid), valueBase_(std::move(valueBase)), rows_(rows), view_(view),
      plainDescription_(designed.lDesc->palette()) {
    // Set 0 starts unbound (row -1) with no highlight applied. Its entry is attached by
    // connectSet(0) below.
    sets_.push_back(RowSet{designed, -1, QColor(), nullptr});
    rows_->installEventFilter(this);
    // Both the row panel and the view are watched, because scrolling moves the panel and resizing
    // changes the view.
    view_->installEventFilter(this);
    // The wheel and the keyboard focus, as over the window rows.
    new PanelScroller(rows, scrollBar, header, TwipsPerPixel, this);
    // Only sets bound to row i are redrawn. A change to a row not in view costs nothing here.
    grid_.onRowChanged = [this](int i) {
        for (RowSet& set : sets_)
            if (set.row == i) show(set);
    };
    grid_.onLayoutChanged = [this] { scheduleRefresh(); };
    connectSet(0);
    scheduleRefresh();
}

ParameterGridView::~ParameterGridView() {
    // Clearing the callbacks keeps the grid, which may outlive this view, from calling into a
    // destroyed object.
    grid_.onRowChanged = nullptr;
    grid_.onLayoutChanged = nullptr;
}

// The value's spin control and its text box, by their column and the row's parameter.
QString ParameterGridView::valueName(const ParameterGridRow& row) {
    // The accessible name carries the row's class, parameter and description, so a screen reader
    // can tell the value boxes apart.
    return QStringLiteral("Value, parameter %1/%2 %3")
        .arg(row.classCaption, row.parameterCaption, row.descriptionCaption);
}

const ParameterRowWidgets* ParameterGridView::widgetsOf(int i) const {
    for (const RowSet& set : sets_)
        if (set.row == i) return &set.widgets;
    return nullptr;
}

// Applying runs the row's change handling, which in interactive mode sends and lets other
// handlers run: the sets are walked by position and may grow meanwhile.
void ParameterGridView::applyTyping() {
    // An index rather than an iterator is used because addSet during a nested refresh can
    // reallocate sets_.
    for (size_t k = 0; k < sets_.size(); ++k)
        if (SpinEntry* entry = sets_[k].entry) entry->applyTyping();
}

int ParameterGridView::boundRows() const {
    return static_cast<int>(
        std::count_if(sets_.begin(), sets_.end(), [](const RowSet& s) { return s.row >= 0; }));
}

void ParameterGridView::scheduleRefresh() {
    // Any number of layout changes in one pass cost one refresh. The lambda rechecks the flag
    // because refresh() clears it when it runs first.
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_) refresh();
    });
}

void ParameterGridView::refresh() {
    if (refreshing_) { // a focus change while binding, or a nested scroll
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    refreshPending_ = false;
    do {
        refreshAgain_ = false;
        if (indexedVersion_ != grid_.layoutVersion()) rebuildIndex();
        // One row's pitch above and below the view, so that Tab finds the next row bound.
        const int margin = grid_.design().tVal.height() + 14;
        // The panel's y is negative when scrolled. For example, y = −300 puts pixel 300 at the
        // view's top. The margin of tVal's height + 14 adds two gaps of 7, one row pitch.
        const int top = -rows_->y();
        std::vector<int> wanted = rowsBetween(top - margin, top + view_->height() + margin);
        std::sort(wanted.begin(), wanted.end());

        std::vector<char> kept(sets_.size(), 0);
        std::vector<int> bound;
        for (size_t k = 0; k < sets_.size(); ++k) {
            const RowSet& set = sets_[k];
            if (set.row < 0 || set.row >= grid_.count()) continue;
            // A set holding the focus stays bound even off-screen, so the operator's edit and
            // focus are not lost.
            if (std::binary_search(wanted.begin(), wanted.end(), set.row) || hasFocus(set)) {
                kept[k] = 1;
                bound.push_back(set.row);
            }
        }
        std::sort(bound.begin(), bound.end());
        // free only moves forward, since a slot once kept stays kept for the rest of this pass.
        size_t free = 0;
        for (const int row : wanted) {
            if (std::binary_search(bound.begin(), bound.end(), row)) continue;
            while (free < sets_.size() && kept[free])
                ++free;
            if (free == sets_.size()) {
                // Once MaxRowSets sets exist, any remaining wanted rows stay unbound.
                if (sets_.size() >= MaxRowSets) break;
                addSet();
                kept.push_back(0);
            }
            sets_[free].row = row;
            kept[free] = 1;
        }
        for (size_t k = 0; k < sets_.size(); ++k) {
            if (kept[k])
                show(sets_[k]);
            else
                release(sets_[k]);
        }
        chainTabOrder();
    } while (refreshAgain_);
    refreshing_ = false;
}

// The band is the union of the shown boxes and the separator, with the separator counted one pixel
// deep. A row with nothing shown yields INT_MAX/INT_MIN, but rebuildIndex skips such rows.
std::pair<int, int> ParameterGridView::extent(const ParameterGridRow& row) const {
    int top = INT_MAX;
    int bottom = INT_MIN;
    const ParameterGrid::Design& d = grid_.design();
    const int heights[] = {d.lClass.height(), d.lParam.height(), d.lDesc.height(), d.tVal.height(),
                           d.udVal.height()};
    for (const GridControl control : Boxes)
        if (shown(row, control)) {
            top = std::min(top, row.top);
            bottom = std::max(bottom, row.top + heights[static_cast<size_t>(control)]);
        }
    if (shown(row, GridControl::lPara2)) {
        top = std::min({top, row.separatorY1, row.separatorY2});
        bottom = std::max({bottom, row.separatorY1 + 1, row.separatorY2 + 1});
    }
    return {top, bottom};
}

void ParameterGridView::rebuildIndex() {
    bands_.clear();
    tallestBand_ = 0;
    for (int i = 0; i < grid_.count(); ++i) {
        const ParameterGridRow& row = grid_.row(i);
        if (!row.anyShown()) continue;
        const auto [top, bottom] = extent(row);
        bands_.push_back(Band{top, bottom, i});
        // tallestBand_ lets rowsBetween start its search early enough to catch tall bands that
        // begin above the range.
        tallestBand_ = std::max(tallestBand_, bottom - top);
    }
    std::sort(bands_.begin(), bands_.end(), [](const Band& a, const Band& b) {
        return a.top != b.top ? a.top < b.top : a.row < b.row;
    });
    indexedVersion_ = grid_.layoutVersion();
}

std::vector<int> ParameterGridView::rowsBetween(int top, int bottom) const {
    std::vector<int> rows;
    // For example, top 300 with tallestBand_ 40 starts at bands whose top is at least 260. Any
    // band beginning earlier ends by 299, above the range.
    const int from = top - tallestBand_;
    auto band = std::lower_bound(bands_.begin(), bands_.end(), from,
                                 [](const Band& b, int y) { return b.top < y; });
    for (; band != bands_.end() && band->top <= bottom && rows.size() < MaxRowSets; ++band)
        if (band->bottom >= top) rows.push_back(band->row);
    return rows;
}

int ParameterGridView::addSet() {
    const int k = static_cast<int>(sets_.size());
    sets_.push_back(RowSet{cloneElement(sets_.front().widgets, k), -1, QColor(), nullptr});
    connectSet(k);
    return k;
}

void ParameterGridView::connectSet(int k) {
    RowSet& set = sets_[static_cast<size_t>(k)];
    const ParameterRowWidgets& w = set.widgets;
    // SpinEntry pairs the text box with the spin and reads the number base from valueBase_.
    set.entry = SpinEntry::attach(w.tVal, w.udVal, valueBase_);
    // The operator's arrow click or typed value: the row's value in the grid, which runs its
    // change handling.
    connect(w.udVal, &UpDown::valueChanged, this, guarded([this, k] {
                const RowSet& set = sets_[static_cast<size_t>(k)];
                if (set.row >= 0 && set.row < grid_.count())
                    grid_.udVal(set.row).setValue(set.widgets.udVal->value());
            }));
}

void ParameterGridView::show(RowSet& set) {
    if (set.row < 0 || set.row >= grid_.count()) {
        release(set);
        return;
    }
    // A copy: a widget written below may pass the focus on, and what that runs may change the
    // grid.
    const ParameterGridRow r = grid_.row(set.row);
    const ParameterGrid::Design& d = grid_.design();
    const ParameterRowWidgets& w = set.widgets;

    const auto place = [&](QWidget* widget, const QRect& box, GridControl control) {
        widget->move(box.x(), r.top);
        widget->setVisible(shown(r, control));
    };
    w.lClass->setCaption(r.classCaption);
    place(w.lClass, d.lClass, GridControl::lClass);
    w.lParam->setCaption(r.parameterCaption);
    place(w.lParam, d.lParam, GridControl::lParam);
    w.lDesc->setCaption(r.descriptionCaption);
    place(w.lDesc, d.lDesc, GridControl::lDesc);
    // The background is repainted only when the highlight changes. An invalid colour restores the
    // palette saved from the designed lDesc.
    if (set.back != r.descriptionBack) {
        set.back = r.descriptionBack;
        if (set.back.isValid()) {
            setBackColor(w.lDesc, set.back);
        } else {
            w.lDesc->setAutoFillBackground(false);
            w.lDesc->setPalette(plainDescription_);
        }
    }
    set.entry->showNumber(r.valueText); // what the operator is typing there stays
    place(w.tVal, d.tVal, GridControl::tVal);
    w.udVal->setMin(r.minimum);
    w.udVal->setMax(r.maximum);
    {
        const QSignalBlocker quiet(w.udVal); // the grid holds this value already
        w.udVal->setValue(r.value);
    }
    place(w.udVal, d.udVal, GridControl::udVal);
    w.lPara2->setPoints(d.lineX1, r.separatorY1, d.lineX2, r.separatorY2);
    w.lPara2->setVisible(shown(r, GridControl::lPara2));

    // Object names follow the bound row, so the widgets answer to the element names of the row
    // they show.
    setName(w.lClass, "lClass", set.row);
    setName(w.lParam, "lParam", set.row);
    setName(w.lDesc, "lDesc", set.row);
    setName(w.tVal, "tVal", set.row);
    setName(w.udVal, "udVal", set.row);
    setName(w.lPara2, "lPara2", set.row);
    setAccessibleNameOnce(w.udVal, valueName(r));
    setAccessibleNameOnce(w.tVal, valueName(r));
}

void ParameterGridView::release(RowSet& set) {
    set.row = -1;
    const ParameterRowWidgets& w = set.widgets;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{w.lClass, w.lParam, w.lDesc, w.tVal, w.udVal, w.lPara2})
        widget->hide();
}

bool ParameterGridView::hasFocus(const RowSet& set) const {
    // isAncestorOf covers the focus being on a child inside the spin control.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == set.widgets.tVal || focus == set.widgets.udVal ||
                     set.widgets.udVal->isAncestorOf(focus));
}

// Tab walks the bound rows in row order: value text, then value spin control.
void ParameterGridView::chainTabOrder() {
    std::vector<const RowSet*> bound;
    for (const RowSet& set : sets_)
        if (set.row >= 0) bound.push_back(&set);
    std::sort(bound.begin(), bound.end(),
              [](const RowSet* a, const RowSet* b) { return a->row < b->row; });
    QWidget* previous = nullptr;
    for (const RowSet* set : bound) {
        // Linking each row's spin to the next row's text box makes Tab cross rows in row order,
        // whatever the order of the sets.
        if (previous) QWidget::setTabOrder(previous, set->widgets.tVal);
        QWidget::setTabOrder(set->widgets.tVal, set->widgets.udVal);
        previous = set->widgets.udVal;
    }
}

// The rows in view change as the panel moves or the view is resized.
bool ParameterGridView::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed: the refresh is only scheduled, and the watched widgets still
    // handle the event.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        (watched == rows_ || watched == view_))
        scheduleRefresh();
    return QObject::eventFilter(watched, event);
}

} // namespace qm
