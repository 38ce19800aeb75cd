// The link's gate in the real main window against the simulated 7380: whatever starts an
// exchange while another one waits (the operator's input, an accessibility action, a timer,
// the poll, work that was itself put off) goes out after that one has been judged, and is
// judged on its own answer. A held arrow stops at its release, or when a box opens over the
// window. Every test runs with the
// strict gate (QM_STRICT_LINK_GATE): an exchange begun inside another's wait ends the run.
#include "InteractiveFixture.h"
#include "device/SetupCommands.h"
#include "device/SetupSenders.h"
#include "support/WindowSystemKeys.h"
#include "ui/main/FrmAbout.h"
#include "ui/main/MessageBoxPrompt.h"
#include "ui/main/ParameterGridView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <optional>
#include <qpa/qwindowsysteminterface.h>

using namespace qm;
using namespace qm::test;
using qm::sim::Answer;

namespace {

// A frame's unit and command code.
struct Command {
    int address = -1;
    int code = -1;
    bool operator==(const Command&) const = default;
};

Command commandOf(const QByteArray& frame) {
    return frame.size() > 4 ? Command{quint8(frame[2]), quint8(frame[4])} : Command{};
}

int firstIndexOf(const QList<QByteArray>& frames, Command command, int from = 0) {
    for (int i = from; i < frames.size(); ++i)
        if (commandOf(frames[i]) == command) return i;
    return -1;
}

// Chooses a menu entry the way an accessibility client does: the press action of the entry's
// accessible item in its menu.
void pressThroughAccessibility(QAction* entry) {
    for (QObject* o : entry->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu) continue;
        QAccessibleInterface* item =
            QAccessible::queryAccessibleInterface(menu)->child(int(menu->actions().indexOf(entry)));
        QVERIFY(item && item->actionInterface());
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return;
    }
    QFAIL("the entry stands in no menu");
}

// A button pressed by an accessibility client: Qt clicks it from a timer a little later.
void pressThroughAccessibility(QWidget* button) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A mouse press or release on `widget` joins the window system's queue, as a real mouse's
// does, and reaches the widget whenever the event loop next takes it.
void postMouse(QWidget* widget, QEvent::Type type, QPoint at = {}) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint local = widget->mapTo(top, at.isNull() ? widget->rect().center() : at);
    const bool press = type == QEvent::MouseButtonPress;
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QPointF(local), window->mapToGlobal(QPointF(local)),
        press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type);
}

void clickThroughWindowSystem(QWidget* widget) {
    postMouse(widget, QEvent::MouseButtonPress);
    postMouse(widget, QEvent::MouseButtonRelease);
}

void closeAboutBoxes() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<FrmAbout*>(top)) about->reject();
}

} // namespace

class LinkGateTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    // The link free again, nothing put off, late answers taken.
    void settleLink() {
        QTRY_VERIFY_WITH_TIMEOUT(!w().link.ExchangeInProgress() && w().link.putOffCount() == 0,
                                 10000);
        rig.settle(60);
    }

    // A parameter row the grid shows and interactive mode sends.
    int sentParameterRow() {
        const QList<ParameterRecord>& list = state().ParameterList;
        for (int i = 0; i < list.size(); ++i)
            if (list[i].Class != 1 && list[i].Class != 25 && w().parameters.view &&
                w().parameters.view->widgetsOf(i))
                return i;
        return -1;
    }

    // The window shown on the Parameters page; the up arrow of the first row that is sent
    // (`row`), visible; nullptr when there is none.
    QToolButton* parameterUpArrow(int& row) {
        w().show();
        if (!QTest::qWaitForWindowExposed(&w())) return nullptr;
        w().oView_Click(3); // the Parameters page
        QApplication::processEvents();
        row = sentParameterRow();
        const ParameterRowWidgets* widgets =
            row >= 0 ? w().parameters.view->widgetsOf(row) : nullptr;
        QToolButton* up = widgets ? widgets->udVal->findChildren<QToolButton*>().value(0) : nullptr;
        return up && up->isVisible() ? up : nullptr;
    }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
        rig.loadInteractive();
    }

    void cleanup() {
        closeAboutBoxes();
        if (rig.w) settleLink();
    }

    // The device refuses the character size late; while it waits, a starter arrives. The
    // refusal is reported as such, the starter's exchange goes out only after the size's, and
    // it is sent in the end (the poll's tick is skipped, not put off).
    void startersInsideAnotherExchange_data() {
        QTest::addColumn<QString>("starter");
        QTest::addColumn<int>("address"); // of the starter's first frame; -1: none expected
        QTest::addColumn<int>("code");
        const int sys = SystemAddress, chr = CharAddress;
        QTest::newRow("Char On menu, timer") << "char on: timer" << chr << int(SetCharInserterCode);
        QTest::newRow("Char On menu, accessibility action")
            << "char on: accessibility" << chr << int(SetCharInserterCode);
        QTest::newRow("Char On menu, inside put-off work's wait")
            << "char on: put-off work" << chr << int(SetCharInserterCode);
        QTest::newRow("Auto menu, timer") << "auto: timer" << sys << int(VideoStatusCode);
        QTest::newRow("Auto menu, accessibility action")
            << "auto: accessibility" << sys << int(VideoStatusCode);
        QTest::newRow("Get ID button, operator click")
            << "get id: click" << sys << int(IdentificationCode);
        QTest::newRow("Get ID button, accessibility press")
            << "get id: accessibility" << sys << int(IdentificationCode);
        QTest::newRow("Send Setup button, operator click")
            << "send setup: click" << sys << int(IdentificationCode);
        QTest::newRow("About box, timer") << "about: timer" << sys << int(FirmwareVersionCode);
        QTest::newRow("text window, operator typing")
            << "text: typing" << chr << int(SetWindowTextCode);
        QTest::newRow("parameter value, timer")
            << "parameter: timer" << sys << int(SetParameterCode);
        QTest::newRow("poll tick") << "poll: timer" << -1 << -1;
    }
    void startersInsideAnotherExchange() {
        QFETCH(QString, starter);
        QFETCH(int, address);
        QFETCH(int, code);
        w().mnuCharOn->setCheckMark(false); // the size sequence sends no inserter command
        w().mnuCharOff->setCheckMark(true);
        w().setCommD(); // Get ID shows with the byte monitor
        state().IsPollAllowed = true;
        rig.sim.setAnswer(SetCharSizeCode, Answer::Nack, 120, CharAddress);
        rig.sim.setAnswer(SetSlateModeCode, Answer::Ack, 60, CharAddress);
        rig.sim.clearRecord();
        const int parameterRow = sentParameterRow();
        QVERIFY(parameterRow >= 0);

        const auto fire = [&] {
            if (starter == "char on: timer") w().mnuCharOn_Click();
            if (starter == "char on: accessibility") pressThroughAccessibility(w().mnuCharOn);
            if (starter == "char on: put-off work")
                // Work put off by this wait sends the slate; inside its own wait the menu
                // entry is chosen.
                w().link.WhenIdle([&] {
                    QTimer::singleShot(20, &w(), [&] { w().mnuCharOn_Click(); });
                    SendSlate(w().link, w());
                });
            if (starter == "auto: timer") w().mnuAuto_Click();
            if (starter == "auto: accessibility") pressThroughAccessibility(w().mnuAuto);
            if (starter == "get id: click") QTest::mouseClick(w().bGetID, Qt::LeftButton);
            if (starter == "get id: accessibility") pressThroughAccessibility(w().bGetID);
            if (starter == "send setup: click") QTest::mouseClick(w().bSConfig, Qt::LeftButton);
            if (starter == "about: timer") w().mnuAbout_Click();
            if (starter == "text: typing") QTest::keyClicks(w().windows.tWinMess, "Q");
            if (starter == "parameter: timer") {
                auto value = w().parameters.udVal(parameterRow);
                value.setValue(value.value() + 1);
            }
            if (starter == "poll: timer") w().InterTime_Timer();
        };
        QTimer::singleShot(30, &w(), fire);
        ComboList* size = w().windows.ComWin[3];
        QVERIFY(size->listCount() > 1);
        size->setListIndex(size->listIndex() == 0 ? 1 : 0);

        QVERIFY(rig.boxes.contains("Char Size Assignment error"));
        settleLink();
        const QList<QByteArray> frames = rig.sim.frames();
        const int sizeAt = firstIndexOf(frames, {CharAddress, SetCharSizeCode});
        QVERIFY(sizeAt >= 0);
        if (address < 0) {
            QCOMPARE(firstIndexOf(frames, {SystemAddress, VideoStatusCode}), -1);
            QCOMPARE(firstIndexOf(frames, {SystemAddress, IdentificationCode}), -1);
            return;
        }
        // After the size and, for the put-off work, after the slate that work sent.
        int after = sizeAt;
        if (starter == "char on: put-off work")
            after = firstIndexOf(frames, {CharAddress, SetSlateModeCode}, sizeAt);
        QVERIFY(after >= sizeAt);
        const int starterAt = firstIndexOf(frames, {address, code});
        QVERIFY2(starterAt > after, qPrintable(QString("starter's frame at %1, the exchange it "
                                                       "arrived in at %2")
                                                   .arg(starterAt)
                                                   .arg(after)));
    }

    // Char On chosen while another exchange waits is sent afterwards, and the device refuses
    // it: the refusal is reported and the entry stays unchecked; nothing records "on".
    void putOffCharOnRefused() {
        w().mnuCharOn->setCheckMark(false);
        w().mnuCharOff->setCheckMark(false);
        rig.sim.setAnswer(SetCharInserterCode, Answer::Nack, 0, CharAddress);
        rig.sim.setAnswer(SetSlateDurationCode, Answer::Ack, 80, CharAddress);
        QTimer::singleShot(20, &w(), [this] { w().mnuCharOn_Click(); });
        w().windows.UDDur->setValue(w().windows.UDDur->value() + 1);
        QCOMPARE(rig.boxes, QStringList()); // the duration taken; Char On not yet sent
        settleLink();
        QCOMPARE(rig.boxes, QStringList{"Char On error"});
        QVERIFY(!w().mnuCharOn->checked());
    }

    // The operator holds a parameter's up arrow and lets go, the press and the release
    // delivered by the event loop as the window system delivers them. The value stops within
    // one step of the release, nothing is sent after it but that step, and the device ends
    // with the value the box shows.
    void heldArrowStopsAtItsRelease() {
        int row = -1;
        QToolButton* up = parameterUpArrow(row);
        QVERIFY(up);
        rig.sim.setAnswer(SetParameterCode, Answer::Ack, 30, SystemAddress);
        rig.sim.clearRecord();
        postMouse(up, QEvent::MouseButtonPress);
        QTimer::singleShot(1000, up, [up] { postMouse(up, QEvent::MouseButtonRelease); });
        QTRY_VERIFY_WITH_TIMEOUT(up->isDown(), 500);
        QTRY_VERIFY_WITH_TIMEOUT(!up->isDown(), 3000);
        const qint32 atRelease = w().parameters.udVal(row).value();
        settleLink();
        QTest::qWait(300); // long enough for three more auto-repeat steps
        const qint32 shown = w().parameters.udVal(row).value();
        QVERIFY2(shown - atRelease <= 1,
                 qPrintable(QString("%1 after release at %2").arg(shown).arg(atRelease)));
        const QList<QByteArray> frames = rig.sim.frames();
        QVERIFY(!frames.isEmpty());
        const ParameterRecord& p = state().ParameterList[row];
        QCOMPARE(p.Value, shown);
        QCOMPARE(frames.last(), framed(SetParameterCommand(p.Parameter, p.Class, p.Value)));
    }

    // The operator holds a parameter's up arrow; the device refuses the value, is in local
    // mode or is silent, and the program's own message box opens over the window. The operator
    // lets go while reading it (the release reaches the blocked window and is dropped, as the
    // window system drops it) and answers OK by a click on it. The box has ended the hold: after
    // OK the arrow is up and the value stays as it was when the box opened.
    void heldArrowEndsWithABox_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("box");
        QTest::newRow("refused") << int(Answer::Nack) << "Problem with parameter.";
        QTest::newRow("local mode") << int(Answer::LocalMode) << "Problem with parameter.";
        QTest::newRow("silent") << int(Answer::Silent) << "";
    }
    void heldArrowEndsWithABox() {
        QFETCH(int, answer);
        QFETCH(QString, box);
        int row = -1;
        QToolButton* up = parameterUpArrow(row);
        QVERIFY(up);
        rig.sim.setAnswer(SetParameterCode, Answer(answer), 30, SystemAddress);
        rig.sim.clearRecord();

        // The program's own boxes, each answered by a click on its OK button a little after it
        // opened; the pointer's release comes while the first one is open.
        const PromptHandler rigBoxes = setPromptHandler({});
        const auto restore = qScopeGuard([&] { setPromptHandler(rigBoxes); });
        installMessageBoxPrompts();
        const PromptHandler ownBoxes = setPromptHandler({});
        QStringList shown;
        std::optional<qint32> valueAtTheBox;
        int framesAtTheBox = 0;
        setPromptHandler([&](const Prompt& p) {
            shown << p.text;
            if (!valueAtTheBox) {
                valueAtTheBox = w().parameters.udVal(row).value();
                framesAtTheBox = int(rig.sim.frames().size());
                QTimer::singleShot(100, up, [up] { postMouse(up, QEvent::MouseButtonRelease); });
            }
            if (shown.size() > 3) up->setDown(false); // a runaway arrow: the test ends
            QTimer::singleShot(300, [] {
                if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    clickThroughWindowSystem(open->button(QMessageBox::Ok));
            });
            return ownBoxes(p);
        });

        postMouse(up, QEvent::MouseButtonPress);
        QTRY_VERIFY_WITH_TIMEOUT(up->isDown(), 500);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 3000);
        settleLink();
        QTest::qWait(400); // long enough for several auto-repeat steps
        QVERIFY(!up->isDown());
        QCOMPARE(w().parameters.udVal(row).value(), *valueAtTheBox);
        // A step the arrow made while the refused value's answer was awaited goes out after
        // it, and may be refused in turn: one more frame and box at most, none for a step
        // after the box.
        QVERIFY2(
            rig.sim.frames().size() - framesAtTheBox <= 1,
            qPrintable(
                QString("%1 frames after the box").arg(rig.sim.frames().size() - framesAtTheBox)));
        QVERIFY2(!shown.isEmpty() && shown.size() <= (box.isEmpty() ? 1 : 2),
                 qPrintable(shown.join(" | ")));
        for (const QString& text : shown)
            QVERIFY2(box.isEmpty() ? text == CommErrorMessage : text == box, qPrintable(text));
    }

    // In interactive mode, 77 typed into a parameter's value box without Enter goes out to the
    // device as any change does before a command that reads or replaces the whole
    // configuration goes on: before the close asks about it, before New asks, and before Send
    // Setup, which then sends it again.
    void typingGoesOutBeforeTheCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::newRow("close") << "close"
                               << "Save Changes before Exit?";
        QTest::newRow("New") << "New"
                             << "Save changes before opening a new configuration?";
        QTest::newRow("Send Setup") << "Send Setup"
                                    << "";
    }
    void typingGoesOutBeforeTheCommand() {
        QFETCH(QString, command);
        QFETCH(QString, question);
        rig.sim.setDefaultAnswer(Answer::Ack);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        w().oView_Click(3); // the Parameters page
        QApplication::processEvents();
        int row = -1;
        for (int i = sentParameterRow(); i >= 0 && i < state().ParameterList.size(); ++i)
            if (state().ParameterList[i].Value != 77 && w().parameters.view->widgetsOf(i)) {
                row = i;
                break;
            }
        QVERIFY(row >= 0);
        QLineEdit* box = w().parameters.view->widgetsOf(row)->tVal;
        w().activateWindow();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        typeDigitsThroughWindowSystem(&w(), QStringLiteral("77"));
        QTRY_COMPARE(box->text(), QStringLiteral("77"));
        state().IsSaved = true;
        rig.sim.clearRecord();
        const ParameterRecord p = state().ParameterList[row];
        const QByteArray typed = framed(SetParameterCommand(p.Parameter, p.Class, 77));

        rig.answers = {false, false}; // not saved; not the next starting file
        if (command == "close") w().close();
        if (command == "New") w().mnuNew->trigger();
        if (command == "Send Setup") w().bSConfig->press();
        settleLink();
        const QList<QByteArray> frames = rig.sim.frames();
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames.first(), typed); // before anything the command sends
        if (!question.isEmpty()) QVERIFY(rig.boxes.contains(question));
        if (command == "Send Setup") QVERIFY(frames.mid(1).contains(typed));
    }

    // While Send Setup runs the window stays usable: a click on another page shows it at
    // once; clicks on the disabled Send Setup button start nothing, then or later.
    void controlsDuringSendSetup() {
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        // The window shows the link's buttons a moment after they change: the run that entered
        // interactive mode has enabled them, and a click below is meant for a button the run
        // itself disabled, not for one still shown disabled since the run before.
        QTRY_VERIFY(w().bSConfig->isEnabled());
        rig.sim.setDefaultAnswer(Answer::Ack, 10);
        int clicks = 0;
        bool outputsShownDuringTheRun = false;
        QTimer operatorClicks;
        operatorClicks.setInterval(5);
        connect(&operatorClicks, &QTimer::timeout, this, [&] {
            if (!w().link.ExchangeInProgress() || w().bSConfig->isEnabled()) return;
            if (clicks == 0) clickThroughWindowSystem((*w().oView)[1]); // "Outputs"
            if (clicks > 0 && w().outputs.fOutputs->isVisible()) outputsShownDuringTheRun = true;
            if (clicks < 3) clickThroughWindowSystem(w().bSConfig);
            ++clicks;
        });
        operatorClicks.start();
        w().bSConfig->press();
        operatorClicks.stop();
        QVERIFY(clicks > 3);
        QVERIFY(outputsShownDuringTheRun);
        QCOMPARE(w().panelText(3), QString("7380 Configuration Complete. "));
        settleLink();
        QTest::qWait(100);
        int identifications = 0;
        for (const QByteArray& f : rig.sim.frames())
            identifications += commandOf(f) == Command{SystemAddress, IdentificationCode};
        QCOMPARE(identifications, 1);
    }

    // A close asked for during a wait comes once the exchange has been judged, and takes the
    // usual path: its question comes after the refusal's box, not in its place.
    void closeDuringAWaitWaitsForTheExchange() {
        state().IsSaved = false;
        rig.sim.setAnswer(SetSlateDurationCode, Answer::Nack, 80, CharAddress);
        rig.answers = {false, false}; // not saved, not the next starting file
        QTimer::singleShot(20, &w(), [this] { w().close(); });
        w().windows.UDDur->setValue(w().windows.UDDur->value() + 1);
        QCOMPARE(rig.boxes, QStringList{"Slate Duration Assignment error"});
        QTRY_VERIFY(rig.boxes.contains("Save Changes before Exit?"));
    }

    // The operator opens the Options menu (Alt+O, through the window system's queue) while a
    // change waits for a slow answer, and leaves it open. A menu runs no event loop of its
    // own: the change goes on as it would without it, its own commands in its order and none
    // refused by the gate, and it is over before the menu closes; nothing goes out after.
    void aMenuOpenInsideAChangeLeavesItWhole_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("slowCode"); // answered late, at the character unit
        QTest::newRow("new character size, interactive, characters on")
            << "size" << int(SetCharSizeCode);
        QTest::newRow("Send Setup, offline") << "Send Setup" << int(SetCharStyleCode);
    }
    void aMenuOpenInsideAChangeLeavesItWhole() {
        QFETCH(QString, change);
        QFETCH(int, slowCode);
        if (change == "Send Setup") rig.load(QStringLiteral("Off"), false);
        w().mnuCharOn->setCheckMark(true);
        w().mnuCharOff->setCheckMark(false);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        w().activateWindow();
        QTRY_VERIFY(w().isActiveWindow());
        rig.sim.setDefaultAnswer(Answer::Ack);
        rig.sim.setAnswer(slowCode, Answer::Ack, 150, CharAddress);
        rig.sim.clearRecord();
        rig.boxes.clear();

        bool opened = false, closed = false;
        QWidget* menuAtClose = nullptr;
        QList<QByteArray> framesAtClose;
        QString panel3AtClose;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (opened || firstIndexOf(rig.sim.frames(), {CharAddress, slowCode}) < 0) return;
            opened = true;
            keyThroughWindowSystem(&w(), Qt::Key_O, Qt::AltModifier);
            QTimer::singleShot(1500, &w(), [&] {
                menuAtClose = QApplication::activePopupWidget();
                framesAtClose = rig.sim.frames();
                panel3AtClose = w().panelText(3);
                keyThroughWindowSystem(&w(), Qt::Key_Escape);
                closed = true;
            });
        });
        watch.start();
        if (change == "size") {
            ComboList* size = w().windows.ComWin[3];
            size->setListIndex(size->listIndex() == 0 ? 1 : 0);
        } else {
            w().bSConfig->press();
        }
        QTRY_VERIFY_WITH_TIMEOUT(closed, 10000);
        watch.stop();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        settleLink();
        QVERIFY2(qobject_cast<QMenu*>(menuAtClose), "the Options menu was open");
        QCOMPARE(menuAtClose->objectName(), QStringLiteral("mnuOptions"));
        QCOMPARE(rig.sim.frames(), framesAtClose); // nothing after the menu closed
        QVERIFY2(rig.boxes.isEmpty(), qPrintable(rig.boxes.join(" | ")));
        if (change == "size") {
            const int sizeAt = firstIndexOf(framesAtClose, {CharAddress, SetCharSizeCode});
            QVERIFY(sizeAt >= 0);
            const int onAt =
                firstIndexOf(framesAtClose, {CharAddress, SetCharInserterCode}, sizeAt);
            QVERIFY2(onAt > sizeAt, "Char On follows the size inside the change");
        } else {
            QCOMPARE(panel3AtClose, QStringLiteral("7380 Configuration Complete. "));
        }
    }

    // In interactive mode the operator types a value without Enter and clicks at once
    // elsewhere with one quick click (press and release queued together, as a plain click
    // arrives): the press moves the focus, which applies the typing. The typed value goes out,
    // and the click lands: Send Setup runs after it, or the page tab shows its page.
    void aQuickClickAfterTypingLands_data() {
        QTest::addColumn<QString>("typedInto");
        QTest::addColumn<QString>("clicked");
        QTest::newRow("parameter value, Send Setup") << "parameter"
                                                     << "Send Setup";
        QTest::newRow("slate duration, Send Setup") << "slate duration"
                                                    << "Send Setup";
        QTest::newRow("parameter value, Outputs page tab") << "parameter"
                                                           << "Outputs tab";
    }
    void aQuickClickAfterTypingLands() {
        QFETCH(QString, typedInto);
        QFETCH(QString, clicked);
        rig.sim.setDefaultAnswer(Answer::Ack, 30);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QLineEdit* box = nullptr;
        QString typed;
        QByteArray typedFrame;
        if (typedInto == "parameter") {
            w().oView_Click(3); // the Parameters page
            QApplication::processEvents();
            int row = -1;
            for (int i = sentParameterRow(); i >= 0 && i < state().ParameterList.size(); ++i)
                if (state().ParameterList[i].Value != 77 && w().parameters.view->widgetsOf(i)) {
                    row = i;
                    break;
                }
            QVERIFY(row >= 0);
            box = w().parameters.view->widgetsOf(row)->tVal;
            typed = QStringLiteral("77");
            const ParameterRecord& p = state().ParameterList[row];
            typedFrame = framed(SetParameterCommand(p.Parameter, p.Class, 77));
        } else {
            w().oView_Click(2); // the Windows page
            QApplication::processEvents();
            box = w().outputs.tLineNumber[4];
            const int duration = w().windows.UDDur->value() == 5 ? 6 : 5;
            typed = QString::number(duration);
            typedFrame = framed(SetSlateDurationCommand(duration));
        }
        QVERIFY(box && box->isVisible());
        w().activateWindow();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        typeDigitsThroughWindowSystem(&w(), typed);
        QTRY_COMPARE(box->text(), typed);
        rig.sim.clearRecord();
        rig.boxes.clear();

        QWidget* target = clicked == "Send Setup" ? static_cast<QWidget*>(w().bSConfig)
                                                  : static_cast<QWidget*>((*w().oView)[1]);
        // The window shows the link's buttons a moment after they change: clicked while still
        // shown disabled since the run that entered interactive mode, the button takes neither
        // the focus nor the click.
        QTRY_VERIFY(target->isEnabled());
        clickThroughWindowSystem(target);
        if (clicked == "Send Setup") {
            // Send Setup begins with the identification.
            QTRY_VERIFY_WITH_TIMEOUT(
                firstIndexOf(rig.sim.frames(), {SystemAddress, IdentificationCode}) >= 0, 10000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(w().outputs.fOutputs->isVisible(), 3000);
        }
        settleLink();
        const QList<QByteArray> frames = rig.sim.frames();
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames.first(), typedFrame); // the typing first
        if (clicked == "Send Setup") {
            QVERIFY2(frames.mid(1).contains(typedFrame), "Send Setup sent the value again");
            QCOMPARE(w().link.StatBar().panel(3), QStringLiteral("7380 Configuration Complete. "));
        }
        QCOMPARE(rig.boxes, QStringList());
    }

    void cleanupTestCase() { rig.sim.stop(); }
};

QM_UI_TEST_MAIN(LinkGateTest)
#include "tst_link_gate.moc"
