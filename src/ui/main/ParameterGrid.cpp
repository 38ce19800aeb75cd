/*
 * Holds the parameter grid's rows as plain data and hands out small element handles. Each handle
 * stores only the grid, a row index and a GridControl, and reaches its row through
 * ParameterGrid::at, so an index outside 0..ubound() throws RunTimeError on every read and every
 * write. Most setters return early when the value is unchanged. Otherwise they write the row and
 * call ParameterGrid::changed, which counts tops, separators, visibility and row counts in
 * layoutVersion_, then calls onRowChanged and, for layout, onLayoutChanged. Row 0 exists from
 * construction, and truncate never removes it.
 */
#include "ParameterGrid.h"

#include "platform/RunTimeError.h"

namespace qm {

namespace {
size_t slot(GridControl control) {
    return static_cast<size_t>(control);
}
} // namespace

// ---- elements ------------------------------------------------------------------------------

ParameterGridRow& GridElement::row() const {
    // Every handle reads through here, so the bounds check in ParameterGrid::row guards each
    // access.
    return grid_->at(index_);
}

void GridElement::changed(bool layout) const {
    grid_->changed(index_, layout);
}

bool GridElement::shown() const {
    return row().shown[slot(control_)];
}

void GridElement::setShown(bool shown) {
    bool& flag = row().shown[slot(control_)];
    // An unchanged visibility neither bumps the layout version nor calls the view.
    if (flag == shown) return;
    flag = shown;
    changed(true);
}

int GridBox::x() const {
    // The call only throws for a missing element. Boxes in every row share row 0's designed left,
    // width and height.
    row(); // the element must exist
    return grid_->designedBox(control_).x();
}

int GridBox::width() const {
    row();
    return grid_->designedBox(control_).width();
}

int GridBox::height() const {
    row();
    return grid_->designedBox(control_).height();
}

void GridBox::setTop(int top) {
    int& current = row().top;
    if (current == top) return;
    current = top;
    changed(true);
}

QString GridLabel::caption() const {
    const ParameterGridRow& r = row();
    switch (control_) {
    case GridControl::lClass:
        return r.classCaption;
    case GridControl::lParam:
        return r.parameterCaption;
    default:
        return r.descriptionCaption;
    }
}

void GridLabel::setCaption(const QString& caption) {
    ParameterGridRow& r = row();
    QString& current = control_ == GridControl::lClass   ? r.classCaption
                       : control_ == GridControl::lParam ? r.parameterCaption
                                                         : r.descriptionCaption;
    if (current == caption) return;
    current = caption;
    changed(false);
}

void GridTextBox::setText(const QString& text) {
    QString& current = row().valueText;
    if (current == text) return;
    current = text;
    changed(false);
}

void GridSpin::setValue(qint32 value) {
    qint32& current = row().value;
    if (current == value) return;
    current = value;
    changed(false);
    // The signal comes after changed(), so onRowChanged has already redrawn any bound widgets when
    // the udValChanged handler runs.
    emit grid_->udValChanged(index_);
}

void GridSpin::setMin(qint32 min) {
    // There is no equality check, so every call notifies the row even when the bound is unchanged.
    row().minimum = min;
    changed(false);
}

void GridSpin::setMax(qint32 max) {
    row().maximum = max;
    changed(false);
}

void GridLine::setY1(int y) {
    int& current = row().separatorY1;
    if (current == y) return;
    current = y;
    changed(true);
}

void GridLine::setY2(int y) {
    int& current = row().separatorY2;
    if (current == y) return;
    current = y;
    changed(true);
}

// ---- the grid ------------------------------------------------------------------------------

ParameterGrid::ParameterGrid(QObject* parent) : QObject(parent) {
    // Element 0 is created here, so it exists before any design is set.
    rows_.emplace_back();
}

void ParameterGrid::setDesign(const Design& design) {
    design_ = design;
    ParameterGridRow& first = rows_.front();
    // Resetting the whole row clears captions, value, range and highlight before the designed
    // places are applied.
    first = ParameterGridRow{};
    first.valueText = QStringLiteral("0"); // its spin control's designed value
    first.top = design.lClass.y();
    first.separatorY1 = first.separatorY2 = design.lineY;
    first.shown.fill(true);
    changed(0, true);
}

void ParameterGrid::create() {
    // This copies row 0 as it stands, with its captions, value, range, top and separator. Only
    // visibility and the highlight are reset.
    ParameterGridRow copy = rows_.front();
    copy.shown.fill(false);
    copy.descriptionBack = QColor();
    rows_.push_back(std::move(copy));
    changed(ubound(), true);
}

void ParameterGrid::truncate(int n) {
    // For example, truncate(0) keeps one row, and truncate(5) on a grid of 3 rows changes nothing.
    n = std::max(n, 1);
    if (n >= count()) return;
    rows_.resize(static_cast<size_t>(n));
    rows_.shrink_to_fit();
    changed(ubound(), true);
}

const ParameterGridRow& ParameterGrid::row(int i) const {
    if (i < 0 || i >= count())
        throw RunTimeError(RunTimeError::SubscriptOutOfRange,
                           QStringLiteral("Control array element '%1' doesn't exist").arg(i));
    return rows_[static_cast<size_t>(i)];
}

ParameterGridRow& ParameterGrid::at(int i) {
    // This reuses the const lookup's bounds check for the writable access.
    return const_cast<ParameterGridRow&>(row(i));
}

void ParameterGrid::setDescriptionBack(int i, const QColor& colour) {
    at(i).descriptionBack = colour;
    changed(i, false);
}

QRect ParameterGrid::designedBox(GridControl control) const {
    switch (control) {
    case GridControl::lClass:
        return design_.lClass;
    case GridControl::lParam:
        return design_.lParam;
    case GridControl::lDesc:
        return design_.lDesc;
    case GridControl::tVal:
        return design_.tVal;
    case GridControl::udVal:
        return design_.udVal;
    case GridControl::lPara2:
        break;
    }
    // lPara2's box spans lineX1..lineX2 inclusive and is one pixel high. For example, ends 0 and
    // 15000 give a width of 15001.
    return QRect(design_.lineX1, design_.lineY, design_.lineX2 - design_.lineX1 + 1, 1);
}

void ParameterGrid::changed(int i, bool layout) {
    // The version is bumped before the callbacks run, so a refresh triggered from them sees the
    // new version.
    if (layout) ++layoutVersion_;
    if (onRowChanged) onRowChanged(i);
    if (layout && onLayoutChanged) onLayoutChanged();
}

} // namespace qm
