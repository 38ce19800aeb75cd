#include "model/SharedState.h"
#include "ui/main/StartupSummary.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("7380-Quillomark"));
    qm::setApplicationFolder(QCoreApplication::applicationDirPath());

    QLabel window(qm::loadReferenceSummary());
    window.setWindowTitle(QStringLiteral("7380 Quillomark"));
    window.setMargin(16);
    window.show();
    return QApplication::exec();
}
