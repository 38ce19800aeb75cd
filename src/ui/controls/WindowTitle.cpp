#include "WindowTitle.h"

#include <QWidget>

namespace qm {

namespace {

const QString UnsavedMark = QStringLiteral("[*]");

} // namespace

void setTitleAsGiven(QWidget& window, const QString& title) {
    QString kept = title;
    window.setWindowTitle(kept.replace(UnsavedMark, UnsavedMark + UnsavedMark));
}

QString titleAsGiven(const QWidget& window) {
    // Each "[*]" of the title stands doubled, and nothing else in it makes a "[*]".
    return window.windowTitle().replace(UnsavedMark + UnsavedMark, UnsavedMark);
}

} // namespace qm
