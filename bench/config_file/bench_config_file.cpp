// Writing and reading a configuration file with every class and number pair a parameter
// can have (65,536 parameters) and 22 windows. Prints the median of the runs of each.
#include "files/ConfigFileIo.h"
#include "files/ConfigFileReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace qm;

namespace {

// Builds 22 windows and all 256 × 256 class and number pairs. Each value is cls*256+number-32768,
// so the values cover the whole qint16 range: class 0 number 0 gives -32768, class 255 number 255
// gives 32767.
ConfigFileContents largestConfiguration() {
    ConfigFileContents c;
    c.ProgramTitle = "7380-Quillomark";
    c.ProgramVersion = "1.0.0";
    c.ModeName = "HD Video Downconvert";
    c.VideoStandard = "1080i/59.94";
    c.WindowStyle = "White on Black";
    c.FontSize = "Large";
    c.DownconverterMode = "16:9 Letterbox";
    for (int i = 0; i < 22; ++i)
        c.Windows.append({QStringLiteral("Window %1").arg(i), 1, 1, 0, 0, 0, i * 10, 200 - i});
    // Reserving all 65,536 entries up front avoids regrowing the list during the appends.
    c.Parameters.reserve(65536);
    for (int cls = 0; cls < 256; ++cls)
        for (int number = 0; number < 256; ++number)
            c.Parameters.append({qint16(cls), qint16(number),
                                 QStringLiteral("Device parameter %1.%2").arg(cls).arg(number),
                                 qint16(cls * 256 + number - 32768), 0});
    return c;
}

struct Stats {
    double median, min, max;
};

// Takes the vector by value, so sorting leaves the caller's copy alone. With an even count it
// takes the upper middle: 4 runs give index 2.
Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // A non-numeric or zero argument makes atoi return 0, which max raises to 1. With no argument
    // there are 21 runs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const ConfigFileContents contents = largestConfiguration();
    QTemporaryDir dir;
    const QString path = dir.filePath("largest.qmk");

    std::vector<double> writeMs, readMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Any true result from WriteConfigFile counts as a refusal and ends the benchmark with
        // status 1.
        if (WriteConfigFile(path, contents)) {
            std::fprintf(stderr, "save refused\n");
            return 1;
        }
        writeMs.push_back(timer.nsecsElapsed() / 1e6);

        // Restarting the timer keeps the write out of the read time.
        timer.restart();
        const ConfigFileBytes bytes = readConfigFileBytes(path);
        const ParsedConfigFile parsed = parseConfigFile(bytes.bytes);
        // The time is taken before the comparison, so checking equality is not counted as reading.
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        if (parsed.outcome != ReadOutcome::Accepted || parsed.contents != contents) {
            std::fprintf(stderr, "read back differs\n");
            return 1;
        }
    }
    const Stats w = stats(writeMs), r = stats(readMs);
    // The size printed is that of the file the last run wrote.
    std::printf("config file, 65536 parameters and 22 windows, %lld bytes, %d runs:\n"
                "  write (build, check, atomic replace): median %.2f ms, min %.2f, max %.2f\n"
                "  read (whole file, parse every field): median %.2f ms, min %.2f, max %.2f\n",
                static_cast<long long>(QFileInfo(path).size()), runs, w.median, w.min, w.max,
                r.median, r.min, r.max);
    return 0;
}
