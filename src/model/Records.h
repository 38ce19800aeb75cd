#pragma once

#include <QString>
#include <QtGlobal>

// One row of a reference table in memory. Field names follow the table's columns
// ("Default Hor Posn" -> DefaultHorPosn); fields keep the order in which they are read.
// Integer fields are 16-bit signed, Boolean fields are plain bool (true is stored as -1
// wherever a Boolean becomes a number).

namespace qm {

struct WindowRecord {
    QString Name;
    qint16 Number = 0;
    bool On = false;
    qint16 Top = 0;
    qint16 Left = 0;
    qint16 Length = 0;
    bool SlateOn = false;
    bool SymbolOn = false;
    qint16 SymbolLength = 0;
    bool FieldOn = false;
    qint16 FieldLength = 0;
    qint16 DefaultHorPosn = 0;
    qint16 DefaultVertPosn = 0;
    bool DefaultOnOff = false;
    bool DefaultSlateOnOff = false;
    bool DefaultSymbolOnOff = false;
    bool DefaultFieldOnOff = false;
    bool Ignore1 = false;
    bool Highlighted = false; // shown highlighted on the device; no column
    bool DoubleHeight = false;

    bool operator==(const WindowRecord&) const = default;
};

struct ParameterRecord {
    qint16 Class = 0;
    qint16 Parameter = 0;
    QString Description;
    qint16 Value = 0;
    qint16 Index = 0; // position in ParameterList, only in the Delete Parameter dialog's list

    bool operator==(const ParameterRecord&) const = default;
};

struct VideoStandardRecord {
    QString Description;
    double Code = 0;
    double Order = 0;
    bool Ignore1 = false;
    qint16 FrameRate = 0;
    qint16 VITC1Line1NumMin = 0;
    qint16 VITC1Line1NumMax = 0;
    qint16 VITC1Line1NumDefault1 = 0;
    qint16 VITC1Line1NumDefault2 = 0;
    // Every VITC line shares the first line's range: these are read from the same columns.
    qint16 VITC2Line1NumMin = 0;
    qint16 VITC2Line1NumMax = 0;
    qint16 VITC2Line1NumDefault1 = 0;
    qint16 VITC2Line1NumDefault2 = 0;
    qint16 VITC2Line2NumMin = 0;
    qint16 VITC2Line2NumMax = 0;
    qint16 VITC2Line2NumDefault1 = 0;
    qint16 VITC2Line2NumDefault2 = 0;
    qint16 VITC3Line1NumMin = 0;
    qint16 VITC3Line1NumMax = 0;
    qint16 VITC3Line1NumDefault1 = 0;
    qint16 VITC3Line1NumDefault2 = 0;
    qint16 ANCLineNumMin = 0;
    qint16 ANCLineNumMax = 0;
    qint16 ANCLineNumDefault = 0;

    bool operator==(const VideoStandardRecord&) const = default;
};

struct CharMaxPositionRecord {
    QString Description; // a character size name
    QString VideoStandard;
    qint16 HardwareID = 0;
    qint16 MinVertPosn = 0;
    qint16 MaxVertPosn = 0;
    qint16 MinHorPosn = 0;
    qint16 MaxHorPosn = 0;

    bool operator==(const CharMaxPositionRecord&) const = default;
};

struct CharStyleRecord {
    QString CharStyleID;
    QString Description;
    qint16 Code = 0;
    qint16 Order = 0;
    bool Ignore1 = false;

    bool operator==(const CharStyleRecord&) const = default;
};

struct CharSizeRecord {
    QString CharSizeID;
    QString Description;
    qint16 Code = 0;
    bool Ignore1 = false;

    bool operator==(const CharSizeRecord&) const = default;
};

// "Virtual Slate Modes" and "Down Converter Modes" share one layout.
struct CodedChoiceRecord {
    QString Description;
    qint16 Code = 0;
    bool Ignore1 = false;

    bool operator==(const CodedChoiceRecord&) const = default;
};
using SlateModeRecord = CodedChoiceRecord;
using DownConverterModeRecord = CodedChoiceRecord;

struct ProcessModeRecord {
    qint16 Order = 0;
    QString Description;
    qint16 Code = 0;
    QString VideoStandard;
    bool Ignore1 = false;

    bool operator==(const ProcessModeRecord&) const = default;
};

// "Down Converter Filters" and "SDI Program Output" share one layout.
struct OrderedChoiceRecord {
    qint16 Order = 0;
    QString Description;
    qint16 Code = 0;
    bool Ignore1 = false;

    bool operator==(const OrderedChoiceRecord&) const = default;
};
using DownConverterFilterRecord = OrderedChoiceRecord;
using SdiOutputRecord = OrderedChoiceRecord;

struct CodeSourceRecord {
    QString FieldValue;
    QString Description;
    qint16 GenNumber = 0; // the source code sent to the device
    QString DropFrame;

    bool operator==(const CodeSourceRecord&) const = default;
};

struct TimeCodeAssignmentRecord {
    QString Name; // an operating mode's Name
    qint16 Order = 0;
    qint16 VITCMode = 0;
    QString FieldName;
    QString FieldValue;
    bool Ignore1 = false;

    bool operator==(const TimeCodeAssignmentRecord&) const = default;
};

struct OperatingModeRecord {
    QString ModeId;
    QString Name;
    qint16 Order = 0;
    QString Description;
    bool Ignore1 = false;

    bool operator==(const OperatingModeRecord&) const = default;
};

struct HelpMessageRecord {
    qint16 ModuleIdent = 0;
    qint16 MessageNumber = 0;
    QString MessageText;

    bool operator==(const HelpMessageRecord&) const = default;
};

} // namespace qm
