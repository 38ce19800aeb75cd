// The About box against the simulated 7380: its texts offline and in interactive mode, the
// firmware query (answered, never answered, a version seen before, other bytes arriving
// meanwhile), the poll held off while the box is loaded, one box at a time, OK and Escape,
// and the System Info button.
#include "InteractiveFixture.h"
#include "model/Loaders.h"
#include "platform/SystemInformation.h"
#include "ui/main/FrmAbout.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {

const QByteArray FirmwareFrame = framed(FirmwareVersionRequest());
// The simulator's firmware reply: "ABCDEFGH", version 01 02 0A, release type "R".
const QString SimFirmware = QStringLiteral("ABCDEFGH 01020A");
constexpr int FirmwareWaitMs = 150;

int firmwareFrames(const QList<QByteArray>& frames) {
    return int(frames.count(FirmwareFrame));
}

// Closes the box of the moment and lets it go.
void closeAbout() {
    if (FrmAbout* box = FrmAbout::loaded()) box->done(QDialog::Rejected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    FrmAbout* openAbout() {
        w().mnuAbout->trigger();
        return FrmAbout::loaded();
    }

private slots:
    void initTestCase() {
        useShortTimings();
        uiTimings().link.FirmwareTimer = FirmwareWaitMs;
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
        rig.sim.clearRecord();
    }

    void cleanup() { closeAbout(); }

    // Offline: the versions, "####" for the firmware, nothing sent; a small fixed dialog of
    // its own, not modal.
    void offlineSendsNothing() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.clearRecord();
        QPointer<FrmAbout> box = openAbout();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("About 7380-Quillomark"));
        QCOMPARE(box->lblTitle->text(), QStringLiteral("7380-Quillomark"));
        QVERIFY(QRegularExpression(QStringLiteral("^Release \\d+\\.\\d+\\.\\d+$"))
                    .match(box->lblVersion->text())
                    .hasMatch());
        QVERIFY(!GetDBVersion().isEmpty());
        QCOMPARE(box->lblDatabase->text(), QStringLiteral("Database Version: ") + GetDBVersion());
        QCOMPARE(box->lblFirmWare->text(), QStringLiteral("FirmWare Version: ####"));
        QCOMPARE(rig.framesAfter(), QList<QByteArray>());
        QVERIFY(!box->isModal() && !box->parentWidget());
        QCOMPARE(box->minimumSize(), box->maximumSize());
        QVERIFY(box->cmdOK->isDefault());
        QVERIFY(!state().IsPollAllowed);

        box->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box.isNull());
        QVERIFY(!FrmAbout::loaded());
        QVERIFY(state().IsPollAllowed);
        QCOMPARE(rig.boxes, QStringList());
    }

    // Interactive: the box opens once the device's reply is in. While the box loads, a tick
    // of the poll finds it held off and sends nothing.
    void interactiveShowsTheDevicesFirmware() {
        rig.loadInteractive();
        rig.sim.setAnswer(FirmwareVersionCode, sim::Answer::Reply, 40);
        bool allowedDuringQuery = true;
        QTimer::singleShot(5, &w(), [&] {
            allowedDuringQuery = state().IsPollAllowed;
            w().InterTime_Timer();
        });
        QPointer<FrmAbout> box = openAbout();
        QVERIFY(box && box->isVisible());
        QVERIFY(!allowedDuringQuery);
        QCOMPARE(box->lblFirmWare->text(), QStringLiteral("FirmWare Version: ") + SimFirmware);
        QCOMPARE(rig.framesAfter(), QList<QByteArray>{FirmwareFrame});
        QVERIFY(!state().IsAwaitingFirmware);

        QTest::keyClick(box, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box.isNull());
        QVERIFY(state().IsPollAllowed);
        QCOMPARE(rig.boxes, QStringList());
    }

    // A device that never answers: a bounded number of attempts, then an empty version.
    void silentDeviceGivesUp() {
        rig.loadInteractive();
        rig.sim.setAnswer(FirmwareVersionCode, sim::Answer::Silent);
        QElapsedTimer clock;
        clock.start();
        FrmAbout* box = openAbout();
        const qint64 elapsed = clock.elapsed();
        const int attempts = uiTimings().link.FirmwareAttempts;
        QVERIFY(attempts >= 1);
        QVERIFY2(elapsed >= attempts * FirmwareWaitMs - 10, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < attempts * FirmwareWaitMs + 1000, qPrintable(QString::number(elapsed)));
        QCOMPARE(box->lblFirmWare->text(), QStringLiteral("FirmWare Version: "));
        QCOMPARE(firmwareFrames(rig.framesAfter()), attempts);
        QVERIFY(!state().IsAwaitingFirmware);
        QCOMPARE(rig.boxes, QStringList());
    }

    // A version received at an earlier opening is not shown for a device that keeps silent
    // this time (another device, or one that stopped answering): the version is unknown.
    void versionSeenBeforeIsNotShownAgain() {
        rig.loadInteractive();
        openAbout();
        closeAbout();
        rig.settle();
        QCOMPARE(state().FirmwareVersion, SimFirmware);
        rig.sim.clearRecord();
        rig.sim.setAnswer(FirmwareVersionCode, sim::Answer::Silent);
        FrmAbout* box = openAbout();
        QCOMPARE(box->lblFirmWare->text(), QStringLiteral("FirmWare Version: "));
        QCOMPARE(firmwareFrames(rig.framesAfter()), uiTimings().link.FirmwareAttempts);
        QCOMPARE(rig.boxes, QStringList());
    }

    // What the device sends while the query waits for its long reply is taken when the query
    // ends, not left waiting for the next exchange to take as its answer.
    void bytesDuringTheQueryAreTakenAfterIt_data() {
        QTest::addColumn<QByteArray>("during");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<QString>("panel2");
        const QByteArray nack = QByteArray::fromHex("05");
        const QByteArray status = QByteArray::fromHex("02040F003405B4"); // "1080i/50"
        QTest::newRow("05, no reply") << nack << false << "Nack In"
                                      << "1080i/60";
        QTest::newRow("05, then the reply") << nack << true << "Nack In"
                                            << "1080i/60";
        QTest::newRow("status reply, no reply") << status << false << "Ack In"
                                                << "1080i/50";
        QTest::newRow("status reply, then the reply") << status << true << "Ack In"
                                                      << "1080i/50";
    }
    void bytesDuringTheQueryAreTakenAfterIt() {
        QFETCH(QByteArray, during);
        QFETCH(bool, answered);
        rig.loadInteractive();
        w().setPanelText(1, LinkText::AckIn);
        QCOMPARE(w().panelText(2), QStringLiteral("1080i/60"));
        if (answered)
            rig.sim.setAnswer(FirmwareVersionCode, sim::Answer::Reply, 60);
        else
            rig.sim.setAnswer(FirmwareVersionCode, sim::Answer::Silent);
        rig.sim.sendRaw(during, 20);
        FrmAbout* box = openAbout();
        QCOMPARE(w().link.ComP1().InBufferCount(), 0);
        QCOMPARE(box->lblFirmWare->text(),
                 QStringLiteral("FirmWare Version: ") + (answered ? SimFirmware : QString()));
        QTEST(w().panelText(1), "panel1");
        QTEST(w().panelText(2), "panel2");
        QCOMPARE(rig.boxes, QStringList());
    }

    // Opening it again while it is open only brings it forward; after a close it is made
    // afresh.
    void oneBoxAtATime() {
        rig.loadInteractive();
        QPointer<FrmAbout> first = openAbout();
        rig.sim.clearRecord();
        QCOMPARE(openAbout(), first.data());
        QCOMPARE(rig.framesAfter(), QList<QByteArray>());
        closeAbout();
        QVERIFY(first.isNull());
        FrmAbout* second = openAbout();
        QVERIFY(second && second->isVisible());
        QCOMPARE(firmwareFrames(rig.framesAfter()), 1);
    }

    // System Info starts the first desktop tool found on the PATH, or says there is none;
    // the box stays open either way.
    void systemInfo_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("tool on the PATH") << true;
        QTest::newRow("no tool") << false;
    }
    void systemInfo() {
        QFETCH(bool, installed);
        rig.load(QStringLiteral("Off"), false);
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        if (installed) {
            QFile tool(bin.filePath(systemInfoToolNames().last()));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write("#!/bin/sh\n: > \"${0%/*}/started\"\n"); // no PATH needed
            tool.close();
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8());
        FrmAbout* box = openAbout();
        box->cmdSysInfo->click();
        qputenv("PATH", path);
        if (installed) {
            QTRY_VERIFY(QFile::exists(marker));
            QCOMPARE(rig.boxes, QStringList());
        } else {
            QCOMPARE(rig.boxes,
                     QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
        }
        QVERIFY(FrmAbout::loaded() == box && box->isVisible());
    }
};

QM_UI_TEST_MAIN(AboutTest)
#include "tst_about.moc"
