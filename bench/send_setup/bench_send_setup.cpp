// Send Setup of the shipped default configuration: the main window started as the program
// starts it (the reference database next to the executable, no default file: the database's
// defaults), its link on the real QSerialPort path to the simulated 7380 on a
// pseudo-terminal ("Com1" mapped to it in [Ports]), the simulator answering every command
// and request 2 ms after it has received it. For an "HD7380" and an "HD7380Q":
// frames, bytes both ways, the run's time against the budget of 1.2 times (wire time of
// every byte both ways at 57600 baud + 2 ms per command), and the program's CPU time (its
// one thread; the simulator runs in another) as a share of the run. Targets: time within
// the budget, CPU at most 5 %. Then the same runs on a link of its own with no window
// following it (the editors gathered once from the window), to tell the link and the
// senders from the window's display of the link state.
//
//   bench_send_setup [runs per hardware type]      (default 9; QT_QPA_PLATFORM defaults to
//                                                    offscreen)

#include "Sim7380.h"
#include "device/Commands.h"
#include "device/DeviceLink.h"
#include "device/SetupSenders.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"
#include "support/CpuTime.h"
#include "ui/main/FrmStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int AnswerDelayMs = 2;
constexpr double BitsPerByte = 10.0; // start, 8 data, stop
constexpr double Baud = 57600.0;
constexpr int StatusReplyBytes = 7; // 02 04 0F 00 34 status checksum

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Traffic {
    int frames = 0;
    int bytesOut = 0;
    int bytesIn = 0;
    double wireMs() const { return (bytesOut + bytesIn) * BitsPerByte / Baud * 1000.0; }
    double budgetMs() const { return 1.2 * (wireMs() + AnswerDelayMs * frames); }
};

Traffic trafficOf(const QList<QByteArray>& frames) {
    const QByteArray statusRequest = qm::sim::Sim7380::frame(QByteArray::fromHex("0F0034"));
    Traffic t;
    for (const QByteArray& f : frames) {
        ++t.frames;
        t.bytesOut += int(f.size());
        t.bytesIn += f == statusRequest ? StatusReplyBytes : 1; // the reply, or Ack
    }
    return t;
}

// The editors of a window, gathered once.
struct GatheredEditors : qm::SetupHost {
    explicit GatheredEditors(const qm::SetupConfiguration& c) : editors(c) {}
    qm::SetupConfiguration editors;
    qm::SetupConfiguration gatherSetup() override { return editors; }
};

// `runs` whole Send Setups on `link` for a device identifying itself with `identity`;
// prints the medians. False when a target is missed.
bool measure(const char* what, qm::DeviceLink& link, qm::SetupHost& host, qm::sim::Sim7380& sim,
             const char* identity, int runs, const QStringList& boxes) {
    sim.setIdentity(QByteArray::fromHex(identity));
    link.bGetID_Click(); // opens the port; the acknowledgement timer at 100 ms
    const QString model = link.StatBar().panel(4);
    const bool identified =
        model.endsWith(QLatin1String("7380")) || model.endsWith(QLatin1String("7380Q"));
    if (!link.PortOpen() || !identified) {
        std::fprintf(stderr, "no identification (%s)\n", qPrintable(model));
        std::exit(1);
    }
    std::vector<double> totals, cpus;
    Traffic traffic;
    for (int run = 0; run < runs; ++run) {
        QApplication::processEvents();
        sim.clearRecord();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        qm::SendSetup(link, host);
        const double total = clock.nsecsElapsed() / 1e6;
        const double cpu = threadCpuMs() - cpuBefore;
        if (!boxes.isEmpty() ||
            link.StatBar().panel(3) != QLatin1String("7380 Configuration Complete. ")) {
            std::fprintf(stderr, "run failed: %s\n", qPrintable(boxes.join(QStringLiteral("; "))));
            std::exit(1);
        }
        // The simulator records from its own thread; the last frame is the closing request.
        QElapsedTimer settle;
        settle.start();
        while (!(sim.frameCount() > 0 && sim.frames().last().at(4) == 0x34) &&
               settle.elapsed() < 2000)
            QThread::msleep(1);
        traffic = trafficOf(sim.frames());
        totals.push_back(total);
        cpus.push_back(cpu);
    }
    const double total = median(totals);
    const double cpu = median(cpus);
    const double share = 100.0 * cpu / total;
    const bool ok = total <= traffic.budgetMs() && share <= 5.0;
    std::printf("%-6s %-8s %3d frames, %4d bytes out, %3d bytes in; wire %.1f ms + %d x %d ms "
                "answers; budget %.1f ms; total %.1f ms (median; min %.1f, max %.1f) = %.2f of "
                "(wire + answers); CPU %.1f ms = %.1f %% of the run %s\n",
                what, qPrintable(model), traffic.frames, traffic.bytesOut, traffic.bytesIn,
                traffic.wireMs(), traffic.frames, AnswerDelayMs, traffic.budgetMs(), total,
                *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()), total / (traffic.budgetMs() / 1.2),
                cpu, share, ok ? "OK" : "MISSED");
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    qm::sim::Sim7380 sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    qm::SaveSetting(qm::PortsSection, QStringLiteral("Com1"), sim.slavePath());
    QStringList boxes;
    qm::setPromptHandler([&](const qm::Prompt& p) {
        if (p.buttons != qm::PromptButtons::Ok)
            return qm::PromptAnswer::No; // the start-up's questions: the database's defaults
        boxes << p.text;
        return qm::PromptAnswer::Ok;
    });

    qm::FrmStart window;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    if (!boxes.isEmpty()) {
        std::fprintf(stderr, "start-up: %s\n", qPrintable(boxes.join(QStringLiteral("; "))));
        return 1;
    }
    // The device follows the configuration's standard automatically.
    const int code = qm::StandardCodeOf(window.comVS->text());
    sim.setVideoStatus(quint8(code));
    sim.setDefaultAnswer(qm::sim::Answer::Ack, AnswerDelayMs);
    qm::state().PortNumber = 1;

    std::printf("Send Setup of the shipped default configuration (%s, %s), simulator answering "
                "after %d ms, %d runs each\n",
                qPrintable(qm::state().OperatingModeName), qPrintable(window.comVS->text()),
                AnswerDelayMs, runs);
    // The program as it runs: the main window shown, its status bar and link indicator
    // following every exchange, its controls highlighted step by step.
    bool met = true;
    for (const char* identity : {"02", "20"})
        met = measure("window", window.link, window, sim, identity, runs, boxes) && met;

    // The link and the senders alone, for comparison: the editors gathered once from the
    // same window, no window following the exchanges.
    window.link.bClose_Click();
    qm::DeviceLink bareLink; // the real intervals
    GatheredEditors editors(window.gatherSetup());
    for (const char* identity : {"02", "20"})
        measure("link", bareLink, editors, sim, identity, runs, boxes);
    sim.stop();
    return met ? 0 : 2;
}
