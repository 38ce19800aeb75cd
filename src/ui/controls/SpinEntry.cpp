#include "SpinEntry.h"

#include "UpDown.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QRegularExpression>
#include <QValidator>
#include <QWidget>

namespace qm {

namespace {

// The keys a box takes, in the base it shows at the moment.
class TypedNumberValidator : public QValidator {
public:
    TypedNumberValidator(std::function<SpinEntry::Base()> base, QObject* parent)
        : QValidator(parent), base_(std::move(base)) {}

    State validate(QString& input, int&) const override {
        static const QRegularExpression decimal(QStringLiteral("\\A-?[0-9]{0,10}\\z"));
        static const QRegularExpression hexadecimal(QStringLiteral("\\A[0-9A-Fa-f]{0,8}\\z"));
        const QRegularExpression& form =
            base_() == SpinEntry::Base::Hexadecimal ? hexadecimal : decimal;
        return form.match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    std::function<SpinEntry::Base()> base_;
};

// The box's own context menu, and a message box that opens over the window (a question the
// program asks, such as the poll's), take the focus only until they close: the operator has
// not left the box, and a half-typed number must not reach the configuration or the device.
bool typingGoesOn(Qt::FocusReason reason) {
    if (reason == Qt::PopupFocusReason) return true;
    return reason == Qt::ActiveWindowFocusReason &&
           qobject_cast<QMessageBox*>(QApplication::activeWindow());
}

} // namespace

SpinEntry* SpinEntry::attach(QLineEdit* box, UpDown* spin, BaseSource base) {
    return new SpinEntry(box, spin, std::move(base));
}

std::optional<qint32> SpinEntry::numberIn(const QString& text, Base base) {
    bool isNumber = false;
    if (base == Base::Hexadecimal) {
        // As the box shows it: a negative number is its 32-bit two's complement.
        const quint32 bits = text.toUInt(&isNumber, 16);
        if (!isNumber || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
            return std::nullopt;
        return static_cast<qint32>(bits);
    }
    const qint32 value = text.toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    return value;
}

SpinEntry::SpinEntry(QLineEdit* box, UpDown* spin, BaseSource base)
    : QObject(box), box_(box), spin_(spin), base_(std::move(base)), shown_(box->text()) {
    box->setValidator(new TypedNumberValidator([this] { return this->base(); }, this));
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
        if (!typingGoesOn(static_cast<QFocusEvent*>(event)->reason())) applyTyping();
        return false;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            applyTyping();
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

void SpinEntry::showNumber(const QString& text) {
    if (box_->isModified() && box_->hasFocus())
        shown_ = text;
    else if (box_->text() != text)
        box_->setText(text);
}

void SpinEntry::followLock() {
    if (spin_) box_->setReadOnly(!spin_->isEnabled());
}

// Each value applied runs its control's change handling, which in interactive mode sends and
// lets other handlers run meanwhile: boxes may come and go, so each is looked at only if it
// is still there.
void SpinEntry::applyTypingWithin(const QWidget* window) {
    QList<QPointer<SpinEntry>> entries;
    for (SpinEntry* entry : window->findChildren<SpinEntry*>())
        entries << entry;
    for (const QPointer<SpinEntry>& entry : entries)
        if (entry) entry->applyTyping();
}

void SpinEntry::applyTyping() {
    if (!box_->isModified()) return;
    const QString typed = box_->text();
    box_->setText(shown_);
    const std::optional<qint32> value = numberIn(typed, base());
    if (!spin_ || !spin_->isEnabled() || !value || *value < spin_->lowest() ||
        *value > spin_->highest()) {
        QApplication::beep();
        emit refused();
        return;
    }
    spin_->setValue(*value);
}

} // namespace qm
