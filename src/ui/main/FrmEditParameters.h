#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The Add New Parameter dialog `frmEditParameters`: class, parameter number, description and
// value of one parameter to append to the configuration. The number boxes take only digits
// (the value box also the minus sign), the description only characters the configuration
// file's code page holds; Update checks the entry (ParameterEdits.h) and, when
// it passes, has the host add it and closes; a refusal leaves the dialog open with its text.
// Update is the default button (Enter), Close the cancel button (Escape). Made afresh at each
// opening: the boxes start empty, the focus in Class.

namespace qm {

class ParameterDialogHost;

class FrmEditParameters : public QDialog {
    Q_OBJECT
public:
    explicit FrmEditParameters(ParameterDialogHost& host, QWidget* parent = nullptr);

    void cmdUpdate_Click();
    void cmdDone_Click();
    // Keystroke filters of the number boxes: the typed character's code in and out; 0 discards
    // the keystroke.
    void txtClass_KeyPress(int& KeyAscii);
    void txtParameter_KeyPress(int& KeyAscii);
    void txtValue_KeyPress(int& KeyAscii);

    QLineEdit* txtClass = nullptr;
    QLineEdit* txtParameter = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtValue = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDone = nullptr;
    std::array<QLabel*, 3> lblClass{}; // "Class", "Parameter", "Description"
    QLabel* lblValue = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when "Deleted Parameters" lists the pair; false (after the error's message) when
    // the table cannot be read.
    bool IsDeletedParameter(qint16 Class, qint16 Parameter) const;

    ParameterDialogHost& host_;
};

} // namespace qm
