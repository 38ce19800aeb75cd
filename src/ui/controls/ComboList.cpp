#include "ComboList.h"

#include "ChoiceAccessible.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace qm {

ComboList::ComboList(Style style, QWidget* parent) : QComboBox(parent) {
    installChoiceAccessibility();
    setEditable(style == Style::WithEditField);
    setInsertPolicy(QComboBox::NoInsert);
    if (lineEdit()) {
        lineEdit()->installEventFilter(this);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit textTyped(); });
    }
    // The operator's selections (popup, arrows, wheel) all arrive here; code writes are
    // made with the signals blocked and raise the event themselves.
    connect(this, &QComboBox::currentIndexChanged, this, &ComboList::takeSelection);
    setCurrentIndex(-1);
}

void ComboList::clearList() {
    const QSignalBlocker quiet(this);
    clear();
    selected_ = -1;
    markSelectedInDropDown();
}

void ComboList::addEntry(const QString& text) {
    const QSignalBlocker quiet(this);
    addItem(text);
    if (currentIndex() != selected_)
        setCurrentIndex(selected_); // adding the first entry must not select it
    markSelectedInDropDown();
}

void ComboList::setListIndex(int index) {
    if (index < -1 || index >= count()) return;
    // With an edit field the value is the text shown: writing the selected entry over typed
    // text changes it back, and that is a change.
    const QString entryText = index >= 0 ? itemText(index) : QString();
    const bool textShown = !isEditable() || currentText() == entryText;
    if (index == selected_ && textShown) return;
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
        if (isEditable()) setEditText(entryText);
    }
    selected_ = index;
    markSelectedInDropDown();
    emit selectionClicked();
}

void ComboList::takeSelection(int index) {
    if (index == selected_) return;
    selected_ = index;
    markSelectedInDropDown();
    emit selectionClicked();
}

// Accessibility tools read the entry a list shows from the item selected in its drop-down,
// and Qt selects that item only when the drop-down opens: a list never opened told its
// label alone. The drop-down's selection follows the list's at every change instead.
void ComboList::markSelectedInDropDown() {
    QItemSelectionModel* marks = view()->selectionModel();
    if (!marks) return;
    const QModelIndex entry = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (entry.isValid())
        marks->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    else
        marks->clear();
}

void ComboList::keyPressEvent(QKeyEvent* event) {
    if (event != reportedKey_ || event->timestamp() != reportedKeyTime_)
        emit keyDown(event->key(), event->modifiers());
    QComboBox::keyPressEvent(event);
}

bool ComboList::eventFilter(QObject* watched, QEvent* event) {
    // With an edit field the keys reach the field first; report them once, from here.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        reportedKey_ = event;
        reportedKeyTime_ = key->timestamp();
        emit keyDown(key->key(), key->modifiers());
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace qm
