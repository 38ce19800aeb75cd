#pragma once

#include <QString>
#include <functional>
#include <optional>

// The Open and Save dialogs of the configuration files go through one service, so tests can
// script the chosen path. The program installs one that shows Qt's file dialogs.

namespace qm {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString initialFolder;
    QString proposedName; // the name offered in the Save dialog
    QString filter;       // in Qt's form: "Description (*.ext)"
};

// The chosen path, or none when the dialog was cancelled.
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest&)>;

// Without an installed handler every dialog counts as cancelled.
std::optional<QString> showFileDialog(const FileDialogRequest& request);

// Installs a handler and returns the one it replaced.
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

} // namespace qm
