#pragma once

#include <QList>
#include <QString>

// The command catalogue: units, packet ids, command codes and the byte
// lists (`CommandBytes`) of every command. Pure functions; the senders hand the result to
// SendPacket or an exchange pattern, which sends exactly that.

namespace qm {

using CommandList = QList<quint8>;

// Units and their packet ids.
enum : quint8 {
    SystemAddress = 0x0F,
    TimecodeAddress = 0x01,
    CharAddress = 0x02,
    Addr0 = 0x00,
    SystemId = 0x00,
    TimecodeId = 0x05,
    CharId = 0x08,
    Addr0Id = 0x01,
};

// Frame bytes.
enum : quint8 { Stx = 0x02, AckByte = 0x04, NackByte = 0x05, LocalModeByte = 0x06 };

// Command and reply codes.
enum : quint8 {
    SelectModeCode = 0x21,
    BroadcastModeCode = 0x22,
    SetVideoStandardCode = 0x24,
    VideoStatusCode = 0x34,
    IdentificationCode = 0x35,
    FirmwareVersionCode = 0x36,
    BroadcastPacketCode = 0xBB,
    SetParameterCode = 0xC0,
    SetVitcModeCode = 0x8A,
    SetInputAssignmentCode = 0xA0,
    EnableVitcCode = 0x2E,
    DisableVitcCode = 0x2F,
    EnableWhiteFlagCode = 0x38,
    DisableWhiteFlagCode = 0x39,
    SetWhiteFlagLineCode = 0xA9,
    SetVitcLinesCode = 0xA3,
    SetCharSizeCode = 0x20,
    SetWindowCode = 0x21,
    SetCharInserterCode = 0x22,
    SetCharStyleCode = 0x23,
    SetSlateDurationCode = 0x24,
    SetSlateModeCode = 0x25,
    SetWindowTextCode = 0x28,
    SetDownConverterModeCode = 0x2B,
    SetDownConverterControlCode = 0x2D,
    SetSdiProgramOutCode = 0x2E,
};

// `AssignmentTarget` of SetInputAssignmentCommand.
enum : quint8 {
    TargetTC = 0x20,
    TargetUB = 0x21,
    TargetAT = 0x22,
    TargetAU = 0x23,
    TargetLK = 0x24,
    TargetLI = 0x25,
    TargetLTB = 0x30,
    TargetLUB = 0x31,
    TargetVTB = 0x32,
    TargetVUB = 0x33,
    TargetV2 = 0x34,
    TargetV3TB = 0x35,
    TargetV3UB = 0x36,
};

// The video standards' names by StandardCode 1 to 8 (index 0 unused), as in the
// device's status byte. StandardName(code) is "" outside 1 to 8; StandardCodeOf(name) 0
// for an unknown name.
QString StandardName(int code);
int StandardCodeOf(const QString& name);

// System unit.
CommandList SelectModeCommand();
CommandList BroadcastModeCommand();
CommandList SetVideoStandardCommand(quint8 standardCode);
CommandList VideoStatusRequest();
CommandList IdentificationRequest();
CommandList FirmwareVersionRequest();
// Parameter `parameter` of class `classNumber` to `value` (32-bit two's complement,
// least significant byte first).
CommandList SetParameterCommand(int parameter, int classNumber, qint32 value);
// StandardSelectMode: m = 0 automatic, 1 manual.
CommandList StandardSelectModeCommand(quint8 m);

// A request of the system unit (video status, identification, firmware version): the device
// answers it with a reply frame, where it answers a command with one answer byte.
bool IsRequest(const CommandList& command);

// Time code unit.
CommandList SetVitcModeCommand(quint8 lines);
CommandList SetInputAssignmentCommand(quint8 target, quint8 sourceCode);
CommandList EnableVitcCommand();
CommandList DisableVitcCommand();
CommandList EnableWhiteFlagCommand();
CommandList DisableWhiteFlagCommand();
CommandList SetWhiteFlagLineCommand(quint8 line);
CommandList SetVitcLinesCommand(quint8 l1, quint8 d1, quint8 l2, quint8 d2, quint8 l3, quint8 d3);

// Character unit.
CommandList SetCharSizeCommand(quint8 sizeCode);
CommandList SetWindowCommand(quint8 number, quint8 attributes, quint8 row, quint8 column,
                             quint8 charCount);
CommandList SetCharInserterCommand(bool on);
CommandList SetCharStyleCommand(quint8 styleCode);
// Duration d in frames, high byte d / 256 first, then d % 256.
CommandList SetSlateDurationCommand(int frames);
CommandList SetSlateModeCommand(quint8 modeCode);
// 0x0E, then one byte per character of `latin1Text` as the caller cut and upper-cased it.
CommandList SetWindowTextCommand(const QByteArray& latin1Text);
CommandList SetDownConverterModeCommand(quint8 aspectCode);
CommandList SetDownConverterControlCommand(quint8 processMode, quint8 horizontalFilter,
                                           quint8 verticalFilter);
CommandList SetSdiProgramOutCommand(quint8 outputCode);

// The code of the row whose "Description" equals `text` exactly (the first such row);
// 0 when none does (the byte then goes out as 0x00). `Rows` is a list of records with
// `Description` and `Code`.
template <typename Rows> quint8 CodeOf(const Rows& rows, const QString& text) {
    for (const auto& r : rows)
        if (r.Description == text) return quint8(int(r.Code) & 0xFF);
    return 0;
}

} // namespace qm
