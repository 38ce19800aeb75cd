#pragma once

#include <QComboBox>

// A drop-down list as the window's handlers expect it: filling and clearing raise no event;
// a selection, made by the operator or written from code, raises selectionClicked() exactly
// when the selected entry changes. A list with an edit field also reports typing
// (textTyped) and every key press (keyDown, before the list handles the key). Accessibility
// tools know it by its accessible name, with its selected text as its value and as the item
// selected in its drop-down, also while the drop-down has never been open
// (ChoiceAccessible.h).

namespace qm {

class ComboList : public QComboBox {
    Q_OBJECT
public:
    enum class Style { WithEditField, ListOnly };

    explicit ComboList(Style style, QWidget* parent = nullptr);

    // Entries; none of these raises an event, and the selection is left empty or as it was.
    void clearList();
    void addEntry(const QString& text);
    int listCount() const { return count(); }
    QString entry(int i) const { return itemText(i); }

    // The selected entry, -1 for none. Writing a different one raises selectionClicked(); so
    // does writing the selected one over text typed into the edit field, which it puts back.
    int listIndex() const { return selected_; }
    void setListIndex(int index);

    // The text shown: the edit field's text, or the selected entry's.
    QString text() const { return currentText(); }

signals:
    void selectionClicked();
    void textTyped();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeSelection(int index);
    void markSelectedInDropDown();

    int selected_ = -1;
    // The key event last reported from the edit field: it may travel on to the list itself.
    const QEvent* reportedKey_ = nullptr;
    quint64 reportedKeyTime_ = 0;
};

} // namespace qm
