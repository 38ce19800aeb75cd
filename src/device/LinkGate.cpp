#include "LinkGate.h"

#include "platform/HandlerGuard.h"
#include "platform/PromptService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QtGlobal>
#include <utility>

namespace qm {

namespace {
// Set in the tests' environment: an exchange begun outside the gate ends the run.
bool strictGate() {
    static const bool strict = qEnvironmentVariableIntValue("QM_STRICT_LINK_GATE") != 0;
    return strict;
}

void violation(const char* what) {
    if (strictGate()) qFatal("device link: %s", what);
    qCritical("device link: %s", what);
}
} // namespace

LinkGate::LinkGate(int retryMs, QObject* parent) : QObject(parent) {
    retry_.setSingleShot(true);
    retry_.setInterval(retryMs);
    connect(&retry_, &QTimer::timeout, this, [this] { runPutOff(); });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

// The operator's press. It moves the focus inside its own delivery, which applies what was
// typed in the box left: a change asked for meanwhile is put off until the delivery is over,
// that is until the queued reset behind the press or the release that follows it, whichever
// comes first. (A key moves the focus too, but its release loses nothing when it comes early.)
bool LinkGate::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        noteInputDelivery();
        break;
    case QEvent::MouseButtonRelease:
        inputDelivery_ = false; // the press before it has been delivered
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LinkGate::noteInputDelivery() {
    if (inputDelivery_) return;
    inputDelivery_ = true;
    QMetaObject::invokeMethod(
        this, [this] { inputDelivery_ = false; }, Qt::QueuedConnection);
}

LinkGate::Level LinkGate::level() const {
    return {waits_, promptsOpen(), QThread::currentThread()->loopLevel()};
}

// A menu or a drop-down list runs no event loop: inside a change it adds nothing. A box or a
// dialog runs one (a scripted box in tests may not: it is counted by itself too).
int LinkGate::depth() const {
    const Level now = level();
    if (inChange_)
        return (now.waits - changeStart_.waits) + (now.prompts - changeStart_.prompts) +
               (now.loops - changeStart_.loops);
    return now.waits + now.prompts + (modalCheck_ && modalCheck_() ? 1 : 0);
}

bool LinkGate::overlayOpen() const {
    return promptsOpen() > 0 || (modalCheck_ && modalCheck_());
}

bool LinkGate::MayStartNow() const {
    if (inChange_) return atTop(); // the change's own code, not a handler inside its waits
    return putOff_.isEmpty() && !inputDelivery_ && atTop();
}

void LinkGate::WhenIdle(Action action, const QString& target) {
    if (!action) return;
    if (inChange_ && atTop()) {
        action(); // part of the running change, in its order
        return;
    }
    if (!inChange_ && MayStartNow()) {
        runChange(action);
        return;
    }
    putOff(std::move(action), target);
}

void LinkGate::Later(Action action, const QString& target) {
    if (action) putOff(std::move(action), target);
}

bool LinkGate::RunIfFree(const Action& action) {
    if (inChange_ || !MayStartNow()) return false;
    runChange(action);
    return true;
}

bool LinkGate::checkExchangeStart() const {
    if (!inChange_) {
        violation("an exchange began outside a change; nothing was sent");
        return false;
    }
    if (!atTop()) {
        violation("an exchange began inside another exchange's wait or box; nothing was sent");
        return false;
    }
    return true;
}

void LinkGate::runChange(const Action& action) {
    inChange_ = true;
    change_ = {};
    changeStart_ = level();
    const struct Ended {
        LinkGate& gate;
        ~Ended() {
            gate.inChange_ = false;
            gate.change_ = {}; // what it met is its own: a later event starts afresh
            if (gate.changeEnded_) gate.changeEnded_();
            if (!gate.putOff_.isEmpty()) gate.schedule();
        }
    } ended{*this};
    action();
}

void LinkGate::putOff(Action action, const QString& target) {
    if (!target.isEmpty()) {
        for (PutOff& waiting : putOff_)
            if (waiting.target == target) {
                waiting.action = std::move(action); // reads its values when it runs
                return;
            }
    }
    putOff_.append({target, std::move(action)});
    if (!inChange_) schedule();
}

void LinkGate::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduled_ = false;
            runPutOff();
        },
        Qt::QueuedConnection);
}

// One piece per pass of the event loop, each under the handler guard. A queued call is
// delivered by whatever event loop runs next, a box's or a dialog's too: there the piece
// waits for the top, looking again a little later (the change running hands on itself when
// it ends).
void LinkGate::runPutOff() {
    if (inChange_ || putOff_.isEmpty()) return;
    if (!atTop()) {
        if (!retry_.isActive()) retry_.start();
        return;
    }
    const Action action = putOff_.takeFirst().action;
    runGuarded([this, &action] { runChange(action); });
}

} // namespace qm
