// `LoadDefaults`: the configuration the reference database prescribes for the operating mode
// and the selected video standard: the time-code sources and VITC mode, the VITC and white
// flag lines, the character and slate options, the aspect ratio and every window row. It is
// the new configuration of File > New, the end of the start-up fill and the base the file
// reader starts from. The selected standard, the processing mode, the filters, the SDI output,
// the parameter values and the page shown stay as they are.
#include "Integer16.h"
#include "LoadStuff.h"
#include "TimeCodeRule.h"
#include "ViewControls.h"
#include "model/ConfigMerges.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"

#include <optional>

namespace qm {

namespace {

// Character sizes offered for a standard come from the position rows of these hardware
// identifiers.
bool isOfferedHardware(qint16 id) {
    return id == 1000 || id == 200;
}

void emptySourceLists(FrmStart& f) {
    for (int k = 0; k <= 4; ++k) {
        f.outputs.comTB[k]->clearList();
        f.outputs.ComUB[k]->clearList();
    }
}

// The selected standard's line ranges; the 2nd and 3rd lines and the duplicates follow from
// the value writes of the 1st line and its duplicate through the VITC line rules.
void applyStandardLines(FrmStart& f, const VideoStandardRecord& v) {
    setVerticalRange(f.outputs.UpDown1, v.VITC1Line1NumMin, v.VITC1Line1NumMax);
    f.outputs.UpDown1->setValue(v.VITC1Line1NumDefault1);
    setVerticalRange(f.outputs.upVitc1[1], v.VITC1Line1NumMin, v.VITC1Line1NumMax);
    setVerticalRange(f.outputs.upVitc1[5], v.VITC1Line1NumMin, v.VITC1Line1NumMax);
    f.outputs.upVitc1[5]->setValue(toInteger(qint64(v.VITC1Line1NumDefault2) + 1));
    setVerticalRange(f.outputs.upVitc1[2], v.VITC2Line2NumMin, v.VITC2Line2NumMax);
    setVerticalRange(f.outputs.upVitc1[6], v.VITC2Line2NumMin, v.VITC2Line2NumMax);
    setVerticalRange(f.outputs.upVitc1[3], v.VITC3Line1NumMin, v.VITC3Line1NumMax);
    setVerticalRange(f.outputs.upVitc1[7], v.VITC3Line1NumMin, v.VITC3Line1NumMax);
    f.outputs.upVitc1[1]->setValue(v.VITC1Line1NumDefault2);
}

// A default position above its limit is replaced by the limit, or by 0 when it is negative.
qint32 limitedPosition(qint16 position, qint32 limit) {
    if (position <= limit) return position;
    return position < 0 ? 0 : limit;
}

// Lowers the horizontal maximum by a field or symbol length whether or not that part is
// switched on; a window without that part gets its box disabled.
qint16 reserveLength(CheckBox* box, qint16 length, qint16 maximum) {
    if (length == 0) {
        box->setEnabled(false);
        return maximum;
    }
    box->setEnabled(true);
    return toInteger(qint64(maximum) - length);
}

// `textRow`: the text window's row, whose horizontal range is the full width, since the text
// window message governs it.
void applyWindowDefaults(FrmStart& f, int i, const WindowRecord& w,
                         const std::optional<CharMaxPositionRecord>& limits, int textRow) {
    f.windows.lName(i)->setCaption(w.Name);
    // Row 0 takes its vertical range after its boxes.
    const auto setVerticalRangeOfRow = [&] {
        if (limits) {
            f.windows.udVer(i)->setMin(limits->MaxVertPosn);
            f.windows.udVer(i)->setMax(limits->MinVertPosn);
        }
    };
    qint16 rightmost = 0;
    if (limits) {
        if (i != 0) setVerticalRangeOfRow();
        rightmost = toInteger(qint64(limits->MaxHorPosn) - w.Length);
        f.windows.udHor(i)->setMin(limits->MinHorPosn);
        f.windows.udHor(i)->setMax(rightmost);
    }
    f.windows.chSlate(i)->setValue(boxValue(w.DefaultSlateOnOff));
    f.windows.chOnOff(i)->setValue(boxValue(w.DefaultOnOff));
    f.windows.chField(i)->setValue(boxValue(w.DefaultFieldOnOff));
    f.windows.chSym(i)->setValue(boxValue(w.DefaultSymbolOnOff));
    f.windows.chDblSize(i)->setValue(boxValue(w.DoubleHeight));

    // The lowering starts from the maximum computed above, not from whatever a raised field
    // or symbol handler wrote in between.
    rightmost = reserveLength(f.windows.chField(i), w.FieldLength, rightmost);
    if (limits) f.windows.udHor(i)->setMax(rightmost);
    rightmost = reserveLength(f.windows.chSym(i), w.SymbolLength, rightmost);
    if (limits) f.windows.udHor(i)->setMax(rightmost);
    if (i == 0) setVerticalRangeOfRow();

    if (!limits) { // no position limits at all: the defaults are taken as they are
        f.windows.udVer(i)->setValue(w.DefaultVertPosn);
        f.windows.udHor(i)->setValue(w.DefaultHorPosn);
        return;
    }
    f.windows.udVer(i)->setValue(limitedPosition(w.DefaultVertPosn, limits->MaxVertPosn));
    if (i == textRow) f.windows.udHor(i)->setMax(limits->MaxHorPosn);
    f.windows.udHor(i)->setValue(limitedPosition(w.DefaultHorPosn, f.windows.udHor(i)->max()));
}

} // namespace

qint32 VerticalStepOf(const QString& charSize) {
    if (charSize.startsWith(QLatin1Char('L'))) return 4;
    if (charSize.startsWith(QLatin1Char('S'))) return 2;
    return 1;
}

void LoadDefaults(FrmStart& f) {
    SharedState& s = state();

    for (int i = 0; i < 3; ++i)
        (*f.oVITC)[i]->setEnabled(false);
    emptySourceLists(f);
    AssignTimeCodeSources(f, OptionWrite::EnableThenSelect);
    SelectTimeCodeDefaults(f);

    f.outputs.chVITC->setValue(CheckBox::Set);
    f.outputs.chDups->setValue(CheckBox::Clear);
    f.outputs.chSync->setValue(CheckBox::Clear);
    f.outputs.chEnable->setValue(CheckBox::Clear);

    for (const VideoStandardRecord& v : s.VideoStandards) // the last matching row wins
        if (v.Description == f.comVS->text()) applyStandardLines(f, v);

    refillChoices(f.windows.ComWin[2], s.CharStyles);

    f.windows.ComWin[3]->clearList();
    for (int i = 0; i < s.CharMaxPositions.size(); ++i) {
        const CharMaxPositionRecord& row = s.CharMaxPositions[i];
        if (row.VideoStandard == f.comVS->text() && isOfferedHardware(row.HardwareID)) {
            f.windows.ComWin[3]->addEntry(row.Description);
            s.MaxPositionIndex = static_cast<qint16>(i);
        }
    }
    selectFirst(f.windows.ComWin[3]);

    refillChoices(f.windows.ComWin[1], s.SlateModes);

    f.windows.chPrev->setValue(CheckBox::Clear);
    f.windows.UDDur->setMax(200);
    f.windows.UDDur->setMin(0);
    f.windows.UDDur->setValue(0);
    f.windows.tWinMess->setText(QString());

    refillChoices(f.windows.ComWin[0], s.DownConverterModes);

    for (int i = 0; i < s.CharMaxPositions.size(); ++i) {
        const CharMaxPositionRecord& row = s.CharMaxPositions[i];
        if (row.Description == f.windows.ComWin[3]->text() && row.VideoStandard == f.comVS->text())
            s.MaxPositionIndex = static_cast<qint16>(i);
    }

    std::optional<CharMaxPositionRecord> limits;
    if (s.MaxPositionIndex >= 0 && s.MaxPositionIndex < s.CharMaxPositions.size())
        limits = s.CharMaxPositions[s.MaxPositionIndex];
    const int rows =
        std::min<int>(static_cast<int>(s.CharWindows.size()), f.windows.windowRows.count());
    const int textRow = IndexOfTextWindow(s.CharWindows);
    for (int i = 1; i < rows; ++i)
        applyWindowDefaults(f, i, s.CharWindows[i], limits, textRow);
    if (rows > 0) applyWindowDefaults(f, 0, s.CharWindows[0], limits, textRow);

    setShown((*f.oView)[4], false);
    ArrangeWindowGrid(f);
    f.parameters.bClass->press();

    const qint32 step = VerticalStepOf(f.windows.ComWin[3]->text());
    for (int i = 0; i < rows; ++i)
        f.windows.udVer(i)->setIncrement(step);

    f.setWindowTitle(QStringLiteral("7380 Quillomark"));
}

} // namespace qm
