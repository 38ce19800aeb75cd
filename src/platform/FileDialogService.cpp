/*
 * Keeps one installed dialog handler in a function-local static and forwards each request to it;
 * with none installed, every dialog answers as cancelled.
 */
#include "FileDialogService.h"

#include <utility>

namespace qm {

namespace {
FileDialogHandler& installedFileDialog() {
    static FileDialogHandler h;
    return h;
}
} // namespace

std::optional<QString> showFileDialog(const FileDialogRequest& request) {
    if (installedFileDialog()) return installedFileDialog()(request);
    return std::nullopt;
}

FileDialogHandler setFileDialogHandler(FileDialogHandler h) {
    return std::exchange(installedFileDialog(), std::move(h));
}

} // namespace qm
