#include "SpinEntry.h"

#include "UpDown.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qm {

SpinEntry* SpinEntry::attach(QLineEdit* box, UpDown* spin) {
    return new SpinEntry(box, spin);
}

SpinEntry::SpinEntry(QLineEdit* box, UpDown* spin)
    : QObject(box), box_(box), spin_(spin), shown_(box->text()) {
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), this));
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (!box_->isModified()) shown_ = box_->text();
    });
    // Filters installed later see an event first: the typing is applied before the handlers
    // that react to the box losing the focus.
    box->installEventFilter(this);
    spin->installEventFilter(this);
    followLock();
}

bool SpinEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spin_) {
        if (event->type() == QEvent::EnabledChange) followLock();
        return false;
    }
    // A box being destroyed is no line edit any more and may still lose the focus.
    if (watched != box_ || !qobject_cast<QLineEdit*>(watched)) return false;
    switch (event->type()) {
    case QEvent::FocusOut:
        // The box's own context menu takes the focus for a moment; the typing goes on.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) apply();
        return false;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            apply();
            return true;
        case Qt::Key_Escape:
            if (!box_->isModified()) return false;
            box_->setText(shown_);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void SpinEntry::followLock() {
    if (spin_) box_->setReadOnly(!spin_->isEnabled());
}

void SpinEntry::apply() {
    if (!box_->isModified()) return;
    const QString typed = box_->text();
    box_->setText(shown_);
    bool isNumber = false;
    const qint32 value = typed.toInt(&isNumber);
    if (!spin_ || !spin_->isEnabled() || !isNumber || value < spin_->lowest() ||
        value > spin_->highest()) {
        QApplication::beep();
        emit refused();
        return;
    }
    spin_->setValue(value);
}

} // namespace qm
