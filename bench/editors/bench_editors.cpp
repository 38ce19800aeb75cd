// bench_editors [edits per kind]: the editors that send as they change, on the main window as
// the program starts it (the reference database beside the executable, operating mode "Test",
// which shows every window row), interactive on the real QSerialPort path to the simulated
// 7380 on a pseudo-terminal ("Com1" mapped to it in [Ports]).
//
// 1. With the simulator answering at once: `edits` (default 200) edits of each kind (window
//    position, VITC line, parameter value, window style, source list). For each edit its time
//    and the program's time beyond the wire time of its bytes at 57600 baud (every frame out
//    and its acknowledgement byte back; for a parameter also less the whole `dPause` interval
//    its sender waits out by design). The pseudo-terminal carries the bytes at once, so the
//    time itself is what the program and the simulator's round trip take. Target: beyond the
//    wire at most 1 ms, median per kind. Also the CPU time of the program's thread (the
//    simulator runs on a thread of its own) over all edits.
// 2. With the simulator answering 2 ms after each command: the character-size sequence over
//    22 windows (the shipped list, lengthened) with the characters on. Target: the sequence's
//    time at most 1.2 x (wire time + 2 ms per command), median of 9.
//
// The poll is stopped while measuring, so that its exchanges do not count against an edit.
// Exits 2 when a target is missed. QT_QPA_PLATFORM defaults to offscreen.

#include "Sim7380.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"
#include "support/CpuTime.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FrmStart.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/views/LoadStuff.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr double BitsPerByte = 10.0; // start, 8 data, stop
constexpr double Baud = 57600.0;
constexpr int SizeAnswerDelayMs = 2;
constexpr int WindowsInSizeRun = 22;
constexpr int SizeRuns = 9;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every frame out and one acknowledgement byte back for each.
double wireMs(const QList<QByteArray>& frames) {
    qsizetype bytes = 0;
    for (const QByteArray& f : frames)
        bytes += f.size() + 1;
    return double(bytes) * BitsPerByte / Baud * 1000.0;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

struct Kind {
    const char* name;
    std::function<void(int)> edit; // edit k; consecutive edits differ
    bool waitsOutDPause = false;
};

} // namespace

// The offscreen platform's note on every size-hint change of the window says nothing here.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) std::abort();
}

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietMessages);
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int edits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    qm::sim::Sim7380 sim;
    QString error;
    if (!sim.start(&error)) fail(qPrintable(QStringLiteral("simulator: ") + error));
    qm::SaveSetting(qm::PortsSection, QStringLiteral("Com1"), sim.slavePath());
    QStringList boxes;
    qm::setPromptHandler([&](const qm::Prompt& p) {
        boxes << p.text;
        return p.buttons == qm::PromptButtons::Ok ? qm::PromptAnswer::Ok : qm::PromptAnswer::No;
    });
    qm::startupEnvironment().commandLine = QStringLiteral("Test");

    qm::FrmStart w;
    w.Form_Load();
    w.show();
    QApplication::processEvents();
    // 22 windows: the shipped ones and copies of the first under new numbers.
    qm::SharedState& s = qm::state();
    while (s.CharWindows.size() < WindowsInSizeRun) {
        qm::WindowRecord extra = s.CharWindows.front();
        extra.Number = qint16(s.CharWindows.size() + 1);
        extra.Name = QStringLiteral("Extra %1").arg(extra.Number);
        s.CharWindows << extra;
    }
    qm::ReloadWindowRows(w);
    qm::ArrangeWindowGrid(w);
    sim.setVideoStatus(quint8(qm::StandardCodeOf(w.comVS->text())));
    w.mnuInter_Click();
    w.InterTime->setEnabled(false);
    if (!w.mnuInter->checked() || !boxes.isEmpty())
        fail(qPrintable(QStringLiteral("not interactive: ") + boxes.join(QStringLiteral("; "))));

    // The editors the edits use: a shown window row, a shown parameter row, a source list with
    // two entries.
    int row = -1;
    for (int i = 0; i < w.windows.windowRows.count() && row < 0; ++i)
        if (qm::isShown(w.windows.tVert(i))) row = i;
    int parameter = -1;
    for (int i = 0; i < s.ParameterList.size() && parameter < 0; ++i)
        if (s.ParameterList[i].Class != 1 && s.ParameterList[i].Class != 25) parameter = i;
    qm::ComboList* sources = nullptr;
    for (qm::ComboList* list : w.outputs.comTB)
        if (!sources && list->listCount() >= 2) sources = list;
    if (row < 0 || parameter < 0 || !sources) fail("no editors to edit");
    const qint32 column = w.windows.udHor(row)->value();
    const qint32 line = w.outputs.upVitc1[1]->value();
    const qint32 value = w.parameters.udVal(parameter).value();

    const std::vector<Kind> kinds = {
        {"window position",
         [&](int k) { w.windows.udHor(row)->setValue(column + (k % 2 ? 0 : 1)); }},
        {"VITC line", [&](int k) { w.outputs.upVitc1[1]->setValue(line + (k % 2 ? 0 : 1)); }},
        {"parameter value",
         [&](int k) { w.parameters.udVal(parameter).setValue(value + (k % 2 ? 0 : 1)); }, true},
        {"window style", [&](int k) { w.windows.ComWin[2]->setListIndex(k % 2 ? 0 : 1); }},
        {"source list", [&](int k) { sources->setListIndex(k % 2 ? 0 : 1); }},
    };

    std::printf("Editors in interactive mode (%s, %s), simulator answering at once, %d edits of "
                "each kind\n",
                qPrintable(s.OperatingModeName), qPrintable(w.comVS->text()), edits);
    bool met = true;
    double cpuAll = 0;
    double wallAll = 0;
    for (const Kind& kind : kinds) {
        std::vector<double> beyond;
        std::vector<double> times;
        int frames = 0;
        for (int k = 0; k < edits; ++k) {
            QApplication::processEvents();
            sim.clearRecord();
            const double cpuBefore = threadCpuMs();
            QElapsedTimer clock;
            clock.start();
            kind.edit(k);
            const double took = double(clock.nsecsElapsed()) / 1e6;
            cpuAll += threadCpuMs() - cpuBefore;
            wallAll += took;
            const QList<QByteArray> sent = sim.frames();
            if (sent.isEmpty() || !boxes.isEmpty()) fail(kind.name);
            frames += int(sent.size());
            const double designed = kind.waitsOutDPause ? w.link.dPause.Interval() : 0.0;
            beyond.push_back(took - wireMs(sent) - designed);
            times.push_back(took - designed);
        }
        const double m = median(beyond);
        const bool ok = m <= 1.0;
        met = met && ok;
        std::printf("  %-16s %4.2f frames per edit; time per edit%s %.3f ms (median), beyond the "
                    "wire time %.3f ms (median; min %.3f, max %.3f) %s\n",
                    kind.name, double(frames) / edits,
                    kind.waitsOutDPause ? " less the dPause wait" : "", median(times), m,
                    *std::min_element(beyond.begin(), beyond.end()),
                    *std::max_element(beyond.begin(), beyond.end()), ok ? "OK" : "MISSED");
    }
    std::printf("  CPU of the program's thread over all edits: %.1f ms in %.1f ms = %.1f %%\n",
                cpuAll, wallAll, 100.0 * cpuAll / wallAll);

    // The character-size sequence, the simulator answering after 2 ms.
    sim.setDefaultAnswer(qm::sim::Answer::Ack, SizeAnswerDelayMs);
    std::vector<double> totals;
    std::vector<double> budgets;
    int commands = 0;
    double cpuSize = 0;
    for (int run = 0; run < SizeRuns; ++run) {
        w.mnuCharOn->setCheckMark(true);
        w.mnuCharOff->setCheckMark(false);
        QApplication::processEvents();
        sim.clearRecord();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        w.windows.ComWin[3]->setListIndex(run % 2 ? 0 : 1);
        totals.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpuSize += threadCpuMs() - cpuBefore;
        const QList<QByteArray> sent = sim.frames();
        if (!boxes.isEmpty()) fail(qPrintable(boxes.join(QStringLiteral("; "))));
        commands = int(sent.size());
        budgets.push_back(1.2 * (wireMs(sent) + SizeAnswerDelayMs * commands));
    }
    const double total = median(totals);
    const double budget = median(budgets);
    const bool sizeOk = total <= budget;
    met = met && sizeOk;
    std::printf("Character-size sequence over %d windows, simulator answering after %d ms: %d "
                "commands; budget %.1f ms; total %.1f ms (median of %d; min %.1f, max %.1f) = "
                "%.2f of (wire + answers); CPU %.1f ms per run %s\n",
                int(s.CharWindows.size()), SizeAnswerDelayMs, commands, budget, total, SizeRuns,
                *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()), 1.2 * total / budget,
                cpuSize / SizeRuns, sizeOk ? "OK" : "MISSED");

    w.link.ClosePort(1);
    sim.stop();
    return met ? 0 : 2;
}
