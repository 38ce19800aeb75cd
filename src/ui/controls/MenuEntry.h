#pragma once

#include <QAction>

// A menu entry whose check mark is plain state: choosing the entry does not toggle it (the
// handler decides), writing the mark from code raises nothing, and chosen() is the
// entry's click.

namespace qm {

class MenuEntry : public QAction {
    Q_OBJECT
public:
    MenuEntry(const QString& caption, QObject* parent);

    bool checked() const { return isChecked(); }
    void setCheckMark(bool on) { setChecked(on); }

signals:
    void chosen();
};

} // namespace qm
