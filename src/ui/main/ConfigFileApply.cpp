// `ReadConfigFile`: a configuration file turned into the main window's configuration. The whole
// file is parsed before anything is applied; each stored field then goes through its editor,
// which runs that editor's handler as an operator's change would, and the window and parameter
// lists are brought up to the reference database.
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

// A stored value its editor cannot hold: the file is refused like a corrupt one.
[[noreturn]] void refuseValue() {
    throw RunTimeError(380, QStringLiteral("Invalid property value"));
}

// Selects the first entry equal to `text` (exact); when none is, the first entry and the
// field's message. A list without entries keeps what it holds.
void lookUp(ComboList* list, const QString& text, const QString& fieldName) {
    for (int i = 0; i < list->listCount(); ++i) {
        if (list->entry(i) == text) {
            list->setListIndex(i);
            return;
        }
    }
    if (list->listCount() > 0) list->setListIndex(0);
    MsgBox(fieldName + QStringLiteral(" not found, auto set to default"));
}

void lookUpUnlessEmpty(ComboList* list, const QString& text, const QString& fieldName) {
    if (!text.isEmpty()) lookUp(list, text, fieldName);
}

void setBox(CheckBox* box, int stored) {
    if (stored < CheckBox::Clear || stored > CheckBox::Greyed) refuseValue();
    box->setValue(stored);
}

void setWithinRange(UpDown* spin, qint64 stored) {
    if (stored < spin->lowest() || stored > spin->highest()) refuseValue();
    spin->setValue(static_cast<qint32>(stored));
}

// A VITC line number outside the standard's lines is brought to the nearest one, so the line
// rules that run on the write always work with a line the standard has.
void setVitcLine(UpDown* spin, int stored) {
    spin->setValue(std::clamp<qint32>(stored, spin->lowest(), spin->highest()));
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

void applySource(FrmStart& f, const ConfigFileContents& c, const SourceField& s) {
    const QString& stored = c.*(s.field);
    if (s.skippedWhenEmpty && stored.isEmpty()) return;
    const SourceListTarget target{s.timeBits ? QStringLiteral("comTB") : QStringLiteral("ComUB"),
                                  s.element};
    const QString text = MapCodeSourceName(stored, s.targetPassed ? &target : nullptr);
    ComboList* list = s.timeBits ? f.outputs.comTB[s.element] : f.outputs.ComUB[s.element];
    lookUp(list, text, QString::fromLatin1(s.name));
}

// Fields 3 to 36, in file order; the video standard first, since its selection sets the
// line limits and refills the processing modes that later fields are checked against.
void applySettings(FrmStart& f, const ConfigFileContents& c) {
    lookUp(f.comVS, c.VideoStandard, QStringLiteral("Video Standard"));
    if (c.VitcMode >= 1 && c.VitcMode <= 3) f.oVITC->setValue(c.VitcMode - 1, true);
    const bool charOn = c.CharOn == 1;
    f.mnuCharOff->setCheckMark(!charOn);
    f.mnuCharOn->setCheckMark(charOn);
    for (int k = 0; k < 6; ++k)
        applySource(f, c, SourceFields[k]);
    OutputsPage& o = f.outputs;
    setVitcLine(o.upVitc1[1], c.Vitc1Line);
    setVitcLine(o.upVitc1[5], c.Vitc1DupLine);
    applySource(f, c, SourceFields[6]);
    setVitcLine(o.upVitc1[2], c.Vitc2Line);
    setVitcLine(o.upVitc1[6], c.Vitc2DupLine);
    applySource(f, c, SourceFields[7]);
    applySource(f, c, SourceFields[8]);
    setVitcLine(o.upVitc1[3], c.Vitc3Line);
    setVitcLine(o.upVitc1[7], c.Vitc3DupLine);
    setBox(o.chVITC, c.VitcEnabled);
    setBox(o.chDups, c.EncodeDupLines);
    setBox(o.chSync, c.SyncLineNumbers);
    setBox(o.chEnable, c.WhiteFlagEnabled);
    setWithinRange(o.UpDown1, c.WhiteFlagLine);

    WindowsPage& w = f.windows;
    lookUpUnlessEmpty(w.ComWin[2], c.WindowStyle, QStringLiteral("Window Style"));
    lookUpUnlessEmpty(w.ComWin[3], c.FontSize, QStringLiteral("Font Size"));
    const qint32 step = VerticalStepOf(w.ComWin[3]->text());
    const int rows = std::min<int>(state().CharWindows.size(), w.windowRows.count());
    for (int i = 0; i < rows; ++i)
        w.udVer(i)->setIncrement(step);
    setWithinRange(w.UDDur, c.SlateDuration);
    lookUpUnlessEmpty(w.ComWin[1], c.SlateMode, QStringLiteral("Slate Mode"));
    setBox(w.chPrev, c.SlatePreview);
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

// The file's windows with the reference data's device data, the windows it lacks appended,
// in order of number. The list and the rows change together, only once the table was read.
void applyWindows(FrmStart& f, const ConfigFileContents& c) {
    QList<WindowRecord> windows;
    for (const WindowEntry& entry : c.Windows)
        windows << windowRecordFrom(entry);
    const QList<WindowRecord> table = ReadCharacterWindowRows();
    if (MergeCharacterWindows(windows, table)) MsgBox(WindowsAddedMessage);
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

FileReadResult refuse(FrmStart& f, const QString& message) {
    MsgBox(message);
    LoadDefaults(f);
    return FileReadResult::Refused;
}

FileReadResult apply(FrmStart& f, const ConfigFileContents& c) {
    SharedState& s = state();
    const QString modeName = MapOperatingModeName(c.ModeName);
    const auto mode =
        std::find_if(s.OperatingModes.cbegin(), s.OperatingModes.cend(),
                     [&](const OperatingModeRecord& m) { return m.Name == modeName; });
    if (mode == s.OperatingModes.cend()) return refuse(f, configfile::MayBeCorruptMessage);
    try {
        s.OperatingModeName = mode->Name;
        LoadDefaults(f);
        applySettings(f, c);
        applyWindows(f, c);
    } catch (const RunTimeError&) {
        return refuse(f, configfile::MayBeCorruptMessage);
    }
    try {
        applyParameters(f, c);
    } catch (const RunTimeError& e) {
        MsgBox(QString::number(e.number()) + QStringLiteral("    ") + e.description());
        return FileReadResult::Refused;
    }
    return FileReadResult::Loaded;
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
    if (browsed) SaveSetting(WindowSection, QStringLiteral("Default"), path);
    if (file.status == FileReadStatus::CannotRead) return refuse(f, configfile::ImportErrorMessage);

    const ParsedConfigFile parsed = parseConfigFile(file.bytes);
    switch (parsed.outcome) {
    case ReadOutcome::Empty:
        return FileReadResult::NotRead;
    case ReadOutcome::Refused:
        return refuse(f, parsed.message);
    case ReadOutcome::RefusedInParameterList:
        // Nothing of a file that does not parse to its end is applied.
        MsgBox(parsed.message);
        return FileReadResult::Refused;
    case ReadOutcome::Accepted:
        break;
    }
    return apply(f, parsed.contents);
}

} // namespace qm
