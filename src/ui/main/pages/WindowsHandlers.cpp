// The Windows page's editors that send as they change: the window rows' check boxes, the
// window option lists (the aspect ratio and the SDI program out among them, though they stand
// on the DownConverter page), the slate's Preview and duration, and the text window message.
#include "device/SetupCommands.h"
#include "device/SetupSenders.h"
#include "model/ConfigMerges.h"
#include "model/ListEntries.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FrmStart.h"
#include "ui/views/Integer16.h"
#include "ui/views/LoadStuff.h"

#include <algorithm>

namespace qm {

namespace {

// The characters a text window row holds.
constexpr int TextWindowWidth = 32;

} // namespace

void FrmStart::chDblSize_Click(int index) {
    sendWindowWhenFree(index);
    state().IsSaved = false;
}

void FrmStart::chSlate_Click(int index) {
    sendWindowWhenFree(index);
    state().IsSaved = false;
}

void FrmStart::chField_Click(int index) {
    applyHorizontalLimit(index);
    sendWindowWhenFree(index);
    state().IsSaved = false;
}

void FrmStart::chSym_Click(int index) {
    applyHorizontalLimit(index);
    sendWindowWhenFree(index);
    state().IsSaved = false;
}

// The largest horizontal position leaves room for what the window shows: its text, and its
// field and its symbol while they are switched on. A window without a field cannot switch
// one on. The position itself stays where it is.
void FrmStart::applyHorizontalLimit(int index) {
    const SharedState& s = state();
    if (index < 0 || index >= s.CharWindows.size() || index >= windows.windowRows.count()) return;
    if (s.MaxPositionIndex < 0 || s.MaxPositionIndex >= s.CharMaxPositions.size()) return;
    const WindowRecord& w = s.CharWindows[index];
    qint32 rightmost =
        toInteger(qint64(s.CharMaxPositions[s.MaxPositionIndex].MaxHorPosn) - w.Length);
    if (w.FieldLength != 0) {
        if (windows.chField(index)->value() == CheckBox::Set) rightmost -= w.FieldLength;
    } else {
        windows.chField(index)->setEnabled(false);
    }
    if (w.SymbolLength != 0) {
        if (windows.chSym(index)->value() == CheckBox::Set) rightmost -= w.SymbolLength;
    } else {
        windows.chSym(index)->setEnabled(false);
    }
    windows.udHor(index)->setMax(rightmost);
}

// The window goes out highlighted, then the characters go off and on again, whatever the
// "Char Inserter" menu showed.
void FrmStart::chOnOff_Click(int index) {
    if (index >= 0 && index < state().CharWindows.size() && !sendWouldFindOffline()) {
        const WindowListEntry entry = WindowListEntryAt(state().CharWindows, index);
        sendWhenFree(QStringLiteral("chOnOff ") + TargetNameOf(entry), [this, entry] {
            const int index = IndexOfWindowListEntry(state().CharWindows, entry);
            if (index < 0 || !mayEditorsSend()) return;
            SendWindow(link, *this, qint16(index));
            SendEditorCommand(SetCharInserterCommand(false), QStringLiteral("Char Off error"));
            if (SendEditorCommand(SetCharInserterCommand(true), QStringLiteral("Char On error")))
                setCharMenus(true, false);
        });
    }
    state().IsSaved = false;
}

// A window's send is put off by the window's entry (ListEntries.h), not by its row: the rows
// may be rebuilt and sorted before it runs, and every window the table does not name has
// number 0, so the number alone would send another of them.
void FrmStart::sendWindowWhenFree(int index) {
    if (index < 0 || index >= state().CharWindows.size() || sendWouldFindOffline()) return;
    const WindowListEntry entry = WindowListEntryAt(state().CharWindows, index);
    sendWhenFree(QStringLiteral("window ") + TargetNameOf(entry), [this, entry] {
        const int index = IndexOfWindowListEntry(state().CharWindows, entry);
        if (index >= 0 && isInteractive()) SendWindow(link, *this, qint16(index));
    });
}

void FrmStart::ComWin_Click(int index) {
    if (index < 0 || index >= int(windows.ComWin.size())) return;
    sendWhenFree(QStringLiteral("ComWin %1").arg(index), [this, index] {
        if (!mayEditorsSend()) return;
        const QString text = windows.ComWin[index]->text();
        switch (index) {
        case 0: // sends whatever the identity, and leaves the editors free to send meanwhile
            SendEditorCommand(SetDownConverterModeCommand(AspectCodeOf(text)),
                              QStringLiteral("Down Converter Assignment error"), link.TimerNew,
                              false);
            break;
        case 1:
            SendEditorCommand(SetSlateModeCommand(SlateModeCodeOf(text)),
                              QStringLiteral("Slate Mode Assignment error"), link.dPause, true);
            break;
        case 2:
            if (SendEditorCommand(SetCharStyleCommand(CharStyleCodeOf(text)),
                                  QStringLiteral("Char Style Assignment error"), link.TimerNew,
                                  true))
                setCharMenus(true, false);
            break;
        case 3:
            characterSizeSequence();
            break;
        case 4:
            if (isHD7380Q())
                SendEditorCommand(SetSdiProgramOutCommand(SdiOutputCodeOf(text)),
                                  QStringLiteral("SDI Program Out Assignment error"), link.TimerNew,
                                  true);
            break;
        }
    });
    // The vertical position moves by the size's lines, in every mode; not while the lists are
    // filled before the window shows.
    if (index == 3 && isVisible()) {
        const qint32 step = VerticalStepOf(windows.ComWin[3]->text());
        const int rows = std::min<int>(int(state().CharWindows.size()), windows.windowRows.count());
        for (int i = 0; i < rows; ++i)
            windows.udVer(i)->setIncrement(step);
    }
    state().IsSaved = false;
}

// A new character size: the characters off (when they were on), the size, every shown window
// again, every window plain, the characters on again; the menu shows them on at the end in
// every case. A failed inserter command turns the link indicator red.
void FrmStart::characterSizeSequence() {
    SharedState& s = state();
    const auto inserterFailed = [this] {
        linkState().setPComBut(LinkState::Indicator::Red);
        linkState().hideActivityImages();
    };
    const auto windowCount = [this] {
        return std::min<int>(int(state().CharWindows.size()), windows.windowRows.count());
    };
    s.WasCharOn = false;
    if (mnuCharOn->checked()) {
        s.WasCharOn = true;
        if (SendEditorCommand(SetCharInserterCommand(false), QStringLiteral("Char Off error"),
                              link.TimerNew, true)) {
            setCharMenus(true, false);
        } else {
            inserterFailed();
            setCharMenus(false, false);
        }
    }
    SendEditorCommand(SetCharSizeCommand(CharSizeCodeOf(windows.ComWin[3]->text())),
                      QStringLiteral("Char Size Assignment error"), link.TimerNew, true);
    for (int i = 0; i < windowCount(); ++i)
        if (isShown(windows.tVert(i))) SendWindow(link, *this, qint16(i));
    for (int i = 0; i < windowCount(); ++i)
        SetWindowHighlight(link, *this, qint16(i), 0);
    if (s.WasCharOn && !SendEditorCommand(SetCharInserterCommand(true),
                                          QStringLiteral("Char On error"), link.dPause, true))
        inserterFailed();
    setCharMenus(true, false);
}

void FrmStart::chPrev_Click() {
    SendSlate(link, *this);
    state().IsSaved = false;
}

void FrmStart::UDDur_Change() {
    const qint32 frames = windows.UDDur->value();
    outputs.tLineNumber[4]->setText(QString::number(frames));
    sendWhenFree(QStringLiteral("UDDur"), [this] {
        if (mayEditorsSend())
            SendEditorCommand(SetSlateDurationCommand(windows.UDDur->value()),
                              QStringLiteral("Slate Duration Assignment error"));
    });
    state().IsSaved = false;
}

// The device gets the message upper-cased and cut to the 32 characters of the text window;
// the box keeps it as typed.
void FrmStart::tWinMess_Change() {
    const QString message = windows.tWinMess->text();
    const int textRow = IndexOfTextWindow(state().CharWindows);
    if (isVisible() && textRow >= 0 && textRow < windows.windowRows.count()) {
        // The text window stands as far right as its message allows, but its maximum never
        // falls below its minimum: a longer message would otherwise invert the spin control
        // and let the position run negative.
        UpDown* position = windows.udHor(textRow);
        position->setMax(std::max<qint32>(position->min(), TextWindowWidth - message.size()));
    }
    sendWhenFree(QStringLiteral("tWinMess"), [this] {
        if (mayEditorsSend())
            SendEditorCommand(
                SetWindowTextCommand(AnsiBytesOf(WindowMessageOf(windows.tWinMess->text()))),
                QStringLiteral("Text Assignment error"));
    });
    state().IsSaved = false;
}

} // namespace qm
