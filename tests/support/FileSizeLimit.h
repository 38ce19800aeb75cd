#pragma once

// A limit on the size of every file this process writes, for as long as the object lives: a
// write past it fails with "File too large" (EFBIG), as a full disk fails a write, without
// root and without a file system to fill. SIGXFSZ is ignored meanwhile, so the write fails
// instead of ending the process. The limit and the signal's handling are restored after.

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

namespace qm::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = getrlimit(RLIMIT_FSIZE, &previous_) == 0;
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (ok_) setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test then proves nothing).
    bool ok() const { return ok_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

} // namespace qm::test
