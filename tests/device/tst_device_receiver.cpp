// The receiver, dispatch and reply handlers, on an in-process line.

#include "LinkFixture.h"
#include "device/Commands.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace qm;
using namespace qm::test;

namespace {
QByteArray frameOf(const char* body) {
    const QByteArray b = QByteArray::fromHex(body);
    return DeviceLink::BuildFrame(QList<quint8>(b.begin(), b.end()));
}

// The device answers an identification with `reply`: the reply is taken inside the
// identification's count, the only place where it identifies the device.
void identifyWith(LinkRig& rig, const QByteArray& reply) {
    rig.line->onOutput = [&rig, reply](const QByteArray&) { rig.line->arriveLater(reply, 5); };
    inChange(rig.link, [&rig] { rig.link.IdentificationWait(); });
    rig.line->onOutput = {};
}
} // namespace

class ReceiverTest : public QObject {
    Q_OBJECT
private slots:
    // ---- receiver ----
    void singleBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("answers"); // answer bytes counted
        QTest::newRow("04") << hex("04") << "Ack In" << false << 1;
        QTest::newRow("05") << hex("05") << "Nack In" << false << 1;
        QTest::newRow("06") << hex("06") << "Local Mode" << true << 1;
        QTest::newRow("04 04 05: each on its own") << hex("040405") << "Nack In" << false << 3;
        QTest::newRow("04 then noise") << hex("0441") << "Ack In" << false << 1;
        QTest::newRow("05 06 04 in one read") << hex("050604") << "Ack In" << false << 3;
        QTest::newRow("other byte: ignored") << hex("4142") << "" << true << 0;
    }
    void singleBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, panel1);
        QFETCH(bool, blocked);
        LinkRig rig;
        rig.open();
        state().IsSendBlocked = true;
        rig.link.StatBar().setPComBut(LinkState::Indicator::Red);
        rig.line->arrive(bytes, false);
        rig.link.ReceivePacket();
        while (rig.link.ReceiverHasWork())
            rig.link.ReceivePacket();
        QCOMPARE(rig.panel(1), panel1);
        QCOMPARE(state().IsSendBlocked, blocked);
        QTEST(int(rig.link.answerBytesTaken()), "answers");
        QCOMPARE(rig.line->InBufferCount(), 0); // noise after an answer byte is taken too
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Green);
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void validFrameStopsTimeResAndDispatches() {
        LinkRig rig;
        rig.open();
        rig.link.timeRes.setEnabled(true);
        rig.line->arrive(hex("02040F003405B4"), false);
        rig.link.ReceivePacket();
        QVERIFY(!rig.link.timeRes.Enabled());
        QCOMPARE(state().VideoStatus, 5);
    }

    void badChecksum() {
        LinkRig rig;
        rig.open();
        rig.link.timeRes.setEnabled(true);
        rig.line->arrive(hex("02040F003405B5"), false);
        rig.link.ReceivePacket();
        QCOMPARE(rig.panel(3), QString("Checksum Error"));
        QCOMPARE(state().VideoStatus, 0);    // nothing dispatched
        QVERIFY(rig.link.timeRes.Enabled()); // keeps running
        rig.link.timeRes.setEnabled(false);
    }

    // A frame in two reads is assembled, not dropped.
    void frameInTwoReads() {
        LinkRig rig;
        rig.open();
        rig.line->arrive(hex("02040F"));
        QCOMPARE(rig.line->InBufferCount(), 3); // left waiting
        QCOMPARE(rig.panel(3), QString());
        rig.line->arriveLater(hex("003405B4"), 10);
        QTRY_COMPARE_WITH_TIMEOUT(state().VideoStatus, 5, 5000);
        QCOMPARE(rig.panel(3), QString("Video Present "));
        QCOMPARE(rig.line->InBufferCount(), 0);
        QTest::qWait(testTimings().FrameGap + 20); // no late "Buff Over"
        QCOMPARE(rig.panel(3), QString("Video Present "));
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void frameInManyPiecesWithGapsBelowFrameGap() {
        LinkRig rig;
        rig.open();
        const QByteArray f = hex("02040F003405B4");
        for (int i = 0; i < f.size(); ++i)
            rig.line->arriveLater(f.mid(i, 1), 5 + 15 * i); // 15 ms apart, gap 30 ms
        QTRY_COMPARE_WITH_TIMEOUT(state().VideoStatus, 5, 5000);
        QCOMPARE(rig.panel(3), QString("Video Present "));
    }

    // A lone 02 followed by silence: after the gap, the receiver's recovery.
    void loneStxThenSilence() {
        LinkRig rig;
        rig.open();
        QElapsedTimer clock;
        clock.start();
        rig.line->arrive(hex("02"));
        QCOMPARE(rig.panel(3), QString());
        QTRY_COMPARE_WITH_TIMEOUT(rig.panel(3), QString("Buff Over"), 5000);
        QVERIFY(clock.elapsed() >= testTimings().FrameGap - 2);
        QCOMPARE(rig.line->InBufferCount(), 0);
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Yellow);
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void truncatedFrameThenSilence() {
        LinkRig rig;
        rig.open();
        rig.line->arrive(hex("02040F00"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.panel(3), QString("Packet Length Mismatch"), 5000);
        QCOMPARE(rig.line->InBufferCount(), 0);
        QCOMPARE(state().VideoStatus, 0);
    }

    // An answer byte and a reply frame in one read: the byte is classified, the frame kept.
    void ackThenFrameInOneRead() {
        LinkRig rig;
        rig.open();
        rig.line->arrive(hex("0404") + hex("02040F003405B4"));
        QCOMPARE(rig.panel(1), QString("Ack In"));
        QCOMPARE(state().VideoStatus, 5);
        QCOMPARE(rig.line->InBufferCount(), 0);
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    // A frame is taken by its length; what follows waits for the next pass.
    void frameThenAckInOneRead() {
        LinkRig rig;
        rig.open();
        rig.line->arrive(hex("02040F003405B4") + hex("04"));
        QCOMPARE(state().VideoStatus, 5);
        QCOMPARE(rig.panel(1), QString("Ack In"));
        QCOMPARE(rig.line->InBufferCount(), 0);
    }

    // Bytes that start no message are shown and skipped; the answer byte or frame behind
    // them is taken. A frame that fails its checksum is searched for the next 02: a stray
    // 02 whose count claims the reply's own bytes does not swallow the reply.
    void skipsWhatStartsNoMessage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("videoStatus"); // 0: no reply taken
        QTest::addColumn<QString>("panel1");
        const QByteArray reply = hex("02040F003405B4");
        QTest::newRow("stray 02 before a reply") << hex("02") + reply << 5 << "";
        QTest::newRow("noise and a stray 02 before a reply") << hex("13FF02") + reply << 5 << "";
        QTest::newRow("stray 02 with a count, before a reply") << hex("0201") + reply << 5 << "";
        QTest::newRow("bad checksum, then a reply") << hex("02040F003405B5") + reply << 5 << "";
        QTest::newRow("noise before an Ack") << hex("13FF04") << 0 << "Ack In";
        QTest::newRow("noise before 04 04 05") << hex("7F040405") << 0 << "Nack In";
        QTest::newRow("noise before Local Mode") << hex("1106") << 0 << "Local Mode";
        QTest::newRow("noise before an Ack and a reply") << hex("11FE04") + reply << 5 << "Ack In";
    }
    void skipsWhatStartsNoMessage() {
        QFETCH(QByteArray, bytes);
        LinkRig rig;
        rig.open();
        rig.link.StatBar().setTInputVisible(true);
        rig.line->arrive(bytes);
        QTEST(state().VideoStatus, "videoStatus");
        QTEST(rig.panel(1), "panel1");
        QCOMPARE(rig.line->InBufferCount(), 0);
        QVERIFY(rig.prompts.texts.isEmpty());
        // Every byte shows in the monitor, the skipped ones too.
        QString shown;
        for (char b : bytes)
            shown += QString::number(quint8(b), 16).toUpper() + ',';
        QCOMPARE(rig.link.StatBar().tInput(), shown);
    }

    void firmwareWaitsForAll21Bytes() {
        LinkRig rig;
        rig.open();
        const QByteArray f = frameOf("0F0036"
                                     "4142434445464748"
                                     "01020A"
                                     "52"
                                     "000000");
        QCOMPARE(f.size(), 21);
        state().IsAwaitingFirmware = true;
        rig.line->arrive(f.left(19), false);
        rig.link.ReceivePacket();
        QCOMPARE(rig.line->InBufferCount(), 19);
        QVERIFY(state().IsAwaitingFirmware);
        rig.line->arrive(f.mid(19, 1), false);
        rig.link.ReceivePacket(); // 20 bytes: still one short
        QCOMPARE(rig.line->InBufferCount(), 20);
        QVERIFY(state().IsAwaitingFirmware);
        QVERIFY(!rig.link.ReceiverHasWork());
        rig.line->arrive(f.mid(20), false);
        QVERIFY(rig.link.ReceiverHasWork());
        rig.link.ReceivePacket();
        QVERIFY(!state().IsAwaitingFirmware);
        QCOMPARE(state().FirmwareVersion, QString("ABCDEFGH 01020A"));
        QCOMPARE(rig.line->InBufferCount(), 0);
    }

    void monitorShowsBytes() {
        LinkRig rig;
        rig.open();
        rig.link.StatBar().setTInputVisible(true);
        rig.line->arrive(hex("02040F003405B4"));
        QCOMPARE(rig.link.StatBar().tInput(), QString("2,4,F,0,34,5,B4,"));
        QCOMPARE(rig.link.StatBar().tInput().size(), 16);
        rig.link.StatBar().setTInputVisible(false);
        rig.line->arrive(hex("04"));
        QCOMPARE(rig.link.StatBar().tInput().size(), 16); // hidden: not fed
    }

    // Clearing the monitor at 200 characters drops no frame; a flood still presses bSend
    // when more than 50 bytes are waiting at an overflow. The receiver sends nothing itself:
    // the press is put off, and the presses of one flood go out once, from the event loop.
    void monitorOverflowDropsNoFrame() {
        LinkRig rig;
        rig.open();
        rig.link.StatBar().setTInputVisible(true);
        const QByteArray one = hex("02040F003405B4");
        QByteArray stream;
        for (int i = 0; i < 40; ++i)
            stream += one;
        // The expected presses, by the overflow rule.
        int expectedPresses = 0;
        int length = 0;
        for (int i = 0; i < stream.size(); ++i) {
            length += QString::number(quint8(stream[i]), 16).size() + 1;
            if (length > 200) {
                if (stream.size() - i - 1 > 50) ++expectedPresses;
                length = 0;
            }
        }
        QVERIFY(expectedPresses >= 1);
        rig.line->arrive(stream);
        QCOMPARE(rig.host.calls.count("standardSelect auto"), 40); // every frame dispatched
        QCOMPARE(rig.link.StatBar().tInput().size(), length);
        QCOMPARE(rig.line->InBufferCount(), 0);
        QVERIFY(rig.line->written.isEmpty());
        QCOMPARE(rig.link.putOffCount(), 1);
        QTRY_COMPARE(rig.line->written, QList<QByteArray>{hex("02030F0021CD")});
        QTest::qWait(20);
        QCOMPARE(rig.line->written.size(), 1);
    }

    // Bytes that arrive during a receive pass are kept for the next.
    void bytesArrivingDuringAPassAreKept() {
        LinkRig rig;
        rig.open();
        // A message box during the pass; meanwhile an Ack arrives, its event suppressed
        // (readyRead is not raised again while the first is being handled).
        setPromptHandler([&](const Prompt&) {
            rig.line->arrive(hex("04"), false);
            return PromptAnswer::Ok;
        });
        rig.line->arrive(frameOf("0F0021")); // a code the device never sends: a message box
        setPromptHandler({});
        QCOMPARE(rig.panel(1), QString("Ack In"));
        QCOMPARE(rig.line->InBufferCount(), 0);
    }

    // ---- reply dispatch and handlers ----
    void videoStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("panel3");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("standard");
        QTest::newRow("05") << 0x05 << false << "Video Present " << 0 << "1080i/50";
        QTest::newRow("C7") << 0xC7 << true << "No Video Present " << 1 << "625i/50";
        QTest::newRow("40 after emptying") << 0x40 << false << "No Video Present " << 1 << "";
        QTest::newRow("01") << 0x01 << false << "Video Present " << 0 << "NTSC";
        QTest::newRow("08") << 0x08 << false << "Video Present " << 0 << "720p/60";
        QTest::newRow("09: no standard") << 0x09 << false << "Video Present " << 0 << "";
    }
    void videoStatus() {
        QFETCH(int, status);
        QFETCH(bool, manual);
        QFETCH(QString, panel3);
        QFETCH(int, picture);
        QFETCH(QString, standard);
        LinkRig rig;
        rig.open();
        state().DeviceVideoStandard.clear(); // as the status wait does
        QList<quint8> body{0x0F, 0x00, 0x34, quint8(status)};
        rig.line->arrive(DeviceLink::BuildFrame(body));
        QCOMPARE(state().VideoStatus, status);
        QCOMPARE(rig.host.manualChecked, manual);
        QCOMPARE(rig.panel(3), panel3);
        QCOMPARE(int(rig.link.StatBar().panel3Picture()), picture);
        QCOMPARE(state().DeviceVideoStandard, standard);
        QCOMPARE(rig.panel(2), standard);
    }

    void unknownStandardKeepsTheLastOne() {
        LinkRig rig;
        rig.open();
        state().DeviceVideoStandard = QStringLiteral("PAL");
        rig.line->arrive(frameOf("0F00343F"));
        QCOMPARE(state().DeviceVideoStandard, QString("PAL"));
        QCOMPARE(rig.panel(2), QString("PAL"));
    }

    void identification_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::newRow("02") << 0x02 << "HD7380"
                            << "HD7380";
        QTest::newRow("08") << 0x08 << "HD7380"
                            << "HD7380";
        QTest::newRow("0A") << 0x0A << "DAVE7380"
                            << "HD7380";
        QTest::newRow("20") << 0x20 << "HD7380Q"
                            << "HD7380Q";
    }
    void identification() {
        QFETCH(int, code);
        QFETCH(QString, model);
        QFETCH(QString, type);
        LinkRig rig;
        rig.open();
        state().IsSendBlocked = true;
        identifyWith(rig, DeviceLink::BuildFrame(QList<quint8>{0x0F, 0x00, 0x35, quint8(code)}));
        QCOMPARE(rig.panel(4), model);
        QVERIFY(!state().IsSendBlocked);
        QCOMPARE(state().CurrentHardwareType, type);
        QCOMPARE(rig.host.frames, type == "HD7380Q");
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    void identificationWhileInteractiveKeepsTheHardwareType() {
        LinkRig rig;
        rig.open();
        rig.host.mnuInter = true;
        state().CurrentHardwareType = QStringLiteral("HD7380");
        identifyWith(rig, frameOf("0F003520"));
        QCOMPARE(rig.panel(4), QString("HD7380Q"));
        QVERIFY(rig.host.calls.contains("mnuHD7380Q_Click"));
        QCOMPARE(state().CurrentHardwareType, QString("HD7380"));
    }

    void invalidIdentification() {
        LinkRig rig;
        rig.open();
        rig.link.StatBar().setPanel(4, "Getting ID");
        state().IsSendBlocked = true;
        rig.line->arrive(hex("02040F003510A8"));
        QCOMPARE(
            rig.prompts.texts,
            QStringList{"Invalid Identification Recieved, verify com port and retry.  16 168"});
        QCOMPARE(rig.panel(4), QString("Getting ID"));
        QVERIFY(state().IsSendBlocked);
    }

    void errorTexts_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown system code") << hex("02030F0021CD") << "Unknown Command  15 0 33";
        QTest::newRow("code 99") << frameOf("0F0099") << "Unknown Command  15 0 153";
        QTest::newRow("packet id") << frameOf("0F0134") << "Packet ID Error 1";
        QTest::newRow("packet id 5 at 0F") << frameOf("0F0534") << "Packet ID Error 5";
        QTest::newRow("address") << frameOf("030834") << "Address Incorrect  3";
        QTest::newRow("addr0 unknown") << frameOf("00012D") << "Unknown Command  0 1 45";
        QTest::newRow("timecode unknown") << frameOf("010517") << "Unknown Command  1 5 23";
        QTest::newRow("char unknown") << frameOf("02083C") << "Unknown Command  2 8 60";
        QTest::newRow("char wrong id") << frameOf("020530") << "Packet ID Error 5";
    }
    void errorTexts() {
        QFETCH(QByteArray, frame);
        QFETCH(QString, text);
        LinkRig rig;
        rig.open();
        rig.line->arrive(frame);
        QCOMPARE(rig.prompts.texts, QStringList{text});
    }

    void acceptedCodesDoNothing() {
        LinkRig rig;
        rig.open();
        const auto accept = [&](quint8 address, quint8 id, QList<int> codes) {
            for (int code : codes) {
                rig.line->arrive(DeviceLink::BuildFrame(QList<quint8>{address, id, quint8(code)}));
                if (!rig.prompts.texts.isEmpty()) return code;
            }
            return -1;
        };
        QCOMPARE(accept(0x0F, 0x00,
                        {0x02, 0x04, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x10, 0x11, 0x31, 0x38,
                         0x39, 0x3A, 0xD0}),
                 -1);
        QCOMPARE(accept(0x00, 0x01, {0x2C}), -1);
        QList<int> timecode{0x16, 0x43, 0x45, 0x46, 0x48, 0x4A, 0x4C,
                            0x4D, 0x4F, 0x51, 0x53, 0x55, 0x66, 0xD0};
        for (int c = 0x18; c <= 0x1F; ++c)
            timecode << c;
        for (int c = 0x57; c <= 0x5F; ++c)
            timecode << c;
        for (int c = 0x68; c <= 0x6B; ++c)
            timecode << c;
        for (int c = 0x78; c <= 0x7E; ++c)
            timecode << c;
        for (int c = 0x8E; c <= 0x9F; ++c)
            timecode << c;
        for (int c = 0xB0; c <= 0xBD; ++c)
            timecode << c;
        QCOMPARE(timecode.size(), 74);
        QCOMPARE(accept(0x01, 0x05, timecode), -1);
        QList<int> chars;
        for (int c = 0x30; c <= 0x3B; ++c)
            chars << c;
        QCOMPARE(accept(0x02, 0x08, chars), -1);
        // Every other timecode code is unknown.
        int unknown = 0;
        for (int c = 0; c < 256; ++c) {
            rig.prompts.texts.clear();
            rig.line->arrive(DeviceLink::BuildFrame(QList<quint8>{0x01, 0x05, quint8(c)}));
            unknown += rig.prompts.texts.size();
        }
        QCOMPARE(unknown, 256 - 74);
    }

    void firmwareText() {
        QCOMPARE(DeviceLink::FirmwareText(hex("41424344454647480102"
                                              "0A42030405")),
                 QString("ABCDEFGH 01020A B 030405"));
        QCOMPARE(DeviceLink::FirmwareText(hex("41424344454647480102"
                                              "0A52030405")),
                 QString("ABCDEFGH 01020A"));
        QCOMPARE(DeviceLink::FirmwareText(hex("80E9434445464748FF00"
                                              "0A42FF0010")),
                 QString::fromUtf8("\u20AC\u00E9CDEFGH FF000A B FF0010"));
    }

    void firmwareReplyStopsTheAboutTimer() {
        LinkRig rig;
        rig.open();
        rig.link.FirmwareTimer.setEnabled(true);
        rig.line->arrive(frameOf("0F0036"
                                 "4142434445464748"
                                 "01020A"
                                 "42"
                                 "030405"));
        QVERIFY(!rig.link.FirmwareTimer.Enabled());
        QCOMPARE(state().FirmwareVersion, QString("ABCDEFGH 01020A B 030405"));
    }

    // A device in broadcast mode repeats its notice until it receives Select Mode. The
    // receiver sends and shows nothing itself: one change put off to the event loop sends
    // Select Mode, writes panel 3, then shows the box; notices that come before it runs or
    // while its box is open add nothing but panel 3's text.
    void broadcastNoticeSwitchesOnce_data() {
        QTest::addColumn<int>("inOneRead");     // notices in the first read
        QTest::addColumn<int>("whileBoxOpen");  // notices that arrive while the box is open
        QTest::addColumn<int>("repeatEveryMs"); // the device repeats it until Select Mode
        QTest::newRow("one notice") << 1 << 0 << 0;
        QTest::newRow("three in one read") << 3 << 0 << 0;
        QTest::newRow("more while its box is open") << 1 << 3 << 0;
        QTest::newRow("repeated every 10 ms, box read 100 ms") << 1 << 0 << 10;
    }
    void broadcastNoticeSwitchesOnce() {
        QFETCH(int, inOneRead);
        QFETCH(int, whileBoxOpen);
        QFETCH(int, repeatEveryMs);
        const QByteArray notice = frameOf("0F00BB");
        const QByteArray selectMode = hex("02030F0021CD");
        LinkRig rig;
        rig.open();
        QTimer repeat;
        connect(&repeat, &QTimer::timeout, [&] { rig.line->arrive(notice); });
        rig.line->onOutput = [&](const QByteArray& frame) {
            if (frame == selectMode) repeat.stop(); // the device leaves broadcast mode
        };
        QList<QByteArray> writtenAtBox;
        QString panel3AtBox;
        const PromptHandler recorder = setPromptHandler([&](const Prompt& p) {
            rig.prompts.texts << p.text;
            writtenAtBox = rig.line->written;
            panel3AtBox = rig.panel(3);
            for (int i = 0; i < whileBoxOpen; ++i)
                rig.line->arriveLater(notice, 5 * i);
            QTest::qWait(repeatEveryMs ? 100 : 50); // the operator reads it
            return PromptAnswer::Ok;
        });
        if (repeatEveryMs) repeat.start(repeatEveryMs);
        rig.line->arrive(notice.repeated(inOneRead));
        QCOMPARE(rig.panel(3), QString("Broadcast Packet In"));
        QVERIFY(rig.prompts.texts.isEmpty()); // not inside the receiver's pass
        QVERIFY(rig.line->written.isEmpty());
        QTRY_VERIFY(!rig.prompts.texts.isEmpty());
        QTest::qWait(100);
        setPromptHandler(recorder);
        QCOMPARE(rig.prompts.texts,
                 QStringList{"Broadcast Mode detected, switched to Select Mode"});
        QCOMPARE(writtenAtBox, QList<QByteArray>{selectMode}); // sent before the box
        QCOMPARE(panel3AtBox, QString("Mode Switched to Select"));
        QCOMPARE(rig.line->written, QList<QByteArray>{selectMode});
        QCOMPARE(state().CommandBytes, SelectModeCommand());
        if (whileBoxOpen) QCOMPARE(rig.panel(3), QString("Broadcast Packet In"));
        QCOMPARE(rig.link.putOffCount(), 0);
    }

    // A reply shorter than its handler reads goes to the recovery, never past it.
    void shortReplies_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("firmware, 14 data bytes") << frameOf("0F0036"
                                                            "4142434445464748"
                                                            "01020A"
                                                            "42"
                                                            "0304");
        QTest::newRow("identification without data") << hex("02030F0035B9");
        QTest::newRow("count 0") << hex("020000");
    }
    // The recovery drops the short reply only: the good replies queued behind it are kept and
    // taken by the next passes.
    void shortReplies() {
        QFETCH(QByteArray, frame);
        LinkRig rig;
        rig.open();
        state().FirmwareVersion = QStringLiteral("before");
        state().VideoStatus = 0;
        const QByteArray behind = hex("02040F003405B4") + hex("04");
        rig.line->arrive(frame + behind, false);
        rig.link.ReceivePacket();
        QCOMPARE(rig.panel(3), QString("Buff Over"));
        QCOMPARE(rig.link.StatBar().pComBut(), LinkState::Indicator::Yellow);
        QCOMPARE(rig.line->InBufferCount(), behind.size());
        QCOMPARE(state().FirmwareVersion, QString("before"));
        for (int pass = 0; pass < 4 && rig.link.ReceiverHasWork(); ++pass)
            rig.link.ReceivePacket();
        QCOMPARE(state().VideoStatus, 0x05);
        QCOMPARE(rig.panel(1), QString("Ack In"));
        QCOMPARE(rig.line->InBufferCount(), 0);
        QVERIFY(rig.prompts.texts.isEmpty());
    }

    // Only a short reply ends in the recovery; any other error of a handler called from a
    // reply reaches the caller, with nothing discarded.
    void handlerErrorsAreNotTakenForAShortReply() {
        struct FailingHost : FakeHost {
            using FakeHost::FakeHost;
            void setStandardSelectChecks(bool) override {
                throw std::runtime_error("standard select");
            }
        };
        LinkRig rig;
        FailingHost host(rig.link);
        rig.link.setHost(&host);
        rig.open();
        rig.line->arrive(frameOf("0F003402") + hex("04"), false);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, rig.link.ReceivePacket());
        QCOMPARE(state().VideoStatus, 0x02);
        QVERIFY(rig.panel(3) != QString("Buff Over"));
        QCOMPARE(rig.line->InBufferCount(), 1); // the Ack after the reply is still there
        rig.link.ReceivePacket();
        QCOMPARE(rig.panel(1), QString("Ack In"));
        // From the serial event, the handler guard reports it.
        rig.line->arrive(frameOf("0F003402"));
        QCOMPARE(rig.prompts.texts, QStringList{"51  standard select"});
    }

    void statusReplyWithoutDataTakesTheChecksum() {
        LinkRig rig;
        rig.open();
        rig.line->arrive(hex("02030F0034BA"));
        QCOMPARE(state().VideoStatus, 0xBA);
        QVERIFY(rig.host.manualChecked);
    }
};

QTEST_GUILESS_MAIN(ReceiverTest)
#include "tst_device_receiver.moc"
