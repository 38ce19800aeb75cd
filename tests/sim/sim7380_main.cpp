// sim7380: a simulated 7380 on a pseudo-terminal, for trying the program by hand.
// It prints the slave path; map "Com1" to it in the settings file (section [Ports],
// Com1=<path>; the file is named in the output) and use the link buttons. Ctrl+C ends it.
// The slave's path changes at every run; with --link PATH a symbolic link at PATH leads to
// it, so the settings file can name PATH once for good. In broadcast mode (--broadcast, or
// the program's Broad button) it repeats its broadcast notice until it receives Select Mode.
// --drop CODE[:N] loses one answer: the frame with command code CODE (hex) that comes after N
// others of that code (0 when not given) gets none.
//
//   sim7380 [--identity HEX] [--status HEX] [--nack] [--local] [--delay MS] [--log]
//           [--link PATH] [--broadcast] [--broadcast-every MS] [--drop CODE[:N]]

#include "Sim7380.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A symbolic link to the simulator's slave side, for as long as the simulator runs. A link
// already at the path (one left by a run that was killed) is replaced; anything else there
// is left alone and the simulator does not start.
class SlaveLink {
public:
    SlaveLink() = default;
    SlaveLink(const SlaveLink&) = delete;
    SlaveLink& operator=(const SlaveLink&) = delete;
    ~SlaveLink() { remove(); }

    bool make(const std::string& path, const std::string& target, std::string* error) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            *error = path + " exists and is not a symbolic link";
            return false;
        }
        // Made under a name of its own, then renamed over the path in one step.
        const std::string temporary = path + ".sim7380-" + std::to_string(::getpid());
        ::unlink(temporary.c_str());
        if (::symlink(target.c_str(), temporary.c_str()) != 0 ||
            ::rename(temporary.c_str(), path.c_str()) != 0) {
            *error = path + ": " + std::strerror(errno);
            ::unlink(temporary.c_str());
            return false;
        }
        path_ = path;
        target_ = target;
        return true;
    }

    // Removes the link, unless another simulator has put its own there since.
    void remove() {
        if (path_.empty()) return;
        char buf[4096];
        const ssize_t n = ::readlink(path_.c_str(), buf, sizeof buf);
        if (n >= 0 && std::string(buf, size_t(n)) == target_) ::unlink(path_.c_str());
        path_.clear();
    }

private:
    std::string path_;
    std::string target_;
};

} // namespace

int main(int argc, char* argv[]) {
    qm::sim::Sim7380 sim;
    qm::sim::Answer commands = qm::sim::Answer::Ack;
    int delay = 0;
    bool logFrames = false;
    const char* linkPath = nullptr;
    bool startInBroadcast = false;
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
        } else if (!std::strcmp(a, "--link") && next && *next) {
            linkPath = next;
            ++i;
        } else if (!std::strcmp(a, "--broadcast")) {
            startInBroadcast = true;
        } else if (!std::strcmp(a, "--broadcast-every") && next && std::atoi(next) > 0) {
            sim.setBroadcastInterval(std::atoi(next));
            ++i;
        } else if (!std::strcmp(a, "--drop") && next) {
            char* rest = nullptr;
            const long code = std::strtol(next, &rest, 16);
            sim.dropAnswer(int(code & 0xFF), *rest == ':' ? std::atoi(rest + 1) : 0);
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: sim7380 [--identity HEX] [--status HEX] [--nack] [--local] "
                         "[--delay MS] [--log] [--link PATH] [--broadcast] "
                         "[--broadcast-every MS] [--drop CODE[:N]]\n");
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
    if (startInBroadcast) sim.startBroadcasting();
    SlaveLink link;
    if (linkPath) {
        std::string linkError;
        if (!link.make(linkPath, sim.slavePath().toStdString(), &linkError)) {
            std::fprintf(stderr, "sim7380: %s\n", linkError.c_str());
            sim.stop();
            return 1;
        }
        std::printf("%s -> %s\n", linkPath, qPrintable(sim.slavePath()));
    } else {
        std::printf("%s\n", qPrintable(sim.slavePath()));
    }
    std::printf("Map a port to it in %s:\n"
                "  [Ports]\n  Com1=%s\nCtrl+C ends the simulator.\n",
                qPrintable(qm::settingsFilePath()),
                linkPath ? linkPath : qPrintable(sim.slavePath()));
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
    link.remove();
    sim.stop();
    std::printf("sim7380: %d frames received\n", received);
    return 0;
}
