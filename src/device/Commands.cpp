/*
 * Builds the byte list of each device command and maps video standards between their codes and
 * names. Every list starts with three bytes from sys, tc or chr (a unit's address, that unit's
 * packet id and a command code), and the operands follow in the order they are appended. The
 * functions keep no state; the only shared data is the constant table of standard names.
 */
#include "Commands.h"

#include <array>

namespace qm {

namespace {
// Index 0 is an unused empty entry so that codes 1 to 8 index the table directly; both lookups
// below skip it.
const std::array<const char*, 9> standardNames = {
    "", "NTSC", "PAL", "1080p/24", "1080i/60", "1080i/50", "525i/60", "625i/50", "720p/60"};

// For example, sys(VideoStatusCode) is the three bytes 0F 00 34, which is the whole video status
// request.
CommandList sys(quint8 code) {
    return {SystemAddress, SystemId, code};
}
CommandList tc(quint8 code) {
    return {TimecodeAddress, TimecodeId, code};
}
CommandList chr(quint8 code) {
    return {CharAddress, CharId, code};
}
} // namespace

QString StandardName(int code) {
    if (code < 1 || code > 8) return {};
    return QString::fromLatin1(standardNames[code]);
}

// The match is exact and case-sensitive; an unknown name, or an empty one, returns 0 because entry
// 0 is never compared.
int StandardCodeOf(const QString& name) {
    for (int c = 1; c <= 8; ++c)
        if (name == QLatin1String(standardNames[c])) return c;
    return 0;
}

CommandList SelectModeCommand() {
    return sys(SelectModeCode);
}
CommandList BroadcastModeCommand() {
    return sys(BroadcastModeCode);
}
CommandList SetVideoStandardCommand(quint8 standardCode) {
    return sys(SetVideoStandardCode) << standardCode;
}
CommandList VideoStatusRequest() {
    return sys(VideoStatusCode);
}
CommandList IdentificationRequest() {
    return sys(IdentificationCode);
}
CommandList FirmwareVersionRequest() {
    return sys(FirmwareVersionCode) << 0x01;
}

// The address check is needed because codes repeat across units: 0x24 is both SetVideoStandardCode
// and SetSlateDurationCode, and 0x34 to 0x36 count as requests only under SystemAddress.
bool IsRequest(const CommandList& command) {
    if (command.size() < 3 || command[0] != SystemAddress) return false;
    const quint8 code = command[2];
    return code == VideoStatusCode || code == IdentificationCode || code == FirmwareVersionCode;
}

// The value is cast to unsigned so that a negative one goes out as two's complement, low byte
// first; for example, -2 gives FE FF FF FF. Parameter and class keep only their low 8 bits.
CommandList SetParameterCommand(int parameter, int classNumber, qint32 value) {
    const quint32 v = quint32(value);
    return sys(SetParameterCode) << quint8(parameter & 0xFF) << quint8(classNumber & 0xFF)
                                 << quint8(v & 0xFF) << quint8((v >> 8) & 0xFF)
                                 << quint8((v >> 16) & 0xFF) << quint8((v >> 24) & 0xFF);
}

// This is parameter 0 of class 0, sent through the generic set-parameter command.
CommandList StandardSelectModeCommand(quint8 m) {
    return SetParameterCommand(0, 0, m);
}

CommandList SetVitcModeCommand(quint8 lines) {
    return tc(SetVitcModeCode) << lines;
}
CommandList SetInputAssignmentCommand(quint8 target, quint8 sourceCode) {
    return tc(SetInputAssignmentCode) << target << sourceCode;
}
CommandList EnableVitcCommand() {
    return tc(EnableVitcCode);
}
CommandList DisableVitcCommand() {
    return tc(DisableVitcCode);
}
CommandList EnableWhiteFlagCommand() {
    return tc(EnableWhiteFlagCode);
}
CommandList DisableWhiteFlagCommand() {
    return tc(DisableWhiteFlagCode);
}
CommandList SetWhiteFlagLineCommand(quint8 line) {
    // The same line byte is appended twice.
    return tc(SetWhiteFlagLineCode) << line << line;
}
CommandList SetVitcLinesCommand(quint8 l1, quint8 d1, quint8 l2, quint8 d2, quint8 l3, quint8 d3) {
    return tc(SetVitcLinesCode) << l1 << d1 << l2 << d2 << l3 << d3;
}

CommandList SetCharSizeCommand(quint8 sizeCode) {
    return chr(SetCharSizeCode) << sizeCode;
}
CommandList SetWindowCommand(quint8 number, quint8 attributes, quint8 row, quint8 column,
                             quint8 charCount) {
    return chr(SetWindowCode) << number << attributes << row << column << charCount;
}
CommandList SetCharInserterCommand(bool on) {
    return chr(SetCharInserterCode) << quint8(on ? 1 : 0);
}
CommandList SetCharStyleCommand(quint8 styleCode) {
    return chr(SetCharStyleCode) << styleCode;
}
CommandList SetSlateDurationCommand(int frames) {
    // For example, 300 frames gives 01 2C, because 300 / 256 = 1 and 300 % 256 = 44.
    return chr(SetSlateDurationCode) << quint8((frames / 256) & 0xFF) << quint8(frames % 256);
}
CommandList SetSlateModeCommand(quint8 modeCode) {
    return chr(SetSlateModeCode) << modeCode;
}
CommandList SetWindowTextCommand(const QByteArray& latin1Text) {
    // Each character is appended as its raw byte after the 0x0E prefix, so empty text gives a
    // four-byte list.
    CommandList c = chr(SetWindowTextCode) << 0x0E;
    for (char ch : latin1Text)
        c << quint8(ch);
    return c;
}
CommandList SetDownConverterModeCommand(quint8 aspectCode) {
    return chr(SetDownConverterModeCode) << aspectCode;
}
CommandList SetDownConverterControlCommand(quint8 processMode, quint8 horizontalFilter,
                                           quint8 verticalFilter) {
    return chr(SetDownConverterControlCode) << processMode << horizontalFilter << verticalFilter;
}
CommandList SetSdiProgramOutCommand(quint8 outputCode) {
    return chr(SetSdiProgramOutCode) << outputCode;
}

} // namespace qm
