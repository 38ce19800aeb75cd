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
constexpr QPalette::ColorRole BackgroundRoles[] = {QPalette::Base, QPalette::Button,
                                                   QPalette::Window};

bool shows(const QWidget& w, DisplayRefresh::Part part, const QColor& colour) {
    const QPalette& p = w.palette();
    if (part == DisplayRefresh::Part::Caption)
        return std::all_of(std::begin(Groups), std::end(Groups), [&](QPalette::ColorGroup g) {
            return p.color(g, QPalette::WindowText) == colour;
        });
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
    const auto same = std::find_if(colours_.begin(), colours_.end(), [&](const Wanted& w) {
        return w.widget == widget && w.part == part;
    });
    if (same != colours_.end())
        same->colour = colour;
    else
        colours_.push_back({widget, part, colour});
    schedule();
}

void DisplayRefresh::refresh() {
    timer_.stop();
    if (std::exchange(linkChanged_, false)) showLinkState_();
    std::erase_if(untilShown_, [](const Wanted& u) { return !u.widget; });
    for (const Wanted& w : std::exchange(colours_, {})) {
        if (!w.widget) continue;
        std::erase_if(untilShown_,
                      [&](const Wanted& u) { return u.widget == w.widget && u.part == w.part; });
        if (!w.widget->isVisible()) {
            // Not shown (its page or the window is hidden): coloured when it is.
            untilShown_.push_back(w);
            w.widget->installEventFilter(this);
        } else if (!shows(*w.widget, w.part, w.colour)) {
            paint(*w.widget, w.part, w.colour);
        }
    }
}

bool DisplayRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        // Before it is first painted.
        std::erase_if(untilShown_, [&](const Wanted& u) {
            if (u.widget != watched) return false;
            if (!shows(*u.widget, u.part, u.colour)) paint(*u.widget, u.part, u.colour);
            return true;
        });
        watched->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qm
