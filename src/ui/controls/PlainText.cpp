#include "PlainText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>

namespace qm {

namespace {

// Much of what the program shows comes from outside: a path, a window's name or a parameter's
// description from a file, the reference database's version, a device's answer; in Qt's own
// widgets, the file picked or typed in a file dialog's question and the path of a folder in
// its side list, shown as a tooltip. A label takes any text that looks like markup as rich
// text: an image tag opened the file it names (a FIFO hung the program) and other tags changed
// what the operator read. Each label is made plain text at its Polish event, before it is first
// laid out, which is when a rich text's images would be read: a label polishes itself before
// it works out its size hint (a height asked for a width before it is shown or sized is not
// covered; nothing here asks one), and a tooltip's label before it takes its text.
class PlainTextLabels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            // A message box's own setting also gives its text label the wrapping of plain text.
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                box->setTextFormat(Qt::PlainText);
            else if (auto* label = qobject_cast<QLabel*>(watched))
                label->setTextFormat(Qt::PlainText);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installPlainText() {
    static const bool installed = [] {
        qApp->installEventFilter(new PlainTextLabels(qApp));
        return true;
    }();
    (void)installed;
}

} // namespace qm
