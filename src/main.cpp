// The program: the splash loads the main window, which runs the whole start-up.
#include "ui/controls/PlainText.h"
#include "ui/main/FileDialogs.h"
#include "ui/main/FrmSplash.h"
#include "ui/main/FrmStart.h"
#include "ui/main/MessageBoxPrompt.h"
#include "ui/main/StartupEnvironment.h"

#include <QApplication>
#include <csignal>
#include <memory>

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
    // A save beyond the process's file-size limit then fails its write, which the save reports
    // and survives with the old file kept, instead of the signal ending the program and taking
    // the session's unsaved edits with it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("7380-Quillomark"));
    // The main window's close ends the program, whatever other window is open.
    QApplication::setQuitOnLastWindowClosed(false);
    qm::startupEnvironment().commandLine = qm::commandLineOf(argc, argv);
    // Every label, box and tooltip shows its text as plain text, Qt's own included.
    qm::installPlainText();
    qm::installMessageBoxPrompts();
    qm::installFileDialogs();

    std::unique_ptr<qm::FrmStart> mainWindow;
    auto* splash = new qm::FrmSplash(mainWindow);
    splash->Form_Load();
    const int exitCode = QApplication::exec();
    mainWindow.reset();
    return exitCode;
}
