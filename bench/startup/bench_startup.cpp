// Start-up time: from the start of a fresh process to the end of the main window's load,
// the splash's pause left out; and the peak memory of that process once the main window is
// shown. Each run is a new process (the program started the way main() starts it, with a
// first-run settings folder of its own and every question answered No). Prints the median.
//
//   bench_startup [runs]        (QT_QPA_PLATFORM defaults to offscreen)
#include "platform/PromptService.h"
#include "ui/controls/FormTimer.h"
#include "ui/controls/PlainText.h"
#include "ui/main/FrmSplash.h"
#include "ui/main/FrmStart.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/UiTimings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// VmHWM of this process, in kB.
long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// One start of the program; reports "loaded" when the load has run, then "peak <kB>" once the
// main window is shown and drawn.
int child(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qm::installPlainText(); // as the program runs: every label polished into plain text
    qm::setPromptHandler([](const qm::Prompt& p) {
        return p.buttons == qm::PromptButtons::Ok ? qm::PromptAnswer::Ok : qm::PromptAnswer::No;
    });
    qm::uiTimings().Pause = 1; // the splash's 4000 ms are not part of the figure

    std::unique_ptr<qm::FrmStart> mainWindow;
    auto* splash = new qm::FrmSplash(mainWindow);
    QObject::connect(splash, &qm::FrmSplash::mainWindowLoaded, [] {
        std::printf("loaded\n");
        std::fflush(stdout);
    });
    QObject::connect(splash, &QObject::destroyed, [&] {
        QTimer::singleShot(0, [&] {
            mainWindow->repaint();
            std::printf("peak %ld\n", peakKilobytes());
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
    splash->Form_Load();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && QByteArray(argv[1]) == "--child") return child(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<double> ms;
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir settingsHome;
        QTemporaryDir runtimeDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsHome.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardErrorFile(QProcess::nullDevice()); // the platform's chatter
        QElapsedTimer timer;
        timer.start();
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        double loaded = -1;
        long peak = -1;
        while (process.waitForReadyRead(20000)) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line == "loaded")
                    loaded = timer.nsecsElapsed() / 1e6;
                else if (line.startsWith("peak "))
                    peak = line.mid(5).toLong();
            }
            if (peak >= 0) break;
        }
        process.waitForFinished(5000);
        if (loaded < 0 || peak < 0) {
            std::fprintf(stderr, "run %d: the program did not report its load\n", i + 1);
            return 1;
        }
        ms.push_back(loaded);
        peaks.push_back(peak);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("start-up to main window loaded (splash pause left out): median %.1f ms, "
                "min %.1f ms, max %.1f ms over %d runs; peak memory %.1f MB (largest run)\n",
                ms[ms.size() / 2], ms.front(), ms.back(), runs,
                *std::max_element(peaks.begin(), peaks.end()) / 1024.0);
    return 0;
}
