/*
 * Builds ".qmk" byte images by hand and the ConfigFileContents that the sample image should decode
 * to. The layout is a six-byte header, then a big-endian length and the identification, then a
 * big-endian length and the configuration block. The configuration is kept as named pieces in file
 * order, so a test can replace one piece (sampleFileWith) or find its offset (sampleOffsetOf)
 * before joined concatenates them. Block version 2 adds four trailing settings and one more byte
 * per window, and sampleContents mirrors both differences.
 */
#pragma once

#include "files/ConfigFileContents.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// Hand-built ".qmk" bytes, independent of the writer, and the configuration they hold.

namespace qmtest {

inline QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits); // blanks between digits are ignored
}

inline QByteArray be32(quint32 n) {
    // Most significant byte first: be32(0x07030800) gives 07 03 08 00, each shift truncated to its
    // low byte by the char cast.
    const char digits[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return QByteArray(digits, 4);
}

// A FileString of Latin-1 text (one byte per character).
inline QByteArray text(const QByteArray& latin1) {
    // The prefix counts bytes, not characters: text("TB") is 00 00 00 02 followed by the two
    // letters, and text("") is four zero bytes.
    return be32(quint32(latin1.size())) + latin1;
}

inline QByteArray qmkFile(const QByteArray& identification, const QByteArray& configuration,
                          const QByteArray& header = hex("51 4D 4B 00 00 01")) {
    // Both lengths cover only the bytes that follow them, so a changed piece resizes the block
    // without any other edit.
    return header + be32(quint32(identification.size())) + identification +
           be32(quint32(configuration.size())) + configuration;
}

inline QByteArray modelList(const QList<quint32>& codes) {
    // Tag 01, then the count, then one four-byte code per model: one code gives 9 bytes.
    QByteArray bytes = hex("01") + be32(quint32(codes.size()));
    for (quint32 code : codes)
        bytes += be32(code);
    return bytes;
}

// What the program writes: the 7380 model list, its title and its version.
inline QByteArray standardIdentification() {
    return modelList({0x07030800}) + hex("02") + text("7380-Quillomark") + hex("03") +
           text("1.4.3");
}

// The sample's configuration block as named pieces, in file order, so a test can change
// one piece or find where it starts.
using Pieces = QList<std::pair<const char*, QByteArray>>;

inline Pieces sampleSettings(int blockVersion) {
    Pieces p = {
        {"BlockVersion", be32(quint32(blockVersion))},
        {"ModeName", text("Test")},
        {"VideoStandard", text("NTSC")},
        {"VitcMode", hex("03")},
        {"CharOn", hex("01")},
        {"InputTimeBits", text("TB")},
        {"InputUserBits", text("UB")},
        {"OutputLtcTimeBit", text("")},
        {"OutputLtcUserBit", text("")},
        {"OutputVitc1TimeBit", text("\x80")}, // the euro sign
        {"OutputVitc1UserBit", text("")},
        {"Vitc1Line", hex("0E")},
        {"Vitc1DupLine", hex("10")},
        {"OutputVitc2TimeBit", text("")},
        {"Vitc2Line", hex("12")},
        {"Vitc2DupLine", hex("14")},
        {"OutputVitc3TimeBit", text("")},
        {"OutputVitc3UserBit", text("")},
        {"Vitc3Line", hex("00")},
        {"Vitc3DupLine", hex("FF")},
        {"VitcEnabled", hex("01")},
        {"EncodeDupLines", hex("02")}, // greyed
        {"SyncLineNumbers", hex("00")},
        {"WhiteFlagEnabled", hex("01")},
        {"WhiteFlagLine", hex("13")},
        {"WindowStyle", text("S")},
        {"FontSize", text("Large")},
        {"SlateDuration", hex("00 01 11 70")}, // 70000 frames
        {"SlateMode", text("")},
        {"SlatePreview", hex("01")},
        {"WindowMessage", text("")},
        {"DownconverterMode", text("16:9")},
    };
    // Only version 2 gets these four pieces, after DownconverterMode; any other version ends the
    // settings there.
    if (blockVersion == 2)
        p += Pieces{{"DownconverterProcessingMode", text("")},
                    {"HorizontalFilter", text("H")},
                    {"VerticalFilter", text("V")},
                    {"SdiProgramOut", text("")}};
    return p;
}

inline Pieces sampleLists(int blockVersion) {
    // Block version 1 has no DoubleHeight byte.
    const QByteArray heightOn = blockVersion == 2 ? hex("01") : QByteArray();
    const QByteArray heightOff = blockVersion == 2 ? hex("00") : QByteArray();
    return {
        {"WindowCount", be32(2)},
        {"Window0", text("Text") + hex("02 01 00 01") + heightOn + hex("C8 0D")},
        {"Window1", text("") + hex("00 00 00 00") + heightOff + hex("00 00")},
        {"ParameterCount", be32(4)},
        {"Parameter0", hex("19 03") + text("P") + hex("00 00 FF FF")},
        {"Parameter1", hex("01 02") + text("") + hex("00 00 01 05")},
        {"Parameter2", hex("FF FF") + text("Q") + hex("00 00 80 00")},
        {"Parameter3", hex("00 00") + text("") + hex("00 00 7F FF")},
    };
}

inline Pieces sampleConfiguration(int blockVersion = 2) {
    return sampleSettings(blockVersion) + sampleLists(blockVersion);
}

inline QByteArray joined(const Pieces& pieces) {
    QByteArray bytes;
    for (const auto& piece : pieces)
        bytes += piece.second;
    return bytes;
}

inline QByteArray sampleFile(int blockVersion = 2) {
    return qmkFile(standardIdentification(), joined(sampleConfiguration(blockVersion)));
}

// The sample file with one piece of its configuration block replaced.
inline QByteArray sampleFileWith(const char* name, const QByteArray& bytes, int blockVersion = 2) {
    Pieces pieces = sampleConfiguration(blockVersion);
    for (auto& piece : pieces)
        if (QByteArray(piece.first) == name) piece.second = bytes;
    return qmkFile(standardIdentification(), joined(pieces));
}

// Where a piece of the sample's configuration block starts in the whole file.
inline qsizetype sampleOffsetOf(const char* name, int blockVersion = 2) {
    // Header 6, identification length 4, identification 9 + 20 + 10 = 39, configuration length 4:
    // BlockVersion starts at 53.
    qsizetype offset = 6 + 4 + standardIdentification().size() + 4;
    for (const auto& piece : sampleConfiguration(blockVersion)) {
        if (QByteArray(piece.first) == name) return offset;
        offset += piece.second.size();
    }
    // -1 when no piece has that name.
    return -1;
}

inline qm::ConfigFileContents sampleContents(int blockVersion = 2) {
    qm::ConfigFileContents c;
    c.ProgramTitle = "7380-Quillomark";
    c.ProgramVersion = "1.4.3";
    c.BlockVersion = quint8(blockVersion);
    c.ModeName = "Test";
    c.VideoStandard = "NTSC";
    c.VitcMode = 3;
    c.CharOn = 1;
    c.InputTimeBits = "TB";
    c.InputUserBits = "UB";
    // The single byte 0x80 written for this field must come back as U+20AC, so a plain Latin-1
    // reading would not match.
    c.OutputVitc1TimeBit = QString(QChar(0x20AC));
    c.Vitc1Line = 14;
    c.Vitc1DupLine = 16;
    c.Vitc2Line = 18;
    c.Vitc2DupLine = 20;
    c.Vitc3DupLine = 255;
    c.VitcEnabled = 1;
    c.EncodeDupLines = 2;
    c.WhiteFlagEnabled = 1;
    c.WhiteFlagLine = 19;
    c.WindowStyle = "S";
    c.FontSize = "Large";
    // 00 01 11 70 is 0x11170 = 65536 + 4464 = 70000.
    c.SlateDuration = 70000;
    c.SlatePreview = 1;
    c.DownconverterMode = "16:9";
    if (blockVersion == 2) {
        c.HorizontalFilter = "H";
        c.VerticalFilter = "V";
    }
    // Values follow the window piece's bytes: C8 0D are 200 and 13, and the extra byte is 1 only
    // under version 2.
    c.Windows = {{"Text", 2, 1, 0, 1, quint8(blockVersion == 2 ? 1 : 0), 200, 13},
                 {"", 0, 0, 0, 0, 0, 0, 0}};
    c.Parameters = {
        {25, 3, "P", -1, 0}, {1, 2, "", 261, 0}, {255, 255, "Q", -32768, 0}, {0, 0, "", 32767, 0}};
    return c;
}

} // namespace qmtest
