#pragma once

#include "PromptService.h"
#include "RunTimeError.h"

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The one guard at every handler entry: no exception reaches the event loop. A run-time
// failure inside a handler ends that handler and is shown in a message box as its number,
// two blanks and its description ("6  Overflow"), as the start-up load reports it; any other
// standard exception is shown as an internal error. The program goes on.

namespace qm {

inline void reportRunTimeError(int number, const QString& description) {
    MsgBox(QString::number(number) + QStringLiteral("  ") + description);
}

// Runs `body` under the guard.
template <class Body> void runGuarded(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const RunTimeError& e) {
        reportRunTimeError(e.number(), e.description());
    } catch (const std::exception& e) {
        reportRunTimeError(RunTimeError::InternalError, QString::fromLocal8Bit(e.what()));
    }
}

// A handler wrapped in the guard, for `connect`. It takes the arguments its handler takes,
// so a signal may carry more than the handler reads, as with a plain functor.
template <class Handler> class Guarded {
public:
    explicit Guarded(Handler handler) : handler_(std::move(handler)) {}

    template <class... Args>
    auto operator()(Args&&... args) const
        -> std::enable_if_t<std::is_invocable_v<const Handler&, Args...>> {
        runGuarded([&] { std::invoke(handler_, std::forward<Args>(args)...); });
    }

private:
    Handler handler_;
};

template <class Handler> Guarded<Handler> guarded(Handler handler) {
    return Guarded<Handler>(std::move(handler));
}

} // namespace qm
