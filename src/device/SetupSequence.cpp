// Send Setup's configuration sequence: every setting of the editors, in the device's order,
// each with its own failure text; no failure ends the sequence.
#include "DeviceLink.h"
#include "SetupCommands.h"
#include "SetupRun.h"
#include "SetupSenders.h"
#include "model/ListEntries.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qm {

namespace {
struct Assignment {
    quint8 target;
    SetupControl list; // comTB or ComUB; ignored when `element` < 0
    int element;       // the list element whose text gives the source; -1: source 0
    const char* tag;
};

// The first group, then the second, in the order the device takes them.
constexpr Assignment Assignments[] = {
    {TargetTC, SetupControl::comTB, 0, "TC"},     {TargetUB, SetupControl::ComUB, 0, "UB"},
    {TargetAT, SetupControl::comTB, -1, "AT"},    {TargetAU, SetupControl::comTB, -1, "AU"},
    {TargetLI, SetupControl::comTB, -1, "LI"},    {TargetLK, SetupControl::comTB, -1, "LK"},
    {TargetLTB, SetupControl::comTB, 1, "LTB"},   {TargetLUB, SetupControl::ComUB, 1, "LUB"},
    {TargetVTB, SetupControl::comTB, 2, "VTB"},   {TargetVUB, SetupControl::ComUB, 2, "VUB"},
    {TargetV2, SetupControl::comTB, 3, "V2"},     {TargetV3TB, SetupControl::comTB, 4, "V3TB"},
    {TargetV3UB, SetupControl::ComUB, 4, "V3UB"},
};
constexpr int FirstGroup = 8;
constexpr int SecondGroup = 5;

constexpr int VitcLineBoxes[] = {1, 2, 3, 5, 6, 7}; // tLineNumber elements of the VITC lines
constexpr int DurationBox = 4;
constexpr int WhiteFlagBox = 0;

bool set(int boxValue) {
    return SetupConfiguration::isSet(boxValue);
}
} // namespace

void SetupRun::SendConfiguration() {
    sendParameters();
    sendVitcMode();
    sendAssignments(0, FirstGroup);
    sendVitcOutput();
    sendWhiteFlag();
    sendAssignments(FirstGroup, SecondGroup);
    sendVitcLines();

    sendCharStyle();
    if (editors().mnuCharOn) sendCharInserter(false, QStringLiteral("Char Off error"));
    sendCharSize();
    if (editors().mnuCharOn) // the characters-off step may have cleared it
        sendCharInserter(true, QStringLiteral("Char On error"));

    sendSlateDuration();
    sendSlateMode();
    sendDownConverter();

    sendWindows();
    sendWindowHighlights();
    sendClosing();
}

// What goes out is fixed when the step starts: each parameter by its class, number and
// description and as which copy of them it stands (ListEntries.h), looked up when its turn
// comes and sent with the value it has then. A pair the list holds twice goes out twice, each
// copy with its own value. The operator may sort the grid, edit or delete a parameter during
// any wait: none is skipped or sent twice for it, one deleted meanwhile is skipped, one added
// meanwhile waits for the next run.
void SetupRun::sendParameters() {
    QList<ParameterListEntry> entries;
    for (const ParameterListEntry& e : ParameterListEntries(state().ParameterList))
        if (e.Class != 25 && e.Class != 1) entries.append(e);
    int rows = int(state().ParameterList.size());
    for (const ParameterListEntry& entry : entries) {
        const QList<ParameterRecord>& parameters = state().ParameterList;
        const int i = IndexOfParameterListEntry(parameters, entry);
        if (i < 0) continue; // deleted meanwhile
        const ParameterRecord p = parameters[i];
        highlight(SetupControl::lDesc, i, true); // yellow until every row goes white
        exchange(SetParameterCommand(p.Parameter, p.Class, p.Value), link_.dPause,
                 QStringLiteral("Problem with parameter."),
                 QStringLiteral("parameter \"%1\"").arg(p.Description));
        rows = std::max(rows, int(state().ParameterList.size()));
    }
    for (int i = 0; i < rows; ++i)
        highlight(SetupControl::lDesc, i, false);
}

void SetupRun::sendVitcMode() {
    const int selected = editors().oVITC;
    const bool any = selected >= 0 && selected <= 2;
    if (any) highlight(SetupControl::oVITC, selected, true);
    exchange(SetVitcModeCommand(quint8(any ? selected + 1 : 0)), link_.dPause,
             QStringLiteral("Problem setting VITC."), QStringLiteral("number of VITC lines"));
    for (int i = 0; i < 3; ++i)
        highlight(SetupControl::oVITC, i, false);
}

void SetupRun::sendAssignments(int first, int count) {
    for (int i = first; i < first + count; ++i) {
        const Assignment& a = Assignments[i];
        quint8 source = 0;
        if (a.element >= 0) {
            const SetupConfiguration now = editors();
            const auto& lists = a.list == SetupControl::comTB ? now.comTB : now.ComUB;
            source = SourceCodeOf(lists[a.element]);
            highlight(a.list, a.element, true);
        }
        exchange(SetInputAssignmentCommand(a.target, source), link_.dPause,
                 QStringLiteral("Input assignment %1 error").arg(QLatin1String(a.tag)),
                 QStringLiteral("input assignment %1").arg(QLatin1String(a.tag)));
        if (a.element >= 0) highlight(a.list, a.element, false);
    }
}

void SetupRun::sendVitcOutput() {
    highlight(SetupControl::chVITC, 0, true);
    const CommandList command = set(editors().chVITC) ? EnableVitcCommand() : DisableVitcCommand();
    exchange(command, link_.dPause, WithNumber(QStringLiteral("VITC Enable error"), command[2]),
             QStringLiteral("VITC output"));
    highlight(SetupControl::chVITC, 0, false);
}

void SetupRun::sendWhiteFlag() {
    highlight(SetupControl::chEnable, 0, true);
    const bool enabled = set(editors().chEnable);
    const CommandList command = enabled ? EnableWhiteFlagCommand() : DisableWhiteFlagCommand();
    exchange(command, link_.dPause,
             WithNumber(QStringLiteral("White Flag Enable error"), command[2]),
             QStringLiteral("white flag"));
    highlight(SetupControl::chEnable, 0, false);
    if (enabled) {
        highlight(SetupControl::tLineNumber, WhiteFlagBox, true);
        const int line = std::abs(editors().UpDown1);
        exchange(SetWhiteFlagLineCommand(quint8(line & 0xFF)), link_.dPause,
                 WithNumber(QStringLiteral("White FlagLine Set error"), line),
                 QStringLiteral("white flag line"));
    }
    highlight(SetupControl::tLineNumber, WhiteFlagBox, false);
}

void SetupRun::sendVitcLines() {
    for (const int box : VitcLineBoxes)
        highlight(SetupControl::tLineNumber, box, true);
    const SetupConfiguration now = editors();
    exchange(VitcLinesCommandOf(now.upVitc1, now.chDups), link_.dPause,
             QStringLiteral("Input assignment VUB error"), QStringLiteral("VITC line numbers"));
    for (const int box : VitcLineBoxes)
        highlight(SetupControl::tLineNumber, box, false);
}

void SetupRun::sendCharStyle() {
    highlight(SetupControl::ComWin, 2, true);
    exchange(SetCharStyleCommand(CharStyleCodeOf(editors().ComWin[2])), link_.TimerNew,
             QStringLiteral("Char Style Assignment error"), QStringLiteral("character style"));
    highlight(SetupControl::ComWin, 2, false);
}

void SetupRun::sendCharInserter(bool on, const QString& failure) {
    if (stopped_) return;
    const bool acknowledged =
        exchange(SetCharInserterCommand(on), link_.dPause, failure,
                 on ? QStringLiteral("characters on") : QStringLiteral("characters off"));
    if (stopped_) return; // nothing went out: the menus stay as they are
    if (!acknowledged) {
        link_.StatBar().setPComBut(LinkState::Indicator::Red);
        link_.StatBar().hideActivityImages();
    }
    host_.setCharMenus(acknowledged, false);
}

void SetupRun::sendCharSize() {
    highlight(SetupControl::ComWin, 3, true);
    // The device takes long to change its character size: this wait alone runs on the
    // acknowledgement timer's design interval.
    const int kept = link_.dPause.Interval();
    link_.dPause.setInterval(link_.timings().dPause);
    exchange(SetCharSizeCommand(CharSizeCodeOf(editors().ComWin[3])), link_.dPause,
             QStringLiteral("Char Size Assignment error"), QStringLiteral("character size"));
    link_.dPause.setInterval(kept);
    highlight(SetupControl::ComWin, 3, false);
}

void SetupRun::sendSlateDuration() {
    highlight(SetupControl::tLineNumber, DurationBox, true);
    exchange(SetSlateDurationCommand(editors().UDDur), link_.dPause,
             QStringLiteral("Slate Duration Assignment error"), QStringLiteral("slate duration"));
    highlight(SetupControl::tLineNumber, DurationBox, false);
}

void SetupRun::sendSlateMode() {
    highlight(SetupControl::ComWin, 1, true);
    exchange(SetSlateModeCommand(SlateModeCodeOf(editors().ComWin[1])), link_.dPause,
             QStringLiteral("Slate Mode Assignment error"), QStringLiteral("slate mode"));
    highlight(SetupControl::ComWin, 1, false);
}

// The HD7380Q's own settings go to the device the run identified, whatever the status bar
// shows meanwhile.
void SetupRun::sendDownConverter() {
    if (link_.IdentifiedHD7380Q()) {
        highlight(SetupControl::ComWin, 4, true);
        exchange(SetSdiProgramOutCommand(SdiOutputCodeOf(editors().ComWin[4])), link_.TimerNew,
                 QStringLiteral("SDI Program Out Assignment error"),
                 QStringLiteral("SDI program output"));
        highlight(SetupControl::ComWin, 4, false);
    }

    highlight(SetupControl::ComWin, 0, true);
    exchange(SetDownConverterModeCommand(AspectCodeOf(editors().ComWin[0])), link_.TimerNew,
             QStringLiteral("Down Converter Assignment error"),
             QStringLiteral("down converter aspect ratio"));
    highlight(SetupControl::ComWin, 0, false);

    if (link_.IdentifiedHD7380Q()) {
        for (int i = 0; i < 3; ++i)
            highlight(SetupControl::ComDownConv, i, true);
        const SetupConfiguration now = editors();
        exchange(SetDownConverterControlCommand(ProcessModeCodeOf(now.ComDownConv[0]),
                                                FilterCodeOf(now.ComDownConv[1]),
                                                FilterCodeOf(now.ComDownConv[2])),
                 link_.TimerNew, QStringLiteral("HD Downconverter Control Assignment error"),
                 QStringLiteral("down converter control"));
        for (int i = 0; i < 3; ++i)
            highlight(SetupControl::ComDownConv, i, false);
    }
}

// The windows are fixed by their numbers and names when each step starts, each as the copy
// of them it stands (ListEntries.h): every window the table does not name has number 0, and
// each of them goes out once. Each window and its row are looked up when its turn comes and
// sent as they stand then, the text window's message as the box holds it then, cut and
// upper-cased in the box first. A window removed meanwhile is skipped.
void SetupRun::sendWindows() {
    const QList<WindowListEntry> entries = WindowListEntries(state().CharWindows);
    int rows = int(state().CharWindows.size());
    for (const WindowListEntry& entry : entries) {
        int i = IndexOfWindowListEntry(state().CharWindows, entry);
        if (i < 0) continue;
        highlight(SetupControl::lName, i, true); // yellow until every row goes white
        if (state().CharWindows[i].Name == QLatin1String("Text") && !stopped_) {
            host_.setWindowMessage(WindowMessageOf(editors().tWinMess));
            exchange(SetWindowTextCommand(AnsiBytesOf(editors().tWinMess)), link_.dPause,
                     QStringLiteral("Text Assignment error"),
                     QStringLiteral("text window message"));
            i = IndexOfWindowListEntry(state().CharWindows, entry); // the wait let edits in
            if (i < 0) continue;
        }
        const WindowRecord window = state().CharWindows[i];
        const SetupConfiguration now = editors();
        exchange(WindowCommandOf(window, now.row(i), now.ComWin[3], 0, true), link_.dPause,
                 QStringLiteral("Window Assignment error"),
                 QStringLiteral("window \"%1\"").arg(window.Name));
        rows = std::max(rows, int(state().CharWindows.size()));
    }
    for (int i = 0; i < rows; ++i)
        highlight(SetupControl::lName, i, false);
}

// A highlight that is not acknowledged shows no message ("ACK LOST" in panel 1), but one
// without any answer counts as a silent step, and a refused one as refused.
void SetupRun::sendWindowHighlights() {
    for (const WindowListEntry& entry : WindowListEntries(state().CharWindows)) {
        if (stopped_) break;
        const int index = IndexOfWindowListEntry(state().CharWindows, entry);
        if (index < 0) continue;
        const quint64 sent = link_.framesSent();
        SetWindowHighlight(link_, host_, qint16(index), 0);
        if (portLost() || link_.framesSent() == sent) continue; // nothing went out
        judge(link_.LastAcknowledged(), QStringLiteral("window highlight"), QString());
    }
}

void SetupRun::sendClosing() {
    sendSlateAsShown();
    if (editors().mnuCharOff)
        exchange(SetCharInserterCommand(false), link_.dPause, QStringLiteral("Char Off error"),
                 QStringLiteral("characters off"));
    if (editors().mnuCharOn)
        exchange(SetCharInserterCommand(true), link_.dPause, QStringLiteral("Char On error"),
                 QStringLiteral("characters on"));
    // The slate once more, as its own sender sends it (in interactive mode, unless sends are
    // blocked), but counted as a step of the run.
    if (!state().IsSendBlocked && host_.isInteractive()) sendSlateAsShown();
}

// The slate on while "Preview" is set, otherwise the slate mode of the list.
void SetupRun::sendSlateAsShown() {
    if (set(editors().chPrev))
        exchange(SetSlateModeCommand(0x01), link_.dPause, QStringLiteral("Slate On error"),
                 QStringLiteral("slate on"));
    else
        exchange(SetSlateModeCommand(SlateModeCodeOf(editors().ComWin[1])), link_.dPause,
                 QStringLiteral("Slate Mode Assignment error"), QStringLiteral("slate mode"));
}

} // namespace qm
