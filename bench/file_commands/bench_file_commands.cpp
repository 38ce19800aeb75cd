// File > Open's work through `OpenFile` (the dialog scripted) with the file applied to the main
// window, and File > Save's work through `SaveFile`, offscreen: the shipped starting
// configuration, a file with 1,600 parameters and 22 windows, and one with the most windows a
// configuration holds (256), none of them named by the reference data. Also how the time to
// build the window rows grows with their count: 1,500 rows against 250, measured alternately
// in the program's thread CPU time, where a step that grows with the rows already there would
// make the ratio near 36 rather than 6. Likewise how File > Open's time grows with the
// parameters: 1,600 against 400, alternately in thread CPU time; what does not depend on them
// takes most of an open, so the ratio is near 1.2, and a step per row that scans the list
// makes it 3 or more. Prints the median of each against its target and exits non-zero when
// one is missed.
//
//   bench_file_commands [runs]        (QT_QPA_PLATFORM defaults to offscreen)
#include "files/ConfigFileIo.h"
#include "model/Loaders.h"
#include "model/ParameterEdits.h"
#include "model/SharedState.h"
#include "platform/FileDialogService.h"
#include "platform/PromptService.h"
#include "support/CpuTime.h"
#include "ui/controls/PlainText.h"
#include "ui/main/FileProcedures.h"
#include "ui/main/FrmStart.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/views/LoadStuff.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

using namespace qm;

namespace {

constexpr double ShippedOpenTargetMs = 30;
constexpr double LargeOpenTargetMs = 150;
constexpr double LargeSaveTargetMs = 20;
constexpr qsizetype LargeParameterCount = 1600;
constexpr double MostWindowsOpenTargetMs = 300;
constexpr int MostWindows = 256; // a window's number on the device is one byte
constexpr int FewRows = 250;
constexpr int ManyRows = 1500;
constexpr double RowsRatioTarget = 12; // six times the rows: 6 if linear, 36 if quadratic
constexpr qsizetype FewParameters = 400;
// Four times the parameters, in an open most of whose work does not depend on them: near 1.2
// when each row takes a constant time, 3 or more when each scans the list.
constexpr double OpenRatioTarget = 2;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(std::move(times));
}

// Class and parameter number pairs from 0 to 39 but the retired ones (made up in class 39), up
// to `count` of them, and 22 windows: the reference data's windows and others it does not name,
// so nothing is merged in.
ConfigFileContents largeConfiguration(FrmStart& w, qsizetype count = LargeParameterCount) {
    ConfigFileContents c = GatherConfigFile(w);
    while (c.Windows.size() < 22)
        c.Windows.append({QStringLiteral("Extra %1").arg(c.Windows.size()), 1, 0, 0, 0, 0, 3, 4});
    const QList<ParameterRecord> retired = ReadDeletedParameters();
    c.Parameters.clear();
    for (qint16 cls = 0; cls < 40; ++cls)
        for (qint16 number = 0; number < 48 && c.Parameters.size() < count; ++number)
            if (!HasParameterPair(retired, cls, number) && (number < 40 || cls == 39))
                c.Parameters.append({cls, number,
                                     QStringLiteral("Device parameter %1.%2").arg(cls).arg(number),
                                     qint16(cls * 40 + number), 0});
    return c;
}

// The most windows a configuration holds, the reference data's and others it does not name.
ConfigFileContents mostWindows(FrmStart& w) {
    ConfigFileContents c = GatherConfigFile(w);
    c.Windows.clear();
    const int own = MostWindows - int(ReadCharacterWindowRows().size());
    for (int i = 0; i < own; ++i)
        c.Windows.append(
            {QStringLiteral("Extra %1").arg(i), 0, 1, quint8(i % 2), quint8(i % 3 == 0), 0, 3, 4});
    return c;
}

QList<WindowRecord> numberedWindows(int count) {
    QList<WindowRecord> windows;
    for (int i = 0; i < count; ++i) {
        WindowRecord r;
        r.Name = QStringLiteral("W%1").arg(i);
        r.DefaultVertPosn = 3;
        r.DefaultOnOff = i % 2 == 0;
        windows << r;
    }
    return windows;
}

void buildRows(FrmStart& w, int count) {
    state().CharWindows = numberedWindows(count);
    ReloadWindowRows(w);
    ArrangeWindowGrid(w);
    QCoreApplication::processEvents(); // as the program does before the next file
}

// Thread CPU time of building `count` window rows where the window had one, every other
// window off while a new row starts as a copy of row 0, which is on.
double buildRowsMs(FrmStart& w, int count) {
    buildRows(w, 1);
    state().CharWindows = numberedWindows(count);
    w.windows.chOnOff(0)->setValue(CheckBox::Set);
    const double start = threadCpuMs();
    ReloadWindowRows(w);
    ArrangeWindowGrid(w);
    const double used = threadCpuMs() - start;
    buildRows(w, 1);
    return used;
}

// Thread CPU time of `work`.
double cpuMs(const std::function<void()>& work) {
    const double start = threadCpuMs();
    work();
    return threadCpuMs() - start;
}

bool report(const char* what, double ms, double target) {
    const bool met = ms <= target;
    std::printf("%-44s median %8.2f ms  target <= %.0f ms  %s\n", what, ms, target,
                met ? "met" : "MISSED");
    return met;
}

bool reportRatio(const char* what, const std::vector<double>& many, const std::vector<double>& few,
                 double target) {
    const double ratio = median(many) / median(few);
    const bool met = ratio <= target;
    std::printf("%-44s median %8.2f ms / %.2f ms = %.1f  target <= %.0f  %s\n", what, median(many),
                median(few), ratio, target, met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
    QApplication app(argc, argv);
    installPlainText(); // as the program runs: every label polished into plain text
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    QStringList messages;
    setPromptHandler([&messages](const Prompt& p) {
        messages << p.text;
        return p.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::No;
    });
    QString chosen;
    setFileDialogHandler([&chosen](const FileDialogRequest&) { return std::optional(chosen); });

    QTemporaryDir appDir;
    const QString bin = QCoreApplication::applicationDirPath();
    const QString shipped = appDir.filePath(QStringLiteral("System Default Video.qmk"));
    if (!QFile::copy(bin + "/nerlsys.mdb", appDir.filePath("nerlsys.mdb")) ||
        !QFile::copy(bin + "/System Default Video.qmk", shipped)) {
        std::fprintf(stderr, "the reference database and the shipped file are expected in %s\n",
                     qPrintable(bin));
        return 2;
    }
    startupEnvironment().programFolder = appDir.path();
    FrmStart w;
    w.Form_Load();

    const QString large = appDir.filePath(QStringLiteral("large.qmk"));
    if (WriteConfigFile(large, largeConfiguration(w))) return 2;

    const auto open = [&](const QString& path) {
        chosen = path;
        return [&w, &messages] {
            if (OpenFile(w) != FileReadResult::Loaded)
                std::fprintf(stderr, "not loaded: %s\n", qPrintable(messages.join("; ")));
        };
    };
    bool met = true;
    met &= report("Open the shipped file", medianMs(runs, open(shipped)), ShippedOpenTargetMs);
    met &= report("Open 1,600 parameters and 22 windows", medianMs(runs, open(large)),
                  LargeOpenTargetMs);
    std::printf("(%lld parameters, %lld windows in the window)\n",
                qlonglong(state().ParameterList.size()), qlonglong(state().CharWindows.size()));
    met &= report("Save 1,600 parameters and 22 windows",
                  medianMs(runs, [&w] { SaveFile(w, QStringLiteral("Save")); }), LargeSaveTargetMs);

    const QString fewer = appDir.filePath(QStringLiteral("fewer parameters.qmk"));
    if (WriteConfigFile(fewer, largeConfiguration(w, FewParameters))) return 2;
    std::vector<double> fewOpens;
    std::vector<double> manyOpens;
    for (int i = 0; i < runs; ++i) {
        fewOpens.push_back(cpuMs(open(fewer)));
        manyOpens.push_back(cpuMs(open(large)));
    }
    met &= reportRatio("Open 1,600 parameters / 400", manyOpens, fewOpens, OpenRatioTarget);

    const QString most = appDir.filePath(QStringLiteral("most windows.qmk"));
    if (WriteConfigFile(most, mostWindows(w))) return 2;
    met &= report("Open 256 windows", medianMs(runs, open(most)), MostWindowsOpenTargetMs);
    std::printf("(%lld windows in the window)\n", qlonglong(state().CharWindows.size()));

    std::vector<double> few;
    std::vector<double> many;
    for (int i = 0; i < std::max(3, runs / 4); ++i) {
        few.push_back(buildRowsMs(w, FewRows));
        many.push_back(buildRowsMs(w, ManyRows));
    }
    met &= reportRatio("Build 1,500 window rows / 250", many, few, RowsRatioTarget);
    messages.removeDuplicates();
    if (!messages.isEmpty()) std::printf("messages: %s\n", qPrintable(messages.join("; ")));
    return met ? 0 : 1;
}
