/*
 * Collects two kinds of pending display work: a flag that the link state changed, and wishes
 * (functions to run for a widget), each keyed by a target and an integer. Any of them starts a
 * single-shot timer only if it is not already running, so the first change since the last refresh
 * fixes when the refresh comes and later changes join it. The refresh shows the link state once.
 * It runs each wish whose widget is visible and parks the others in untilShown_ with an event
 * filter on their widget, which runs them on the widget's Show event.
 */
#include "DisplayRefresh.h"

#include "ui/controls/BackColor.h"

#include <QEvent>
#include <QPalette>
#include <algorithm>
#include <utility>

namespace qm {

namespace {

// The looks setBackColor paints, and the caption's: only the enabled ones, so a disabled
// control keeps drawing greyed, whatever colour it was given.
constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive};
// With both groups above, setting a background compares and writes six palette entries.
constexpr QPalette::ColorRole BackgroundRoles[] = {QPalette::Base, QPalette::Button,
                                                   QPalette::Window};

// True when the widget already shows the colour, so a highlight set and undone between two
// refreshes costs no repaint.
bool shows(const QWidget& w, DisplayRefresh::Part part, const QColor& colour) {
    const QPalette& p = w.palette();
    if (part == DisplayRefresh::Part::Caption)
        return std::all_of(std::begin(Groups), std::end(Groups), [&](QPalette::ColorGroup g) {
            return p.color(g, QPalette::WindowText) == colour;
        });
    // A widget that does not fill its background counts as not showing the colour, so it is always
    // painted.
    if (!w.autoFillBackground()) return false;
    for (const QPalette::ColorGroup g : Groups)
        for (const QPalette::ColorRole r : BackgroundRoles)
            if (p.color(g, r) != colour) return false;
    return true;
}

void paint(QWidget& w, DisplayRefresh::Part part, const QColor& colour) {
    if (part == DisplayRefresh::Part::Background) {
        setBackColor(&w, colour);
        return;
    }
    // Only WindowText in the two enabled groups changes; every other palette entry is kept.
    QPalette p = w.palette();
    for (const QPalette::ColorGroup g : Groups)
        p.setColor(g, QPalette::WindowText, colour);
    w.setPalette(p);
}

} // namespace

DisplayRefresh::DisplayRefresh(int interval, std::function<void()> showLinkState, QObject* parent)
    : QObject(parent), showLinkState_(std::move(showLinkState)) {
    timer_.setSingleShot(true);
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &DisplayRefresh::refresh);
}

void DisplayRefresh::schedule() {
    if (!timer_.isActive()) timer_.start();
}

void DisplayRefresh::linkStateChanged() {
    linkChanged_ = true;
    schedule();
}

void DisplayRefresh::setColour(QWidget* widget, Part part, const QColor& colour) {
    if (!widget) return;
    // A guarded pointer: a widget deleted before the wish runs is skipped rather than
    // dereferenced.
    const QPointer<QWidget> w(widget);
    // The widget is both shownWith and target, with the part as key, so a later colour for the
    // same part of the same widget replaces this one.
    setWhenShown(widget, widget, int(part), [w, part, colour] {
        if (w && !shows(*w, part, colour)) paint(*w, part, colour);
    });
}

void DisplayRefresh::setWhenShown(QWidget* shownWith, const void* target, int key,
                                  std::function<void()> apply) {
    Wish wish{shownWith, target, key, std::move(apply)};
    const auto same =
        std::find_if(wishes_.begin(), wishes_.end(), [&](const Wish& w) { return w.same(wish); });
    if (same != wishes_.end())
        *same = std::move(wish);
    else
        wishes_.push_back(std::move(wish));
    schedule();
}

void DisplayRefresh::refresh() {
    // Stopped first, so a direct call leaves no pending timeout; a wish added by an apply below
    // starts it again.
    timer_.stop();
    if (std::exchange(linkChanged_, false)) showLinkState_();
    // Parked wishes whose widget was destroyed are dropped.
    std::erase_if(untilShown_, [](const Wish& u) { return !u.shownWith; });
    // The pending list is swapped out empty before any apply runs, so wishes added meanwhile wait
    // for the next refresh.
    for (Wish& w : std::exchange(wishes_, {})) {
        if (!w.shownWith) continue;
        // A newer wish supersedes a parked one with the same target and key, whether it runs now
        // or is parked itself.
        std::erase_if(untilShown_, [&](const Wish& u) { return u.same(w); });
        if (w.shownWith->isVisible()) {
            w.apply();
        } else {
            w.shownWith->installEventFilter(this);
            untilShown_.push_back(std::move(w));
        }
    }
}

bool DisplayRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        // Before it is first painted.
        std::vector<Wish> due;
        // All parked wishes for this widget are moved out before any runs, so an apply that adds
        // wishes does not touch the list being scanned.
        std::erase_if(untilShown_, [&](Wish& u) {
            if (u.shownWith != watched) return false;
            due.push_back(std::move(u));
            return true;
        });
        // A wish parked for this widget later installs the filter again.
        watched->removeEventFilter(this);
        for (Wish& w : due)
            w.apply();
    }
    // The Show event is passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace qm
