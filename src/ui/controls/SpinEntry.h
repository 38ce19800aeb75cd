#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// Typing into the number box beside a spin control. The box shows the control's number
// (written by the control's change handler); a number the operator types is applied through
// the control when Enter is pressed, when the box loses the focus, or when the window calls
// applyTyping() before it changes what the box stands for (the base it shows, the row it
// belongs to). The box's own context menu and a message box that opens over the window take
// the focus only until they close: the typing goes on, not applied. A whole number within the
// control's range becomes its value, which raises the control's change exactly as an arrow
// does (and nothing when it is the value already). Before the value is written the box
// shows again the number it showed before the typing, as an arrow click finds it, since the
// change handlers read it. Anything else (an empty box, a number out of range) is refused
// with a beep and the box shows its number again; Escape puts the number back as well. Keys
// other than digits and a minus sign are not taken. A box may show its numbers in
// hexadecimal instead (the parameter values): then it takes hexadecimal digits of either case,
// read as the box shows them, a negative number as the eight digits of its 32-bit two's
// complement, and no minus sign. While the spin control is disabled the box is read-only, so
// typing never goes around a control the window has locked.

namespace qm {

class UpDown;

class SpinEntry : public QObject {
    Q_OBJECT
public:
    enum class Base { Decimal, Hexadecimal };
    // The base the box shows its number in at the moment.
    using BaseSource = std::function<Base()>;

    // Lets the operator type into `box` for `spin`, in decimal or in the base `base` tells;
    // the entry lives as long as the box.
    static SpinEntry* attach(QLineEdit* box, UpDown* spin, BaseSource base = {});

    // A typed number in `base`; none when the text is no number there or does not fit in 32
    // bits.
    static std::optional<qint32> numberIn(const QString& text, Base base);

    // Writes the number the box shows. While the operator is typing into the box the typing
    // stays; the number is what the box shows again if the typing is refused or undone.
    void showNumber(const QString& text);

    // Applies typing not yet applied, read in the base the box shows now, as Enter does;
    // nothing when there is none.
    void applyTyping();

    // Applies the typing not yet applied in every number box inside `window`, as Enter does.
    static void applyTypingWithin(const QWidget* window);

signals:
    // Typing was refused (the beep).
    void refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpinEntry(QLineEdit* box, UpDown* spin, BaseSource base);
    Base base() const { return base_ ? base_() : Base::Decimal; }
    void followLock();

    QLineEdit* box_;
    QPointer<UpDown> spin_;
    BaseSource base_;
    QString shown_; // the box's text as code last wrote it
};

} // namespace qm
