// Benchmark of the device link against the simulated 7380 on a pseudo-terminal, through
// the program's real QSerialPort path ("Com1" mapped to the simulator in [Ports]).
//
// 1. What an acknowledged command costs the program beyond the wire time of its bytes,
//    with the simulator answering at once. A pseudo-terminal has no wire time, so the
//    whole measured round trip (frame out, the simulator's thread, the Ack back, the
//    wait ending) is counted as cost: an upper bound. The program's own CPU time per
//    command is given beside it. Target: median at most 1 ms per command.
// 2. The program's CPU time (its thread) during a 2 s acknowledgement wait that nobody
//    answers. Target: at most 20 ms.
//
//   bench_device_link [commands]      (default 2000)

#include "Sim7380.h"
#include "device/Commands.h"
#include "device/DeviceLink.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"
#include "support/CpuTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}
} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int commands = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;

    qm::sim::Sim7380 sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    qm::SaveSetting(qm::PortsSection, QStringLiteral("Com1"), sim.slavePath());
    int boxes = 0;
    qm::setPromptHandler([&](const qm::Prompt& p) {
        ++boxes;
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(p.text));
        return qm::PromptAnswer::Ok;
    });

    qm::resetState();
    qm::state().PortNumber = 1;
    qm::DeviceLink link; // the real intervals
    link.bOpen_Click();
    if (!link.PortOpen()) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(sim.slavePath()));
        return 1;
    }

    // 1. Acknowledged commands.
    const qm::CommandList command = qm::SetCharInserterCommand(true);
    const int bytesOnWire = int(command.size()) + 3 + 1; // the frame, then the Ack
    const double wireMs = bytesOnWire * 10.0 / 57600.0 * 1000.0;
    // Every exchange runs inside a change of the link, as the program's commands do.
    const auto acknowledged = [&link, &command] {
        bool ok = false;
        link.WhenIdle([&] { ok = link.AcknowledgementWait(command, link.dPause); });
        return ok;
    };
    for (int i = 0; i < 100; ++i) // warm-up
        acknowledged();
    std::vector<double> roundTrips;
    roundTrips.reserve(commands);
    int failures = 0;
    QElapsedTimer clock;
    const double cpuBefore = threadCpuMs();
    for (int i = 0; i < commands; ++i) {
        clock.start();
        const bool ok = acknowledged();
        roundTrips.push_back(clock.nsecsElapsed() / 1e6);
        failures += !ok;
    }
    const double cpuPerCommand = (threadCpuMs() - cpuBefore) / commands;
    const double median = percentile(roundTrips, 0.5);

    std::printf("device link benchmark (simulated 7380 on %s)\n", qPrintable(sim.slavePath()));
    std::printf("acknowledged command (%d bytes on the wire = %.3f ms at 57600 baud, not "
                "simulated by the pseudo-terminal)\n",
                bytesOnWire, wireMs);
    std::printf("  commands %d, not acknowledged %d, frames at the simulator %d\n", commands,
                failures, sim.frameCount());
    std::printf(
        "  round trip beyond wire time: median %.3f ms, p90 %.3f ms, p99 %.3f ms, max %.3f ms\n",
        median, percentile(roundTrips, 0.9), percentile(roundTrips, 0.99),
        percentile(roundTrips, 1.0));
    std::printf("  program CPU per command: %.3f ms\n", cpuPerCommand);
    std::printf("  target median <= 1 ms: %s\n", median <= 1.0 ? "met" : "NOT MET");

    // 2. A 2 s wait that nobody answers.
    sim.setAnswer(0x22, qm::sim::Answer::Silent, 0, 0x02);
    link.dPause.setInterval(2000);
    const double cpu0 = threadCpuMs();
    clock.start();
    const bool unansweredAcknowledged = acknowledged();
    const double waited = clock.elapsed();
    const double cpu = threadCpuMs() - cpu0;
    std::printf("unanswered acknowledgement wait: %.0f ms, acknowledged %s, program CPU %.3f ms\n",
                waited, unansweredAcknowledged ? "yes" : "no", cpu);
    std::printf("  target CPU <= 20 ms: %s\n", cpu <= 20.0 ? "met" : "NOT MET");

    link.bClose_Click();
    sim.stop();
    return (failures || boxes || unansweredAcknowledged) ? 1 : 0;
}
