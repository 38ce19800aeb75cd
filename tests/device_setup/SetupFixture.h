#pragma once

// Test support for the senders that read the editors: a main window as the senders see it
// (a SetupHost whose editors the test sets), scripted questions, a small reference set, the
// editors of a whole configuration, and a link on the real serial path to the simulated
// 7380 ("Com1" mapped to its pseudo-terminal).

#include "Sim7380.h"
#include "device/DeviceLink.h"
#include "device/LinkFixture.h"
#include "device/SetupHost.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <set>
#include <utility>

namespace qm::test {

// Short enough for a fast suite, long enough that a loaded machine still sees every Ack.
inline LinkTimings setupTimings() {
    LinkTimings t = testTimings();
    t.dPause = 1000;
    t.dPauseAfterId = 250;
    t.TimerNew = 250;
    t.timeRes = 200;
    // The while after a wait that lets a late answer come is then one wait long: an answer
    // meant to land in it can keep well clear of both its ends.
    t.LateAnswerWait = 100;
    return t;
}

// The main window as the senders see it.
class FakeSetupHost : public SetupHost {
public:
    explicit FakeSetupHost(LinkState& status) : status_(status) {}

    SetupConfiguration editors;
    bool interactive = false;
    bool pollEnabled = true;
    QStringList pollChanges;                       // "off", "on"
    std::set<std::pair<SetupControl, int>> yellow; // highlighted now
    int highlights = 0;
    bool buttonsOffWhileSending = true; // every link button disabled whenever a control is yellow
    QStringList charMenus;              // "on=1 off=0" for every write of the check marks
    std::function<void(SetupControl, int, bool)> onHighlight;

    SetupConfiguration gatherSetup() override { return editors; }
    bool isInteractive() const override { return interactive; }
    void setPollEnabled(bool enabled) override {
        pollEnabled = enabled;
        pollChanges << QString::fromLatin1(enabled ? "on" : "off");
    }
    void highlight(SetupControl control, int index, bool on) override {
        ++highlights;
        if (on) {
            yellow.insert({control, index});
            for (int b = 0; b < LinkState::ButtonCount; ++b)
                if (status_.buttonEnabled(LinkState::Button(b))) buttonsOffWhileSending = false;
        } else {
            yellow.erase({control, index});
        }
        if (onHighlight) onHighlight(control, index, on);
    }
    void setCharMenus(bool on, bool off) override {
        editors.mnuCharOn = on;
        editors.mnuCharOff = off;
        charMenus << QStringLiteral("on=%1 off=%2").arg(int(on)).arg(int(off));
    }
    void setWindowMessage(const QString& text) override { editors.tWinMess = text; }

private:
    LinkState& status_;
};

// Records every box and question; questions are answered from `answers` in turn (No when
// none is left), each answer optionally doing something first (the device changing).
class ScriptedQuestions {
public:
    struct Answer {
        bool yes = true;
        std::function<void()> before;
    };
    QStringList texts;
    QList<Answer> answers;

    ScriptedQuestions() {
        previous_ = setPromptHandler([this](const Prompt& p) {
            texts << p.text;
            if (p.buttons != PromptButtons::YesNo) return PromptAnswer::Ok;
            if (answers.isEmpty()) return PromptAnswer::No;
            const Answer a = answers.takeFirst();
            if (a.before) a.before();
            return a.yes ? PromptAnswer::Yes : PromptAnswer::No;
        });
    }
    ~ScriptedQuestions() { setPromptHandler(previous_); }
    ScriptedQuestions(const ScriptedQuestions&) = delete;
    ScriptedQuestions& operator=(const ScriptedQuestions&) = delete;

private:
    PromptHandler previous_;
};

// A small reference set with a twin description in the tables where the first or the last
// match must win.
inline void useSetupReference() {
    SharedState& s = state();
    s.CodeSources = {
        {"TB-IN", "Reader Time", 1, "Yes"},    {"UB-IN", "Reader UB", 17, "N/A"},
        {"TB-LTC", "Recorder Time", 5, "Yes"}, {"UB-LTC", "Recorder UB", 21, "N/A"},
        {"TB-V1", "Output Time", 6, "Yes"},    {"UB-V1", "Input Time", 7, "Yes"},
        {"TB-V1", "Recorder Time", 9, "Yes"}, // the later row wins
    };
    s.CharStyles = {{"CS1", "White on Black", 1, 1, false}};
    s.CharSizes = {{"CZ16", "Small (16 lines/field)", 16, false},
                   {"CZ32", "Large (32 lines/field)", 32, false}};
    s.SlateModes = {{"Off", 0, false}, {"On GPI", 4, false}, {"On GPI", 5, true}};
    s.DownConverterModes = {{"Letterbox", 1, false}, {"Side Crop", 2, false}};
    s.SdiOutputs = {{1, "SD Down-Converted", 1, false}, {2, "SD Down-Converted", 7, false}};
    s.ProcessModes = {{1, "Field Mode", 1, "1080i/60", false},
                      {2, "Field Mode", 9, "1080i/50", false}};
    s.DownConverterFilters = {{1, "Soft 9", 1, false}, {10, "Normal", 10, false}};

    s.ParameterList = {{0, 1, "Reference Source", 0, 0},
                       {1, 1, "Serial Unit Address", 2, 0},
                       {8, 2, "Down Converter Horizontal Phase", -2, 0},
                       {25, 2, "Factory DAC Offset Trim", -12, 0},
                       {9, 1, "Film Rate (fps)", 300, 0}};

    WindowRecord timecode;
    timecode.Name = "Video Timecode";
    timecode.Number = 1;
    timecode.Top = 20;
    timecode.Left = 2;
    timecode.Length = 11;
    timecode.FieldLength = 1;
    timecode.SymbolLength = 1;
    WindowRecord roll;
    roll.Name = "Camera Roll";
    roll.Number = 8;
    roll.Top = 4;
    roll.Left = 2;
    roll.Length = 6;
    roll.SymbolLength = 1;
    WindowRecord text;
    text.Name = "Text";
    text.Number = 14;
    s.CharWindows = {timecode, roll, text};
}

// The editors of a whole configuration over useSetupReference(): standard "1080i/60" (the
// simulator's default), one VITC line, white flag on line 12, duplicates on, slate "On GPI".
inline SetupConfiguration setupEditors() {
    SetupConfiguration c;
    c.comVS = "1080i/60";
    c.oVITC = 0;
    c.comTB = {"Reader Time", "Recorder Time", "Output Time", "", ""};
    c.ComUB = {"Reader UB", "Recorder UB", "Input Time", "", ""};
    c.chVITC = 1;
    c.chEnable = 1;
    c.chDups = 1;
    c.UpDown1 = 12;
    c.upVitc1 = {0, 14, -15, 16, 0, 15, 16, 17}; // taken as absolute values
    c.ComWin = {"Letterbox", "On GPI", "White on Black", "Small (16 lines/field)",
                "SD Down-Converted"};
    c.ComDownConv = {"Field Mode", "Normal", "Soft 9"};
    c.UDDur = 300;
    c.chPrev = 0;
    c.mnuCharOn = true;
    c.mnuCharOff = false;
    c.tWinMess = "abc";
    // Video Timecode on with field and symbol; Camera Roll's row hidden (its slate box
    // checked but hidden, its symbol box greyed); Text shown.
    c.windowRows = {
        {1, 1, 0, 0, 1, true, true}, {0, 2, 0, 1, 0, false, false}, {0, 0, 0, 0, 0, true, true}};
    return c;
}

// The simulated device, started once per test program, as "Com1".
class SimulatedDevice {
public:
    sim::Sim7380 sim;

    bool start() {
        if (!config_.isValid()) return false;
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        QString error;
        if (!sim.start(&error)) {
            qWarning("simulator: %s", qPrintable(error));
            return false;
        }
        SaveSetting(PortsSection, QStringLiteral("Com1"), sim.slavePath());
        return true;
    }
    // Every frame received, once `count` have come or after two seconds (the simulator
    // records from its own thread).
    QList<QByteArray> framesWhenCount(int count) {
        (void)QTest::qWaitFor([&] { return sim.frameCount() >= count; }, 2000);
        return sim.frames();
    }

private:
    QTemporaryDir config_;
};

// A link on the real serial path, a link host and a setup host, from a zeroed shared state
// with the small reference set.
struct SetupRig {
    DeviceLink link{setupTimings()};
    FakeHost linkHost{link};
    FakeSetupHost host{link.StatBar()};
    ScriptedQuestions prompts;

    SetupRig() {
        resetState();
        useSetupReference();
        state().PortNumber = 1;
        link.setHost(&linkHost);
        // The device lost, the main window goes offline (counted in linkHost.devicesLost).
        linkHost.onDeviceLost = [this] { host.interactive = false; };
        host.editors = setupEditors();
    }
    QString panel(int n) const { return link.StatBar().panel(n); }
    bool buttonsEnabled() const {
        for (int b = 0; b < LinkState::ButtonCount; ++b)
            if (!link.StatBar().buttonEnabled(LinkState::Button(b))) return false;
        return true;
    }
};

// Frames from the command bytes, as the device receives them.
inline QByteArray framed(const char* commandHex) {
    return sim::Sim7380::frame(QByteArray::fromHex(commandHex));
}
inline QList<QByteArray> framedAll(const QList<const char*>& commandsHex) {
    QList<QByteArray> frames;
    for (const char* c : commandsHex)
        frames << framed(c);
    return frames;
}

} // namespace qm::test
