#pragma once

#include <QCheckBox>

// A check box with the values 0 (clear), 1 (set) and 2 (greyed). Only code can make it
// greyed; the operator toggles between clear and set. A change of value, by the operator or
// written from code, raises valueClicked() once; writing the same value raises nothing.

namespace qm {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr int Clear = 0;
    static constexpr int Set = 1;
    static constexpr int Greyed = 2;

    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);

signals:
    void valueClicked();

protected:
    void nextCheckState() override;

private:
    void showValue(int value);
    void uncheckAlone();

    int value_ = Clear;
};

} // namespace qm
