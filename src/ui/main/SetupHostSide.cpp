// The main window's side of the whole-configuration sender and of the window senders: its
// editors gathered into one value at the moment of sending (every step asks anew), the poll, the
// yellow highlight of the control being sent, the character menus and the text window's message.
#include "DisplayRefresh.h"
#include "FrmStart.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"

#include <QApplication>
#include <QPalette>

namespace qm {

namespace {
const QColor Yellow(255, 255, 0);
} // namespace

SetupConfiguration FrmStart::gatherSetup() {
    SetupConfiguration c;
    c.comVS = comVS->text();
    c.oVITC = oVITC->selectedIndex();
    for (int i = 0; i < 5; ++i) {
        c.comTB[i] = outputs.comTB[i]->text();
        c.ComUB[i] = outputs.ComUB[i]->text();
        c.ComWin[i] = windows.ComWin[i]->text();
    }
    for (int i = 0; i < 3; ++i)
        c.ComDownConv[i] = downConverter.ComDownConv[i]->text();
    c.chVITC = outputs.chVITC->value();
    c.chEnable = outputs.chEnable->value();
    c.chDups = outputs.chDups->value();
    c.UpDown1 = outputs.UpDown1->value();
    for (int n : {1, 2, 3, 5, 6, 7})
        c.upVitc1[n] = outputs.upVitc1[n]->value();
    c.UDDur = windows.UDDur->value();
    c.chPrev = windows.chPrev->value();
    c.mnuCharOn = mnuCharOn->checked();
    c.mnuCharOff = mnuCharOff->checked();
    c.tWinMess = windows.tWinMess->text();
    const int rows = std::min<int>(state().CharWindows.size(), windows.windowRows.count());
    for (int i = 0; i < rows; ++i) {
        const WindowRow& r = windows.windowRows[i];
        c.windowRows << WindowRowState{r.chField->value(), r.chSym->value(),   r.chDblSize->value(),
                                       r.chSlate->value(), r.chOnOff->value(), isShown(r.chSlate),
                                       isShown(r.lName)};
    }
    return c;
}

bool FrmStart::isInteractive() const {
    return mode_.interactive();
}

void FrmStart::setPollEnabled(bool enabled) {
    InterTime->setEnabled(enabled);
}

// Drawn by the display's next refresh (DisplayRefresh.h).
void FrmStart::highlight(SetupControl control, int index, bool on) {
    using Part = DisplayRefresh::Part;
    const auto backed = [this, on](QWidget* w) {
        display_->setColour(w, Part::Background, on ? Yellow : QColor(Qt::white));
    };
    const auto captioned = [this, on](QWidget* w) {
        display_->setColour(w, Part::Caption, on ? Yellow : QColor(Qt::black));
    };
    const auto inRange = [index](int size) { return index >= 0 && index < size; };
    switch (control) {
    case SetupControl::comVS:
        // Back to the system's own window colour, not white.
        display_->setColour(comVS, Part::Background,
                            on ? Yellow : QApplication::palette(comVS).color(QPalette::Base));
        break;
    case SetupControl::lDesc:
        if (inRange(parameters.grid.count())) {
            const QColor colour = on ? Yellow : QColor(Qt::white);
            display_->setWhenShown(
                parameters.pParIn, &parameters.grid, index, [this, index, colour] {
                    ParameterGrid& grid = parameters.grid;
                    if (index < grid.count() && grid.row(index).descriptionBack != colour)
                        grid.setDescriptionBack(index, colour);
                });
        }
        break;
    case SetupControl::lName:
        if (inRange(windows.windowRows.count())) backed(windows.lName(index));
        break;
    case SetupControl::oVITC:
        if (inRange(oVITC->count())) captioned((*oVITC)[index]);
        break;
    case SetupControl::chVITC:
        captioned(outputs.chVITC);
        break;
    case SetupControl::chEnable:
        captioned(outputs.chEnable);
        break;
    case SetupControl::comTB:
        if (inRange(5)) backed(outputs.comTB[index]);
        break;
    case SetupControl::ComUB:
        if (inRange(5)) backed(outputs.ComUB[index]);
        break;
    case SetupControl::tLineNumber:
        if (inRange(8)) backed(outputs.tLineNumber[index]);
        break;
    case SetupControl::ComWin:
        if (inRange(5)) backed(windows.ComWin[index]);
        break;
    case SetupControl::ComDownConv:
        if (inRange(3)) backed(downConverter.ComDownConv[index]);
        break;
    }
}

void FrmStart::setCharMenus(bool on, bool off) {
    mnuCharOn->setCheckMark(on);
    mnuCharOff->setCheckMark(off);
}

void FrmStart::setWindowMessage(const QString& text) {
    const bool saved = state().IsSaved;
    windows.tWinMess->setText(text);
    // Inside New's or Open's setup the message shown as the device takes it is still the one
    // loaded: no unsaved change.
    if (sendingLoadedConfiguration_) state().IsSaved = saved;
}

// As the poll does when the device fails it. While a file command has interactive mode
// suspended, the program goes offline when the command ends instead of resuming it; entering
// ends offline (ProgramMode::goOffline).
void FrmStart::deviceLost() {
    stopPollAndGoOffline();
}

} // namespace qm
