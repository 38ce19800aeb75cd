// sim7380: a simulated 7380 on a pseudo-terminal, for trying the program by hand.
// It prints the slave path; map "Com1" to it in the settings file (section [Ports],
// Com1=<path>; the file is named in the output) and use the link buttons. Ctrl+C ends it.
//
//   sim7380 [--identity HEX] [--status HEX] [--nack] [--local] [--delay MS] [--log]

#include "Sim7380.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    qm::sim::Sim7380 sim;
    qm::sim::Answer commands = qm::sim::Answer::Ack;
    int delay = 0;
    bool logFrames = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(a, "--identity") && next) {
            sim.setIdentity(QByteArray::fromHex(next));
            ++i;
        } else if (!std::strcmp(a, "--status") && next) {
            sim.setVideoStatus(quint8(std::strtol(next, nullptr, 16)));
            ++i;
        } else if (!std::strcmp(a, "--delay") && next) {
            delay = std::atoi(next);
            ++i;
        } else if (!std::strcmp(a, "--nack")) {
            commands = qm::sim::Answer::Nack;
        } else if (!std::strcmp(a, "--local")) {
            commands = qm::sim::Answer::LocalMode;
        } else if (!std::strcmp(a, "--log")) {
            logFrames = true;
        } else {
            std::fprintf(stderr,
                         "usage: sim7380 [--identity HEX] [--status HEX] [--nack] [--local] "
                         "[--delay MS] [--log]\n");
            return 2;
        }
    }
    sim.setDefaultAnswer(commands, delay);

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr); // before the thread starts: it inherits it

    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "sim7380: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(sim.slavePath()));
    std::printf("Map a port to it in %s:\n"
                "  [Ports]\n  Com1=%s\nCtrl+C ends the simulator.\n",
                qPrintable(qm::settingsFilePath()), qPrintable(sim.slavePath()));
    std::fflush(stdout);
    if (logFrames) {
        // Every frame received, with the seconds since the start, as it arrives. The
        // simulator's own thread does the work; this one looks ten times a second.
        QElapsedTimer clock;
        clock.start();
        qsizetype shown = 0;
        const timespec tick{0, 100 * 1000 * 1000};
        while (sigtimedwait(&set, nullptr, &tick) < 0) {
            const QList<QByteArray> frames = sim.frames();
            for (; shown < frames.size(); ++shown)
                std::printf("%9.3f  %s\n", clock.elapsed() / 1000.0,
                            frames[shown].toHex(' ').constData());
            std::fflush(stdout);
        }
    } else {
        int sig = 0;
        sigwait(&set, &sig);
    }
    const int received = sim.frameCount();
    sim.stop();
    std::printf("sim7380: %d frames received\n", received);
    return 0;
}
