// Send Setup of the shipped default configuration: the main window started as the program
// starts it (the reference database next to the executable, no default file: the database's
// defaults), its link on the real QSerialPort path to the simulated 7380 on a
// pseudo-terminal ("Com1" mapped to it in [Ports]), the simulator answering every command
// and request 2 ms after it has received it. For an "HD7380" and an "HD7380Q", three ways:
// - "shown": the program as it runs, its main window shown, the status bar, the link
//   indicator and the highlights following every exchange;
// - "hidden": the same window not shown (nothing is painted);
// - "link": a link of its own with no window following it (the editors gathered once from
//   the window), to tell the link and the senders from the window's display.
// Each way runs its Send Setups one after the other, as the operator would repeat them.
// For each: frames, bytes both ways, the run's time against the budget of 1.2 times (wire
// time of every byte both ways at 57600 baud + 2 ms per command), and the main thread's CPU
// time (the simulator runs in another) as a share of the run, medians with their spread.
// Targets: with the window shown, time within the budget and CPU at most 5 %.
//
//   bench_send_setup [runs per hardware type and way]   (default 15; QT_QPA_PLATFORM
//                                                         defaults to offscreen)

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
constexpr double CpuTargetPercent = 5.0;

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

// One way of running Send Setup, with its figures for one hardware type.
struct Way {
    const char* name;
    qm::DeviceLink& link;
    qm::SetupHost& host;
    qm::FrmStart* window; // shown during the runs; nullptr: no window is shown
    std::vector<double> totals, cpus;
    Traffic traffic;
};

[[noreturn]] void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

// Makes `way` the one on the line: every other way's port closed, the window shown or not,
// the device identifying itself with `identity` (this opens the port and sets the
// acknowledgement timer to 100 ms).
void takeTheLine(Way& way, std::vector<Way>& ways, qm::sim::Sim7380& sim, const char* identity,
                 qm::FrmStart& window) {
    for (Way& other : ways)
        if (&other.link != &way.link && other.link.PortOpen()) other.link.bClose_Click();
    window.setVisible(way.window != nullptr);
    sim.setIdentity(QByteArray::fromHex(identity));
    way.link.WhenIdle([&way] { way.link.bGetID_Click(); });
    const QString model = way.link.StatBar().panel(4);
    if (!way.link.PortOpen() ||
        !(model.endsWith(QLatin1String("7380")) || model.endsWith(QLatin1String("7380Q"))))
        fail("no identification", model);
}

// One whole Send Setup the way `way` runs it.
void runOnce(Way& way, qm::sim::Sim7380& sim, const QStringList& boxes) {
    QApplication::processEvents();
    sim.clearRecord();
    const double cpuBefore = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    way.link.WhenIdle([&way] { qm::SendSetup(way.link, way.host); }); // one change
    const double total = clock.nsecsElapsed() / 1e6;
    const double cpu = threadCpuMs() - cpuBefore;
    if (!boxes.isEmpty() ||
        way.link.StatBar().panel(3) != QLatin1String("7380 Configuration Complete. "))
        fail(way.name, boxes.join(QStringLiteral("; ")));
    // The simulator records from its own thread; the last frame is the closing request.
    QElapsedTimer last;
    last.start();
    while (!(sim.frameCount() > 0 && sim.frames().last().at(4) == 0x34) && last.elapsed() < 2000)
        QThread::msleep(1);
    way.traffic = trafficOf(sim.frames());
    way.totals.push_back(total);
    way.cpus.push_back(cpu);
}

// Prints the medians of `way`; false when it has a target and misses it.
bool report(const Way& way, const char* model, bool hasTarget) {
    const double total = median(way.totals);
    const double cpu = median(way.cpus);
    const double share = 100.0 * cpu / total;
    const Traffic& t = way.traffic;
    const bool ok = total <= t.budgetMs() && share <= CpuTargetPercent;
    std::printf(
        "%-6s %-8s %3d frames, %4d bytes out, %3d bytes in; wire %.1f ms + %d x %d ms "
        "answers; budget %.1f ms; total %.1f ms (median; min %.1f, max %.1f) = %.2f of "
        "(wire + answers); CPU %.1f ms = %.1f %% of the run (min %.1f, max %.1f ms)%s\n",
        way.name, model, t.frames, t.bytesOut, t.bytesIn, t.wireMs(), t.frames, AnswerDelayMs,
        t.budgetMs(), total, *std::min_element(way.totals.begin(), way.totals.end()),
        *std::max_element(way.totals.begin(), way.totals.end()), total / (t.budgetMs() / 1.2), cpu,
        share, *std::min_element(way.cpus.begin(), way.cpus.end()),
        *std::max_element(way.cpus.begin(), way.cpus.end()),
        hasTarget ? (ok ? " OK" : " MISSED") : "");
    std::fflush(stdout);
    return !hasTarget || ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    qm::sim::Sim7380 sim;
    QString error;
    if (!sim.start(&error)) fail("simulator", error);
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
    if (!boxes.isEmpty()) fail("start-up", boxes.join(QStringLiteral("; ")));
    // The device follows the configuration's standard automatically.
    sim.setVideoStatus(quint8(qm::StandardCodeOf(window.comVS->text())));
    sim.setDefaultAnswer(qm::sim::Answer::Ack, AnswerDelayMs);
    qm::state().PortNumber = 1;

    std::printf("Send Setup of the shipped default configuration (%s, %s), simulator answering "
                "after %d ms, %d runs each; target: with the window shown, CPU at most %.0f %%\n",
                qPrintable(qm::state().OperatingModeName), qPrintable(window.comVS->text()),
                AnswerDelayMs, runs, CpuTargetPercent);
    qm::DeviceLink bareLink; // the real intervals
    GatheredEditors editors(window.gatherSetup());
    bool met = true;
    for (const auto& [identity, model] : {std::pair{"02", "HD7380"}, std::pair{"20", "HD7380Q"}}) {
        std::vector<Way> ways;
        ways.reserve(3);
        ways.push_back({"shown", window.link, window, &window, {}, {}, {}});
        ways.push_back({"hidden", window.link, window, nullptr, {}, {}, {}});
        ways.push_back({"link", bareLink, editors, nullptr, {}, {}, {}});
        for (Way& way : ways) {
            takeTheLine(way, ways, sim, identity, window);
            for (int run = 0; run < runs; ++run)
                runOnce(way, sim, boxes);
        }
        for (const Way& way : ways)
            met = report(way, model, way.window != nullptr) && met;
    }
    window.link.bClose_Click();
    bareLink.bClose_Click();
    sim.stop();
    return met ? 0 : 2;
}
