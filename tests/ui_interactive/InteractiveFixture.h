#pragma once

// Test support for interactive mode: the real main window, offscreen, loaded from the shipped
// reference database, on the real serial path to the simulated 7380 ("Com1" mapped to its
// pseudo-terminal), with short intervals and scripted message boxes.

#include "Sim7380.h"
#include "device/Commands.h"
#include "files/ConfigFileIo.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/SettingsStore.h"
#include "ui/UiTestSupport.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FileProcedures.h"
#include "ui/main/FrmStart.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/UiTimings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

namespace qm::test {

inline QByteArray framed(const CommandList& command) {
    QByteArray body;
    for (quint8 b : command)
        body.append(char(b));
    return sim::Sim7380::frame(body);
}

// The frame of a command given as its bytes, address first.
inline QByteArray framedBytes(const QList<int>& bytes) {
    CommandList c;
    for (const int b : bytes)
        c << quint8(b);
    return framed(c);
}

inline const QByteArray IdFrame = framed(IdentificationRequest());
inline const QByteArray StatusFrame = framed(VideoStatusRequest());

// The short intervals every window of these tests is built with. The poll's own timer stays
// long: the tests tick it themselves, except where they watch it run.
inline void useShortTimings() {
    UiTimings& t = uiTimings();
    t.InterTime = 60000;
    t.Timer1 = 60;
    t.link.dPause = 1000;
    t.link.dPauseAfterId = 250;
    t.link.TimerNew = 250;
    t.link.timeRes = 200;
    t.link.DrainTimeout = 500;
}

// One of the link's timings set for the windows a test builds, put back when the test ends
// (its scope): for a test whose answers must land well inside a longer wait.
class LinkTimingForTest {
public:
    LinkTimingForTest(int LinkTimings::*timing, int value)
        : timing_(timing), kept_(std::exchange(uiTimings().link.*timing, value)) {}
    ~LinkTimingForTest() { uiTimings().link.*timing_ = kept_; }
    LinkTimingForTest(const LinkTimingForTest&) = delete;
    LinkTimingForTest& operator=(const LinkTimingForTest&) = delete;

private:
    int LinkTimings::*timing_;
    int kept_;
};

class InteractiveRig {
public:
    sim::Sim7380 sim;
    QTemporaryDir appDir;
    std::unique_ptr<FrmStart> w;
    // Every box and question; questions are answered from `answers` in turn (No when none
    // is left).
    QStringList boxes;
    QList<bool> answers;
    // The boxes and questions of the last load, the start-up questions among them.
    QStringList boxesAtLoad;
    // What the operator does while a box is up, before answering it (the box's text given).
    std::function<void(const QString&)> whileBoxUp;

    InteractiveRig() {
        previous_ = setPromptHandler([this](const Prompt& p) {
            boxes << p.text;
            if (whileBoxUp) whileBoxUp(p.text);
            if (p.buttons == PromptButtons::Ok) return PromptAnswer::Ok;
            return !answers.isEmpty() && answers.takeFirst() ? PromptAnswer::Yes : PromptAnswer::No;
        });
    }
    ~InteractiveRig() {
        if (w) w->link.ClosePort(1);
        w.reset();
        sim.stop();
        setPromptHandler(previous_);
    }
    InteractiveRig(const InteractiveRig&) = delete;
    InteractiveRig& operator=(const InteractiveRig&) = delete;

    bool start() {
        const QString shipped = qEnvironmentVariable("QM_BIN_DIR") + "/nerlsys.mdb";
        if (!appDir.isValid() || !QFile::copy(shipped, appDir.filePath("nerlsys.mdb")))
            return false;
        // A default file that loads nothing: the load asks about it; No keeps the database
        // defaults.
        QString error;
        if (!sim.start(&error)) {
            qWarning("simulator: %s", qPrintable(error));
            return false;
        }
        return true;
    }

    // The program's load with "InMode" as given; the default-file question answered No and
    // "Go Interactive? " with `goInteractive`. With a `missingPort` path, "Com1" names it and
    // the other ports paths beside it that do not exist either: the start finds no port.
    void load(const QString& inMode, bool goInteractive, const QString& missingPort = {}) {
        resetState();
        // The program's folder is the rig's own, which holds no starting configuration.
        startupEnvironment().programFolder = appDir.path();
        setApplicationFolder(appDir.path());
        QFile::remove(settingsFilePath());
        SaveSetting(PortsSection, QStringLiteral("Com1"),
                    missingPort.isEmpty() ? sim.slavePath() : missingPort);
        for (int n = 2; n <= 4 && !missingPort.isEmpty(); ++n)
            SaveSetting(PortsSection, QStringLiteral("Com%1").arg(n),
                        missingPort + QString::number(n));
        SaveSetting(WindowSection, QStringLiteral("InMode"), inMode);
        SaveSetting(WindowSection, QStringLiteral("Comm"), QStringLiteral("1"));
        answers = {false, goInteractive};
        w = std::make_unique<FrmStart>();
        w->Form_Load();
        boxesAtLoad = boxes;
        boxes.clear();
        answers.clear();
    }

    // Loaded offline, then interactive through the Mode menu, with the record cleared and the
    // poll's timer stopped (the test ticks it). With `doubledEntries` the configuration opened
    // offline holds, besides the defaults, the pair 30/5 twice ("Zebra: first copy" 111, then
    // "Alpha: second copy" 222) and two windows the table does not name, so both numbered 0
    // and both off: "Studio A" at 3/4 and "Studio B" at 7/9; its operating mode, "Test", shows
    // every window.
    void loadInteractive(bool doubledEntries = false) {
        load(QStringLiteral("Off"), false);
        if (doubledEntries) openDoubledEntries();
        w->mnuInter_Click();
        w->InterTime->setEnabled(false);
        settle();
        sim.clearRecord();
        boxes.clear();
    }

    // Lets late answers arrive and be taken, so the next exchange starts clean.
    void settle(int ms = 30) {
        QTest::qWait(ms);
        w->link.ReceivePacket();
    }

    QList<QByteArray> framesAfter(int ms = 60) {
        QTest::qWait(ms);
        return sim.frames();
    }

    // The first window row the operating mode shows, or -1.
    int firstShownWindowRow() const {
        for (int i = 0; i < w->windows.windowRows.count(); ++i)
            if (isShown(w->windows.lName(i))) return i;
        return -1;
    }

    QString stored(const QString& key) {
        return GetSetting(WindowSection, key, QStringLiteral("-"));
    }

private:
    void openDoubledEntries() {
        ConfigFileContents c = GatherConfigFile(*w);
        c.ModeName = QStringLiteral("Test");
        c.Parameters << ParameterRecord{30, 5, QStringLiteral("Zebra: first copy"), 111, 0}
                     << ParameterRecord{30, 5, QStringLiteral("Alpha: second copy"), 222, 0};
        WindowEntry studioA{QStringLiteral("Studio A")};
        studioA.DefaultVertPosn = 3;
        studioA.DefaultHorPosn = 4;
        WindowEntry studioB{QStringLiteral("Studio B")};
        studioB.DefaultVertPosn = 7;
        studioB.DefaultHorPosn = 9;
        c.Windows << studioA << studioB;
        QString path = appDir.filePath(QStringLiteral("doubled.qmk"));
        QVERIFY(!WriteConfigFile(path, c));
        QCOMPARE(ReadConfigFile(*w, path), FileReadResult::Loaded);
    }

    PromptHandler previous_;
};

// The standard code the simulator reports for a standard name of the list.
inline quint8 statusFor(const QString& standard) {
    return quint8(StandardCodeOf(standard));
}

// Runs `action` once, from inside whatever wait is running, as soon as `ready` holds.
class WhenReady : public QTimer {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action) {
        setInterval(5);
        connect(this, &QTimer::timeout, this, [this, ready, action] {
            if (!ready()) return;
            stop();
            done = true;
            action();
        });
        start();
    }
    bool done = false;
};

} // namespace qm::test
