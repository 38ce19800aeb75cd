// The window-related settings: restored once during the load, written once at the close.
// A stored number that is no number, not finite or beyond the range of an int falls back to
// its default (a "Timer" holding no number only leaves the clear as designed), and so does a
// "Page" with no page: a damaged or hand-edited settings file must not stop the start-up
// halfway. A stored "Height" or "Width" that is no usable size, or far beyond the desktop,
// falls back likewise, and so does a stored "Top" and "Left" that puts the whole window off
// every screen.
#include "FrmStart.h"
#include "model/Loaders.h"
#include "model/SharedState.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <algorithm>

namespace qm {

namespace {

std::optional<double> numberSetting(const char* key, StoredNumber form = StoredNumber::Leading) {
    return GetNumberSetting(WindowSection, QString::fromLatin1(key), form);
}

QSize screenTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return {static_cast<int>(twips(pixels.width())), static_cast<int>(twips(pixels.height()))};
}

// How many times the desktop's height or width a stored window size may reach: a window
// spread over two monitors comes back as it was, also on a desktop left with one of them.
constexpr int MaxDesktopsPerWindowSize = 3;

// The whole desktop, every monitor, in twips.
QSize desktopTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->virtualSize() : QSize(1024, 768);
    return {static_cast<int>(twips(pixels.width())), static_cast<int>(twips(pixels.height()))};
}

// A stored window height or width; one that is not a number or not positive gives the default
// (such a value left the window collapsed to its menu and status bar, and the close then
// stored that size again), and so does one beyond MaxDesktopsPerWindowSize times the
// desktop's extent (Height=30000000 opened a window two million pixels tall, stored back at
// the close). A size larger than the screen within that bound is kept.
double windowSize(const char* key, double defaultValue, int desktopExtent) {
    const std::optional<double> value = numberSetting(key, StoredNumber::WholeText);
    if (!value || px(*value) <= 0 || *value > double(MaxDesktopsPerWindowSize) * desktopExtent)
        return Val(SingleText(defaultValue));
    return *value;
}

// Whether a window at that place and of that size (in twips, a place below 0 raised to 0)
// shows at least in part on one of the screens. A stored place off every screen (a monitor
// since removed, a hand-edited Top=900000) opened the window where nobody could see or reach
// it, and the close stored that place again; it gives the default place instead.
bool onSomeScreen(double top, double left, double height, double width) {
    const QRect window(px(std::max(left, 0.0)), px(std::max(top, 0.0)), px(width), px(height));
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return true; // nothing to judge by
    return std::any_of(screens.cbegin(), screens.cend(), [&window](const QScreen* screen) {
        return screen->geometry().intersects(window);
    });
}

// The status clear's stored choice. A stored text that holds no number ("abc", an empty text)
// reads as 0, no choice at all, so the menu keeps its design state with the clear stopped;
// only a choice never stored is the default 1, the 10-second clear. A number beyond an int
// takes that default too.
int storedClearChoice() {
    const QString key = QStringLiteral("Timer");
    if (!LeadingNumber(GetSetting(WindowSection, key, QStringLiteral("1")))) return 0;
    return GetWholeNumberSetting(WindowSection, key).value_or(1);
}

QString appVersion() {
#ifdef QM_VERSION
    return QStringLiteral(QM_VERSION);
#else
    return QCoreApplication::applicationVersion();
#endif
}

} // namespace

void FrmStart::SetFromReg() {
    const QSize screen = screenTwips();
    const double defaultHeight = twips(CoolBar1->height()) + twips(windows.fWindows->height()) +
                                 twips(StatBar->height()) + 1500;
    const QSize desktop = desktopTwips();
    setWindowHeightTwips(windowSize("Height", defaultHeight, desktop.height()));

    const double defaultWidth = twips(windows.fWindows->width()) + 550;
    setWindowWidthTwips(windowSize("Width", defaultWidth, desktop.width()));

    const double defaultTop = (screen.height() - windowHeightTwips()) / 2;
    const double defaultLeft = (screen.width() - windowWidthTwips()) / 2;
    double top = numberSetting("Top").value_or(Val(SingleText(defaultTop)));
    double left = numberSetting("Left").value_or(Val(SingleText(defaultLeft)));
    if (!onSomeScreen(top, left, windowHeightTwips(), windowWidthTwips())) {
        top = Val(SingleText(defaultTop));
        left = Val(SingleText(defaultLeft));
    }
    setWindowTopTwips(top < 0 ? 0 : top);
    setWindowLeftTwips(left < 0 ? 0 : left);

    mnuCommD->setCheckMark(numberSetting("ComD", StoredNumber::WholeText).value_or(0) == 0);
    setCommD();

    int page = GetWholeNumberSetting(WindowSection, QStringLiteral("Page")).value_or(0);
    if (page < 0 || page > 5) page = 0;
    oView->setValue(page, true);

    SetTimer(storedClearChoice());
}

// The values go to the store together: the file is written once, not once per key.
bool FrmStart::PutToReg() {
    SettingValues values;
    const auto store = [&values](const char* key, const QString& value) {
        values.append({QString::fromLatin1(key), value});
    };
    store("Height", SingleText(windowHeightTwips()));
    store("Width", SingleText(windowWidthTwips()));
    store("Top", SingleText(windowTopTwips()));
    store("Left", SingleText(windowLeftTwips()));
    store("AppPath", state().AppFolder);
    store("DBVersion", GetDBVersion());
    store("AppVersion", appVersion());
    store("ComD", mnuCommD->checked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i <= 4; ++i) // the DownConverter page (5) is not stored
        if (oView->value(i)) store("Page", QString::number(i));
    const MenuEntry* choices[] = {mnu10, mnu20, mnu30, mnu60, mnuNever};
    for (int i = 0; i < 5; ++i)
        if (choices[i]->checked()) store("Timer", QString::number(i + 1));
    store("HardwareType", state().CurrentHardwareType);
    return SaveSettings(WindowSection, values);
}

} // namespace qm
