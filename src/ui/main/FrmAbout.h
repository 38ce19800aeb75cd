#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box `frmAbout`: the application title, the release, the reference database's
// version and, in interactive mode, the connected device's firmware version, which it asks
// the device for while it opens (the device link's firmware query, bounded in attempts).
// Its System Info button starts the system information tool. While the box is loaded the
// interactive poll is held off.
//
// One box at a time: it is shown without an owner and not modal, made afresh on each
// opening after a closing; opening it again while it is open only brings it forward.

namespace qm {

class FrmStart;
class LineControl;

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    // The loaded box, or nullptr.
    static FrmAbout* loaded();
    // Loads the box for the main window, unless it is loaded, and shows it; an open box is
    // brought forward. Returns when the box is shown (after the firmware query).
    static void open(FrmStart& main);

    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();

    QLabel* Picture1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblFirmWare = nullptr;
    QLabel* lblDatabase = nullptr;
    LineControl* Line1[2] = {nullptr, nullptr};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    // OK, Escape and the window frame all end here.
    void done(int result) override;

private:
    FrmAbout();
    void Form_Load(FrmStart& main);
    void Form_Unload();

    bool unloaded_ = false;
};

} // namespace qm
