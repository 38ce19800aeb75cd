// The main window's configuration gathered into a file's value, as Send Setup gathers it for
// the device: the editors' texts, values and check marks, the window rows and the parameters.
#include "FileProcedures.h"
#include "FrmStart.h"
#include "files/ConfigFileWriter.h"
#include "model/SharedState.h"

#include <QVersionNumber>

namespace qm {

namespace {

// This text is what the file's ProgramTitle field stores.
const QString ApplicationTitle = QStringLiteral("7380-Quillomark");

QString versionText() {
    // The build's version string is split into numbers, and any missing part reads as 0, so "3.1"
    // gives 3, 1 and 0.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(QM_VERSION));
    return programVersionText(version.majorVersion(), version.minorVersion(),
                              version.microVersion());
}

} // namespace

ConfigFileContents GatherConfigFile(FrmStart& f) {
    const SharedState& s = state();
    // The values come from the same gathering Send Setup uses, so the file holds what the device
    // would be sent; only the sync check box is read straight from its editor.
    const SetupConfiguration setup = f.gatherSetup();
    ConfigFileContents c;
    c.ProgramTitle = ApplicationTitle;
    c.ProgramVersion = versionText();
    c.ModeName = s.OperatingModeName;
    c.VideoStandard = setup.comVS;
    // The last option button set counts, as the buttons are read in order.
    for (int i = 0; i < f.oVITC->count(); ++i)
        if (f.oVITC->value(i)) c.VitcMode = static_cast<quint8>(i + 1);
    // The menu's check mark is stored as 1 or 0.
    c.CharOn = setup.mnuCharOn ? 1 : 0;
    c.InputTimeBits = setup.comTB[0];
    c.InputUserBits = setup.ComUB[0];
    c.OutputLtcTimeBit = setup.comTB[1];
    c.OutputLtcUserBit = setup.ComUB[1];
    c.OutputVitc1TimeBit = setup.comTB[2];
    c.OutputVitc1UserBit = setup.ComUB[2];
    // upVitc1 slots k and k+4 hold a line and its duplicate for k from 1 to 3, the pairs the open
    // writes back.
    c.Vitc1Line = setup.upVitc1[1];
    c.Vitc1DupLine = setup.upVitc1[5];
    c.OutputVitc2TimeBit = setup.comTB[3];
    c.Vitc2Line = setup.upVitc1[2];
    c.Vitc2DupLine = setup.upVitc1[6];
    c.OutputVitc3TimeBit = setup.comTB[4];
    c.OutputVitc3UserBit = setup.ComUB[4];
    c.Vitc3Line = setup.upVitc1[3];
    c.Vitc3DupLine = setup.upVitc1[7];
    // The check box values are stored as bytes, and the open refuses any byte above
    // CheckBox::Greyed.
    c.VitcEnabled = static_cast<quint8>(setup.chVITC);
    c.EncodeDupLines = static_cast<quint8>(setup.chDups);
    c.SyncLineNumbers = static_cast<quint8>(f.outputs.chSync->value());
    c.WhiteFlagEnabled = static_cast<quint8>(setup.chEnable);
    c.WhiteFlagLine = setup.UpDown1;
    c.WindowStyle = setup.ComWin[2];
    c.FontSize = setup.ComWin[3];
    c.SlateDuration = setup.UDDur;
    c.SlateMode = setup.ComWin[1];
    c.SlatePreview = static_cast<quint8>(setup.chPrev);
    c.WindowMessage = setup.tWinMess;
    c.DownconverterMode = setup.ComWin[0];
    c.DownconverterProcessingMode = setup.ComDownConv[0];
    c.HorizontalFilter = setup.ComDownConv[1];
    c.VerticalFilter = setup.ComDownConv[2];
    c.SdiProgramOut = setup.ComWin[4];

    // Row i shows window i; the file holds one entry per window.
    const int rows = std::min<int>(s.CharWindows.size(), f.windows.windowRows.count());
    // Taking the smaller count means neither the window list nor the rows is read past its end.
    for (int i = 0; i < rows; ++i) {
        const WindowRow& r = f.windows.windowRows[i];
        WindowEntry e;
        e.WindowName = r.lName->caption();
        e.DefaultSlateOnOff = static_cast<quint8>(r.chSlate->value());
        e.DefaultOnOff = static_cast<quint8>(r.chOnOff->value());
        e.DefaultFieldOnOff = static_cast<quint8>(r.chField->value());
        e.DefaultSymbolOnOff = static_cast<quint8>(r.chSym->value());
        e.DoubleHeight = static_cast<quint8>(r.chDblSize->value());
        // Positions are saved as the editors hold them, even when they lie outside the limits of
        // the moment.
        e.DefaultVertPosn = r.udVer->value();
        e.DefaultHorPosn = r.udHor->value();
        c.Windows << e;
    }
    c.Parameters = s.ParameterList;
    // Every saved parameter carries Index 0, whatever its entry held in the shared list.
    for (ParameterRecord& p : c.Parameters)
        p.Index = 0;
    return c;
}

} // namespace qm
