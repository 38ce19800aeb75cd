/*
 * Checks parseConfigFile against byte fixtures from the shared helpers: the sample file, files
 * built around a changed identification block, and the sample with one named piece replaced or cut
 * short. Each case compares the outcome and the exact message text. When the file is accepted, it
 * also compares the parameter list, so a change in one part must not shift how later parts are
 * read. A round trip through encodeConfigFile, with a value touching every field, checks that
 * writer and reader agree. Cuts at every length and the parameter-count limit check which stage's
 * refusal a damaged file gets.
 */
#include "files/QmkFixtures.h"

#include "files/ConfigFileFormat.h"
#include "files/ConfigFileReader.h"
#include "files/ConfigFileWriter.h"
#include "text/Windows1252.h"

#include <QTest>

using namespace qm;
using namespace qmtest;

// Registers ReadOutcome as a metatype so it can be a data-table column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(qm::ReadOutcome)

namespace {

// The reader's messages are compared as exact strings, so any change to their wording must be made
// here as well.
const QString HeaderCorrupt = "Data Process Error, file header corrupt or unreadable";
const QString MayBeCorrupt = "Data Process Error, file may be corrupt";
const QString NoModel = "No 7380 Configuration found in file, using Default.";
// This message goes with ReadOutcome::RefusedInParameterList, and the text is compared as given.
const QString ParameterListError = "9    Subscript out of range";

// Builds a whole file whose identification block is the given bytes and whose configuration is the
// unchanged sample. A row can then vary only the identification and still expect the sample's
// parameters when the file is accepted.
QByteArray withIdentification(const QByteArray& identification) {
    return qmkFile(identification, joined(sampleConfiguration()));
}

// A value that uses every field, with distinct values and every character of the code page.
ConfigFileContents everyFieldContents() {
    // Holds bytes 0 to 255 in order. Decoded as Windows-1252 they become the window message, so
    // the round trip carries every character the code page can store.
    QByteArray allBytes(256, 0);
    for (int i = 0; i < 256; ++i)
        allBytes[i] = char(i);
    ConfigFileContents c = sampleContents();
    c.OutputLtcTimeBit = "LTC time";
    c.OutputLtcUserBit = "LTC user";
    c.OutputVitc1UserBit = "VITC1 user";
    c.OutputVitc2TimeBit = "VITC2 time";
    c.OutputVitc3TimeBit = "VITC3 time";
    c.OutputVitc3UserBit = "VITC3 user";
    c.Vitc3Line = 22;
    c.SyncLineNumbers = 1;
    c.SlateMode = "Manual";
    c.WindowMessage = decodeWindows1252(allBytes);
    c.DownconverterProcessingMode = "Crop";
    c.SdiProgramOut = "SD";
    // The largest count four bytes hold (FF FF FF FF), so the slate duration is checked at the top
    // of its range.
    c.SlateDuration = 4294967295;
    c.Windows.append({QString::fromUtf16(u"Caf\u00E9"), 1, 1, 1, 1, 1, 255, 255});
    // The 300 entries step past one byte. Class i % 256 stays within 0..255 and parameter i / 256
    // is 0 or 1. The value i * 211 - 32768 runs from -32768 at i = 0 to 30321 at i = 299, inside
    // the signed 16-bit range.
    for (int i = 0; i < 300; ++i)
        c.Parameters.append({qint16(i % 256), qint16(i / 256), QString("Parameter %1").arg(i),
                             qint16(i * 211 - 32768), 0});
    return c;
}

} // namespace

class ConfigFileReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsEveryField() {
        // The sample fixture must read back to exactly sampleContents with an empty message, which
        // ties the reader to the fixture layout.
        const ParsedConfigFile parsed = parseConfigFile(sampleFile());
        QCOMPARE(parsed.outcome, ReadOutcome::Accepted);
        QCOMPARE(parsed.message, QString());
        QCOMPARE(parsed.contents, sampleContents());
    }

    void readsVersionOneWithoutTheDownConverterTextsAndDoubleHeight() {
        // sampleFile(1) must read to sampleContents(1) with block version 1 kept, and window 0
        // must still get vertical position 200.
        const ParsedConfigFile parsed = parseConfigFile(sampleFile(1));
        QCOMPARE(parsed.outcome, ReadOutcome::Accepted);
        QCOMPARE(parsed.contents, sampleContents(1));
        QCOMPARE(parsed.contents.BlockVersion, 1);
        QCOMPARE(parsed.contents.Windows[0].DefaultVertPosn, 200);
    }

    void writeThenReadGivesTheSameValue() {
        // Writer output is fed straight to the reader, and comparing the whole value catches any
        // field that either side drops or alters.
        const ConfigFileContents contents = everyFieldContents();
        const EncodedConfigFile encoded = encodeConfigFile(contents);
        QVERIFY(encoded.ok());
        const ParsedConfigFile parsed = parseConfigFile(encoded.bytes);
        QCOMPARE(parsed.outcome, ReadOutcome::Accepted);
        QCOMPARE(parsed.contents, contents);
    }

    // A stored window becomes a list entry with its settings; switches are true for any
    // byte but 0.
    void storedWindowBecomesListEntry() {
        // Bytes 2, 1 and 255 are nonzero and read as true, while the bytes given 0 leave their
        // switches false. The expected record starts from a default WindowRecord, so every other
        // field, device data included, must stay at its default.
        const WindowRecord record = windowRecordFrom({"Text", 0, 2, 1, 255, 0, 200, 13});
        WindowRecord expected;
        expected.Name = "Text";
        expected.DefaultOnOff = true;
        expected.DefaultFieldOnOff = true;
        expected.DefaultSymbolOnOff = true;
        expected.DefaultVertPosn = 200;
        expected.DefaultHorPosn = 13;
        QCOMPARE(record, expected);
    }

    void acceptsOrRefuses_data() {
        // Each row gives raw file bytes, the expected outcome and the exact message. An accepted
        // row also has its parameters checked in acceptsOrRefuses.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<ReadOutcome>("outcome");
        QTest::addColumn<QString>("message");
        const auto accepted = ReadOutcome::Accepted;
        const auto refused = ReadOutcome::Refused;
        const QByteArray sample = sampleFile();

        // An empty file has an outcome of its own and no message, unlike a file that is cut later.
        QTest::newRow("empty file") << QByteArray() << ReadOutcome::Empty << QString();
        QTest::newRow("ends inside the header") << QByteArray("QMK") << refused << MayBeCorrupt;
        // Both files are three bytes long. A wrong first byte is reported as a corrupt header,
        // while a correct start that runs out is reported as possibly corrupt, so the first byte
        // is judged before the missing rest.
        QTest::newRow("first byte not Q") << QByteArray("XMK") << refused << HeaderCorrupt;
        // The third argument replaces the standard header bytes. This header is refused as corrupt
        // even though the rest of the file is the sample.
        QTest::newRow("header QMK 00 00 02")
            << qmkFile(standardIdentification(), joined(sampleConfiguration()),
                       hex("51 4D 4B 00 00 02"))
            << refused << HeaderCorrupt;
        // The identification length is the four bytes at offset 6, as the replace calls below
        // show, so a cut at 8 leaves only two of them.
        QTest::newRow("ends inside the identification length")
            << sample.left(8) << refused << MayBeCorrupt;
        // The length is set to the whole file size, which cannot fit after offset 10.
        QTest::newRow("identification length beyond the file")
            << QByteArray(sample).replace(6, 4, be32(quint32(sample.size()))) << refused
            << MayBeCorrupt;
        // The largest 32-bit length gets the same refusal as any other length past the end.
        QTest::newRow("identification length FFFFFFFF")
            << QByteArray(sample).replace(6, 4, hex("FF FF FF FF")) << refused << MayBeCorrupt;

        // An identification item the reader does not know is skipped, and the file stays accepted
        // when the model list follows it.
        QTest::newRow("unknown byte before the model list")
            << withIdentification(hex("7E") + standardIdentification()) << accepted << QString();
        // The file is accepted whether 0x07030800 comes first or second in the model list.
        QTest::newRow("7380 second of two models")
            << withIdentification(modelList({0x07030801, 0x07030800})) << accepted << QString();
        QTest::newRow("7380 first of two models")
            << withIdentification(modelList({0x07030800, 0x00000000})) << accepted << QString();
        // With no model list at all the file is accepted; only a list that is present without the
        // code refuses it.
        QTest::newRow("no model list")
            << withIdentification(hex("FF") + text("xyz")) << accepted << QString();
        QTest::newRow("model list without 7380")
            << withIdentification(modelList({0x07030801})) << refused << NoModel;
        QTest::newRow("empty model list")
            << withIdentification(modelList({})) << refused << NoModel;
        // A second model list lacking the code refuses the file, even though the standard
        // identification before it carries a list that has the code.
        QTest::newRow("second model list without 7380")
            << withIdentification(standardIdentification() + modelList({0x00000000})) << refused
            << NoModel;
        // Counts and lengths in the identification block that claim more bytes than the file holds
        // all give the "may be corrupt" refusal, whichever item they belong to.
        QTest::newRow("model count beyond the file")
            << withIdentification(hex("01 FF FF FF FF 07 03 08 00")) << refused << MayBeCorrupt;
        QTest::newRow("title length beyond the file")
            << withIdentification(modelList({0x07030800}) + hex("02 7F FF FF FF")) << refused
            << MayBeCorrupt;
        QTest::newRow("skipped item length beyond the file")
            << withIdentification(hex("FF FF FF FF F0")) << refused << MayBeCorrupt;

        // The four-byte configuration length sits directly before the block version, so its offset
        // is derived from the fixture's piece offsets.
        const qsizetype configurationLengthAt = sampleOffsetOf("BlockVersion") - 4;
        QTest::newRow("configuration length beyond the file")
            << QByteArray(sample).replace(configurationLengthAt, 4, be32(quint32(sample.size())))
            << refused << MayBeCorrupt;
        // A declared length of 0 is still accepted with the full parameter list, so a length
        // shorter than the block does not stop the reader. Only a length reaching beyond the file
        // is refused.
        QTest::newRow("configuration length short of the block")
            << QByteArray(sample).replace(configurationLengthAt, 4, be32(0)) << accepted
            << QString();
        // Block versions 0 and 3 are refused as a corrupt header. The third row shows that nonzero
        // upper bytes do not refuse a version whose lowest byte is 2.
        QTest::newRow("block version 3")
            << sampleFileWith("BlockVersion", hex("00 00 00 03")) << refused << HeaderCorrupt;
        QTest::newRow("block version 0")
            << sampleFileWith("BlockVersion", hex("00 00 00 00")) << refused << HeaderCorrupt;
        QTest::newRow("block version 05 05 05 02")
            << sampleFileWith("BlockVersion", hex("05 05 05 02")) << accepted << QString();

        // The ModeName piece begins with its four-byte character count, so overwriting it with
        // FFFFFFFF makes the text run past the end.
        QTest::newRow("text count beyond the file")
            << sampleFileWith("ModeName", hex("FF FF FF FF")) << refused << MayBeCorrupt;
        QTest::newRow("window count beyond the file")
            << sampleFileWith("WindowCount", hex("7F FF FF FF")) << refused << MayBeCorrupt;
        // A window's number on the device is one byte: 256 windows at most.
        const auto windows = [](int count) {
            // Builds count windows of seven setting bytes each. All entries go into the Window0
            // piece and Window1 is emptied, so the count field alone decides how many windows are
            // read.
            QByteArray entries;
            for (int i = 0; i < count; ++i)
                entries += text("W") + hex("01 01 00 00 00 02 03");
            Pieces pieces = sampleConfiguration();
            for (auto& [name, bytes] : pieces) {
                if (QByteArray(name) == "WindowCount") bytes = be32(quint32(count));
                if (QByteArray(name) == "Window0") bytes = entries;
                if (QByteArray(name) == "Window1") bytes.clear();
            }
            return qmkFile(standardIdentification(), joined(pieces));
        };
        // The limit is applied to the count, so a 257th entry is refused even though its bytes are
        // in the file.
        QTest::newRow("256 windows") << windows(256) << accepted << QString();
        QTest::newRow("257 windows") << windows(257) << refused << MayBeCorrupt;
        // Cut one byte before the parameter count, the file ends inside the last window and still
        // gets the earlier stage's message.
        QTest::newRow("ends inside a window")
            << sample.left(sampleOffsetOf("ParameterCount") - 1) << refused << MayBeCorrupt;
        // Running out of file after the parameter count gives the parameter-list outcome and
        // message. parameterListLength shows that a too-long list whose entries are all present is
        // refused differently.
        QTest::newRow("parameter count beyond the file")
            << sampleFileWith("ParameterCount", hex("FF FF FF FF"))
            << ReadOutcome::RefusedInParameterList << ParameterListError;
        QTest::newRow("ends inside the last parameter")
            << sample.chopped(1) << ReadOutcome::RefusedInParameterList << ParameterListError;
        // Extra bytes after the last parameter are ignored.
        QTest::newRow("bytes after the last parameter")
            << sample + hex("01 02 03") << accepted << QString();
    }
    void acceptsOrRefuses() {
        QFETCH(QByteArray, file);
        QFETCH(ReadOutcome, outcome);
        QFETCH(QString, message);
        const ParsedConfigFile parsed = parseConfigFile(file);
        QCOMPARE(parsed.outcome, outcome);
        QCOMPARE(parsed.message, message);
        // Accepted rows must also read the sample's parameters unchanged, which shows that a
        // skipped item or a short configuration length did not shift the reader's position.
        if (outcome == ReadOutcome::Accepted)
            QCOMPARE(parsed.contents.Parameters, sampleContents().Parameters);
    }

    // Cut anywhere, the sample is refused with the message of the stage it ends in: before
    // the parameter count the file "may be corrupt", after it the parameter list fails.
    // The configuration length catches only a cut of more than the bytes before the block.
    void everyTruncationIsRefusedByItsStage() {
        const QByteArray sample = sampleFile();
        const qsizetype parameterCountAt = sampleOffsetOf("ParameterCount");
        const quint32 configurationLength = quint32(joined(sampleConfiguration()).size());
        // Lengths start at 1 because an empty file has its own outcome, and stop short of the full
        // sample, which is accepted.
        for (qsizetype length = 1; length < sample.size(); ++length) {
            const ParsedConfigFile parsed = parseConfigFile(sample.left(length));
            // A cut at or after the parameter count is a parameter-list failure only when the
            // declared configuration length is at most length - 1. Otherwise the
            // configuration-length check refuses first, with the general message.
            const bool inParameters =
                length >= parameterCountAt && configurationLength <= quint32(length - 1);
            const QString expected = inParameters ? ParameterListError : MayBeCorrupt;
            // QVERIFY2 names the failing cut length in the test output.
            QVERIFY2(parsed.message == expected, qPrintable(QString("cut at %1").arg(length)));
            QCOMPARE(parsed.outcome,
                     inParameters ? ReadOutcome::RefusedInParameterList : ReadOutcome::Refused);
        }
    }

    // A configuration holds at most 4096 parameters: the longest list is read whole, a longer
    // one, though the file holds every entry, is refused as damaged and nothing of it is kept.
    void parameterListLength_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("accepted");
        // 4096 entries are read whole, while 4097 and 33000 are refused even though every entry is
        // written.
        QTest::newRow("the most a configuration holds") << 4096 << true;
        QTest::newRow("one more") << 4097 << false;
        QTest::newRow("33000") << 33000 << false;
    }
    void parameterListLength() {
        QFETCH(int, count);
        QFETCH(bool, accepted);
        ConfigFileContents c = sampleContents();
        c.Parameters.clear();
        // Classes step every 40 entries and wrap at 256, and parameters run from 0 to 39, so class
        // and parameter always fit in a byte.
        for (int i = 0; i < count; ++i)
            c.Parameters.append(
                {qint16(i / 40 % 256), qint16(i % 40), QString("P%1").arg(i), qint16(i), 0});
        // Both limits are raised to UINT32_MAX so that the writer, which by default refuses more
        // than 4096 parameters, still produces the bytes the reader is tested on.
        const EncodedConfigFile encoded = encodeConfigFile(c, {UINT32_MAX, UINT32_MAX});
        QVERIFY(encoded.ok());
        const ParsedConfigFile parsed = parseConfigFile(encoded.bytes);
        QCOMPARE(parsed.outcome, accepted ? ReadOutcome::Accepted : ReadOutcome::Refused);
        QCOMPARE(parsed.message, accepted ? QString() : MayBeCorrupt);
        // On refusal none of the list is kept: Parameters must be empty, not hold the entries read
        // before the limit was hit.
        QCOMPARE(parsed.contents.Parameters, accepted ? c.Parameters : QList<ParameterRecord>());
    }

    void valueTakesTheLastTwoBytesAsSigned_data() {
        // The value takes four bytes, of which only the last two count, read as a signed
        // big-endian 16-bit number. So 01 05 is 0x0105 = 261, FF FF is -1, 80 00 is -32768, and 12
        // 34 7F FF gives 32767 because 12 34 is dropped.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("value");
        QTest::newRow("-1") << hex("00 00 FF FF") << -1;
        QTest::newRow("261") << hex("00 00 01 05") << 261;
        QTest::newRow("-32768") << hex("00 00 80 00") << -32768;
        QTest::newRow("high bytes ignored") << hex("12 34 7F FF") << 32767;
    }
    void valueTakesTheLastTwoBytesAsSigned() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, value);
        // Parameter3 is replaced by two zero bytes, an empty counted text and the row's four value
        // bytes.
        const ParsedConfigFile parsed =
            parseConfigFile(sampleFileWith("Parameter3", hex("00 00") + text("") + bytes));
        QCOMPARE(parsed.outcome, ReadOutcome::Accepted);
        QCOMPARE(parsed.contents.Parameters[3].Value, qint16(value));
    }
};

// Generates main without creating an application object; the moc include supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_APPLESS_MAIN(ConfigFileReaderTest)
#include "tst_config_file_reader.moc"
