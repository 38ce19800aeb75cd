// Exchange patterns, going offline, probe, hardware type, link buttons and serial event,
// on an in-process line.

#include "LinkFixture.h"
#include "device/Commands.h"
#include "support/CpuTime.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace qm;
using namespace qm::test;

namespace {
QByteArray frameOf(const char* body) {
    const QByteArray b = QByteArray::fromHex(body);
    return DeviceLink::BuildFrame(QList<quint8>(b.begin(), b.end()));
}

// The device answers every frame written with `answer` after `ms`.
void answerWith(LinkRig& rig, const QByteArray& answer, int ms = 5) {
    rig.line->onOutput = [&rig, answer, ms](const QByteArray&) {
        rig.line->arriveLater(answer, ms);
    };
}

// Every text panel 1 takes, in order.
struct Panel1History {
    QStringList texts;
    explicit Panel1History(LinkState& s) {
        QObject::connect(&s, &LinkState::changed, &s, [this, &s] {
            if (texts.isEmpty() || texts.back() != s.panel(1)) texts << s.panel(1);
        });
    }
};
} // namespace

class ExchangeTest : public QObject {
    Q_OBJECT
private slots:
    // ---- acknowledgement wait ----
    void acknowledgedEndsOnTheAck() {
        LinkRig rig;
        rig.open();
        Panel1History history(rig.link.StatBar());
        answerWith(rig, hex("04"), 10);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QVERIFY(clock.elapsed() < 200);
        QCOMPARE(state().CommandBytes, SetCharInserterCommand(true)); // the mirror of it
        QVERIFY(!rig.link.dPause.Enabled());
        QCOMPARE(history.texts, (QStringList{"Sent", "Ack In"}));
        QCOMPARE(rig.line->written, QList<QByteArray>{hex("0204020822"
                                                          "01CF")});
    }

    // A refusal is not undone by an acknowledgement later in the same wait.
    void refusedRunsToItsTimer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("thenAck"); // an Ack follows the answer, in a read of its own
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("05") << hex("05") << false << "Nack In" << false;
        QTest::newRow("06") << hex("06") << false << "Local Mode" << true;
        QTest::newRow("no answer") << QByteArray() << false << "Sent" << false;
        QTest::newRow("05, then 04") << hex("05") << true << "Ack In" << false;
        QTest::newRow("06, then 04") << hex("06") << true << "Ack In" << false;
    }
    void refusedRunsToItsTimer() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, thenAck);
        QFETCH(QString, panel1);
        QFETCH(bool, blocked);
        LinkRig rig;
        rig.open();
        if (!answer.isEmpty())
            rig.line->onOutput = [&rig, answer, thenAck](const QByteArray&) {
                rig.line->arriveLater(answer, 5);
                if (thenAck) rig.line->arriveLater(hex("04"), 30);
            };
        rig.link.dPause.setInterval(120);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(false), rig.link.dPause);
        }));
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= 120 && took < 400, qPrintable(QString::number(took)));
        QCOMPARE(rig.panel(1), panel1);
        QCOMPARE(state().IsSendBlocked, blocked);
        QVERIFY(rig.prompts.texts.isEmpty()); // the sender shows its own failure message
    }

    // The answer and the tick in the same pass, the tick handled first: the answer that has
    // arrived is taken, not left to acknowledge the next command.
    void answerArrivingWithTheTickCounts() {
        LinkRig rig;
        rig.open();
        rig.link.dPause.setInterval(40);
        connect(&rig.link.dPause, &LinkTimer::Timer, rig.line,
                [&] { QTimer::singleShot(0, rig.line, [&] { rig.line->arrive(hex("04")); }); });
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QCOMPARE(rig.line->InBufferCount(), 0);
    }

    // A sender put off during a wait runs from the event loop once the command has been
    // judged, in the order the senders came; one it calls itself runs at once, and the link is
    // free again afterwards. The refusal that came first stays a refusal, whatever the senders
    // put off receive.
    void sendersPutOffRunAfterTheExchangeInOrder() {
        LinkRig rig;
        rig.open();
        rig.link.dPause.setInterval(60);
        QStringList order;
        QTimer::singleShot(10, rig.line, [&] {
            order << (rig.link.ExchangeInProgress() ? "inside" : "outside");
            rig.link.WhenIdle([&] {
                order << "first";
                rig.link.WhenIdle([&] { order << "called by first"; });
                answerWith(rig, hex("04"), 5);
                order << (rig.link.AcknowledgementWait(SetCharInserterCommand(false),
                                                       rig.link.dPause)
                              ? "taken"
                              : "lost");
            });
            rig.link.WhenIdle([&] { order << "second"; });
            rig.line->arrive(hex("05"));
        });
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QCOMPARE(order, QStringList{"inside"}); // nothing runs from inside the exchange
        QCOMPARE(rig.link.putOffCount(), 2);
        QTRY_COMPARE(order, (QStringList{"inside", "first", "called by first", "taken", "second"}));
        QCOMPARE(rig.line->written.size(), 2);
        QCOMPARE(rig.line->written[0], DeviceLink::BuildFrame(SetCharInserterCommand(true)));
        QVERIFY(!rig.link.ExchangeInProgress());
        rig.link.WhenIdle([&] { order << "now"; });
        QCOMPARE(order.last(), QString("now"));
    }

    // What a reply asks for is put off: a broadcast notice inside a wait does not send Select
    // Mode in the middle of the exchange, nor open its box there; both come after the change,
    // from the event loop, Select Mode first.
    void broadcastNoticeInsideAWaitSendsAfterTheChange() {
        LinkRig rig;
        rig.open();
        rig.line->onOutput = [&](const QByteArray&) {
            if (rig.line->written.size() > 1) return;
            rig.line->arriveLater(frameOf("0F00BB"), 5);
            rig.line->arriveLater(hex("04"), 15);
        };
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QCOMPARE(rig.line->written.size(), 1);
        QVERIFY(rig.prompts.texts.isEmpty());
        QTRY_COMPARE(rig.prompts.texts,
                     QStringList{"Broadcast Mode detected, switched to Select Mode"});
        QCOMPARE(rig.line->written,
                 (QList<QByteArray>{DeviceLink::BuildFrame(SetCharInserterCommand(true)),
                                    hex("02030F0021CD")}));
    }

    // What the receiver asked for (the broadcast notice's switch, the flood guard's Select
    // Mode) is dropped when the port closed or the device was lost before it runs: nothing is
    // sent, no box, and the port is not opened again for it.
    void housekeepingDroppedOnceThePortOrDeviceIsGone_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("portLostBox"); // the one box: the port is gone
        QTest::addColumn<bool>("portOpen");
        for (const char* asked : {"notice", "flood"}) {
            const QString a = QString::fromLatin1(asked);
            QTest::addRow("%s, port closed", asked) << a << "close" << false << false;
            QTest::addRow("%s, port closed and opened again", asked)
                << a << "close and open" << false << true;
            QTest::addRow("%s, port vanished", asked) << a << "vanish" << true << false;
            QTest::addRow("%s, device lost", asked) << a << "lose" << false << true;
        }
    }
    void housekeepingDroppedOnceThePortOrDeviceIsGone() {
        QFETCH(QString, asked);
        QFETCH(QString, meanwhile);
        QFETCH(bool, portLostBox);
        QFETCH(bool, portOpen);
        LinkRig rig;
        rig.open();
        rig.link.StatBar().setTInputVisible(true);
        const int opens = rig.line->opens;
        inChange(rig.link, [&] {
            if (asked == "notice")
                rig.line->arrive(frameOf("0F00BB"));
            else
                rig.line->arrive(hex("02040F003405B4").repeated(40)); // a flood
            QCOMPARE(rig.link.putOffCount(), 1);
            if (meanwhile.startsWith("close")) rig.link.bClose_Click();
            if (meanwhile == "close and open") rig.link.bOpen_Click();
            if (meanwhile == "vanish") rig.line->vanish();
            if (meanwhile == "lose") rig.link.LoseDevice();
        });
        QTRY_COMPARE(rig.link.putOffCount(), 0);
        QTest::qWait(50);
        QVERIFY(rig.line->written.isEmpty());
        QCOMPARE(rig.prompts.texts.size(), portLostBox ? 1 : 0);
        if (portLostBox)
            QVERIFY(
                rig.prompts.texts[0].startsWith("Com1 (") &&
                rig.prompts.texts[0].endsWith(") is no longer available. The program is offline."));
        QCOMPARE(rig.line->opens, opens + (meanwhile == "close and open" ? 1 : 0));
        QCOMPARE(rig.link.PortOpen(), portOpen);
    }

    // Answers are counted as answers: the answer to the link's own last command is never
    // taken as the next command's. The device's script says, for the n-th frame written (from
    // 1), what it sends and when ("55@1 04@300": 55 after 1 ms, 04 after 300 ms). The first
    // exchange is an acknowledgement wait on dPause (200 ms), a command sent without a wait
    // (Select Mode) or a status wait (timeRes 100 ms, its repeat the second frame); the next
    // is an acknowledgement wait, judged on its own answer, sent `minGap` to `maxGap` ms
    // after the frame before it (a refused wait runs to its tick). A late answer is let come
    // for 200 ms: every time and bound here keeps some 100 ms from the waits' ends, which a
    // loaded machine moves.
    void answersAreTheirOwnCommands_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("firstAcknowledged"); // an acknowledgement wait's
        QTest::addColumn<bool>("nextAcknowledged");
        QTest::addColumn<bool>("late"); // the change met an answer after its wait
        QTest::addColumn<int>("minGap");
        QTest::addColumn<int>("maxGap");
        const QString reply = "02040F003405B4";
        // A wait that took noise or a frame, but no answer byte, lets its answer come. The Ack
        // comes halfway into the quiet period after the 200 ms wait, clear of both its edges.
        QTest::newRow("noise in the wait, its Ack after it")
            << "wait"
            << "1: 55@1 04@300; 2: 05@30" << false << false << true << 200 << 500;
        QTest::newRow("a frame in the wait, its Ack after it")
            << "wait"
            << "1: " + reply + "@1 04@300; 2: 05@30" << false << false << true << 200 << 500;
        QTest::newRow("Ack and Nack in one read")
            << "wait"
            << "1: 0405@5; 2: 04@5" << false << true << false << 200 << 320;
        QTest::newRow("Nack and Ack in one read")
            << "wait"
            << "1: 0504@5; 2: 04@5" << false << true << false << 200 << 320;
        QTest::newRow("answered in the wait: no quiet period")
            << "wait"
            << "1: 04@5; 2: 04@5" << true << true << false << 0 << 150;
        // After a command sent without a wait, its answer is let come, ended by it.
        QTest::newRow("Select Mode acknowledged after the next send would be")
            << "no wait"
            << "1: 04@10; 2: 05@40" << false << false << false << 10 << 150;
        QTest::newRow("Select Mode acknowledged at once")
            << "no wait"
            << "1: 04@1; 2: 04@5" << false << true << false << 0 << 150;
        QTest::newRow("Select Mode unanswered: bounded")
            << "no wait"
            << "2: 04@5" << false << true << false << 200 << 350;
        // The repeat's answer too, after a status wait that took its request's. The request's
        // answer comes in the middle of the period after the tick, not at its edges, where a
        // loaded machine decides the race.
        QTest::newRow("status request refused after its tick, and its repeat")
            << "status"
            << "1: 05@200; 2: 05@50; 3: 04@5" << false << true << true << 20 << 190;
        QTest::newRow("status reply in the wait")
            << "status"
            << "1: " + reply + "@5; 2: 04@5" << false << true << false << 0 << 150;
    }
    void answersAreTheirOwnCommands() {
        QFETCH(QString, first);
        QFETCH(QString, script);
        QFETCH(int, minGap);
        QFETCH(int, maxGap);
        LinkTimings timings = testTimings();
        timings.timeRes = 100;
        timings.LateAnswerWait = 200;
        LinkRig rig(timings);
        rig.open();
        rig.link.dPause.setInterval(200);
        QMap<int, QList<std::pair<QByteArray, int>>> answers;
        for (const QString& part : script.split(';')) {
            const QStringList frameAndBytes = part.split(':');
            for (const QString& item : frameAndBytes[1].split(' ', Qt::SkipEmptyParts)) {
                const QStringList bytesAndMs = item.split('@');
                answers[frameAndBytes[0].trimmed().toInt()].append(
                    {QByteArray::fromHex(bytesAndMs[0].toLatin1()), bytesAndMs[1].toInt()});
            }
        }
        QElapsedTimer clock;
        clock.start();
        QList<qint64> sentAt;
        rig.line->onOutput = [&](const QByteArray&) {
            sentAt << clock.elapsed();
            for (const auto& [bytes, ms] : answers.value(int(sentAt.size())))
                rig.line->arriveLater(bytes, ms);
        };
        const CommandList next = SetCharInserterCommand(false);
        inChange(rig.link, [&] {
            if (first == "wait")
                QCOMPARE(
                    rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause),
                    [&] {
                        QFETCH(bool, firstAcknowledged);
                        return firstAcknowledged;
                    }());
            else if (first == "no wait")
                QVERIFY(rig.link.SendPacket(SelectModeCommand()));
            else
                rig.link.StatusWait(VideoStatusRequest());
            QTEST(rig.link.AcknowledgementWait(next, rig.link.dPause), "nextAcknowledged");
            QTEST(rig.link.AnswersLate(), "late");
        });
        QCOMPARE(rig.line->written.last(), DeviceLink::BuildFrame(next));
        const qint64 gap = sentAt.back() - sentAt[sentAt.size() - 2];
        QVERIFY2(gap >= minGap && gap <= maxGap, qPrintable(QString::number(gap)));
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    // An answer that comes only after its wait is let come, for a bounded while, before the
    // pattern returns: it counts as none for its own command, tells the change that the device
    // answers too late, and is not taken as the next command's answer.
    void aLateAnswerIsNotTheNextCommands() {
        LinkRig rig;
        rig.open();
        rig.link.dPause.setInterval(100);
        rig.line->onOutput = [&](const QByteArray&) {
            if (rig.line->written.size() == 1) rig.line->arriveLater(hex("04"), 150);
        };
        inChange(rig.link, [&] {
            QVERIFY(!rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause));
            QVERIFY(rig.link.LastAnswerMissing());
            QVERIFY(rig.link.AnswersLate());
            QVERIFY(!rig.link.AcknowledgementWait(SetCharInserterCommand(false), rig.link.dPause));
            QVERIFY(!rig.link.LastAcknowledged());
        });
        QCOMPARE(rig.line->written.size(), 2);
        QVERIFY(rig.prompts.texts.isEmpty()); // the senders report their own failures
    }

    void timerNewBoundsItsWait() {
        LinkRig rig;
        rig.open();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharSizeCommand(2), rig.link.TimerNew);
        }));
        QVERIFY(clock.elapsed() >= testTimings().TimerNew);
        QVERIFY(!rig.link.TimerNew.Enabled());
    }

    void timedVariantWaitsTheWholeInterval() {
        LinkRig rig;
        rig.open();
        answerWith(rig, hex("04"), 5);
        rig.link.dPause.setInterval(80);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.TimedAcknowledgementWait(SetParameterCommand(5, 3, 300),
                                                     rig.link.dPause);
        }));
        QVERIFY(clock.elapsed() >= 80);
    }

    // An answer is judged by what the link counted, not by panel 1, which only shows it: a
    // text written there during the wait by someone else (the window's own messages) neither
    // acknowledges a refused command nor undoes an acknowledgement.
    void acknowledgementRestsOnTheAnswersCounted_data() {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("panel1Meanwhile"); // written by someone else in the wait
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("refused, panel 1 reads Ack In meanwhile")
            << false << hex("05") << LinkText::AckIn << false;
        QTest::newRow("timed, acknowledged, panel 1 rewritten after it")
            << true << hex("04") << QString("File x Saved ") << true;
    }
    void acknowledgementRestsOnTheAnswersCounted() {
        QFETCH(bool, timed);
        QFETCH(QByteArray, answer);
        QFETCH(QString, panel1Meanwhile);
        QFETCH(bool, acknowledged);
        LinkRig rig;
        rig.open();
        rig.link.dPause.setInterval(120);
        const bool refused = answer == hex("05");
        rig.line->onOutput = [&](const QByteArray&) {
            // A refusal comes after the text; an acknowledgement before it.
            rig.line->arriveLater(answer, refused ? 40 : 5);
            QTimer::singleShot(refused ? 10 : 40, rig.line,
                               [&] { rig.link.StatBar().setPanel(1, panel1Meanwhile); });
        };
        const CommandList command = SetCharInserterCommand(true);
        QCOMPARE(inChange(rig.link,
                          [&] {
                              return timed ? rig.link.TimedAcknowledgementWait(command,
                                                                               rig.link.dPause)
                                           : rig.link.AcknowledgementWait(command, rig.link.dPause);
                          }),
                 acknowledged);
        QCOMPARE(rig.link.LastAcknowledged(), acknowledged);
    }

    // A wait costs no CPU.
    void anUnansweredWaitCostsNoCpu() {
        LinkRig rig;
        rig.open();
        rig.link.dPause.setInterval(300);
        const double before = threadCpuMs();
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        const double used = threadCpuMs() - before;
        QVERIFY2(used < 30, qPrintable(QString::number(used)));
    }

    // ---- a closed port ends every wait at once with its one box ----
    // A command that finds the port closed is not acknowledged: its change says so once, and
    // the program goes offline. The link buttons that open the port first report the failed
    // opening instead, and send nothing.
    void closedPortEndsEveryWaitAtOnce() {
        LinkRig rig;
        rig.line->openable.clear(); // bOpen fails: the port stays closed
        QElapsedTimer clock;
        const QString closedPort = QStringLiteral("Open Com Port before sending cmmands.");
        const QString notOpened =
            QStringLiteral("Com1 (%1) could not be opened: no such port").arg(ComPortName(1));
        // Each command is a change of its own.
        const auto once = [&](const char* what, const std::function<void()>& wait,
                              const QString& box = {}) {
            rig.prompts.texts.clear();
            const int lostBefore = rig.host.devicesLost;
            clock.start();
            inChange(rig.link, wait);
            const qint64 took = clock.elapsed();
            QTest::qWait(3 * testTimings().timeRes); // no late box either
            if (took > 50) return QStringLiteral("%1 took %2 ms").arg(what).arg(took);
            if (rig.prompts.texts != QStringList{box.isEmpty() ? closedPort : box})
                return QStringLiteral("%1: %2").arg(what, rig.prompts.texts.join(" | "));
            const int lost = rig.host.devicesLost - lostBefore;
            if (box.isEmpty() && lost != 1) // the closed port: once for the change
                return QStringLiteral("%1: the device lost %2 times").arg(what).arg(lost);
            return QString();
        };
        const auto notOpenedOnce = [&](const char* what, const std::function<void()>& command) {
            return once(what, command, notOpened);
        };
        const CommandList command = SetCharInserterCommand(true);
        QCOMPARE(once("acknowledgement",
                      [&] { QVERIFY(!rig.link.AcknowledgementWait(command, rig.link.dPause)); }),
                 QString());
        QVERIFY(!rig.link.LastAcknowledged());
        QCOMPARE(once("TimerNew",
                      [&] { QVERIFY(!rig.link.AcknowledgementWait(command, rig.link.TimerNew)); }),
                 QString());
        QCOMPARE(
            once("timed",
                 [&] { QVERIFY(!rig.link.TimedAcknowledgementWait(command, rig.link.dPause)); }),
            QString());
        QCOMPARE(once("status", [&] { rig.link.StatusWait(VideoStatusRequest()); }), QString());
        QVERIFY(!rig.link.timeRes.Enabled());
        QCOMPARE(notOpenedOnce("identification", [&] { rig.link.bGetID_Click(); }), QString());
        QCOMPARE(once("firmware", [&] { rig.link.GetFirmwareVersion(); }), QString());
        QVERIFY(!state().IsAwaitingFirmware);
        QCOMPARE(
            once("single read", [&] { QCOMPARE(rig.link.SingleRead(VideoStatusRequest()), 0); }),
            QString());
        QCOMPARE(once("status read",
                      [&] { QCOMPARE(rig.link.StatusRead(VideoStatusRequest(), 100), 0); }),
                 QString());
        QCOMPARE(once("frame writer", [&] { QVERIFY(!rig.link.SendPacket(command)); }), QString());
        QCOMPARE(rig.panel(2), QString("Port Closed"));
        QCOMPARE(notOpenedOnce("broadcast", [&] { rig.link.bBroad_Click(); }), QString());
        QCOMPARE(notOpenedOnce("select", [&] { rig.link.bSend_Click(); }), QString());
        QVERIFY(rig.line->written.isEmpty());
        QCOMPARE(rig.panel(2), QString("Port Open Failed "));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
    }

    // A change that found the port closed has ended: its later commands send nothing and
    // show nothing, even when the port is open again by then. The next change sends.
    void aChangeThatFoundThePortClosedSendsNothingMore() {
        LinkRig rig;
        answerWith(rig, hex("04"));
        const CommandList command = SetCharInserterCommand(true);
        inChange(rig.link, [&] {
            QVERIFY(!rig.link.AcknowledgementWait(command, rig.link.dPause));
            QVERIFY(rig.link.ChangeLost());
            rig.open();
            QVERIFY(!rig.link.AcknowledgementWait(command, rig.link.dPause));
            QVERIFY(!rig.link.SendPacket(command));
            rig.link.StatusWait(VideoStatusRequest());
        });
        QCOMPARE(rig.prompts.texts, QStringList{"Open Com Port before sending cmmands."});
        QCOMPARE(rig.host.devicesLost, 1);
        QVERIFY(rig.line->written.isEmpty());
        QVERIFY(inChange(rig.link,
                         [&] { return rig.link.AcknowledgementWait(command, rig.link.dPause); }));
        QCOMPARE(rig.line->written.size(), 1);
        QCOMPARE(rig.prompts.texts.size(), 1);
    }

    // ---- identification wait ----
    void firstIdentificationShortensDPause() {
        LinkRig rig;
        answerWith(rig, frameOf("0F003502"), 10);
        QCOMPARE(rig.link.dPause.Interval(), testTimings().dPause);
        QElapsedTimer clock;
        clock.start();
        inChange(rig.link, [&] { rig.link.bGetID_Click(); }); // opens the port itself
        QVERIFY(clock.elapsed() < testTimings().dPause);
        QVERIFY(rig.link.PortOpen());
        QCOMPARE(rig.panel(4), QString("HD7380"));
        QCOMPARE(rig.link.dPause.Interval(), testTimings().dPauseAfterId);
        QVERIFY(!rig.link.dPause.Enabled());
        QCOMPARE(rig.line->written, QList<QByteArray>{hex("02030F0035B9")});
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void identificationSucceeds_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("model");
        QTest::newRow("DAVE7380") << frameOf("0F00350A") << "DAVE7380";
        QTest::newRow("HD7380Q") << frameOf("0F003520") << "HD7380Q";
    }
    void identificationSucceeds() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, model);
        LinkRig rig;
        rig.open();
        answerWith(rig, reply, 5);
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), model);
        QVERIFY(rig.prompts.texts.isEmpty());
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Green);
    }

    // The identified device is the link's own value: set by the identification reply alone,
    // kept whatever panel 4 shows later, cleared by an identification left unanswered, by the
    // device's loss and by every closing of the port.
    void identityIsTheLinksOwn_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("kept");
        QTest::newRow("panel 4 written") << "panel 4" << true;
        QTest::newRow("identification unanswered") << "unanswered" << false;
        QTest::newRow("device lost") << "lost" << false;
        QTest::newRow("Close button") << "Close" << false;
        QTest::newRow("port closed going offline") << "ClosePort" << false;
    }
    void identityIsTheLinksOwn() {
        QFETCH(QString, then);
        QFETCH(bool, kept);
        LinkRig rig;
        rig.open();
        answerWith(rig, frameOf("0F003520"), 5);
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QVERIFY(rig.link.IdentifiedHD7380Q());
        if (then == "panel 4") rig.link.StatBar().setPanel(4, "File mine Saved ");
        if (then == "unanswered") {
            rig.line->onOutput = {};
            inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        }
        if (then == "lost") inChange(rig.link, [&] { rig.link.LoseDevice(); });
        if (then == "Close") rig.link.bClose_Click();
        if (then == "ClosePort") rig.link.ClosePort(1);
        QCOMPARE(rig.link.Identified(), kept);
        QCOMPARE(rig.link.IdentifiedHD7380Q(), kept);
        QCOMPARE(rig.link.DeviceModel(), kept ? QStringLiteral("HD7380Q") : QString());
    }

    // An identification reply that comes after the identification gave up, in its quiet
    // period or while its failure box is read, is a late answer: the device stays
    // unidentified, panel 4 keeps "Get Id Failed. " and the hardware type is left alone.
    void aReplyAfterTheIdentificationGaveUpIdentifiesNothing_data() {
        QTest::addColumn<bool>("whileTheBoxIsRead");
        QTest::addColumn<QString>("box");
        QTest::newRow("in the quiet period") << false << LinkText::IdentificationLate;
        QTest::newRow("while the failure box is read")
            << true
            << "Ensure that the PC is properly connected and the proper Com Port is selected "
               "from the Options Menu.";
    }
    void aReplyAfterTheIdentificationGaveUpIdentifiesNothing() {
        QFETCH(bool, whileTheBoxIsRead);
        LinkTimings timings = testTimings();
        timings.LateAnswerWait = 100;
        LinkRig rig(timings);
        rig.open();
        // The quiet period after a 200 ms wait lasts as long as the wait: the reply lands
        // halfway into it, 100 ms from both its edges.
        rig.link.dPause.setInterval(200);
        const QByteArray reply = frameOf("0F003520");
        if (!whileTheBoxIsRead) answerWith(rig, reply, 300);
        QStringList boxes;
        const PromptHandler recorder = setPromptHandler([&](const Prompt& p) {
            boxes << p.text;
            if (whileTheBoxIsRead) rig.line->arrive(reply); // taken by the serial event now
            return PromptAnswer::Ok;
        });
        state().CurrentHardwareType = QStringLiteral("HD7380");
        inChange(rig.link, [&] { rig.link.IdentificationWait(); });
        setPromptHandler(recorder);
        QCOMPARE(rig.line->InBufferCount(), 0); // the reply was taken
        QVERIFY(!rig.link.Identified());
        QTEST(boxes.value(0), "box");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(rig.panel(4), QString("Get Id Failed. "));
        QVERIFY(!rig.host.calls.contains("mnuHD7380Q_Click"));
        QCOMPARE(state().CurrentHardwareType, QString("HD7380"));
    }

    // The box names local mode only for the Local Mode answer the identification's own wait
    // took: one an earlier command got names nothing of a device that is silent now.
    void identificationNamesLocalModeOnlyForItsOwnAnswer() {
        LinkRig rig;
        rig.open();
        rig.link.dPause.setInterval(80);
        answerWith(rig, hex("06"), 5);
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QCOMPARE(rig.link.LastHandshake(), DeviceLink::Handshake::LocalMode);
        rig.line->onOutput = {};
        inChange(rig.link, [&] { rig.link.IdentificationWait(); });
        QCOMPARE(rig.prompts.texts,
                 QStringList{"Ensure that the PC is properly connected and the proper Com Port "
                             "is selected from the Options Menu."});
    }

    // What the link knows of the device starts afresh: from a change's own code at once; from
    // inside a change's wait (Mode > OffLine while it waits) when that change ends, the change
    // keeping to its end what its own exchanges learnt: the identified HD7380Q, the device's
    // Local Mode answer.
    void forgettingTheDevice_data() {
        QTest::addColumn<bool>("insideTheWait");
        QTest::newRow("from the change's own code") << false;
        QTest::newRow("from inside the change's wait") << true;
    }
    void forgettingTheDevice() {
        QFETCH(bool, insideTheWait);
        LinkRig rig;
        rig.open();
        answerWith(rig, frameOf("0F003520"));
        inChange(rig.link, [&] { rig.link.IdentificationWait(); });
        QVERIFY(rig.link.IdentifiedHD7380Q());
        rig.link.dPause.setInterval(100);
        answerWith(rig, hex("06"), 5); // under local control
        bool keptInTheChange = false;
        inChange(rig.link, [&] {
            // After the answer, well before the wait's end.
            if (insideTheWait) QTimer::singleShot(40, rig.line, [&] { rig.link.ForgetDevice(); });
            QVERIFY(!rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause));
            if (!insideTheWait) rig.link.ForgetDevice();
            keptInTheChange = rig.link.IdentifiedHD7380Q() &&
                              rig.link.LastHandshake() == DeviceLink::Handshake::LocalMode;
        });
        QCOMPARE(keptInTheChange, insideTheWait);
        QVERIFY(!rig.link.Identified());
        QCOMPARE(rig.link.LastHandshake(), DeviceLink::Handshake::None);
        QCOMPARE(rig.panel(1), QString());
    }

    // Forgetting the device keeps the answers owed: the Ack of a command sent without a wait,
    // still on its way, is let come before the next command goes out, not taken as its answer.
    void forgettingKeepsTheAnswersOwed() {
        LinkTimings timings = testTimings();
        timings.LateAnswerWait = 200;
        LinkRig rig(timings);
        rig.open();
        rig.link.dPause.setInterval(100);
        rig.line->onOutput = [&](const QByteArray&) {
            if (rig.line->written.size() == 1) rig.line->arriveLater(hex("04"), 50);
        };
        inChange(rig.link, [&] {
            QVERIFY(rig.link.SendPacket(SelectModeCommand()));
            rig.link.ForgetDevice();
            QVERIFY(!rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause));
        });
        QCOMPARE(rig.line->written.size(), 2);
    }

    void identificationWithNoDevice() {
        LinkRig rig;
        rig.open();
        QElapsedTimer clock;
        clock.start();
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        const qint64 first = clock.elapsed();
        QVERIFY2(first >= testTimings().dPause, qPrintable(QString::number(first)));
        const QString message = "Ensure that the PC is properly connected and the proper Com Port "
                                "is selected from the Options Menu.";
        QCOMPARE(rig.prompts.texts, QStringList{message});
        QCOMPARE(rig.panel(4), QString("Get Id Failed. "));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        clock.start();
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        const qint64 later = clock.elapsed();
        QVERIFY2(later >= testTimings().dPauseAfterId && later < testTimings().dPause,
                 qPrintable(QString::number(later)));
        QCOMPARE(rig.prompts.texts, (QStringList{message, message}));
    }

    // The box names local mode by the answer the link took, whatever panel 1 reads by then.
    void identificationInLocalMode_data() {
        QTest::addColumn<QString>("panel1Meanwhile"); // null: left as the answer wrote it
        QTest::newRow("panel 1 as answered") << QString();
        QTest::newRow("panel 1 emptied after the answer") << QString("");
        QTest::newRow("panel 1 reads Ack In after the answer") << LinkText::AckIn;
    }
    void identificationInLocalMode() {
        QFETCH(QString, panel1Meanwhile);
        LinkRig rig;
        rig.open();
        answerWith(rig, hex("06"), 5);
        rig.link.dPause.setInterval(80);
        if (!panel1Meanwhile.isNull())
            QTimer::singleShot(40, rig.line,
                               [&] { rig.link.StatBar().setPanel(1, panel1Meanwhile); });
        inChange(rig.link, [&] { rig.link.bGetID_Click(); });
        QCOMPARE(rig.panel(4), QString("Get Id Failed. "));
        QCOMPARE(rig.prompts.texts,
                 QStringList{"Local Mode detected, Interactive mode suspended."});
        QVERIFY(state().IsSendBlocked);
    }

    // ---- status wait, single read, firmware wait ----
    void statusWaitUnansweredSendsTwice() {
        LinkRig rig;
        rig.open();
        QList<qint64> times;
        QElapsedTimer clock;
        clock.start();
        rig.line->onOutput = [&](const QByteArray&) { times << clock.elapsed(); };
        state().DeviceVideoStandard = QStringLiteral("PAL"); // an earlier reply's: emptied
        inChange(rig.link, [&] { rig.link.StatusWait(VideoStatusRequest()); });
        QTest::qWait(3 * testTimings().timeRes); // nothing more goes out
        QCOMPARE(rig.line->written, (QList<QByteArray>{hex("02030F0034BA"), hex("02030F0034BA")}));
        QVERIFY2(times[1] - times[0] >= testTimings().timeRes,
                 qPrintable(QString::number(times[1] - times[0])));
        QCOMPARE(state().DeviceVideoStandard, QString());
        QVERIFY(!rig.link.timeRes.Enabled());
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void statusWaitAnswered() {
        // The tick far from the reply, so that the time taken tells the two apart also on a
        // loaded machine.
        LinkTimings timings = testTimings();
        timings.timeRes = 300;
        LinkRig rig(timings);
        rig.open();
        answerWith(rig, hex("02040F003405B4"), 5);
        QElapsedTimer clock;
        clock.start();
        inChange(rig.link, [&] { rig.link.StatusWait(VideoStatusRequest()); });
        QVERIFY(clock.elapsed() < 200); // ended by the reply, before the tick
        QCOMPARE(state().DeviceVideoStandard, QString("1080i/50"));
        QCOMPARE(rig.panel(2), QString("1080i/50"));
        QCOMPARE(rig.line->written.size(), 1);
        QVERIFY(!rig.link.timeRes.Enabled());
    }

    // A bare answer byte or a damaged frame is no status reply: the request goes out once
    // more at the tick, inside the wait. Once the wait is over its timer is stopped, so no
    // tick sends anything later; a tick outside a status wait sends nothing at all.
    void statusWaitLeavesNoTickBehind_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a bare Ack") << hex("04");
        QTest::newRow("a frame with a bad checksum") << hex("02040F003405B5");
    }
    void statusWaitLeavesNoTickBehind() {
        QFETCH(QByteArray, answer);
        LinkRig rig;
        rig.open();
        answerWith(rig, answer, 5);
        inChange(rig.link, [&] { rig.link.StatusWait(VideoStatusRequest()); });
        QVERIFY(!rig.link.timeRes.Enabled());
        const QList<QByteArray> sent = rig.line->written;
        rig.line->onOutput = {};
        QTest::qWait(2 * testTimings().timeRes);
        QCOMPARE(rig.line->written, sent);
        rig.link.timeRes.setEnabled(true);
        QTRY_VERIFY(!rig.link.timeRes.Enabled());
        QCOMPARE(rig.line->written, sent);
        QCOMPARE(state().DeviceVideoStandard, QString());
    }

    // A reply split across reads still ends the status wait with its value.
    void statusWaitAnsweredInPieces() {
        LinkRig rig;
        rig.open();
        rig.line->onOutput = [&](const QByteArray&) {
            rig.line->arriveLater(hex("0204"), 2);
            rig.line->arriveLater(hex("0F003405B4"), 15);
        };
        inChange(rig.link, [&] { rig.link.StatusWait(VideoStatusRequest()); });
        QCOMPARE(state().DeviceVideoStandard, QString("1080i/50"));
        QCOMPARE(rig.line->written.size(), 1);
    }

    void singleRead() {
        LinkRig rig;
        rig.open();
        // Only a reply already received counts.
        rig.line->onOutput = [&](const QByteArray&) {
            rig.line->arrive(hex("02040F00348534"), false);
        };
        state().VideoStatus = 7;
        bool between = false;
        QCOMPARE(inChange(rig.link,
                          [&] {
                              return rig.link.SingleRead(VideoStatusRequest(),
                                                         [&] { between = true; });
                          }),
                 0x85);
        QVERIFY(between);
        rig.line->onOutput = {};
        QCOMPARE(inChange(rig.link, [&] { return rig.link.SingleRead(VideoStatusRequest()); }), 0);
    }

    void firmwareWait() {
        LinkRig rig;
        rig.open();
        const QByteArray reply = frameOf("0F0036"
                                         "4142434445464748"
                                         "01020A"
                                         "42"
                                         "030405");
        rig.line->onOutput = [&](const QByteArray&) {
            rig.line->arriveLater(reply.left(10), 5);
            rig.line->arriveLater(reply.mid(10), 20);
        };
        inChange(rig.link, [&] { rig.link.GetFirmwareVersion(); });
        QCOMPARE(state().FirmwareVersion, QString("ABCDEFGH 01020A B 030405"));
        QVERIFY(!state().IsAwaitingFirmware);
        QCOMPARE(rig.line->written, QList<QByteArray>{hex("02040F003601B6")});
    }

    // Bytes that come while the query waits for its 21 bytes are taken when it ends, not
    // left for the next exchange to take as its answer; a version from before is gone.
    void firmwareWaitLeavesNothingBehind_data() {
        QTest::addColumn<QByteArray>("during");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<QString>("standard");
        QTest::newRow("a lone 05, no reply") << hex("05") << false << "Nack In"
                                             << "";
        QTest::newRow("a status reply, no reply") << hex("02040F003405B4") << false << ""
                                                  << "1080i/50";
        QTest::newRow("a lone 05, then the reply") << hex("05") << true << "Nack In"
                                                   << "";
        QTest::newRow("a status reply, then the reply") << hex("02040F003405B4") << true << ""
                                                        << "1080i/50";
    }
    void firmwareWaitLeavesNothingBehind() {
        QFETCH(QByteArray, during);
        QFETCH(bool, answered);
        LinkRig rig;
        rig.open();
        state().FirmwareVersion = QStringLiteral("an earlier device's");
        const QByteArray reply = frameOf("0F0036"
                                         "4142434445464748"
                                         "01020A"
                                         "52"
                                         "000000");
        bool first = true;
        rig.line->onOutput = [&](const QByteArray&) {
            if (std::exchange(first, false)) rig.line->arriveLater(during, 5);
            if (answered) rig.line->arriveLater(reply, 20);
        };
        inChange(rig.link, [&] { rig.link.GetFirmwareVersion(); });
        QCOMPARE(state().FirmwareVersion, answered ? QString("ABCDEFGH 01020A") : QString());
        QVERIFY(!state().IsAwaitingFirmware);
        QCOMPARE(rig.line->InBufferCount(), 0);
        QTEST(rig.panel(1), "panel1");
        QTEST(state().DeviceVideoStandard, "standard");
        QCOMPARE(rig.line->written.size(), answered ? 1 : testTimings().FirmwareAttempts);

        // The next command is judged by its own answer.
        rig.line->onOutput = [&](const QByteArray&) { rig.line->arrive(hex("04"), false); };
        QVERIFY(inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
    }

    void firmwareWaitUnanswered() {
        LinkRig rig;
        rig.open();
        QElapsedTimer clock;
        clock.start();
        inChange(rig.link, [&] { rig.link.GetFirmwareVersion(); });
        QVERIFY(clock.elapsed() >= testTimings().FirmwareTimer * testTimings().FirmwareAttempts);
        QCOMPARE(rig.line->written.size(), testTimings().FirmwareAttempts);
        QVERIFY(state().FirmwareVersion.isEmpty());
        QVERIFY(!state().IsAwaitingFirmware);
    }

    // ---- link buttons ----
    void openAndClose() {
        LinkRig rig;
        state().PortNumber = 3;
        rig.link.StatBar().setTInput("2,");
        rig.link.StatBar().setPanel(1, "Nack In");
        rig.link.bOpen_Click();
        QCOMPARE(rig.line->openedPorts, QList<int>{3});
        QCOMPARE(rig.panel(2), QString("Port Open "));
        QCOMPARE(rig.panel(1), QString());
        QCOMPARE(rig.link.StatBar().tInput(), QString());
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Green);
        rig.link.StatBar().setTInput("4,");
        rig.link.bOpen_Click();
        QCOMPARE(rig.panel(2), QString("Port Open Already "));
        QCOMPARE(rig.link.StatBar().tInput(), QString("4,")); // kept
        QCOMPARE(rig.line->opens, 1);
        rig.link.bClose_Click();
        QVERIFY(!rig.link.PortOpen());
        QCOMPARE(rig.panel(2), QString("Port Closed "));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        QCOMPARE(rig.link.StatBar().panel3Picture(), LinkState::OfflinePicture);
        QCOMPARE(rig.host.calls, QStringList{"setChecks off"});
        rig.link.bClose_Click();
        QCOMPARE(rig.panel(2), QString("Port Closed Already "));
        QCOMPARE(rig.host.calls, QStringList{"setChecks off"}); // interactive mode untouched
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    // A port that cannot be opened: every button that opens it says once which port, where
    // and why, and the command ends there: nothing is written, nothing waited for. With no
    // port found at start (none chosen), the port the settings choose is named, with the
    // reason the start's probe got for it.
    void openFailureEndsTheCommand_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("port");
        for (const char* button : {"Open", "Get ID", "Send", "Broad"})
            QTest::newRow(button) << QString(button) << 3;
        QTest::newRow("no port found at start") << "Get ID" << 0;
    }
    void openFailureEndsTheCommand() {
        QFETCH(QString, button);
        QFETCH(int, port);
        LinkRig rig;
        rig.line->openable = {1};
        if (port == 0) {
            rig.line->openable.clear();
            QCOMPARE(rig.link.ProbeComPorts(), QString());
        }
        state().PortNumber = qint16(port);
        rig.link.StatBar().setPanel(4, "HD7380");
        QElapsedTimer clock;
        clock.start();
        inChange(rig.link, [&] {
            if (button == "Open") rig.link.bOpen_Click();
            if (button == "Get ID") rig.link.bGetID_Click();
            if (button == "Send") rig.link.bSend_Click();
            if (button == "Broad") rig.link.bBroad_Click();
        });
        QVERIFY(clock.elapsed() < 50);
        const int named = port ? port : SettingsComPort();
        QCOMPARE(rig.prompts.texts,
                 QStringList{QString("Com%1 (%2) could not be opened: no such port")
                                 .arg(named)
                                 .arg(ComPortName(named))});
        QVERIFY(!rig.link.PortOpen());
        QVERIFY(rig.line->written.isEmpty());
        QCOMPARE(rig.panel(2), QString("Port Open Failed "));
        QCOMPARE(rig.panel(4), QString("HD7380")); // no identification was attempted
        QVERIFY(rig.panel(3).isEmpty());
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        QTest::qWait(2 * testTimings().timeRes);
        QCOMPARE(rig.prompts.texts.size(), 1); // no late box either
    }

    void broadAndSend() {
        LinkRig rig;
        inChange(rig.link, [&] { rig.link.bBroad_Click(); });
        QVERIFY(rig.link.PortOpen());
        inChange(rig.link, [&] { rig.link.bSend_Click(); });
        QCOMPARE(rig.line->written, (QList<QByteArray>{hex("02030F0022CC"), hex("02030F0021CD")}));
        QCOMPARE(rig.panel(3), QString("Mode Switched to Select"));
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void receiveEventHidesTheActivityImages() {
        LinkRig rig;
        rig.open();
        rig.link.StatBar().setImage1Visible(3, true);
        rig.link.StatBar().setPComBut(LinkState::Indicator::Yellow);
        bool hiddenBeforeRead = false;
        connect(&rig.link.StatBar(), &LinkState::changed, this, [&] {
            if (rig.panel(1) == "Ack In") hiddenBeforeRead = !rig.link.StatBar().image1Visible(3);
        });
        rig.line->arrive(hex("04"));
        QVERIFY(hiddenBeforeRead);
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Green);
    }

    void otherCommEventsDoNothing() {
        LinkRig rig;
        rig.open();
        rig.line->input = hex("04");
        rig.link.ComP1_OnComm(comEventFrame);
        rig.link.ComP1_OnComm(comEventRxOver);
        rig.link.ComP1_OnComm(1234);
        QCOMPARE(rig.panel(1), QString());
        QVERIFY(rig.link.PortOpen());
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void ctsTimeoutDuringInteractiveMode() {
        LinkRig rig;
        rig.open();
        rig.host.mnuInter = true;
        rig.host.mnuOff = false;
        rig.link.StatBar().setLinkButtonsEnabled(false);
        rig.link.ComP1_OnComm(comEventCTSTO);
        QVERIFY(!rig.link.PortOpen());
        QVERIFY(!rig.host.mnuInter);
        QVERIFY(rig.host.mnuOff);
        QCOMPARE(rig.panel(2), QString("Offline"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        QCOMPARE(rig.prompts.texts, QStringList{"CTS Timeout Transfer aborted"});
        for (int b = LinkState::bOpen; b < LinkState::ButtonCount; ++b)
            QVERIFY(rig.link.StatBar().buttonEnabled(LinkState::Button(b)));
    }

    // A vanished device goes offline: the wait ends at once, one box naming the port, its
    // path and that the program is offline (not a clear-to-send time-out).
    void vanishedDeviceGoesOffline() {
        LinkRig rig;
        rig.open();
        rig.host.mnuInter = true;
        rig.host.mnuOff = false;
        rig.line->onOutput = [&](const QByteArray&) {
            QTimer::singleShot(10, rig.line, [&] { rig.line->vanish(); });
        };
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!inChange(rig.link, [&] {
            return rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
        }));
        QVERIFY(clock.elapsed() < testTimings().dPause);
        QTRY_COMPARE(
            rig.prompts.texts,
            QStringList{QString("Com1 (%1) is no longer available. The program is offline.")
                            .arg(ComPortName(1))});
        QCOMPARE(rig.host.calls, (QStringList{"setChecks off", "stopPoll", "setModeMenuOffline"}));
        QCOMPARE(rig.host.devicesLost, 1);
        QCOMPARE(rig.panel(2), QString("Offline"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        QVERIFY(rig.host.mnuOff);
        QTest::qWait(30);
        QCOMPARE(rig.prompts.texts.size(), 1);
    }

    // The operator opens a menu as a command goes out and closes it 300 ms later; meanwhile
    // something asks for a box of the link's own: the port vanishes under the change's wait
    // (its own code finds it closed, its event comes later), the port stalls in the change's
    // drain, a broadcast notice's switch goes out, or the device sends an unknown command into
    // the wait. A menu runs no event loop, so the change goes on under it; the box still opens
    // only once the menu has closed, and once, and a lost device is offline at once.
    void ownBoxWaitsForAMenuOpenedDuringAChange_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("lost");
        QTest::newRow("port closed under the wait")
            << "vanish" << QString("Com1 (%1) is no longer available. The program is offline.")
            << true;
        QTest::newRow("port stalled") << "stall" << QString("CTS Timeout Transfer aborted") << true;
        QTest::newRow("broadcast notice's switch")
            << "notice" << QString("Broadcast Mode detected, switched to Select Mode") << false;
        QTest::newRow("unknown command inside the wait")
            << "unknown" << QString("Unknown Command  15 0 119") << false;
    }
    void ownBoxWaitsForAMenuOpenedDuringAChange() {
        QFETCH(QString, cause);
        QFETCH(QString, box);
        QFETCH(bool, lost);
        if (box.contains(QLatin1String("%1"))) box = box.arg(ComPortName(1));
        const QByteArray notice = frameOf("0F00BB");
        LinkRig rig;
        rig.open();
        rig.host.mnuInter = true;
        rig.host.mnuOff = false;
        bool menuOpen = false, menuOpened = false;
        rig.link.setModalCheck([&menuOpen] { return menuOpen; });
        QTimer menuCloses;
        menuCloses.setSingleShot(true);
        QStringList boxesWithMenuOpen;
        bool offlineWithMenuOpen = false;
        connect(&menuCloses, &QTimer::timeout, &rig.link, [&] {
            boxesWithMenuOpen = rig.prompts.texts;
            offlineWithMenuOpen =
                rig.host.devicesLost == 1 && !rig.link.PortOpen() && rig.host.mnuOff;
            menuOpen = false;
        });
        rig.line->onOutput = [&](const QByteArray&) {
            if (std::exchange(menuOpened, true)) return; // at the first command only
            menuOpen = true;
            menuCloses.start(300);
            if (cause == "vanish")
                QTimer::singleShot(20, rig.line, [&] {
                    rig.line->open_ = false;
                    QTimer::singleShot(50, rig.line,
                                       [&] { emit rig.line->OnComm(comEventPortLost); });
                });
            if (cause == "stall") rig.line->stalled = 1;
            if (cause == "notice") // still on their way when Select Mode went out
                for (int ms : {10, 40})
                    rig.line->arriveLater(notice, ms);
            if (cause == "unknown") {
                rig.line->arriveLater(hex("02030F0077") + char(0x77), 10);
                rig.line->arriveLater(hex("04"), 30);
            }
        };
        if (cause == "notice")
            rig.line->arrive(notice);
        else
            inChange(rig.link, [&] {
                rig.link.AcknowledgementWait(SetCharInserterCommand(true), rig.link.dPause);
            });
        QTRY_VERIFY_WITH_TIMEOUT(menuOpened && !menuOpen, 2000);
        QTRY_VERIFY(!rig.prompts.texts.isEmpty());
        QTest::qWait(100);
        QCOMPARE(boxesWithMenuOpen, QStringList());
        QCOMPARE(rig.prompts.texts, QStringList{box});
        QCOMPARE(offlineWithMenuOpen, lost);
        QCOMPARE(rig.host.devicesLost, lost ? 1 : 0);
        if (cause == "notice")
            QCOMPARE(rig.line->written, QList<QByteArray>{hex("02030F0021CD")}); // one switch
        QCOMPARE(rig.link.putOffCount(), 0);
    }

    void dPauseTickDisablesIt() {
        LinkRig rig;
        rig.link.dPause.setInterval(20);
        rig.link.dPause.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.link.dPause.Enabled(), 500);
        rig.link.TimerNew.setInterval(20);
        rig.link.TimerNew.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.link.TimerNew.Enabled(), 500);
    }

    void aTickIsNotEnteredAgainWhileItsHandlerLetsMessagesRun() {
        LinkTimer timer(10);
        int ticks = 0;
        int depth = 0, deepest = 0;
        connect(&timer, &LinkTimer::Timer, this, [&] {
            ++ticks;
            deepest = std::max(deepest, ++depth);
            QTest::qWait(40); // four intervals
            --depth;
            if (ticks == 2) timer.setEnabled(false);
        });
        timer.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!timer.Enabled(), 1000);
        QCOMPARE(ticks, 2);
        QCOMPARE(deepest, 1);
    }

    // ---- going offline, port probe, hardware type ----
    void closePort() {
        LinkRig rig;
        rig.open();
        rig.host.mnuInter = true;
        rig.host.mnuOff = false;
        rig.link.StatBar().setLinkButtonsEnabled(false);
        rig.link.ClosePort(1);
        QVERIFY(!rig.link.PortOpen());
        QCOMPARE(rig.host.calls, (QStringList{"setChecks off", "stopPoll", "setModeMenuOffline"}));
        QCOMPARE(rig.panel(2), QString("Offline"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        QCOMPARE(rig.link.StatBar().panel3Picture(), LinkState::OfflinePicture);
        QVERIFY(rig.host.mnuOff);
        for (int b = LinkState::bOpen; b < LinkState::ButtonCount; ++b)
            QVERIFY(rig.link.StatBar().buttonEnabled(LinkState::Button(b)));
        // Twice: nothing visible changes.
        int changes = 0;
        connect(&rig.link.StatBar(), &LinkState::changed, this, [&] { ++changes; });
        rig.link.ClosePort(9);
        QCOMPARE(changes, 0);
        QCOMPARE(rig.host.calls.count("setChecks off"), 1);
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void probe() {
        LinkRig rig;
        rig.line->openable = {1, 3};
        state().PortAvailable[2] = true; // never set back
        QCOMPARE(rig.link.ProbeComPorts(), QString("13"));
        QVERIFY(state().PortAvailable[1] && state().PortAvailable[3]);
        QVERIFY(state().PortAvailable[2]);
        QVERIFY(!state().PortAvailable[4]);
        QVERIFY(!rig.link.PortOpen());
        rig.line->openable.clear();
        resetState();
        QCOMPARE(rig.link.ProbeComPorts(), QString());
        for (int n = 1; n <= 16; ++n)
            QVERIFY(!state().PortAvailable[n]);
    }

    void hardwareType() {
        LinkRig rig;
        rig.link.SetHD7380Q();
        QCOMPARE(state().CurrentHardwareType, QString("HD7380Q"));
        QVERIFY(rig.host.frames);
        rig.link.SetHD7380();
        QCOMPARE(state().CurrentHardwareType, QString("HD7380"));
        QVERIFY(!rig.host.frames);
    }
};

// Its own settings folder: the port names it expects are the defaults, whatever another test
// running beside it maps "Com1" to.
int main(int argc, char* argv[]) {
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    ExchangeTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_device_exchange.moc"
