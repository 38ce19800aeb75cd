#include "FileDialogService.h"

#include <utility>

namespace qm {

namespace {
FileDialogHandler& handler() {
    static FileDialogHandler h;
    return h;
}
} // namespace

std::optional<QString> showFileDialog(const FileDialogRequest& request) {
    if (handler()) return handler()(request);
    return std::nullopt;
}

FileDialogHandler setFileDialogHandler(FileDialogHandler h) {
    return std::exchange(handler(), std::move(h));
}

} // namespace qm
