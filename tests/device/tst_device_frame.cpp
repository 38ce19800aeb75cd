// The frame and frame writer, and the command catalogue.

#include "LinkFixture.h"
#include "device/Commands.h"

#include <QElapsedTimer>
#include <QTest>

using namespace qm;
using namespace qm::test;

// Qt Test slots run in declaration order, each with a fresh LinkRig where one is used, so no link
// state carries between tests except what state() exposes.
class FrameTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs command elements with the full frame: a leading 02, a length byte equal to
    // the element count, the elements, then one checksum byte.
    void workedFrames_data() {
        QTest::addColumn<QList<int>>("command");
        QTest::addColumn<QByteArray>("frame");
        // Worked checksum: 03+0F+00+21 = 0x33; 0x100-0x33 = 0xCD, so the bytes after the leading
        // 02 total exactly 0x100.
        QTest::newRow("SelectModeCommand") << QList<int>{0x0F, 0x00, 0x21} << hex("02030F0021CD");
        QTest::newRow("VideoStatusRequest") << QList<int>{0x0F, 0x00, 0x34} << hex("02030F0034BA");
        QTest::newRow("IdentificationRequest")
            << QList<int>{0x0F, 0x00, 0x35} << hex("02030F0035B9");
        // The length byte follows the element count: four elements give 04, and 04+0F+00+36+01 =
        // 0x4A, so the checksum is 0xB6.
        QTest::newRow("FirmwareVersionRequest")
            << QList<int>{0x0F, 0x00, 0x36, 0x01} << hex("02040F003601B6");
        QTest::newRow("SetCharInserterCommand on") << QList<int>{0x02, 0x08, 0x22, 0x01}
                                                   << hex("0204020822"
                                                          "01CF");
        QTest::newRow("SetParameterCommand 3/2 = -1")
            << QList<int>{0x0F, 0x00, 0xC0, 0x03, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}
            << hex("02090F00C00302FFFFFFFF27");
        QTest::newRow("VideoStatusReply 05")
            << QList<int>{0x0F, 0x00, 0x34, 0x05} << hex("02040F003405B4");
    }
    void workedFrames() {
        QFETCH(QList<int>, command);
        QFETCH(QByteArray, frame);
        // Both sides are compared as spaced hex so that a failure prints readable bytes rather
        // than raw binary.
        QCOMPARE(DeviceLink::BuildFrame(command).toHex(' '), frame.toHex(' '));
        // Every valid frame sums to 0 modulo 256 over bytes 1 to the end.
        int sum = 0;
        // The loop starts at index 1 because the leading 02 is outside the checksum.
        for (int i = 1; i < frame.size(); ++i)
            sum += quint8(frame[i]);
        QCOMPARE(sum % 256, 0);
    }

    void negativeAndUnsetElements() {
        // -1 goes out as FF, -256 as 00; an unset element (0) as 00.
        const QByteArray f = DeviceLink::BuildFrame(QList<int>{0x0F, 0x00, 0xC0, -1, -256, 0});
        // Only each element's low byte is sent: -1 gives FF and -256 gives 00. Check: 06+0F+C0+FF
        // = 0x1D4, whose low byte is D4, and 0x100-0xD4 = 0x2C.
        QCOMPARE(f.toHex(' '), QByteArray("02 06 0f 00 c0 ff 00 00 2c"));
        // A sized QList<quint8> value-initialises its elements, so element 3 is 00. The frame's
        // checksum is then 0x100-(04+02+08+22) = 0xD0.
        QList<quint8> sized(4); // sized anew, element 3 left unset
        sized[0] = 0x02;
        sized[1] = 0x08;
        sized[2] = 0x22;
        QCOMPARE(DeviceLink::BuildFrame(sized).toHex(), QByteArray("0204020822"
                                                                   "00d0"));
    }

    void openPortWritesOneFrame() {
        LinkRig rig;
        rig.open();
        // inChange runs SendPacket within a change and returns its result; the gate test shows
        // that an exchange started outside any change writes nothing.
        QVERIFY(inChange(rig.link, [&] { return rig.link.SendPacket(SelectModeCommand()); }));
        // The whole frame must go out in a single write, never byte by byte.
        QCOMPARE(rig.line->written.size(), 1);               // one write, the whole frame
        QCOMPARE(state().CommandBytes, SelectModeCommand()); // the last command sent
        QCOMPARE(rig.line->written[0], hex("02030F0021CD"));
        QCOMPARE(state().FrameBuffer, hex("02030F0021CD"));
        QCOMPARE(rig.panel(3), QString("Packet Out"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Yellow);
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    // Nothing is written to a closed port, and the command is not taken as sent: the operator
    // gets one box and the device is lost for the change (panel 1 still reads "Ack In").
    void closedPortIsNotAcknowledged() {
        LinkRig rig;
        // The starting state has the buttons disabled and image 1 shown, so the asserts below
        // prove the closed-port path re-enables every button from bOpen on and hides the image.
        rig.link.StatBar().setLinkButtonsEnabled(false); // as Send Setup leaves them
        rig.link.StatBar().setImage1Visible(2, true);
        QVERIFY(
            !inChange(rig.link, [&] { return rig.link.SendPacket(SetCharInserterCommand(true)); }));
        QVERIFY(rig.line->written.isEmpty());
        QCOMPARE(state().FrameBuffer, hex("0204020822"
                                          "01CF")); // built all the same
        QCOMPARE(rig.panel(2), QString("Port Closed"));
        QCOMPARE(rig.panel(1), QString("Ack In"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red);
        QCOMPARE(rig.link.StatBar().panel3Picture(), LinkState::OfflinePicture);
        QVERIFY(!rig.link.StatBar().image1Visible(2));
        QCOMPARE(rig.prompts.texts, QStringList{"Open Com Port before sending cmmands."});
        QCOMPARE(rig.host.devicesLost, 1);
        for (int b = LinkState::bOpen; b < LinkState::ButtonCount; ++b)
            QVERIFY(rig.link.StatBar().buttonEnabled(LinkState::Button(b)));
    }

    // The drain is bounded; a stalled port takes the clear-to-send timeout path once.
    void stalledPortTakesTheCtsPathOnce() {
        LinkRig rig;
        rig.open();
        rig.host.mnuInter = true;
        rig.host.mnuOff = false;
        // The line is made to stall so that draining the output never completes before the drain
        // timeout.
        rig.line->stalled = 6;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!inChange(rig.link, [&] { return rig.link.SendPacket(SelectModeCommand()); }));
        const qint64 took = clock.elapsed();
        // The lower bound allows 5 ms of timer slack below DrainTimeout; the upper bound proves
        // the wait is bounded and does not hang.
        QVERIFY2(took >= testTimings().DrainTimeout - 5 && took < 1000,
                 qPrintable(QString::number(took)));
        QVERIFY(!rig.link.PortOpen());
        QCOMPARE(rig.prompts.texts, QStringList{"CTS Timeout Transfer aborted"});
        QCOMPARE(rig.panel(2), QString("Offline"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Red); // not yellow after
        // The host calls must come in this order: checks off, then polling stopped, then the mode
        // menu set offline.
        QCOMPARE(rig.host.calls, (QStringList{"setChecks off", "stopPoll", "setModeMenuOffline"}));
        QVERIFY(rig.host.mnuOff);
        QCOMPARE(rig.host.devicesLost, 1);
        // Nothing further happens later.
        QTest::qWait(50);
        QCOMPARE(rig.prompts.texts.size(), 1);
    }

    void catalogue() {
        // The parameter value is packed as four little-endian bytes: 300 = 0x012C gives 2C 01 00
        // 00, and -1 gives FF FF FF FF.
        QCOMPARE(SetParameterCommand(5, 3, 300),
                 (CommandList{0x0F, 0x00, 0xC0, 0x05, 0x03, 0x2C, 0x01, 0x00, 0x00}));
        QCOMPARE(SetParameterCommand(3, 2, -1),
                 (CommandList{0x0F, 0x00, 0xC0, 0x03, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}));
        // Here the duration goes out as two bytes, high byte first: 300 gives 01 2C.
        QCOMPARE(SetSlateDurationCommand(300), (CommandList{0x02, 0x08, 0x24, 0x01, 0x2C}));
        // Standard selection uses the same layout as SetParameterCommand with parameter 0/0 and
        // the standard as the value.
        QCOMPARE(StandardSelectModeCommand(1),
                 (CommandList{0x0F, 0x00, 0xC0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
        QCOMPARE(SetWhiteFlagLineCommand(19), (CommandList{0x01, 0x05, 0xA9, 19, 19}));
        QCOMPARE(SetVitcLinesCommand(14, 16, 0, 0, 0, 0),
                 (CommandList{0x01, 0x05, 0xA3, 14, 16, 0, 0, 0, 0}));
        QCOMPARE(SetInputAssignmentCommand(TargetV3UB, 7),
                 (CommandList{0x01, 0x05, 0xA0, 0x36, 7}));
        QCOMPARE(SetWindowTextCommand("AB"), (CommandList{0x02, 0x08, 0x28, 0x0E, 'A', 'B'}));
        QCOMPARE(SetDownConverterControlCommand(1, 2, 3), (CommandList{0x02, 0x08, 0x2D, 1, 2, 3}));
        QCOMPARE(SetSdiProgramOutCommand(4), (CommandList{0x02, 0x08, 0x2E, 4}));
        QCOMPARE(FirmwareVersionRequest(), (CommandList{0x0F, 0x00, 0x36, 0x01}));
        QCOMPARE(StandardName(5), QString("1080i/50"));
        // An unknown standard code gives an empty name rather than failing.
        QCOMPARE(StandardName(9), QString());
        QCOMPARE(StandardCodeOf("720p/60"), 8);
        struct Row {
            QString Description;
            qint16 Code;
        };
        const QList<Row> rows{{"Small", 3}, {"Large", 7}, {"Large", 9}};
        // CodeOf returns the first row whose description matches, so "Large" gives 7, not 9.
        QCOMPARE(int(CodeOf(rows, "Large")), 7);
        QCOMPARE(int(CodeOf(rows, "large")), 0); // exact, case-sensitive; no match sends 00
    }
};

// QTEST_GUILESS_MAIN runs under QCoreApplication, and the moc include is required because Q_OBJECT
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(FrameTest)
#include "tst_device_frame.moc"
