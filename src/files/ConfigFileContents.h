#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Everything a ".qmk" configuration file holds, field by field, as plain data. The reader
// turns a file's bytes into this value; the writer turns it into bytes. Applying it to the
// main window's editors, and gathering the editors into it, happen elsewhere.
//
// Fields hold what the editors hold (check box values 0, 1 or 2, spin control values as
// whole numbers), so that a value that does not fit its byte reaches the writer and is
// refused there, and they hold what the file holds (any byte), so that the reader keeps
// every stored value for whoever applies it.

namespace qm {

// The one device model code the program writes and requires: 7380, one digit per byte.
inline constexpr quint32 Model7380Code = 0x07030800;

// One character window as stored: its name and the operator's saved settings for it.
struct WindowEntry {
    QString WindowName;
    quint8 DefaultSlateOnOff = 0;
    quint8 DefaultOnOff = 0;
    quint8 DefaultFieldOnOff = 0;
    quint8 DefaultSymbolOnOff = 0;
    quint8 DoubleHeight = 0; // stored by block version 2 only; 0 when read from version 1
    int DefaultVertPosn = 0;
    int DefaultHorPosn = 0;

    bool operator==(const WindowEntry&) const = default;
};

struct ConfigFileContents {
    // Identification block. The writer always writes the one code Model7380Code; the reader
    // keeps the codes of every model list of the file, in file order.
    QList<quint32> ModelCodes = {Model7380Code};
    QString ProgramTitle;
    QString ProgramVersion;

    // Configuration block. The writer always writes version 2; a version 1 file leaves
    // the four down-converter texts empty and every DoubleHeight 0.
    quint8 BlockVersion = 2;
    QString ModeName;
    QString VideoStandard;
    quint8 VitcMode = 0;
    quint8 CharOn = 0;
    QString InputTimeBits;
    QString InputUserBits;
    QString OutputLtcTimeBit;
    QString OutputLtcUserBit;
    QString OutputVitc1TimeBit;
    QString OutputVitc1UserBit;
    int Vitc1Line = 0;
    int Vitc1DupLine = 0;
    QString OutputVitc2TimeBit;
    int Vitc2Line = 0;
    int Vitc2DupLine = 0;
    QString OutputVitc3TimeBit;
    QString OutputVitc3UserBit;
    int Vitc3Line = 0;
    int Vitc3DupLine = 0;
    quint8 VitcEnabled = 0;
    quint8 EncodeDupLines = 0;
    quint8 SyncLineNumbers = 0;
    quint8 WhiteFlagEnabled = 0;
    int WhiteFlagLine = 0;
    QString WindowStyle;
    QString FontSize;
    qint64 SlateDuration = 0; // frames; the file holds 0 to 4294967295
    QString SlateMode;
    quint8 SlatePreview = 0;
    QString WindowMessage;
    QString DownconverterMode;
    QString DownconverterProcessingMode;
    QString HorizontalFilter;
    QString VerticalFilter;
    QString SdiProgramOut;

    QList<WindowEntry> Windows;
    // Class, Parameter, Description and Value as stored; Index is neither written nor read.
    QList<ParameterRecord> Parameters;

    bool operator==(const ConfigFileContents&) const = default;
};

// The list entry a stored window becomes: its name and saved settings, a switch true when
// its byte is not 0, every device field 0 or false until the reference data fills it.
WindowRecord windowRecordFrom(const WindowEntry& entry);

} // namespace qm
