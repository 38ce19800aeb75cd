// The parameter grid's rebuild: `bClass_Click` (the class sort and the rebuild of the rows)
// followed by the relayout of the widgets in view and the page drawn, on the main window
// shown offscreen on its Parameters page, offline. Each run starts from the list in a new
// random order (as a file read leaves it), so every row takes a new record and runs its value
// change handling. Two sizes: 1,600 parameters (classes and parameter numbers 0 to 39, every
// pair the Add New Parameter dialog's range checks let through) and 32,767 (the most rows the
// file reader's 16-bit row counter places). Targets: median at most 100 ms and 1 s; the
// program's peak memory at most 300 MB.
//
//   bench_parameter_grid [runs]      (default 11; QT_QPA_PLATFORM defaults to offscreen)

#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "ui/main/FrmStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// `count` distinct (Class, Parameter) pairs, `perClass` parameters to a class.
QList<qm::ParameterRecord> parameters(int count, int perClass) {
    QList<qm::ParameterRecord> list;
    for (int i = 0; i < count; ++i)
        list << qm::ParameterRecord{qint16(i / perClass), qint16(i % perClass),
                                    QStringLiteral("Parameter %1").arg(i), qint16(i % 2000 - 1000),
                                    0};
    return list;
}

// Median milliseconds of `runs` rebuilds of `list` in fresh random orders.
double medianRebuildMs(qm::FrmStart& w, const QList<qm::ParameterRecord>& list, int runs) {
    QRandomGenerator random(quint32(list.size()));
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QList<qm::ParameterRecord> shuffled = list;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        qm::state().ParameterList = shuffled;
        QElapsedTimer timer;
        timer.start();
        w.bClass_Click();
        w.parameters.view->refresh();
        w.parameters.fParameters->repaint();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    qm::setPromptHandler([](const qm::Prompt&) { return qm::PromptAnswer::Ok; });
    qm::state().ParDisType = QStringLiteral("Dec");

    struct Case {
        const char* name;
        int count;
        int perClass;
        double targetMs;
    };
    const Case cases[] = {{"1,600 parameters", 1600, 40, 100.0},
                          {"32,767 parameters", 32767, 40, 1000.0}};
    bool met = true;
    for (const Case& c : cases) {
        qm::FrmStart w; // a fresh window: its grid grows from row 0 in the first run
        w.oView_Click(3);
        w.show();
        QApplication::processEvents();
        const double median = medianRebuildMs(w, parameters(c.count, c.perClass), runs);
        const bool ok = median <= c.targetMs;
        met = met && ok;
        std::printf("%s: class sort and rebuild, median %.1f ms over %d runs (target at most "
                    "%.0f ms) %s; widget sets %d\n",
                    c.name, median, runs, c.targetMs, ok ? "met" : "MISSED",
                    w.parameters.view->boundRows());
    }
    const double peakMb = peakKilobytes() / 1024.0;
    const bool memoryOk = peakMb > 0 && peakMb <= 300.0;
    std::printf("peak memory of the program %.1f MB (target at most 300 MB) %s\n", peakMb,
                memoryOk ? "met" : "MISSED");
    return met && memoryOk ? 0 : 1;
}
