/*
 * Shows accessibility tools each UpDown as a spin box: its value as text and through the value
 * interface, lowest() to highest() as its range, increment() as its step, and increase and
 * decrease actions; the factory is registered only once, however often
 * installUpDownAccessibility() runs.
 */
#include "UpDownAccessible.h"

#include "UpDown.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace qm {

namespace {

class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(spin()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return spin()->value(); }
    void setCurrentValue(const QVariant& value) override {
        // A value set by a tool is clamped to the range, unlike a value written from code.
        spin()->setValue(std::clamp(value.toInt(), spin()->lowest(), spin()->highest()));
    }
    QVariant minimumValue() const override { return spin()->lowest(); }
    QVariant maximumValue() const override { return spin()->highest(); }
    QVariant minimumStepSize() const override { return spin()->increment(); }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                                << QAccessibleActionInterface::decreaseAction();
    }
    void doAction(const QString& name) override {
        // A disabled control ignores the actions, as its arrows do.
        if (!spin()->isEnabled()) return;
        // Increase must raise the number, so when Max lies below Min the actions swap: with Min 10
        // and Max 0, increase calls stepDown, which moves towards 10.
        const bool upIsLarger = spin()->max() >= spin()->min();
        if (name == QAccessibleActionInterface::increaseAction())
            upIsLarger ? spin()->stepUp() : spin()->stepDown();
        else if (name == QAccessibleActionInterface::decreaseAction())
            upIsLarger ? spin()->stepDown() : spin()->stepUp();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    UpDown* spin() const { return static_cast<UpDown*>(widget()); }
};

QAccessibleInterface* upDownFactory(const QString& className, QObject* object) {
    // Any other class gets nullptr, which leaves it to other factories.
    if (className == QLatin1String(UpDown::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new UpDownAccessible(static_cast<UpDown*>(object));
    return nullptr;
}

} // namespace

void installUpDownAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(upDownFactory);
        return true;
    }();
    (void)installed;
}

} // namespace qm
