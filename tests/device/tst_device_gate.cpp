// The gate's check of every exchange start, as the program runs it: an exchange begun outside
// every change, or by a handler inside another exchange's wait, sends nothing, counts as not
// acknowledged and is logged once; the exchange that waits keeps its own answer. With the
// strict gate of the other tests (QM_STRICT_LINK_GATE) the same start ends the run.
#include "LinkFixture.h"
#include "device/Commands.h"

#include <QProcess>
#include <QTest>
#include <cstdio>

using namespace qm;
using namespace qm::test;

namespace {

QStringList gateMessages;

void recordGateMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg && text.startsWith(QLatin1String("device link:")))
        gateMessages << text;
}

constexpr quint8 Ack = 0x04;
constexpr quint8 Nack = 0x05;

} // namespace

class DeviceGateTest : public QObject {
    Q_OBJECT

    // This process starts itself again with the strict gate to see the run end.
    static bool isStrictChild() { return qEnvironmentVariableIsSet("QM_GATE_STRICT_CHILD"); }

private slots:
    void initTestCase() {
        if (!isStrictChild()) qunsetenv("QM_STRICT_LINK_GATE"); // the program's behaviour
        qInstallMessageHandler(recordGateMessages);
    }

    void init() { gateMessages.clear(); }

    // A pattern started outside every change, or from a timer inside a change's
    // acknowledgement wait. The device refuses the waiting command and would acknowledge the
    // nested one at once: that Ack is never taken for the refused command.
    void exchangesBegunOutsideTheGateSendNothing_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("pattern");
        for (const char* where : {"outside every change", "inside another's wait"})
            for (const char* pattern : {"SendPacket", "AcknowledgementWait", "StatusWait"})
                QTest::addRow("%s, %s", where, pattern) << where << pattern;
    }
    void exchangesBegunOutsideTheGateSendNothing() {
        QFETCH(QString, where);
        QFETCH(QString, pattern);
        LinkRig rig;
        rig.open();
        rig.line->onOutput = [&rig](const QByteArray&) {
            // The first command is refused late; any later one acknowledged at once.
            if (rig.line->written.size() == 1)
                rig.line->arriveLater(QByteArray(1, char(Nack)), 120);
            else
                rig.line->arriveLater(QByteArray(1, char(Ack)), 0);
        };
        const CommandList nested = SelectModeCommand();
        bool nestedResult = true;
        bool nestedRan = false;
        const auto start = [&] {
            nestedRan = true;
            if (pattern == "SendPacket") nestedResult = rig.link.SendPacket(nested);
            if (pattern == "AcknowledgementWait")
                nestedResult = rig.link.AcknowledgementWait(nested, rig.link.TimerNew);
            if (pattern == "StatusWait") {
                rig.link.StatusWait(VideoStatusRequest());
                nestedResult = false;
            }
        };

        if (where == "outside every change") {
            start();
            QVERIFY(rig.line->written.isEmpty());
        } else {
            QTimer::singleShot(30, rig.line, start);
            const bool acknowledged = inChange(rig.link, [&] {
                return rig.link.AcknowledgementWait(SetCharSizeCommand(1), rig.link.dPause);
            });
            QVERIFY(nestedRan);
            QVERIFY2(!acknowledged, "the refused command's wait took another's Ack");
            QCOMPARE(rig.panel(1), LinkText::NackIn);
            QCOMPARE(rig.line->written.size(), 1); // only the waiting command
        }
        QVERIFY(!nestedResult);
        QVERIFY(!rig.link.LastAcknowledged());
        QVERIFY(!rig.link.ExchangeInProgress());
        QCOMPARE(gateMessages.size(), 1);
        QCOMPARE(rig.host.devicesLost, 0); // not the device's silence
        QCOMPARE(rig.prompts.texts, QStringList());
    }

    // With the strict gate of the tests, a start inside another exchange's wait ends the run
    // at once.
    void strictGateEndsTheRun() {
        if (isStrictChild()) {
            // The test log is buffered and lost when the run ends at once: the child says the
            // violation on the unbuffered error output.
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
            });
            LinkRig rig;
            rig.open();
            rig.line->onOutput = [&rig](const QByteArray&) {
                rig.line->arriveLater(QByteArray(1, char(Ack)), 100);
            };
            QTimer::singleShot(20, rig.line, [&rig] { rig.link.SendPacket(SelectModeCommand()); });
            inChange(rig.link, [&rig] {
                return rig.link.AcknowledgementWait(SetCharSizeCommand(1), rig.link.dPause);
            });
            return; // not reached
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QM_STRICT_LINK_GATE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QM_GATE_STRICT_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("strictGateEndsTheRun")});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(child.readAllStandardError().contains(
            "an exchange began inside another exchange's wait or box"));
    }
};

QTEST_GUILESS_MAIN(DeviceGateTest)
#include "tst_device_gate.moc"
