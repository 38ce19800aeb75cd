/*
 * Gives option buttons and drop-down lists their own accessibility interfaces. choiceFactory
 * builds OptionButtonAccessible or ComboListAccessible from the class name Qt passes it, and
 * returns nothing for every other class. installChoiceAccessibility registers that factory. Both
 * interfaces read the live widget on every query and keep no state of their own.
 */
#include "ChoiceAccessible.h"

#include "ComboList.h"
#include "OptionGroup.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace qm {

namespace {

class OptionButtonAccessible : public QAccessibleWidget {
public:
    explicit OptionButtonAccessible(OptionButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the button wins; otherwise the caption is read without its
        // mnemonic marks.
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return withoutMnemonic(button()->text());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override {
        QStringList names;
        // A disabled button offers only the base actions, and doAction below also ignores toggle
        // and press on it.
        if (button()->isEnabled()) names << toggleAction();
        return names << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == toggleAction() || name == pressAction()) {
            if (button()->isEnabled()) button()->click(); // selects it through its group
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    OptionButton* button() const { return static_cast<OptionButton*>(widget()); }

    // "&Inputs" reads as "Inputs"; "&&" is one ampersand.
    static QString withoutMnemonic(const QString& text) {
        QString plain;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // An ampersand followed by a character is skipped and that character kept: "A&&B"
            // gives "A&B" and "&Go" gives "Go"; an ampersand at the very end is kept as it stands.
            if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
            plain += text[i];
        }
        return plain;
    }
};

class ComboListAccessible : public QAccessibleWidget {
public:
    explicit ComboListAccessible(ComboList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // The label's text when one was set as the accessible name; otherwise the shown entry,
            // so an unnamed list still reads as something.
            if (!list()->accessibleName().isEmpty()) return list()->accessibleName();
            return list()->currentText();
        case QAccessible::Value:
            return list()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.editable = list()->isEditable();
        return s;
    }

    // The drop-down, then the edit field when the list has one.
    int childCount() const override { return list()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        // Index 0 is the drop-down view; index 1 exists only while the list is editable, as
        // childCount and indexOfChild also count.
        if (index == 0) return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == list()->view()) return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override { // screen coordinates
        const QLineEdit* field = list()->lineEdit();
        // Only the edit field is hit-tested, with the point mapped into its own coordinates; any
        // other point answers with no child.
        if (field && field->rect().contains(field->mapFromGlobal(QPoint(x, y)))) return child(1);
        return nullptr;
    }
    // The edit field never takes the focus itself (the list is its proxy), yet it is where
    // the typing goes.
    QAccessibleInterface* focusChild() const override {
        return list()->isEditable() ? child(1) : nullptr;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()};
    }
    void doAction(const QString& name) override {
        // Show-menu and press both toggle the drop-down, opening it when hidden and closing it
        // when shown; any other name does nothing.
        if (name != showMenuAction() && name != pressAction()) return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    ComboList* list() const { return static_cast<ComboList*>(widget()); }
};

QAccessibleInterface* choiceFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    // Matched on the exact class name from the meta-object; any other class gets nullptr, which
    // leaves it to the other factories or Qt's own interfaces.
    if (className == QLatin1String(OptionButton::staticMetaObject.className()))
        return new OptionButtonAccessible(static_cast<OptionButton*>(object));
    if (className == QLatin1String(ComboList::staticMetaObject.className()))
        return new ComboListAccessible(static_cast<ComboList*>(object));
    return nullptr;
}

} // namespace

void installChoiceAccessibility() {
    // A function-local static is initialised once, so the factory is installed on the first call
    // and the calls made as later controls are built skip it.
    static const bool installed = [] {
        QAccessible::installFactory(choiceFactory);
        return true;
    }();
    (void)installed;
}

} // namespace qm
