// The About box against the simulated 7380: its texts offline and in interactive mode, the
// firmware query (answered, never answered, a version seen before), the poll held off while
// the box is loaded, one box at a time, OK and Escape, and the System Info button.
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

    // A version received at an earlier opening: one attempt, and the latest text shows even
    // when the device keeps silent this time.
    void versionSeenBeforeTakesOneAttempt() {
        rig.loadInteractive();
        openAbout();
        closeAbout();
        rig.settle();
        rig.sim.clearRecord();
        rig.sim.setAnswer(FirmwareVersionCode, sim::Answer::Silent);
        FrmAbout* box = openAbout();
        QCOMPARE(box->lblFirmWare->text(), QStringLiteral("FirmWare Version: ") + SimFirmware);
        QCOMPARE(firmwareFrames(rig.framesAfter()), 1);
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
