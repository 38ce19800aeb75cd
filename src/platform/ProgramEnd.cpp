/*
 * Ends the program at once, or passes the exit code to a test's hook when one is installed; the
 * hook is kept in a function-local static.
 */
#include "ProgramEnd.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qm {

namespace {
std::function<void(int)>& hook() {
    static std::function<void(int)> h;
    return h;
}
} // namespace

void EndProgramNow(int exitCode) {
    if (hook()) {
        hook()(exitCode);
        return;
    }
    // Flushes every C stream first, since _Exit runs no atexit handlers or static destructors.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

std::function<void(int)> setEndProgramHook(std::function<void(int)> h) {
    return std::exchange(hook(), std::move(h));
}

} // namespace qm
