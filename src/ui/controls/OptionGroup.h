#pragma once

#include <QObject>
#include <QRadioButton>
#include <QVector>

// Option buttons of one control array: at most one is selected. Selecting one, by the
// operator or from code, clears the others and raises optionClicked(index) when that button
// was not selected already; clearing a button from code raises nothing.

namespace qm {

// Accessibility tools see an option button as a radio button (ChoiceAccessible.h).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

signals:
    void chosen();

protected:
    void nextCheckState() override { emit chosen(); } // the group decides
};

class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr) : QObject(parent) {}

    // Adds the next element; its index is the number of elements before it.
    OptionButton* add(OptionButton* button);

    int count() const { return buttons_.size(); }
    OptionButton* operator[](int i) const { return buttons_.at(i); }

    bool value(int i) const { return buttons_.at(i)->isChecked(); }
    void setValue(int i, bool selected);

    // The selected element, -1 for none.
    int selectedIndex() const;

signals:
    void optionClicked(int index);

private:
    QVector<OptionButton*> buttons_;
};

} // namespace qm
