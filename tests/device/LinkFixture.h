#pragma once

// Test support for the device link: an in-process serial line, a main-window host that
// records what the link asks of it, a prompt recorder, and shortened intervals.

#include "device/DeviceLink.h"
#include "device/SerialLine.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"

#include <QMetaObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <type_traits>

namespace qm::test {

// Every interval shortened; the proportions of the real ones kept where a test needs them.
inline LinkTimings testTimings() {
    LinkTimings t;
    t.dPause = 400;
    t.dPauseAfterId = 60;
    t.TimerNew = 300;
    t.timeRes = 40;
    t.FirmwareTimer = 150;
    t.FirmwareAttempts = 2;
    t.DrainTimeout = 150;
    t.FrameGap = 30;
    t.LateAnswerWait = 40;
    return t;
}

// The serial control, in process. Bytes "arrive" when the test says so.
class FakeSerialLine : public SerialLine {
public:
    QSet<int> openable{1, 2, 3, 4};
    bool open_ = false;
    int opens = 0;
    QList<int> openedPorts;
    QList<QByteArray> written;
    QByteArray input;
    qint64 stalled = 0; // OutBufferCount after a write (a stalled port)
    std::function<void(const QByteArray&)> onOutput;

    bool open(QString* error) override {
        if (!openable.contains(CommPort())) {
            if (error) *error = QStringLiteral("no such port");
            return false;
        }
        open_ = true;
        ++opens;
        openedPorts << CommPort();
        return true;
    }
    void close() override {
        open_ = false;
        input.clear();
    }
    bool isOpen() const override { return open_; }
    void Output(const QByteArray& bytes) override {
        if (!open_) return;
        written << bytes;
        if (onOutput) onOutput(bytes);
    }
    qint64 OutBufferCount() const override { return open_ ? stalled : 0; }
    qint64 InBufferCount() const override { return open_ ? input.size() : 0; }
    QByteArray Input(qint64 max) override {
        const QByteArray b = input.left(max);
        input.remove(0, b.size());
        return b;
    }
    QByteArray Peek(qint64 max) const override { return input.left(max); }
    void discardInput() override { input.clear(); }

    // Bytes arrive now, with the receive event (or without it, as if it were suppressed).
    void arrive(const QByteArray& bytes, bool event = true) {
        if (!open_) return;
        input += bytes;
        if (event) emit OnComm(comEvReceive);
    }
    // Bytes arrive from the event loop after `ms`.
    void arriveLater(const QByteArray& bytes, int ms) {
        QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, bytes] { arrive(bytes); });
    }
    // The device vanishes, as QtSerialLine reports it: closed, then one lost-port event.
    void vanish() {
        open_ = false;
        input.clear();
        QMetaObject::invokeMethod(
            this, [this] { emit OnComm(comEventPortLost); }, Qt::QueuedConnection);
    }
};

// Runs `code` now as one change of the link, as the program's commands run (LinkGate.h), and
// gives back what it returns. The tests run with QM_STRICT_LINK_GATE: an exchange begun
// outside a change ends the run. The link must be free, or `code` part of the running
// change's own code: a change put off would outlive what `code` refers to.
template <class F> auto inChange(DeviceLink& link, F&& code) {
    if (!link.MayStartNow()) qFatal("inChange: the link is not free");
    using Result = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Result>) {
        link.WhenIdle([&code] { code(); });
    } else {
        Result result{};
        link.WhenIdle([&code, &result] { result = code(); });
        return result;
    }
}

// The main window as the link sees it.
class FakeHost : public LinkHost {
public:
    explicit FakeHost(DeviceLink& link) : link_(link) {}
    QStringList calls;
    bool mnuInter = false;
    bool mnuOff = true;
    bool manualChecked = false;
    bool frames = false;

    void setChecks(const QString& mode) override {
        calls << QStringLiteral("setChecks ") + mode;
        if (mode == QLatin1String("off") && !mnuOff) {
            mnuInter = false;
            mnuOff = true;
            link_.StatBar().showOffline();
        }
    }
    void stopPoll() override { calls << QStringLiteral("stopPoll"); }
    void setModeMenuOffline() override {
        calls << QStringLiteral("setModeMenuOffline");
        mnuInter = false;
        mnuOff = true;
    }
    void mnuHD7380_Click() override {
        calls << QStringLiteral("mnuHD7380_Click");
        if (!mnuInter) {
            state().CurrentHardwareType = QStringLiteral("HD7380");
            link_.SetHD7380();
        }
    }
    void mnuHD7380Q_Click() override {
        calls << QStringLiteral("mnuHD7380Q_Click");
        if (!mnuInter) {
            state().CurrentHardwareType = QStringLiteral("HD7380Q");
            link_.SetHD7380Q();
        }
    }
    void showHD7380QFrames(bool shown) override {
        calls << QStringLiteral("frames %1").arg(shown ? "shown" : "hidden");
        frames = shown;
    }
    void setStandardSelectChecks(bool manual) override {
        calls << QStringLiteral("standardSelect %1").arg(manual ? "manual" : "auto");
        manualChecked = manual;
    }
    // The link has said the device is lost; the host goes offline.
    int devicesLost = 0;
    std::function<void()> onDeviceLost;
    void deviceLost() override {
        ++devicesLost;
        if (onDeviceLost) onDeviceLost();
    }

private:
    DeviceLink& link_;
};

// Records every message box; answers OK (or Yes).
class PromptRecorder {
public:
    QStringList texts;
    PromptRecorder() {
        previous_ = setPromptHandler([this](const Prompt& p) {
            texts << p.text;
            return p.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
        });
    }
    ~PromptRecorder() { setPromptHandler(previous_); }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

private:
    PromptHandler previous_;
};

// A link on a fake line with a fake host, from a zeroed shared state.
struct LinkRig {
    DeviceLink link;
    FakeSerialLine* line = nullptr;
    FakeHost host{link};
    PromptRecorder prompts;

    explicit LinkRig(const LinkTimings& timings = testTimings()) : link(timings) {
        resetState();
        state().PortNumber = 1;
        auto l = std::make_unique<FakeSerialLine>();
        line = l.get();
        link.setSerialLine(std::move(l));
        link.setHost(&host);
    }
    QString panel(int n) const { return link.StatBar().panel(n); }
    // Open the port with the link button.
    void open() { link.bOpen_Click(); }
};

inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace qm::test
