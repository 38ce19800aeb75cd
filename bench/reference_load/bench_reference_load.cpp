// Loading all fifteen reference tables from the shipped nerlsys.mdb, each loader opening and
// closing the file, as the main window's load does. Prints the median of the runs.
#include "model/Loaders.h"
#include "model/SharedState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    qm::setApplicationFolder(QCoreApplication::applicationDirPath());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 51;

    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        qm::resetState();
        qm::setApplicationFolder(QCoreApplication::applicationDirPath());
        QElapsedTimer timer;
        timer.start();
        qm::LoadOperatingModes();
        qm::LoadArrays();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("reference load (15 tables, open/close each): median %.2f ms, min %.2f ms, "
                "max %.2f ms over %d runs; %lld windows, %lld parameters\n",
                ms[ms.size() / 2], ms.front(), ms.back(), runs,
                static_cast<long long>(qm::state().CharWindows.size()),
                static_cast<long long>(qm::state().ParameterList.size()));
    return 0;
}
