/*
 * Reads each reference table of the database at state().DatabasePath into its list in the shared
 * state, one record per row, by naming the columns it needs and converting each cell into the
 * record field at the same position. Most loaders go through loadAll, which sizes the list to the
 * row count and fills it in place. The window, time code assignment and filter loaders walk the
 * rows themselves: they drop rows by a "Device" test or by description, and the filters are also
 * sorted. A loader assigns its list only after the read has returned, so a read that throws leaves
 * the old list in place. ReadSystemParameters, ReadDeletedParameters and ReadCharacterWindowRows
 * return fresh lists and do not touch the shared state.
 */
#include "Loaders.h"

#include "CellConversion.h"
#include "SharedState.h"
#include "TableReader.h"

#include <algorithm>

namespace qm {

namespace {

// Each call reads the table again from the database path current at that moment. The column list
// fixes the order of cells in every row, and the fill functions index those cells by position.
TableContents read(const char* table, const QStringList& columns) {
    return readTable(state().DatabasePath, QString::fromLatin1(table), columns);
}

// Reads every row of a table into a fresh list, one conversion per field.
template <class Record, class Fill>
QList<Record> loadAll(const char* table, const QStringList& columns, Fill fill) {
    // If the read throws, no list is built and the caller's assignment to the shared state never
    // happens. Every record is default-constructed before fill runs on it.
    const TableContents contents = read(table, columns);
    QList<Record> list(contents.rows.size());
    for (qsizetype i = 0; i < contents.rows.size(); ++i)
        fill(list[i], contents.rows[i]);
    return list;
}

// `first` is the index of the "Name" cell: 1 when the row starts with "Device"
// (LoadCharacterWindows) and 0 for ReadCharacterWindowRows. The offsets follow windowColumns
// exactly, so a column added there needs its fill line here at the same position. Highlighted has
// no column and keeps its default.
void fillWindow(WindowRecord& w, const CellRow& c, int first) {
    toText(c[first + 0], w.Name);
    toInteger(c[first + 1], w.Number);
    toBoolean(c[first + 2], w.On);
    toInteger(c[first + 3], w.Top);
    toInteger(c[first + 4], w.Left);
    toInteger(c[first + 5], w.Length);
    toBoolean(c[first + 6], w.SlateOn);
    toBoolean(c[first + 7], w.SymbolOn);
    toInteger(c[first + 8], w.SymbolLength);
    toBoolean(c[first + 9], w.FieldOn);
    toInteger(c[first + 10], w.FieldLength);
    toInteger(c[first + 11], w.DefaultHorPosn);
    toInteger(c[first + 12], w.DefaultVertPosn);
    toBoolean(c[first + 13], w.DefaultOnOff);
    toBoolean(c[first + 14], w.DefaultSlateOnOff);
    toBoolean(c[first + 15], w.DefaultSymbolOnOff);
    toBoolean(c[first + 16], w.DefaultFieldOnOff);
    toBoolean(c[first + 17], w.Ignore1);
    toBoolean(c[first + 18], w.DoubleHeight);
}

// Cells follow parameterColumns. Index is not read and keeps its default of 0.
void fillParameter(ParameterRecord& p, const CellRow& c) {
    toInteger(c[0], p.Class);
    toInteger(c[1], p.Parameter);
    toText(c[2], p.Description);
    toInteger(c[3], p.Value);
}

// Shared by "Virtual Slate Modes" and "Down Converter Modes", whose column lists must both be
// Description, Code, Ignore1 in that order.
void fillCodedChoice(CodedChoiceRecord& r, const CellRow& c) {
    toText(c[0], r.Description);
    toInteger(c[1], r.Code);
    toBoolean(c[2], r.Ignore1);
}

// Shared by "Down Converter Filters" and "SDI Program Output", whose column lists must both be
// Order, Description, Code, Ignore1.
void fillOrderedChoice(OrderedChoiceRecord& r, const CellRow& c) {
    toInteger(c[0], r.Order);
    toText(c[1], r.Description);
    toInteger(c[2], r.Code);
    toBoolean(c[3], r.Ignore1);
}

// "Device" of "Character Windows" is compared with 0 as stored: NULL leaves the row out, a
// value that cannot be compared counts as a failed test, which keeps the row.
bool windowDeviceKeeps(const Cell& device) {
    // A table without a "Device" column keeps every row, so the list is the whole table.
    if (device.columnMissing) return true;
    if (device.isNull()) return false;
    // Text is trimmed and parsed as a number. " 0 " and "0.0" drop the row, "2" keeps it, and text
    // that does not parse (such as "n/a") keeps it.
    if (const auto* text = std::get_if<QString>(&device.value)) {
        bool ok = false;
        const double v = text->trimmed().toDouble(&ok);
        return !ok || v != 0.0;
    }
    // Any other cell is converted to a number, and the row stays unless that number equals 0.
    double v = 0;
    toDouble(device, v);
    return v != 0.0;
}

// "Device" of "Time Code Assignments" is read as text and its leading number compared with
// 0; a cell that cannot be read as text (NULL) fails the test, which keeps the row.
bool assignmentDeviceKeeps(const Cell& device) {
    QString text;
    // A cell that cannot be read as text keeps the row. Otherwise the row stays only when the
    // leading number of the text is not 0.
    if (!toText(device, text)) return true;
    return leadingNumber(text) != 0.0;
}

// fillWindow indexes the cells in this order. LoadCharacterWindows puts "Device" in front of this
// list, which shifts every index by one.
const QStringList windowColumns = {"Name",
                                   "Number",
                                   "On",
                                   "Top",
                                   "Left",
                                   "Length",
                                   "Slate On",
                                   "Symbol On",
                                   "Symbol Length",
                                   "Field On",
                                   "Field Length",
                                   "Default Hor Posn",
                                   "Default Vert Posn",
                                   "Default on/off",
                                   "Default Slate on/off",
                                   "Default Symbol on/off",
                                   "Default Field on/off",
                                   "Ignore1",
                                   "Double Height"};

const QStringList parameterColumns = {"Class", "Parameter", "Description", "Value"};

} // namespace

// LoadArrays does not call this loader, so it must be called on its own to fill OperatingModes.
void LoadOperatingModes() {
    state().OperatingModes = loadAll<OperatingModeRecord>(
        "Operating Mode", {"ModeId", "Name", "Order", "Description", "Ignore1"},
        [](OperatingModeRecord& r, const CellRow& c) {
            toText(c[0], r.ModeId);
            toText(c[1], r.Name);
            toInteger(c[2], r.Order);
            toText(c[3], r.Description);
            toBoolean(c[4], r.Ignore1);
        });
}

void LoadVideoStandards() {
    // Every VITC line's range comes from the first line's two columns.
    const QString min = "VITC1 Line1Num Min", max = "VITC1 Line1Num Max";
    state().VideoStandards =
        loadAll<VideoStandardRecord>("Video Standards",
                                     {"Description",
                                      "Code",
                                      "Order",
                                      "Ignore1",
                                      "Frame Rate",
                                      min,
                                      max,
                                      "VITC1 Line1Num Default1",
                                      "VITC1 Line1Num Default2",
                                      min,
                                      max,
                                      "VITC2 Line1Num Default1",
                                      "VITC2 Line1Num Default2",
                                      min,
                                      max,
                                      "VITC2 Line2Num Default1",
                                      "VITC2 Line2Num Default2",
                                      min,
                                      max,
                                      "VITC3 Line1Num Default1",
                                      "VITC3 Line1Num Default2",
                                      "ANC LineNum Min",
                                      "ANC LineNum Max",
                                      "ANC LineNum Default"},
                                     [](VideoStandardRecord& r, const CellRow& c) {
                                         toText(c[0], r.Description);
                                         toDouble(c[1], r.Code);
                                         toDouble(c[2], r.Order);
                                         toBoolean(c[3], r.Ignore1);
                                         // The pointers follow the columns from "Frame Rate" on,
                                         // with cell 4 + i filling integers[i]. For i = 0, cell 4
                                         // ("Frame Rate") lands in FrameRate; for i = 19, cell 23
                                         // ("ANC LineNum Default") lands in ANCLineNumDefault.
                                         // Code and Order above are kept as doubles.
                                         qint16* integers[] = {&r.FrameRate,
                                                               &r.VITC1Line1NumMin,
                                                               &r.VITC1Line1NumMax,
                                                               &r.VITC1Line1NumDefault1,
                                                               &r.VITC1Line1NumDefault2,
                                                               &r.VITC2Line1NumMin,
                                                               &r.VITC2Line1NumMax,
                                                               &r.VITC2Line1NumDefault1,
                                                               &r.VITC2Line1NumDefault2,
                                                               &r.VITC2Line2NumMin,
                                                               &r.VITC2Line2NumMax,
                                                               &r.VITC2Line2NumDefault1,
                                                               &r.VITC2Line2NumDefault2,
                                                               &r.VITC3Line1NumMin,
                                                               &r.VITC3Line1NumMax,
                                                               &r.VITC3Line1NumDefault1,
                                                               &r.VITC3Line1NumDefault2,
                                                               &r.ANCLineNumMin,
                                                               &r.ANCLineNumMax,
                                                               &r.ANCLineNumDefault};
                                         // 20 is both the array's length and the number of columns
                                         // after the first four. Changing either one without the
                                         // other shifts every field that follows.
                                         for (int i = 0; i < 20; ++i)
                                             toInteger(c[4 + i], *integers[i]);
                                     });
}

void LoadCharacterMaxPositions() {
    state().CharMaxPositions = loadAll<CharMaxPositionRecord>(
        "Character Max Positions",
        {"Description", "Video Standard", "HardwareID", "Min Vert Posn", "Max Vert Posn",
         "Min Hor Posn", "Max Hor Posn"},
        [](CharMaxPositionRecord& r, const CellRow& c) {
            toText(c[0], r.Description);
            toText(c[1], r.VideoStandard);
            toInteger(c[2], r.HardwareID);
            toInteger(c[3], r.MinVertPosn);
            toInteger(c[4], r.MaxVertPosn);
            toInteger(c[5], r.MinHorPosn);
            toInteger(c[6], r.MaxHorPosn);
        });
}

void LoadCharacterStyles() {
    state().CharStyles = loadAll<CharStyleRecord>(
        "Character Styles", {"Char Style ID", "Description", "Code", "Order", "Ignore1"},
        [](CharStyleRecord& r, const CellRow& c) {
            toText(c[0], r.CharStyleID);
            toText(c[1], r.Description);
            toInteger(c[2], r.Code);
            toInteger(c[3], r.Order);
            toBoolean(c[4], r.Ignore1);
        });
}

void LoadVirtualSlateModes() {
    state().SlateModes = loadAll<SlateModeRecord>(
        "Virtual Slate Modes", {"Description", "Code", "Ignore1"}, fillCodedChoice);
}

void LoadDownConverterModes() {
    state().DownConverterModes = loadAll<DownConverterModeRecord>(
        "Down Converter Modes", {"Description", "Code", "Ignore1"}, fillCodedChoice);
}

void LoadCharacterWindows() {
    // "Device" is read as cell 0 only to filter the rows. It is not stored in the record.
    const TableContents contents = read("Character Windows", QStringList{"Device"} + windowColumns);
    QList<WindowRecord> list;
    for (const CellRow& row : contents.rows) {
        if (!windowDeviceKeeps(row[0])) continue;
        WindowRecord w;
        fillWindow(w, row, 1);
        list.push_back(w);
    }
    // The list is built whole before it replaces CharWindows, so a read that throws leaves the old
    // list.
    state().CharWindows = list;
}

void LoadCharacterSizes() {
    state().CharSizes = loadAll<CharSizeRecord>("Character Sizes",
                                                {"Char Size ID", "Description", "Code", "Ignore1"},
                                                [](CharSizeRecord& r, const CellRow& c) {
                                                    toText(c[0], r.CharSizeID);
                                                    toText(c[1], r.Description);
                                                    toInteger(c[2], r.Code);
                                                    toBoolean(c[3], r.Ignore1);
                                                });
}

// Unlike LoadCharacterWindows, no "Device" filter applies here. Every row is returned and the
// shared state is left unchanged.
QList<WindowRecord> ReadCharacterWindowRows() {
    return loadAll<WindowRecord>("Character Windows", windowColumns,
                                 [](WindowRecord& w, const CellRow& c) { fillWindow(w, c, 0); });
}

QList<ParameterRecord> ReadSystemParameters() {
    // Both parameter reads use parameterColumns and fillParameter, so the two lists share one
    // layout and are comparable pair by pair.
    return loadAll<ParameterRecord>("System Parameters", parameterColumns, fillParameter);
}

QList<ParameterRecord> ReadDeletedParameters() {
    return loadAll<ParameterRecord>("Deleted Parameters", parameterColumns, fillParameter);
}

// Replaces ParameterList with a fresh read of "System Parameters" in table order, discarding
// whatever the list held before.
void LoadSystemParameters() {
    state().ParameterList = ReadSystemParameters();
}

void LoadHelpMessages() {
    state().HelpMessages = loadAll<HelpMessageRecord>(
        "Help Messages", {"Module Ident", "Message Number", "Message Text"},
        [](HelpMessageRecord& r, const CellRow& c) {
            toInteger(c[0], r.ModuleIdent);
            toInteger(c[1], r.MessageNumber);
            toText(c[2], r.MessageText);
        });
}

void LoadCodeSources() {
    state().CodeSources = loadAll<CodeSourceRecord>(
        "Code Sources", {"Field Value", "Description", "Gen Number", "Drop Frame"},
        [](CodeSourceRecord& r, const CellRow& c) {
            toText(c[0], r.FieldValue);
            toText(c[1], r.Description);
            toInteger(c[2], r.GenNumber);
            toText(c[3], r.DropFrame);
        });
}

void LoadTimeCodeAssignments() {
    const TableContents contents =
        read("Time Code Assignments",
             {"Device", "Name", "Order", "VITC Mode", "Field Name", "Field Value", "Ignore1"});
    QList<TimeCodeAssignmentRecord> list;
    for (const CellRow& c : contents.rows) {
        // Cell 0 is "Device" and only decides whether the row stays. The record's fields come from
        // cells 1 to 6.
        if (!assignmentDeviceKeeps(c[0])) continue;
        TimeCodeAssignmentRecord r;
        toText(c[1], r.Name);
        toInteger(c[2], r.Order);
        toInteger(c[3], r.VITCMode);
        toText(c[4], r.FieldName);
        toText(c[5], r.FieldValue);
        toBoolean(c[6], r.Ignore1);
        list.push_back(r);
    }
    state().TimeCodeAssignments = list;
}

void LoadDownConverterProcessModes() {
    state().ProcessModes =
        loadAll<ProcessModeRecord>("Down Converter Process Modes",
                                   {"Order", "Description", "Code", "Video Standard", "Ignore1"},
                                   [](ProcessModeRecord& r, const CellRow& c) {
                                       toInteger(c[0], r.Order);
                                       toText(c[1], r.Description);
                                       toInteger(c[2], r.Code);
                                       toText(c[3], r.VideoStandard);
                                       toBoolean(c[4], r.Ignore1);
                                   });
}

void LoadDownConverterFilters() {
    // Every filter but "Custom", by "Order". The database compares text without regard to
    // case and a NULL Description never equals anything, so both leave the row out too.
    const TableContents contents =
        read("Down Converter Filters", {"Order", "Description", "Code", "Ignore1"});
    QList<CellRow> rows;
    for (const CellRow& c : contents.rows) {
        QString description;
        // A Description that cannot be read as text drops the row. So does "Custom" in any case,
        // such as "CUSTOM" or "custom".
        if (!toText(c[1], description)) continue;
        if (description.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) continue;
        rows.push_back(c);
    }
    // NULL orders first, as the database sorts them; equal orders keep the stored order.
    std::stable_sort(rows.begin(), rows.end(), [](const CellRow& a, const CellRow& b) {
        double x = 0, y = 0;
        const bool hasX = toDouble(a[0], x), hasY = toDouble(b[0], y);
        // When only one of the two rows has a readable Order, the row without one comes first:
        // orders NULL, 3, 1 end up as NULL, 1, 3.
        if (hasX != hasY) return !hasX;
        return x < y;
    });
    // The sort compares the Order cells as doubles, while fillOrderedChoice stores Order as a
    // 16-bit integer. The list order therefore comes from the cell values as read.
    QList<DownConverterFilterRecord> list(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        fillOrderedChoice(list[i], rows[i]);
    state().DownConverterFilters = list;
}

void LoadSDIProgramOutput() {
    // Unlike the filters, the SDI outputs keep every row, in table order.
    state().SdiOutputs = loadAll<SdiOutputRecord>(
        "SDI Program Output", {"Order", "Description", "Code", "Ignore1"}, fillOrderedChoice);
}

// Each loader replaces its list in turn. A throw stops the sequence: loaders before it have
// already replaced their lists, and those after it keep whatever they held. LoadOperatingModes is
// not part of this sequence.
void LoadArrays() {
    LoadVideoStandards();
    LoadCharacterMaxPositions();
    LoadCharacterStyles();
    LoadVirtualSlateModes();
    LoadDownConverterModes();
    LoadCharacterWindows();
    LoadCharacterSizes();
    LoadSystemParameters();
    LoadHelpMessages();
    LoadCodeSources();
    LoadTimeCodeAssignments();
    LoadDownConverterProcessModes();
    LoadDownConverterFilters();
    LoadSDIProgramOutput();
}

QString GetDBVersion() {
    // Any std::exception from the read, such as a missing table, is swallowed and yields an empty
    // text.
    try {
        const TableContents contents = read("General", {"Database Version"});
        QString version;
        // Only the last row counts. An empty table, or a last cell that cannot be read as text,
        // gives an empty text.
        if (!contents.rows.isEmpty() && toText(contents.rows.last()[0], version)) return version;
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace qm
