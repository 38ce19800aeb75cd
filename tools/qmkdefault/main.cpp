// Writes the shipped starting configuration: the main window loaded offscreen over the given
// reference database in the operating mode "HD Video Downconvert", its database defaults
// gathered and written by the program's own file writer. Usage:
//   qmkdefault DATABASE_FOLDER OUTPUT_FILE
// Exits non-zero, naming the reason, when the window shows any message or the write fails.
#include "files/ConfigFileIo.h"
#include "platform/PromptService.h"
#include "ui/main/FileProcedures.h"
#include "ui/main/FrmStart.h"
#include "ui/main/StartupEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qmkdefault DATABASE_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    // No screen is needed, and the build leaves the user's settings alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
    QApplication app(argc, argv);

    QStringList messages;
    qm::setPromptHandler([&messages](const qm::Prompt& p) {
        messages << p.text;
        return p.buttons == qm::PromptButtons::Ok ? qm::PromptAnswer::Ok : qm::PromptAnswer::No;
    });
    qm::startupEnvironment().programFolder = QString::fromLocal8Bit(argv[1]);
    qm::startupEnvironment().commandLine = QStringLiteral("HD Video Downconvert");

    qm::FrmStart window;
    window.Form_Load();
    if (!messages.isEmpty()) {
        std::fprintf(stderr, "qmkdefault: %s\n", qPrintable(messages.join(QStringLiteral("; "))));
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (const auto refusal = qm::WriteConfigFile(output, qm::GatherConfigFile(window))) {
        std::fprintf(stderr, "qmkdefault: %s (%s)\n", qPrintable(refusal->message),
                     qPrintable(refusal->detail));
        return 1;
    }
    return 0;
}
