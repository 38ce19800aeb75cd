#pragma once

#include <functional>

// The immediate end of the program, without any close processing (no window's close
// handlers run, no settings are written). Tests replace it to see that the end came and to
// stop the caller there.

namespace qm {

// Ends the program at once with the exit code. Returns only when a test's hook returns.
void EndProgramNow(int exitCode);

// Installs a hook in place of the real end and returns the one it replaced (empty: the
// real end).
std::function<void(int)> setEndProgramHook(std::function<void(int)> hook);

} // namespace qm
