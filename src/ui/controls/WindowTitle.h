#pragma once

#include <QString>

class QWidget;

// A window's title shown as given, whatever it holds. Qt takes "[*]" in a window title as the
// place of the window's unsaved mark and leaves it out of the title it shows, so a file named
// "a[*]b.qmk" was titled "7380 Quillomark - ab"; a doubled "[*]" Qt shows as one.

namespace qm {

// Shows exactly this title on the window.
void setTitleAsGiven(QWidget& window, const QString& title);
// The title the window shows, as setTitleAsGiven was given it.
QString titleAsGiven(const QWidget& window);

} // namespace qm
