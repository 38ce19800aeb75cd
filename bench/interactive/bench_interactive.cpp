// bench_interactive [seconds]: the main window, loaded from the shipped reference database in
// the program folder, goes interactive against the simulated 7380 ("Com1" mapped to its
// pseudo-terminal) and stays so for `seconds` (default 60) with the poll at its designed
// interval. Prints the CPU time of the program's thread (the simulator runs on a thread of
// its own and is not counted), the polls the device saw, and the share of one core.
//
// Run from the build's bin folder (it needs nerlsys.mdb beside it); offscreen by default.

#include "Sim7380.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"
#include "support/CpuTime.h"
#include "ui/main/FrmStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;

    qm::sim::Sim7380 device;
    device.setVideoStatus(4); // "1080i/60", the configuration's standard after the defaults
    QString error;
    if (!device.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    qm::SaveSetting(qm::PortsSection, QStringLiteral("Com1"), device.slavePath());
    qm::SaveSetting(qm::WindowSection, QStringLiteral("InMode"), QStringLiteral("On"));
    // The default file is missing: load the database defaults (No), then go interactive (Yes).
    qm::setPromptHandler([](const qm::Prompt& p) {
        if (p.text == QStringLiteral("Go Interactive? ")) return qm::PromptAnswer::Yes;
        if (p.buttons != qm::PromptButtons::Ok) return qm::PromptAnswer::No;
        std::fprintf(stderr, "box: %s\n", qPrintable(p.text));
        return qm::PromptAnswer::Ok;
    });

    qm::FrmStart window;
    window.Form_Load();
    if (!window.mnuInter->checked()) {
        std::fprintf(stderr, "not interactive\n");
        return 1;
    }
    const int setupFrames = device.frameCount();
    device.clearRecord();

    const double cpuBefore = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    QApplication::exec();
    const double cpuMs = threadCpuMs() - cpuBefore;
    const double wallMs = double(wall.elapsed());

    int polls = 0;
    for (const QByteArray& f : device.frames())
        if (f.size() >= 5 && quint8(f[4]) == 0x34) ++polls;
    std::printf("entering: %d frames (identification and Send Setup)\n", setupFrames);
    std::printf("interactive %.1f s: %d frames, %d polls, still interactive: %s\n", wallMs / 1000.0,
                device.frameCount(), polls, window.mnuInter->checked() ? "yes" : "no");
    std::printf("CPU of the program's thread: %.1f ms = %.3f %% of one core (target <= 1 %%)\n",
                cpuMs, 100.0 * cpuMs / wallMs);
    window.link.ClosePort(1);
    device.stop();
    return 0;
}
