// `ReadConfigFile`: a configuration file turned into the main window's configuration. The whole
// file is parsed and every stored value checked against what its editor can take before
// anything is applied, so a refused file changes nothing. Each stored field then goes through
// its editor, which runs that editor's handler as an operator's change would, and the window
// and parameter lists are brought up to the reference database.
#include "ConfigurationBounds.h"
#include "FileProcedures.h"
#include "FrmStart.h"
#include "ParameterMaintenance.h"
#include "files/ConfigFileFormat.h"
#include "files/ConfigFileIo.h"
#include "files/ConfigFileReader.h"
#include "model/ConfigMerges.h"
#include "model/Loaders.h"
#include "model/SharedState.h"
#include "platform/FileDialogService.h"
#include "platform/PromptService.h"
#include "platform/RunTimeError.h"
#include "platform/SettingsStore.h"
#include "ui/views/LoadStuff.h"
#include "ui/views/StartupRows.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace qm {

namespace {

const QString NoFileChosenMessage =
    QStringLiteral("Qmk file location was not set, Data will not be loaded properly");
const QString WindowsAddedMessage = QStringLiteral(
    "New character windows have been added to this configuration.  Please verify the settings.");
const QString ParametersAddedMessage = QStringLiteral(
    "New parameters have been added to this configuration.  Please verify the settings.");
const QString ParametersRemovedMessage =
    QStringLiteral("Extra parameters have been removed from the QMK file");

// The first entry equal to `text` (exact, letter case too), or -1.
int entryIndex(const ComboList* list, const QString& text) {
    for (int i = 0; i < list->listCount(); ++i)
        if (list->entry(i) == text) return i;
    return -1;
}

// Selects the first entry equal to `text` (exact); when none is, the first entry and the
// field's message. A list without entries keeps what it holds.
void lookUp(ComboList* list, const QString& text, const QString& fieldName) {
    const int at = entryIndex(list, text);
    if (at >= 0) {
        list->setListIndex(at);
        return;
    }
    if (list->listCount() > 0) list->setListIndex(0);
    MsgBox(fieldName + QStringLiteral(" not found, auto set to default"));
}

void lookUpUnlessEmpty(ComboList* list, const QString& text, const QString& fieldName) {
    if (!text.isEmpty()) lookUp(list, text, fieldName);
}

struct SourceField {
    QString ConfigFileContents::*field;
    bool timeBits; // comTB, else ComUB
    int element;
    bool targetPassed;
    bool skippedWhenEmpty;
    const char* name;
};

// The nine source fields, in file order.
const SourceField SourceFields[] = {
    {&ConfigFileContents::InputTimeBits, true, 0, false, false, "Input Time Bits"},
    {&ConfigFileContents::InputUserBits, false, 0, false, false, "Input User Bits"},
    {&ConfigFileContents::OutputLtcTimeBit, true, 1, true, false, "Output LTC Time Bit"},
    {&ConfigFileContents::OutputLtcUserBit, false, 1, false, false, "Output LTC User Bit"},
    {&ConfigFileContents::OutputVitc1TimeBit, true, 2, true, false, "Output VITC1 Time Bit"},
    {&ConfigFileContents::OutputVitc1UserBit, false, 2, true, false, "Output VITC1 User Bit"},
    {&ConfigFileContents::OutputVitc2TimeBit, true, 3, false, true, "Output VITC2 Time Bit"},
    {&ConfigFileContents::OutputVitc3TimeBit, true, 4, false, true, "Output VITC3 Time Bit"},
    {&ConfigFileContents::OutputVitc3UserBit, false, 4, false, true, "Output VITC3 User Bit"},
};

// A stored text that the list holds is taken as it stands, even where it is also an old name of
// another entry: the program wrote it from this very list. Only a text the list lacks goes
// through the old names before it is looked up.
void applySource(FrmStart& f, const ConfigFileContents& c, const SourceField& s) {
    const QString& stored = c.*(s.field);
    if (s.skippedWhenEmpty && stored.isEmpty()) return;
    ComboList* list = s.timeBits ? f.outputs.comTB[s.element] : f.outputs.ComUB[s.element];
    const SourceListTarget target{s.timeBits ? QStringLiteral("comTB") : QStringLiteral("ComUB"),
                                  s.element};
    const QString text = entryIndex(list, stored) >= 0
                             ? stored
                             : MapCodeSourceName(stored, s.targetPassed ? &target : nullptr);
    lookUp(list, text, QString::fromLatin1(s.name));
}

// The six VITC line numbers (1st line, its duplicate, 2nd, its duplicate, 3rd, its duplicate)
// written as stored, without the line rules: those rules move lines for the operator's
// changes, but the stored lines are already what the operator left. A line outside the
// standard's lines is taken as stored too: a change of standard moves the limits and keeps
// the lines, so the editors may well have held such a line when the file was saved, and the
// arrows bring it within the limits at the operator's next step. The number boxes beside
// them follow, as the rules' own writes would show them.
void putVitcLines(FrmStart& f, const ConfigFileContents& c) {
    OutputsPage& o = f.outputs;
    const std::pair<int, int> lines[] = {{1, c.Vitc1Line}, {5, c.Vitc1DupLine},
                                         {2, c.Vitc2Line}, {6, c.Vitc2DupLine},
                                         {3, c.Vitc3Line}, {7, c.Vitc3DupLine}};
    SharedState& s = state();
    const bool updating = std::exchange(s.IsVitcUpdating, true);
    const auto restore = qScopeGuard([&] { s.IsVitcUpdating = updating; });
    for (const auto& [k, stored] : lines)
        o.upVitc1[k]->setValue(stored);
    for (const auto& [k, stored] : lines)
        o.tLineNumber[k]->setText(QString::number(std::abs(o.upVitc1[k]->value())));
}

// Fields 3 to 36, in file order; the video standard first, since its selection sets the
// line limits and refills the processing modes that later fields are checked against. The
// VITC lines are written once the check boxes that shape them hold their stored values.
void applySettings(FrmStart& f, const ConfigFileContents& c) {
    lookUp(f.comVS, c.VideoStandard, QStringLiteral("Video Standard"));
    if (c.VitcMode >= 1 && c.VitcMode <= 3) f.oVITC->setValue(c.VitcMode - 1, true);
    const bool charOn = c.CharOn == 1;
    f.mnuCharOff->setCheckMark(!charOn);
    f.mnuCharOn->setCheckMark(charOn);
    for (const SourceField& source : SourceFields)
        applySource(f, c, source);
    OutputsPage& o = f.outputs;
    o.chVITC->setValue(c.VitcEnabled);
    o.chDups->setValue(c.EncodeDupLines);
    o.chSync->setValue(c.SyncLineNumbers);
    putVitcLines(f, c);
    o.chEnable->setValue(c.WhiteFlagEnabled);
    o.UpDown1->setValue(c.WhiteFlagLine); // as stored, like the VITC lines

    WindowsPage& w = f.windows;
    lookUpUnlessEmpty(w.ComWin[2], c.WindowStyle, QStringLiteral("Window Style"));
    lookUpUnlessEmpty(w.ComWin[3], c.FontSize, QStringLiteral("Font Size"));
    const qint32 step = VerticalStepOf(w.ComWin[3]->text());
    const int rows = std::min<int>(state().CharWindows.size(), w.windowRows.count());
    for (int i = 0; i < rows; ++i)
        w.udVer(i)->setIncrement(step);
    w.UDDur->setValue(static_cast<qint32>(c.SlateDuration));
    lookUpUnlessEmpty(w.ComWin[1], c.SlateMode, QStringLiteral("Slate Mode"));
    w.chPrev->setValue(c.SlatePreview);
    if (!c.WindowMessage.isEmpty()) w.tWinMess->setText(c.WindowMessage);
    lookUpUnlessEmpty(w.ComWin[0], c.DownconverterMode, QStringLiteral("Downconverter Mode"));
    if (c.BlockVersion < 2) return;
    DownConverterPage& d = f.downConverter;
    lookUpUnlessEmpty(d.ComDownConv[0], c.DownconverterProcessingMode,
                      QStringLiteral("Downconverter Processing Mode"));
    lookUpUnlessEmpty(d.ComDownConv[1], c.HorizontalFilter, QStringLiteral("Horizontal Filter"));
    lookUpUnlessEmpty(d.ComDownConv[2], c.VerticalFilter, QStringLiteral("Vertical Filter"));
    lookUpUnlessEmpty(w.ComWin[4], c.SdiProgramOut, QStringLiteral("SDI Program Out"));
}

// The file's windows as merged with the reference data (the device data, the windows it
// lacks appended), in order of number.
void applyWindows(FrmStart& f, QList<WindowRecord> windows, bool windowsAdded) {
    if (windowsAdded) MsgBox(WindowsAddedMessage);
    SortCharacterWindows(windows);
    state().CharWindows = windows;
    ReloadWindowRows(f);
    ArrangeWindowGrid(f);
}

// The file's parameters without the retired ones, their rows, then the system parameters the
// file lacks appended below the last placed row, and the whole grid sorted. Either table
// failing to open is reported and passed over.
void applyParameters(FrmStart& f, const ConfigFileContents& c) {
    SharedState& s = state();
    f.windows.fWindows->update();
    f.truncateParameterRows(1);
    s.ParameterList = c.Parameters;
    try {
        if (RemoveRetiredParameters(s.ParameterList, ReadDeletedParameters()))
            MsgBox(ParametersRemovedMessage);
    } catch (const RunTimeError& e) {
        MsgBox(QString::number(e.number()) + QStringLiteral(" ") + e.description());
    }
    f.parameters.fParameters->update();
    qint16 lastRow = static_cast<qint16>(BuildParameterRows(f));
    try {
        QList<ParameterRecord> merged = s.ParameterList;
        const QList<ParameterRecord> added =
            AppendMissingSystemParameters(merged, ReadSystemParameters());
        for (const ParameterRecord& entry : added) {
            s.ParameterList << entry;
            AppendParameterRow(f, lastRow);
        }
        s.LastParameterRow = lastRow;
        if (!added.isEmpty()) {
            ParametersPage& p = f.parameters;
            for (int k = 0; k <= 2 && k <= p.lPara1.ubound(); ++k)
                p.lPara1[k]->setY2(p.pParIn->height());
            MsgBox(ParametersAddedMessage, PromptIcon::Information);
        }
    } catch (const RunTimeError& e) {
        MsgBox(QString::number(e.number()) + QStringLiteral("  ") + e.description());
    }
    f.bClass_Click();
}

// What applying a file needs beyond the file, found before any editor changes.
struct ReadPlan {
    QString operatingMode;
    // The file's windows merged with the window table, and whether the merge appended any.
    QList<WindowRecord> windows;
    bool windowsAdded = false;
};

bool isBoxValue(quint8 stored) {
    return stored <= CheckBox::Greyed;
}

bool within(const UpDown* spin, qint64 value) {
    return value >= spin->lowest() && value <= spin->highest();
}

// A failure to read the reference data, as the reader reports it: the error's number, four
// blanks and its description.
QString errorReport(const RunTimeError& e) {
    return QString::number(e.number()) + QStringLiteral("    ") + e.description();
}

// Every check that could refuse the file, made before anything is applied, so that a refused
// file leaves the window exactly as it was: an operating mode of that name, the stored values
// each editor can take, and the window table the merge needs, with the merged window and
// parameter lists no longer than a configuration holds. The slate duration's range is
// the one the database defaults give it, which it has at all times. Line numbers and window
// positions are not checked: a change of video standard or character size keeps them while
// their limits move, so what the program saved may lie outside the limits of the moment, and
// it opens as it was. Nothing when the file is refused; the window table failing to open
// throws its RunTimeError, which is about the reference data, not the file.
std::optional<ReadPlan> planRead(FrmStart& f, const ConfigFileContents& c) {
    const SharedState& s = state();
    const QString modeName = MapOperatingModeName(c.ModeName);
    const auto mode =
        std::find_if(s.OperatingModes.cbegin(), s.OperatingModes.cend(),
                     [&](const OperatingModeRecord& m) { return m.Name == modeName; });
    if (mode == s.OperatingModes.cend()) return std::nullopt;
    for (const quint8 box :
         {c.VitcEnabled, c.EncodeDupLines, c.SyncLineNumbers, c.WhiteFlagEnabled, c.SlatePreview})
        if (!isBoxValue(box)) return std::nullopt;
    if (!within(f.windows.UDDur, c.SlateDuration)) return std::nullopt;
    ReadPlan plan{mode->Name, {}, false};
    for (const WindowEntry& entry : c.Windows)
        plan.windows << windowRecordFrom(entry);
    plan.windowsAdded = MergeCharacterWindows(plan.windows, ReadCharacterWindowRows());
    // The table's windows the file lacks join its own: together they must still fit the window
    // list a configuration holds, or the configuration opened would be saved as a file that
    // cannot be opened again.
    if (plan.windows.size() > qsizetype(configfile::MaxWindowCount)) return std::nullopt;
    // The system parameters the file lacks join its list at the merge: the same bound as the
    // save's, so a configuration opened is never saved as a file that cannot be opened again.
    if (ParameterListBeyondAConfiguration(c.Parameters)) return std::nullopt;
    return plan;
}

FileReadResult refuse(const QString& message) {
    MsgBox(message);
    return FileReadResult::Refused;
}

FileReadResult apply(FrmStart& f, const ConfigFileContents& c) {
    std::optional<ReadPlan> plan;
    try {
        plan = planRead(f, c);
    } catch (const RunTimeError& e) {
        // The reference database or its window table cannot be read (gone since the start,
        // say): that error is told as it is, not blamed on the operator's file.
        return refuse(errorReport(e));
    }
    if (!plan) return refuse(configfile::MayBeCorruptMessage);
    try {
        state().OperatingModeName = plan->operatingMode;
        LoadDefaults(f);
        applySettings(f, c);
        applyWindows(f, std::move(plan->windows), plan->windowsAdded);
    } catch (const RunTimeError&) {
        // Only the reference data itself can fail here, after the checks: the window is left
        // consistent, with the database defaults.
        MsgBox(configfile::MayBeCorruptMessage);
        LoadDefaults(f);
        return FileReadResult::Refused;
    }
    try {
        applyParameters(f, c);
    } catch (const RunTimeError& e) {
        MsgBox(errorReport(e));
        return FileReadResult::Refused;
    }
    return FileReadResult::Loaded;
}

// A refused file, whatever the reason, is only reported: the window keeps the configuration
// it had.
FileReadResult readOpened(FrmStart& f, const ConfigFileBytes& file) {
    if (file.status == FileReadStatus::CannotRead) return refuse(configfile::ImportErrorMessage);
    // No file the program writes (a FIFO, a device, a folder, a file larger than any
    // configuration): refused as a damaged file is, nothing of it read.
    if (file.status == FileReadStatus::NotAConfigFile)
        return refuse(configfile::MayBeCorruptMessage);

    const ParsedConfigFile parsed = parseConfigFile(file.bytes);
    switch (parsed.outcome) {
    case ReadOutcome::Empty:
        // An empty file holds no configuration: it ends before its header.
        return refuse(configfile::MayBeCorruptMessage);
    case ReadOutcome::Refused:
    case ReadOutcome::RefusedInParameterList:
        return refuse(parsed.message);
    case ReadOutcome::Accepted:
        break;
    }
    return apply(f, parsed.contents);
}

} // namespace

FileReadResult ReadConfigFile(FrmStart& f, QString& path) {
    bool browsed = false;
    ConfigFileBytes file = readConfigFileBytes(path);
    // A file that cannot be opened: the operator may pick another, as often as it fails.
    while (file.status == FileReadStatus::CannotOpen) {
        MsgBox(configfile::CannotOpenMessage);
        const std::optional<QString> chosen =
            showFileDialog({FileDialogKind::Open, state().AppFolder, QString(), QmkFilter});
        if (!chosen) {
            MsgBox(NoFileChosenMessage);
            return FileReadResult::NotRead;
        }
        path = *chosen;
        browsed = true;
        file = readConfigFileBytes(path);
    }
    const FileReadResult read = readOpened(f, file);
    // The file picked becomes the starting file only once it has loaded: a refused one
    // changes no setting.
    if (browsed && read == FileReadResult::Loaded)
        SaveSetting(WindowSection, QStringLiteral("Default"), path);
    return read;
}

} // namespace qm
