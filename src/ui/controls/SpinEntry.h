#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

// Typing into the number box beside a spin control. The box shows the control's number
// (written by the control's change handler); a number the operator types is applied through
// the control when Enter is pressed or the box loses the focus: a whole number within the
// control's range becomes its value, which raises the control's change exactly as an arrow
// does (and nothing when it is the value already). Before the value is written the box
// shows again the number it showed before the typing, as an arrow click finds it, since the
// change handlers read it. Anything else (an empty box, a number out of range) is refused
// with a beep and the box shows its number again; Escape puts the number back as well. Keys
// other than digits and a minus sign are not taken. While the spin control is disabled the
// box is read-only, so typing never goes around a control the window has locked.

namespace qm {

class UpDown;

class SpinEntry : public QObject {
    Q_OBJECT
public:
    // Lets the operator type into `box` for `spin`; the entry lives as long as the box.
    static SpinEntry* attach(QLineEdit* box, UpDown* spin);

signals:
    // Typing was refused (the beep).
    void refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpinEntry(QLineEdit* box, UpDown* spin);
    void apply();
    void followLock();

    QLineEdit* box_;
    QPointer<UpDown> spin_;
    QString shown_; // the box's text as code last wrote it
};

} // namespace qm
