#pragma once

// Test support for the windows: a prompt service that plays a script and records every
// box, a serial line in process, the end of the program as an exception, and a main() that
// gives the test process its own settings folder before anything reads the store.

#include "device/SerialLine.h"
#include "platform/FileDialogService.h"
#include "platform/PromptService.h"
#include "ui/controls/PlainText.h"
#include "ui/main/FrmStart.h"

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace qm::test {

// The program ended through EndProgramNow (with this exit code).
struct ProgramEnded {
    int exitCode = 0;
};

// Plays the expected boxes in order; any other box is recorded as unexpected and answered
// with No (questions) or OK.
class ScriptedPrompts {
public:
    struct Step {
        QString text;
        PromptAnswer answer = PromptAnswer::Ok;
        bool whole = true; // else the box's text only starts with `text`
    };

    ScriptedPrompts() {
        previous_ = setPromptHandler([this](const Prompt& p) { return answer(p); });
    }
    ~ScriptedPrompts() { setPromptHandler(previous_); }

    void expect(const QString& text, PromptAnswer answer = PromptAnswer::Ok) {
        script_ << Step{text, answer};
    }
    // A box whose text starts with `text` (a reason the system words follows it).
    void expectStart(const QString& text, PromptAnswer answer = PromptAnswer::Ok) {
        script_ << Step{text, answer, false};
    }

    QStringList shown() const { return shown_; }
    QStringList unexpected() const { return unexpected_; }
    bool done() const { return script_.isEmpty() && unexpected_.isEmpty(); }
    // What is still missing or was not expected, for a failure message.
    QString report() const {
        QStringList lines;
        for (const Step& s : script_)
            lines << QStringLiteral("missing: ") + s.text;
        for (const QString& u : unexpected_)
            lines << QStringLiteral("unexpected: ") + u;
        return lines.join(QLatin1Char('\n'));
    }

private:
    PromptAnswer answer(const Prompt& p) {
        shown_ << p.text;
        if (!script_.isEmpty() && (script_.first().whole ? p.text == script_.first().text
                                                         : p.text.startsWith(script_.first().text)))
            return script_.takeFirst().answer;
        unexpected_ << p.text;
        return p.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::No;
    }

    QList<Step> script_;
    QStringList shown_;
    QStringList unexpected_;
    PromptHandler previous_;
};

// Plays the chosen paths in order (an empty text: cancelled) and records every request.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs() {
        previous_ = setFileDialogHandler([this](const FileDialogRequest& r) {
            requests << r;
            if (answers.isEmpty()) return std::optional<QString>();
            const QString answer = answers.takeFirst();
            return answer.isEmpty() ? std::optional<QString>() : std::optional<QString>(answer);
        });
    }
    ~ScriptedFileDialogs() { setFileDialogHandler(previous_); }
    QStringList answers;
    QList<FileDialogRequest> requests;

private:
    FileDialogHandler previous_;
};

// The serial control in process: the ports in `openable` open; `holdOpen` makes close()
// fail (a port that cannot be closed); `answer`, when not empty, arrives with the receive
// event as each frame is written.
class FakeSerialLine : public SerialLine {
public:
    QSet<int> openable{1, 2, 3, 4};
    bool holdOpen = false;
    QByteArray answer;

    bool open(QString* error) override {
        if (!openable.contains(CommPort())) {
            if (error) *error = QStringLiteral("no such port");
            return false;
        }
        open_ = true;
        return true;
    }
    void close() override {
        if (holdOpen) return;
        open_ = false;
        input_.clear();
    }
    bool isOpen() const override { return open_; }
    void Output(const QByteArray&) override {
        if (!open_ || answer.isEmpty()) return;
        input_ += answer;
        emit OnComm(comEvReceive);
    }
    qint64 OutBufferCount() const override { return 0; }
    qint64 InBufferCount() const override { return open_ ? input_.size() : 0; }
    QByteArray Input(qint64 max) override {
        const QByteArray taken = input_.left(max);
        input_.remove(0, taken.size());
        return taken;
    }
    QByteArray Peek(qint64 max) const override { return input_.left(max); }
    void discardInput() override { input_.clear(); }

private:
    bool open_ = false;
    QByteArray input_;
};

// The window shows the link state and the highlights from a refresh at most every few
// milliseconds; a test that reads the status bar, the indicator, the link buttons, the byte
// monitor or a highlight's colour draws them first.
inline void flushDisplay() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<FrmStart*>(top)) w->refreshDisplay();
}

// Interactive mode as if entering had identified a device, or offline, for a window with no
// device behind its line: the mode set and shown, nothing sent, the poll's timer untouched.
inline void setInteractive(FrmStart& w, bool on) {
    ProgramMode mode;
    if (on) {
        mode.askInteractive();
        mode.startEntering();
        mode.finishEntering(true);
    }
    w.setModeForTesting(mode);
}

} // namespace qm::test

// A test main with its own settings folder for the whole process (QSettings fixes the folder
// at its first use), and the program's rule for shown text.
#define QM_UI_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char* argv[]) {                                                             \
        QTemporaryDir settingsHome;                                                                \
        qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());                                  \
        QApplication app(argc, argv);                                                              \
        qm::installPlainText();                                                                    \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
