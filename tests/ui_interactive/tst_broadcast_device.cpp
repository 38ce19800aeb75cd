// A device in broadcast mode, and the boxes the link shows of its own accord, in the real main
// window against the simulated 7380. A device that repeats its broadcast notice until it gets
// Select Mode is switched once, with one box, even while the operator reads that box; what the
// receiver asked for is dropped once the port is gone; a vanished port's box, and the box of a
// frame the device should not send, never open over another box, a dialog or a menu. Every test
// runs with the strict gate.
#include "InteractiveFixture.h"
#include "files/print/PrintService.h"
#include "support/WindowSystemKeys.h"
#include "ui/main/MessageBoxPrompt.h"
#include "ui/main/PrintConfiguration.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <qpa/qwindowsysteminterface.h>
#include <utility>

using namespace qm;
using namespace qm::test;

namespace {

const QString BroadcastBox = QStringLiteral("Broadcast Mode detected, switched to Select Mode");

bool isSystemCommand(const QByteArray& frame, int code) {
    return frame.size() > 4 && quint8(frame[2]) == SystemAddress && quint8(frame[4]) == code;
}

int countOf(const QList<QByteArray>& frames, int code) {
    return int(std::count_if(frames.begin(), frames.end(),
                             [code](const QByteArray& f) { return isSystemCommand(f, code); }));
}

// A click on `widget` through the window system's queue, as a real mouse's.
void clickThroughWindowSystem(QWidget* widget) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint local = widget->mapTo(top, widget->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QPointF(local), window->mapToGlobal(QPointF(local)),
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type);
}

bool isPortLostBox(const QString& text) {
    return text.startsWith(QStringLiteral("Com1 (")) &&
           text.endsWith(QStringLiteral(") is no longer available. The program is offline."));
}

int portLostBoxes(const QStringList& boxes) {
    return int(std::count_if(boxes.begin(), boxes.end(), isPortLostBox));
}

} // namespace

class BroadcastDeviceTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    // Boxes counted by whileOpen until the test ends: the most that stood open at once, and
    // the handler they replaced.
    int deepestBoxes_ = 0;
    std::optional<PromptHandler> previousBoxes_;

    // Runs `meanwhile` while File > Print's "No printer" box, a dialog or a menu (`inside`) is
    // open. Until the test ends every box is counted in `rig.boxes` and answered OK, and
    // `deepestBoxes_` is how many stood open at most.
    void whileOpen(const QString& inside, const std::function<void()>& meanwhile) {
        deepestBoxes_ = 0;
        const PromptHandler counting = [this, meanwhile](const Prompt& p) {
            rig.boxes << p.text;
            deepestBoxes_ = std::max(deepestBoxes_, promptsOpen());
            if (p.text == NoPrinterMessage) meanwhile();
            return PromptAnswer::Ok;
        };
        if (previousBoxes_)
            setPromptHandler(counting);
        else
            previousBoxes_ = setPromptHandler(counting);
        if (inside == "box") {
            const PrinterFactory printers =
                setPrinterFactory([]() -> std::unique_ptr<QPrinter> { return nullptr; });
            w().mnuPrint->trigger();
            setPrinterFactory(printers);
        } else if (inside == "dialog") {
            QDialog dialog(&w());
            QTimer::singleShot(0, &dialog, [&] {
                meanwhile();
                dialog.reject();
            });
            dialog.exec();
        } else {
            QMenu menu(&w());
            menu.addAction(QStringLiteral("Entry"));
            menu.popup(w().mapToGlobal(QPoint(20, 20)));
            QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
            meanwhile();
            menu.close();
        }
    }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
    }

    void init() {
        // A fresh simulator: a test before may have made it vanish.
        rig.sim.stop();
        QVERIFY(rig.sim.start());
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
    }

    void cleanup() {
        if (previousBoxes_) setPromptHandler(*std::exchange(previousBoxes_, std::nullopt));
        rig.settle(100);
    }

    // The device repeats its notice every 100 ms; the operator reads each box of the program's
    // own for a while, then clicks its OK. One box; Select Mode goes out before it, once, and
    // the device leaves broadcast mode.
    void broadcastingDeviceGetsOneBox_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("byBroadButton");
        QTest::newRow("interactive") << "interactive" << false;
        QTest::newRow("offline, port open") << "offline" << false;
        QTest::newRow("offline, Broad pressed") << "offline" << true;
    }
    void broadcastingDeviceGetsOneBox() {
        QFETCH(QString, mode);
        QFETCH(bool, byBroadButton);
        if (mode == "interactive") {
            rig.loadInteractive();
        } else {
            rig.load(QStringLiteral("Off"), false);
            w().bOpen->click();
        }
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        rig.sim.setBroadcastInterval(100);
        rig.sim.clearRecord();

        const PromptHandler rigBoxes = setPromptHandler({});
        const auto restore = qScopeGuard([&] { setPromptHandler(rigBoxes); });
        installMessageBoxPrompts();
        const PromptHandler ownBoxes = setPromptHandler({});
        QStringList shown;
        int deepest = 0;
        std::optional<CommandList> sentAtTheBox; // the last command sent when it opened
        QString panel3AtTheBox;
        setPromptHandler([&](const Prompt& p) {
            shown << p.text;
            deepest = std::max(deepest, promptsOpen());
            if (shown.size() > 3) rig.sim.reset(); // a runaway flood of boxes: the test ends
            if (!sentAtTheBox) {
                sentAtTheBox = state().CommandBytes;
                panel3AtTheBox = w().link.StatBar().panel(3);
            }
            QTimer::singleShot(400, [] { // the operator reads it, then clicks OK
                if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    clickThroughWindowSystem(open->button(QMessageBox::Ok));
            });
            return ownBoxes(p);
        });

        if (byBroadButton)
            w().bBroad->click();
        else
            rig.sim.startBroadcasting();
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 2000);
        QTest::qWait(400); // a flooding device would have opened the next box by now
        QCOMPARE(shown, QStringList{BroadcastBox});
        QCOMPARE(deepest, 1);
        QCOMPARE(*sentAtTheBox, SelectModeCommand()); // sent before the box
        QCOMPARE(panel3AtTheBox, QStringLiteral("Mode Switched to Select"));
        QCOMPARE(countOf(rig.sim.frames(), SelectModeCode), 1);
        QCOMPARE(countOf(rig.sim.frames(), BroadcastModeCode), byBroadButton ? 1 : 0);
        QVERIFY(!rig.sim.broadcasting());
        QVERIFY(rig.sim.noticesSent() <= 2);
        w().hide();
    }

    // Offline Send Setup: the device's notice comes at the character style step, its port
    // vanishes at the slate mode step. The operator hears once that the port is gone; the
    // switch the notice asked for is dropped, and the port is not opened again for it.
    void receiversWorkDroppedOnceThePortIsGone() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.setTrigger(SetCharStyleCode, sim::Sim7380::Trigger::Notice);
        rig.sim.setTrigger(SetSlateModeCode, sim::Sim7380::Trigger::HangUp);
        w().bSConfig->press();
        QTRY_VERIFY_WITH_TIMEOUT(!w().link.ExchangeInProgress() && w().link.putOffCount() == 0,
                                 5000);
        rig.settle(300);
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY2(isPortLostBox(rig.boxes[0]), qPrintable(rig.boxes[0]));
        QVERIFY(!w().link.PortOpen());
    }

    // The port vanishes while a box of the program's (File > Print's "No printer ...") or a
    // dialog is open in interactive mode: the program goes offline at once, and its box opens
    // only once the other has closed.
    void portLostBoxWaitsForAnOpenBox_data() {
        QTest::addColumn<QString>("inside");
        QTest::newRow("File > Print's box") << "box";
        QTest::newRow("a dialog") << "dialog";
    }
    void portLostBoxWaitsForAnOpenBox() {
        QFETCH(QString, inside);
        rig.loadInteractive();
        QStringList boxesWhileOpen;
        bool portOpenWhileOpen = true;
        whileOpen(inside, [&] {
            rig.sim.hangUp();
            QTest::qWait(300);
            boxesWhileOpen = rig.boxes;
            portOpenWhileOpen = w().link.PortOpen();
        });
        if (QTest::currentTestFailed()) return;
        QCOMPARE(boxesWhileOpen, inside == "box" ? QStringList{NoPrinterMessage} : QStringList{});
        QVERIFY(!portOpenWhileOpen);
        QTRY_VERIFY_WITH_TIMEOUT(portLostBoxes(rig.boxes) > 0, 2000);
        QCOMPARE(deepestBoxes_, 1);
        rig.settle(200);
        QCOMPARE(portLostBoxes(rig.boxes), 1);
        QVERIFY(w().mnuOff->checked());
        // Offline by itself: the mode the operator asked for stays stored.
        QCOMPARE(rig.stored(QStringLiteral("InMode")), QStringLiteral("On"));
    }

    // The operator opens the Options menu (Alt+O, through the window system's queue) while
    // Send Setup waits for the character style's late answer, and the device vanishes while
    // the menu is up. A menu runs no event loop: Send Setup's own code goes on under it and
    // finds the port closed. The program goes offline at once; the port's box opens only once
    // the operator has closed the menu, and once.
    void portLostInsideAChangeWaitsForAnOpenMenu_data() {
        QTest::addColumn<bool>("interactive");
        QTest::newRow("Send Setup, offline") << false;
        QTest::newRow("Send Setup, interactive") << true;
    }
    void portLostInsideAChangeWaitsForAnOpenMenu() {
        QFETCH(bool, interactive);
        // The character style's wait long and its Ack halfway into it: the menu opens and the
        // device vanishes inside that wait, also on a loaded machine, and the Ack stays well
        // inside it. The vanished port ends the wait at once.
        const LinkTimingForTest longWait(&LinkTimings::TimerNew, 1000);
        if (interactive)
            rig.loadInteractive();
        else
            rig.load(QStringLiteral("Off"), false);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        w().activateWindow();
        QTRY_VERIFY(w().isActiveWindow());
        rig.sim.setDefaultAnswer(sim::Answer::Ack);
        rig.sim.setAnswer(SetCharStyleCode, sim::Answer::Ack, uiTimings().link.TimerNew / 2,
                          CharAddress);
        rig.sim.clearRecord();
        rig.boxes.clear();

        enum class Step { Sending, MenuAsked, PortLost, MenuClosed };
        Step step = Step::Sending;
        QStringList boxesWithMenuOpen;
        bool offlineWithMenuOpen = false;
        QWidget* menuAtClose = nullptr;
        QTimer operatorAndDevice;
        operatorAndDevice.setInterval(5);
        connect(&operatorAndDevice, &QTimer::timeout, this, [&] {
            const auto isCharStyle = [](const QByteArray& f) {
                return f.size() > 4 && quint8(f[2]) == CharAddress &&
                       quint8(f[4]) == SetCharStyleCode;
            };
            const QList<QByteArray> frames = rig.sim.frames();
            if (step == Step::Sending && std::any_of(frames.begin(), frames.end(), isCharStyle)) {
                step = Step::MenuAsked;
                keyThroughWindowSystem(&w(), Qt::Key_O, Qt::AltModifier);
            } else if (step == Step::MenuAsked && QApplication::activePopupWidget()) {
                step = Step::PortLost;
                rig.sim.hangUp();
                QTimer::singleShot(400, &w(), [&] {
                    boxesWithMenuOpen = rig.boxes;
                    offlineWithMenuOpen =
                        !w().link.PortOpen() && w().mnuOff->checked() && !w().mnuInter->checked();
                    menuAtClose = QApplication::activePopupWidget();
                    keyThroughWindowSystem(&w(), Qt::Key_Escape);
                    step = Step::MenuClosed;
                });
            }
        });
        operatorAndDevice.start();
        w().bSConfig->press();
        QTRY_VERIFY_WITH_TIMEOUT(step == Step::MenuClosed, 10000);
        operatorAndDevice.stop();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY2(qobject_cast<QMenu*>(menuAtClose), "the Options menu stayed open");
        QCOMPARE(menuAtClose->objectName(), QStringLiteral("mnuOptions"));
        QVERIFY2(boxesWithMenuOpen.isEmpty(), qPrintable(boxesWithMenuOpen.join(" | ")));
        QVERIFY(offlineWithMenuOpen);
        QTRY_VERIFY_WITH_TIMEOUT(portLostBoxes(rig.boxes) > 0, 2000);
        rig.settle(200);
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY2(isPortLostBox(rig.boxes[0]), qPrintable(rig.boxes[0]));
        w().hide();
    }

    // The device sends a frame it should not (an unknown command, three times) while a box of
    // the program's, a dialog or a menu is open in interactive mode: nothing opens over it; one
    // box follows once it has closed, and the program stays interactive.
    void receiverBoxWaitsForAnOpenBox_data() {
        QTest::addColumn<QString>("inside");
        QTest::newRow("File > Print's box") << "box";
        QTest::newRow("a dialog") << "dialog";
        QTest::newRow("a menu") << "menu";
    }
    void receiverBoxWaitsForAnOpenBox() {
        QFETCH(QString, inside);
        const QString unknown = QStringLiteral("Unknown Command  15 0 119");
        rig.loadInteractive();
        QStringList boxesWhileOpen;
        whileOpen(inside, [&] {
            for (int i = 0; i < 3; ++i)
                rig.sim.sendRaw(QByteArray::fromHex("02030F0077") + char(0x77), 20 * i);
            QTest::qWait(300);
            boxesWhileOpen = rig.boxes;
        });
        if (QTest::currentTestFailed()) return;
        QCOMPARE(boxesWhileOpen, inside == "box" ? QStringList{NoPrinterMessage} : QStringList{});
        QTRY_VERIFY_WITH_TIMEOUT(rig.boxes.contains(unknown), 2000);
        rig.settle(200);
        QCOMPARE(rig.boxes.count(unknown), 1);
        QCOMPARE(deepestBoxes_, 1);
        QVERIFY(w().mnuInter->checked());
        QVERIFY(w().link.PortOpen());
    }
};

QM_UI_TEST_MAIN(BroadcastDeviceTest)
#include "tst_broadcast_device.moc"
