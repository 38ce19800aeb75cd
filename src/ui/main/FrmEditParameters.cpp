#include "FrmEditParameters.h"

#include "Design.h"
#include "ParameterDialogHost.h"
#include "model/ParameterEdits.h"
#include "platform/HandlerGuard.h"
#include "platform/PromptService.h"
#include "ui/controls/CodePageValidator.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm {

namespace {

constexpr int BackspaceCode = 8;
constexpr int MinusSignCode = 45;

// The dialog's inner size, in twips.
constexpr int AddDialogWidth = 5520;
constexpr int AddDialogHeight = 2280;

// Digits and Backspace pass (and the minus sign where it may); anything else is discarded
// before the operator is told why.
void filterKey(int& KeyAscii, bool minusAllowed) {
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (digit || KeyAscii == BackspaceCode || (minusAllowed && KeyAscii == MinusSignCode)) return;
    KeyAscii = 0;
    MsgBox(QStringLiteral("Invalid input.") + QChar(13) +
           QStringLiteral("Please enter digits only (0-9)"));
}

// The code of the character a key press types, or -1 when it types none for the filters:
// Enter and Escape press the dialog's buttons, Tab moves the focus, Delete and the arrows edit.
int typedCode(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return -1;
    default:
        break;
    }
    return key.text().isEmpty() ? -1 : key.text().at(0).unicode();
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top,
                int width) {
    auto* l = named(new QLabel(text, parent), name);
    place(l, left, top, width, 255);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width) {
    auto* t = named(new QLineEdit(parent), name);
    place(t, left, top, width, 315);
    return t;
}

} // namespace

FrmEditParameters::FrmEditParameters(ParameterDialogHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmEditParameters"));
    setWindowTitle(QStringLiteral("Add New Parameter"));
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setFixedSize(px(AddDialogWidth), px(AddDialogHeight));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblClass[0] =
        caption(this, QStringLiteral("lblClass(0)"), QStringLiteral("Class"), 120, 165, 1035);
    txtClass = box(this, QStringLiteral("txtClass"), 1200, 135, 1095);
    lblClass[1] =
        caption(this, QStringLiteral("lblClass(1)"), QStringLiteral("Parameter"), 2640, 165, 900);
    txtParameter = box(this, QStringLiteral("txtParameter"), 3600, 135, 1095);
    lblClass[2] =
        caption(this, QStringLiteral("lblClass(2)"), QStringLiteral("Description"), 120, 615, 1035);
    txtDescription = box(this, QStringLiteral("txtDescription"), 1200, 585, 4200);
    lblValue = caption(this, QStringLiteral("lblValue"), QStringLiteral("Value"), 120, 1065, 1035);
    txtValue = box(this, QStringLiteral("txtValue"), 1200, 1035, 1095);
    lblClass[0]->setBuddy(txtClass);
    lblClass[1]->setBuddy(txtParameter);
    lblClass[2]->setBuddy(txtDescription);
    lblValue->setBuddy(txtValue);

    cmdUpdate = named(new QPushButton(QStringLiteral("Update"), this), QStringLiteral("cmdUpdate"));
    place(cmdUpdate, 1560, 1620, 1095, 420);
    cmdUpdate->setDefault(true);
    cmdDone = named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("cmdDone"));
    place(cmdDone, 2880, 1620, 1095, 420);

    setTabOrder(txtClass, txtParameter);
    setTabOrder(txtParameter, txtDescription);
    setTabOrder(txtDescription, txtValue);
    setTabOrder(txtValue, cmdUpdate);
    setTabOrder(cmdUpdate, cmdDone);
    txtClass->setFocus();

    for (QLineEdit* number : {txtClass, txtParameter, txtValue})
        number->installEventFilter(this);
    // The description is saved in the configuration file: only what its code page holds.
    txtDescription->setValidator(new CodePageValidator(txtDescription));
    connect(cmdUpdate, &QPushButton::clicked, this, guarded([this] { cmdUpdate_Click(); }));
    connect(cmdDone, &QPushButton::clicked, this, guarded([this] { cmdDone_Click(); }));
}

bool FrmEditParameters::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    int code = typedCode(*static_cast<QKeyEvent*>(event));
    if (code < 0) return false;
    runGuarded([&] {
        if (watched == txtClass)
            txtClass_KeyPress(code);
        else if (watched == txtParameter)
            txtParameter_KeyPress(code);
        else if (watched == txtValue)
            txtValue_KeyPress(code);
    });
    return code == 0; // a discarded keystroke never reaches the box
}

void FrmEditParameters::txtClass_KeyPress(int& KeyAscii) {
    filterKey(KeyAscii, false);
}

void FrmEditParameters::txtParameter_KeyPress(int& KeyAscii) {
    filterKey(KeyAscii, false);
}

void FrmEditParameters::txtValue_KeyPress(int& KeyAscii) {
    filterKey(KeyAscii, true);
}

// A refusal keeps the dialog open with its text, whichever button the operator answers with.
// A conversion that fails (an empty parameter box, a value beyond 16 bits) ends the handler
// through the guard, which shows its number and description.
void FrmEditParameters::cmdUpdate_Click() {
    const NewParameterEntry entry{txtClass->text(), txtParameter->text(), txtDescription->text(),
                                  txtValue->text()};
    const NewParameterVerdict verdict =
        CheckNewParameter(entry, host_.parameters(), [this](qint16 Class, qint16 Parameter) {
            return IsDeletedParameter(Class, Parameter);
        });
    switch (verdict.kind) {
    case NewParameterVerdict::Refuse:
        showPrompt({verdict.refusal, PromptButtons::OkCancel, PromptIcon::Critical, {}});
        return;
    case NewParameterVerdict::Add:
        break;
    }
    host_.addParameter(verdict.record);
    for (QLineEdit* t : {txtClass, txtParameter, txtDescription, txtValue})
        t->clear();
    accept();
}

void FrmEditParameters::cmdDone_Click() {
    reject();
}

// The table is read anew at every check. When it cannot be read, the error is shown and the
// pair counts as not retired, so the entry is added.
bool FrmEditParameters::IsDeletedParameter(qint16 Class, qint16 Parameter) const {
    try {
        return HasParameterPair(host_.retiredParameters(), Class, Parameter);
    } catch (const RunTimeError& e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description());
        return false;
    }
}

} // namespace qm
