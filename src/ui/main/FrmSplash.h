#pragma once

#include <QWidget>
#include <memory>

class QLabel;

// The start-up window `frmSplash`: shows its picture at a quarter of the screen, loads the
// main window hidden (the whole start-up runs inside), and after its `Pause` hands over:
// it hides, shows the main window and unloads.

namespace qm {

class FormTimer;
class FrmStart;

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    // The main window is made into `mainWindow`, which outlives the splash.
    explicit FrmSplash(std::unique_ptr<FrmStart>& mainWindow);

    void Form_Load();
    void Pause_Timer();

    QLabel* Image1 = nullptr;
    FormTimer* Pause = nullptr;

signals:
    // The main window's load has run to its end (or stopped at a failure).
    void mainWindowLoaded();

private:
    std::unique_ptr<FrmStart>& mainWindow_;
};

} // namespace qm
