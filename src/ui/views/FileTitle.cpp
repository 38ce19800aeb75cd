// `SetFileTitle`: after a configuration file was opened, saved or named, the window title shows
// its base name and its folder becomes the starting folder of the next file dialog.
#include "LoadStuff.h"
#include "ViewControls.h"
#include "model/SharedState.h"
#include "platform/SettingsStore.h"
#include "ui/controls/WindowTitle.h"

#include <QDir>

namespace qm {

namespace {

bool isSeparator(QChar c) {
    // Qt hands out paths with "/" on every platform; Windows also writes its own separator.
    return c == QLatin1Char('/') || c == QDir::separator();
}

} // namespace

void SetFileTitle(FrmStart& f) {
    SharedState& s = state();
    const QString path = s.ConfigFileName;
    QString folder;
    // Scanning leftwards, the dot that counts is the leftmost one after the last separator:
    // "a.b.qmk" gives "a".
    qsizetype nameEnd = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == QLatin1Char('.')) {
            nameEnd = i;
        } else if (isSeparator(path[i])) {
            const qsizetype end = nameEnd < 0 ? path.size() : nameEnd;
            s.ConfigFileName = path.mid(i + 1, end - i - 1);
            folder = path.left(i + 1);
            break;
        }
    }
    SaveSetting(WindowSection, QStringLiteral("load"), folder);
    setTitleAsGiven(f, QStringLiteral("7380 Quillomark - ") + s.ConfigFileName);
}

} // namespace qm
