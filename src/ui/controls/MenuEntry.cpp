#include "MenuEntry.h"

namespace qm {

MenuEntry::MenuEntry(const QString& caption, QObject* parent) : QAction(caption, parent) {
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this](bool nowChecked) {
        setChecked(!nowChecked); // undo Qt's own toggle: the mark is the handlers' to set
        emit chosen();
    });
}

} // namespace qm
