/*
 * Answers every file dialog request with Qt's Open or Save dialog over the active window, the Save
 * one starting at the proposed name in the initial folder; a cancel's empty path becomes no
 * result.
 */
#include "FileDialogs.h"

#include "platform/FileDialogService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace qm {

void installFileDialogs() {
    setFileDialogHandler([](const FileDialogRequest& r) -> std::optional<QString> {
        QWidget* owner = QApplication::activeWindow();
        QString path;
        if (r.kind == FileDialogKind::Open)
            path = QFileDialog::getOpenFileName(owner, QString(), r.initialFolder, r.filter);
        else
            path = QFileDialog::getSaveFileName(
                owner, QString(), QDir(r.initialFolder).filePath(r.proposedName), r.filter);
        if (path.isEmpty()) return std::nullopt;
        return path;
    });
}

} // namespace qm
