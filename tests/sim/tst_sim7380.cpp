// The simulated 7380 itself, driven through its slave side with plain reads and writes.

#include "Sim7380.h"
#include "support/SanitizerReport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using qm::sim::Answer;
using qm::sim::Sim7380;

namespace {
QByteArray hex(const char* t) {
    return QByteArray::fromHex(t);
}

// The program's side of the line.
struct Port {
    int fd = -1;
    explicit Port(const QString& path) {
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~Port() {
        if (fd >= 0) ::close(fd);
    }
    void write(const QByteArray& b) const {
        QCOMPARE(::write(fd, b.constData(), b.size()), b.size());
    }
    // Reads until `count` bytes came or `ms` passed; each read's size is kept in `reads`.
    QByteArray read(int count, int ms, QList<int>* reads = nullptr) const {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < ms) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(ms - clock.elapsed())) <= 0) break;
            char buf[64];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, int(n));
            if (reads) *reads << int(n);
        }
        return got;
    }
};
} // namespace

class SimTest : public QObject {
    Q_OBJECT
    Sim7380 sim_;
private slots:
    void initTestCase() { QVERIFY(sim_.start()); }
    void init() {
        sim_.reset();
        sim_.clearRecord();
    }

    void framing() {
        QCOMPARE(Sim7380::frame(hex("0F0021")), hex("02030F0021CD"));
        QCOMPARE(Sim7380::frame(hex("0F00C00302FFFFFFFF")), hex("02090F00C00302FFFFFFFF27"));
    }

    void answersCommandsWithAckByDefault() {
        Port port(sim_.slavePath());
        port.write(hex("0204020822"
                       "01CF"));
        QCOMPARE(port.read(1, 500), hex("04"));
        QCOMPARE(sim_.frames(), QList<QByteArray>{hex("0204020822"
                                                      "01CF")});
    }

    void scriptedAnswersAndDelay() {
        Port port(sim_.slavePath());
        sim_.setAnswer(0x22, Answer::Nack, 50, 0x02);
        sim_.setAnswer(0x23, Answer::LocalMode);
        sim_.setAnswer(0x24, Answer::Silent);
        QElapsedTimer clock;
        clock.start();
        port.write(Sim7380::frame(hex("02082201")));
        QCOMPARE(port.read(1, 500), hex("05"));
        QVERIFY(clock.elapsed() >= 49);
        port.write(Sim7380::frame(hex("02082301")));
        QCOMPARE(port.read(1, 500), hex("06"));
        port.write(Sim7380::frame(hex("0208240100")));
        QCOMPARE(port.read(1, 100), QByteArray());
        port.write(Sim7380::frame(hex("0F0022"))); // 0x22 of another unit: default Ack
        QCOMPARE(port.read(1, 500), hex("04"));
        QCOMPARE(sim_.frameCount(), 4);
    }

    void requests() {
        Port port(sim_.slavePath());
        sim_.setIdentity(hex("20"));
        sim_.setVideoStatus(0xC7);
        sim_.setFirmware(hex("414243444546474801020A42030405"));
        sim_.setDefaultAnswer(Answer::Nack); // for commands only
        port.write(hex("02030F0035B9"));
        QCOMPARE(port.read(7, 500), Sim7380::frame(hex("0F003520")));
        port.write(hex("02030F0034BA"));
        QCOMPARE(port.read(7, 500), Sim7380::frame(hex("0F0034C7")));
        port.write(hex("02040F003601B6"));
        const QByteArray fw = port.read(21, 500);
        QCOMPARE(fw.size(), 21);
        QCOMPARE(fw, Sim7380::frame(hex("0F0036414243444546474801020A42030405")));
        sim_.setAnswer(0x35, Answer::LocalMode, 0, 0x0F);
        port.write(hex("02030F0035B9"));
        QCOMPARE(port.read(1, 500), hex("06"));
    }

    // Like the device: by default automatic, video present, "1080i/60"; then the standard
    // and the selection mode it is sent.
    void followsTheStandardAndModeItIsSent() {
        Port port(sim_.slavePath());
        const auto status = [&] {
            port.write(hex("02030F0034BA"));
            return port.read(7, 500);
        };
        QCOMPARE(status(), Sim7380::frame(hex("0F003404")));
        port.write(Sim7380::frame(hex("0F00C0000001000000"))); // manual
        QCOMPARE(port.read(1, 500), hex("04"));
        port.write(Sim7380::frame(hex("0F002402"))); // PAL
        QCOMPARE(port.read(1, 500), hex("04"));
        QCOMPARE(status(), Sim7380::frame(hex("0F003482")));
        sim_.setVideoStatus(0xC5); // no video: kept when the standard changes
        port.write(Sim7380::frame(hex("0F002408")));
        port.write(Sim7380::frame(hex("0F00C0000100000000"))); // another parameter: no change
        QCOMPARE(port.read(2, 500), hex("0404"));
        QCOMPARE(status(), Sim7380::frame(hex("0F0034C8")));
        port.write(Sim7380::frame(hex("0F00C0000000000000"))); // automatic
        QCOMPARE(port.read(1, 500), hex("04"));
        QCOMPARE(status(), Sim7380::frame(hex("0F003448")));
    }

    void badChecksumJunkAndFrameInPieces() {
        Port port(sim_.slavePath());
        port.write(hex("FF02030F0021CE")); // junk, then a bad checksum: not answered
        QCOMPARE(port.read(1, 80), QByteArray());
        port.write(hex("02030F")); // a frame in two writes
        QTest::qWait(20);
        port.write(hex("0021CD"));
        QCOMPARE(port.read(1, 500), hex("04"));
        QCOMPARE(sim_.junk(), hex("FF"));
        QCOMPARE(sim_.badFrames(), QList<QByteArray>{hex("02030F0021CE")});
        QCOMPARE(sim_.frames(), QList<QByteArray>{hex("02030F0021CD")});
    }

    void splitReplyAndRawBytes() {
        Port port(sim_.slavePath());
        // Gaps a loaded machine cannot close: a reader late by less than that still reads
        // each piece on its own.
        constexpr int GapMs = 150;
        sim_.setReplySplit({2, 2}, GapMs);
        // Timed from before the write: the simulator may take the request before the next line
        // runs, so a clock started after the write could see less than the two gaps.
        QElapsedTimer clock;
        clock.start();
        port.write(hex("02030F0034BA"));
        QList<int> reads;
        QCOMPARE(port.read(7, 2000, &reads), Sim7380::frame(hex("0F003404")));
        QCOMPARE(reads, (QList<int>{2, 2, 3}));
        QVERIFY(clock.elapsed() >= 2 * GapMs - 1);
        sim_.setReplySplit({}, 0);
        sim_.sendRaw(hex("0102"));
        QCOMPARE(port.read(2, 500), hex("0102"));
        sim_.sendBroadcastNotice();
        QCOMPARE(port.read(6, 500), Sim7380::frame(hex("0F00BB")));
        sim_.sendPieces({hex("02"), hex("030F")}, 20);
        QCOMPARE(port.read(3, 500), hex("02030F"));
    }

    // In broadcast mode it repeats its notice at its interval until it receives Select Mode;
    // the Broadcast Mode command starts it, after its Ack.
    void broadcastModeRepeatsUntilSelectMode_data() {
        QTest::addColumn<bool>("byCommand");
        QTest::newRow("Broadcast Mode command") << true;
        QTest::newRow("started in it") << false;
    }
    void broadcastModeRepeatsUntilSelectMode() {
        QFETCH(bool, byCommand);
        const QByteArray notice = Sim7380::frame(hex("0F00BB"));
        Port port(sim_.slavePath());
        sim_.setBroadcastInterval(30);
        QElapsedTimer clock;
        clock.start();
        if (byCommand) {
            port.write(hex("02030F0022CC"));
            QCOMPARE(port.read(1, 500), hex("04"));
        } else {
            sim_.startBroadcasting();
        }
        QVERIFY(sim_.broadcasting());
        QCOMPARE(port.read(3 * notice.size(), 1000), notice.repeated(3));
        QVERIFY(clock.elapsed() >= 85);
        port.write(hex("02030F0021CD"));
        const QByteArray after = port.read(100, 150);
        QVERIFY2(after.endsWith(hex("04")), after.toHex().constData());
        QCOMPARE(after.size() % notice.size(), 1); // notices sent before it, none after it
        QVERIFY(!sim_.broadcasting());
        QCOMPARE(port.read(1, 100), QByteArray());
    }

    void noiseAndRawAnswers() {
        Port port(sim_.slavePath());
        sim_.setNoise(hex("FF13"));
        sim_.setNoise(hex("02"), 0x34);
        sim_.setRawAnswer(0x35, hex("02040F003502C0")); // a bad checksum
        port.write(hex("02030F0034BA"));
        QCOMPARE(port.read(10, 500), hex("FF1302") + Sim7380::frame(hex("0F003404")));
        port.write(hex("02030F0035B9"));
        QCOMPARE(port.read(9, 500), hex("FF1302040F003502C0"));
        port.write(Sim7380::frame(hex("02082301")));
        QCOMPARE(port.read(3, 500), hex("FF1304"));
        sim_.setNoise({});
        sim_.setNoise({}, 0x34);
        sim_.setRawAnswer(0x35, {});
        port.write(hex("02030F0035B9"));
        QCOMPARE(port.read(7, 500), Sim7380::frame(hex("0F003502")));
    }

    void hangUp() {
        Sim7380 doomed;
        QVERIFY(doomed.start());
        Port port(doomed.slavePath());
        doomed.hangUp();
        QTest::qWait(20);
        pollfd p{port.fd, POLLIN, 0};
        QVERIFY(::poll(&p, 1, 200) == 1);
        QVERIFY(p.revents & (POLLHUP | POLLERR));
        char c;
        QVERIFY(::read(port.fd, &c, 1) <= 0); // EIO: the device is gone
    }

    // The executable's --link: a link left by an earlier run is replaced by one to the new
    // slave side, which answers through it; Ctrl+C removes it. Anything else at the path is
    // kept and the simulator does not start.
    void linkOption() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath("ttySIM");
        QVERIFY(QFile::link(dir.filePath("gone"), link));
        QProcess sim;
        sim.start(qEnvironmentVariable("QM_BIN_DIR") + "/sim7380", {"--link", link});
        QVERIFY(sim.waitForStarted(5000));
        while (!sim.canReadLine() && sim.waitForReadyRead(5000)) {
        }
        QVERIFY(sim.readLine().startsWith((link + " -> /dev/").toLocal8Bit()));
        QVERIFY(QFileInfo(link).symLinkTarget().startsWith("/dev/"));
        {
            Port port(link);
            port.write(hex("02030F0035B9"));
            QCOMPARE(port.read(7, 1000), Sim7380::frame(hex("0F003502")));
        }
        QCOMPARE(::kill(pid_t(sim.processId()), SIGINT), 0);
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qm::test::sanitizerReport(sim.readAllStandardError()), QString());
        QCOMPARE(sim.exitCode(), 0);
        QVERIFY(!QFileInfo(link).isSymLink());

        const QString plain = dir.filePath("notes");
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        sim.start(qEnvironmentVariable("QM_BIN_DIR") + "/sim7380", {"--link", plain});
        QVERIFY(sim.waitForFinished(5000));
        // Refused with its own message and code, not ended by a sanitizer on the way.
        const QByteArray refusal = sim.readAllStandardError();
        QCOMPARE(qm::test::sanitizerReport(refusal), QString());
        QCOMPARE(sim.exitCode(), 1);
        QVERIFY(refusal.contains("not a symbolic link"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
    }

    void cleanupTestCase() { sim_.stop(); }
};

QTEST_GUILESS_MAIN(SimTest)
#include "tst_sim7380.moc"
