#pragma once

// Test support for the configuration views: a main window to fill, small reference lists
// built in memory, and a log of every write that raises a control's handler, in order.

#include "model/SharedState.h"
#include "ui/main/FrmStart.h"

#include <QStringList>
#include <memory>

namespace qm::test {

inline VideoStandardRecord standard(const QString& name, qint16 smallest, qint16 largest,
                                    qint16 whiteFlag, qint16 firstLine, bool ignored = false) {
    VideoStandardRecord v;
    v.Description = name;
    v.Ignore1 = ignored;
    v.VITC1Line1NumMin = v.VITC2Line2NumMin = v.VITC3Line1NumMin = smallest;
    v.VITC1Line1NumMax = v.VITC2Line2NumMax = v.VITC3Line1NumMax = largest;
    v.VITC1Line1NumDefault1 = whiteFlag;
    v.VITC1Line1NumDefault2 = firstLine;
    v.VITC2Line2NumDefault1 = static_cast<qint16>(firstLine + 2);
    v.VITC3Line1NumDefault1 = static_cast<qint16>(firstLine + 4);
    return v;
}

inline CharMaxPositionRecord maxPositions(const QString& size, const QString& standardName,
                                          qint16 hardware, qint16 maxVert, qint16 maxHor,
                                          qint16 minVert = 0, qint16 minHor = 0) {
    return {size, standardName, hardware, minVert, maxVert, minHor, maxHor};
}

inline WindowRecord window(const QString& name, qint16 length = 0, qint16 hor = 0,
                           qint16 vert = 0) {
    WindowRecord w;
    w.Name = name;
    w.Length = length;
    w.DefaultHorPosn = hor;
    w.DefaultVertPosn = vert;
    return w;
}

inline TimeCodeAssignmentRecord assignment(const QString& mode, qint16 vitcMode,
                                           const QString& field, const QString& value,
                                           bool ignored = false) {
    TimeCodeAssignmentRecord a;
    a.Name = mode;
    a.VITCMode = vitcMode;
    a.FieldName = field;
    a.FieldValue = value;
    a.Ignore1 = ignored;
    return a;
}

template <class Record> QList<Record> choices(const QStringList& names) {
    QList<Record> rows;
    for (const QString& name : names) {
        Record r;
        r.Description = name;
        rows << r;
    }
    return rows;
}

inline QList<DownConverterFilterRecord> filters(int count) {
    QList<DownConverterFilterRecord> rows;
    for (int i = 1; i <= count; ++i)
        rows << DownConverterFilterRecord{qint16(i), QStringLiteral("F%1").arg(i), qint16(i),
                                          false};
    return rows;
}

// A small, complete reference set for the operating mode "M": standards "A" and "B", two
// sizes per standard, one window with a field and a symbol and a text window, two
// parameters, ten filters, and two-line VITC with one time and one user bits source.
inline void useSmallReference() {
    SharedState& s = state();
    s.OperatingModeName = QStringLiteral("M");
    s.VideoStandards = {standard("A", 10, 20, 12, 14), standard("B", 6, 22, 8, 19)};
    s.CharMaxPositions = {
        maxPositions("Small", "A", 1000, 28, 32), maxPositions("Large", "A", 1000, 24, 32),
        maxPositions("Small", "B", 200, 18, 32), maxPositions("Large", "B", 1000, 16, 32)};
    s.CharStyles = choices<CharStyleRecord>({"White", "Black"});
    s.CharSizes = choices<CharSizeRecord>({"Small", "Large"});
    s.SlateModes = choices<SlateModeRecord>({"Off"});
    s.SdiOutputs = choices<SdiOutputRecord>({"SD"});
    s.DownConverterModes = choices<DownConverterModeRecord>({"Letterbox"});
    s.DownConverterFilters = filters(10);
    s.ProcessModes = {ProcessModeRecord{1, "Field", 1, "A", false}};
    s.CodeSources = {CodeSourceRecord{"TB-IN", "Reader Time", 1, "Yes"},
                     CodeSourceRecord{"UB-IN", "Reader UB", 17, "N/A"}};
    s.TimeCodeAssignments = {assignment("M", 2, "VTRT", "TB-IN"),
                             assignment("M", 2, "VTRU", "UB-IN")};
    WindowRecord timecode = window("Video Timecode", 11, 2, 20);
    timecode.FieldLength = 1;
    timecode.SymbolLength = 1;
    timecode.DefaultOnOff = timecode.DefaultFieldOnOff = timecode.DefaultSymbolOnOff = true;
    s.CharWindows = {timecode, window("Text")};
    s.ParameterList = {ParameterRecord{0, 1, "P1", 5, 0}, ParameterRecord{3, 1, "P2", -1, 0}};
}

// Every write that raises a handler, as "control(index)=value", in order. Rows created later
// are followed as they are created.
class EventLog {
public:
    explicit EventLog(FrmStart& f);

    QStringList entries;

private:
    void followWindowRow(int i);

    FrmStart& f_;
};

// A main window as the program builds it, with no start-up run.
inline std::unique_ptr<FrmStart> makeWindow() {
    return std::make_unique<FrmStart>();
}

} // namespace qm::test
