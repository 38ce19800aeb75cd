// `FillControls`: the start-up fill of the main window from the reference tables. It runs once,
// offline, and every write raises the written control's handler before the next step, so the
// steps keep their order exactly; it ends with the database defaults of the operating mode.
#include "Integer16.h"
#include "LoadStuff.h"
#include "StartupRows.h"
#include "TimeCodeRule.h"
#include "ViewControls.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"

namespace qm {

namespace {

// The line every VITC line starts on before the standard's ranges are known.
constexpr qint32 PresetLine = 10;

// The first video standard's VITC line and white-flag line ranges and defaults; each
// duplicate line sits one line below its line.
void presetVitcLines(FrmStart& f, const VideoStandardRecord& v) {
    struct Line {
        UpDown* control;
        qint16 smallest;
        qint16 largest;
        qint16 value;
        int below; // 1 for a duplicate line
    };
    const Line lines[] = {
        {f.outputs.UpDown1, v.VITC1Line1NumMin, v.VITC1Line1NumMax, v.VITC1Line1NumDefault1, 0},
        {f.outputs.upVitc1[1], v.VITC1Line1NumMin, v.VITC1Line1NumMax, v.VITC1Line1NumDefault2, 0},
        {f.outputs.upVitc1[5], v.VITC1Line1NumMin, v.VITC1Line1NumMax, v.VITC1Line1NumDefault2, 1},
        {f.outputs.upVitc1[2], v.VITC2Line2NumMin, v.VITC2Line2NumMax, v.VITC2Line2NumDefault1, 0},
        {f.outputs.upVitc1[6], v.VITC2Line2NumMin, v.VITC2Line2NumMax, v.VITC2Line2NumDefault1, 1},
        {f.outputs.upVitc1[3], v.VITC3Line1NumMin, v.VITC3Line1NumMax, v.VITC3Line1NumDefault1, 0},
        {f.outputs.upVitc1[7], v.VITC3Line1NumMin, v.VITC3Line1NumMax, v.VITC3Line1NumDefault1, 1},
    };
    for (const Line& line : lines) {
        setVerticalRange(line.control, line.smallest, line.largest);
        line.control->setValue(toInteger(qint64(line.value) + line.below));
    }
}

// Both filter lists hold the same entries and start on the tenth ("Normal" in the shipped
// table). With fewer than ten entries there is no tenth, and the lists stay unselected.
void fillFilters(FrmStart& f) {
    constexpr int DefaultFilter = 9;
    for (const DownConverterFilterRecord& row : state().DownConverterFilters) {
        if (row.Ignore1) continue;
        f.downConverter.ComDownConv[1]->addEntry(row.Description);
        f.downConverter.ComDownConv[2]->addEntry(row.Description);
    }
    if (f.downConverter.ComDownConv[1]->listCount() > DefaultFilter) {
        f.downConverter.ComDownConv[1]->setListIndex(DefaultFilter);
        f.downConverter.ComDownConv[2]->setListIndex(DefaultFilter);
    }
}

} // namespace

void FillControls(FrmStart& f) {
    const SharedState& s = state();

    for (int i = 0; i < 3; ++i)
        (*f.oVITC)[i]->setEnabled(false);

    f.comVS->clearList();
    addChoices(f.comVS, s.VideoStandards);

    f.outputs.comTB[0]->clearList();
    f.outputs.ComUB[0]->clearList();
    f.outputs.comTB[1]->clearList();
    f.outputs.ComUB[1]->clearList();
    f.outputs.comTB[2]->clearList();
    f.outputs.ComUB[2]->clearList();
    f.outputs.upVitc1[1]->setValue(PresetLine);
    f.outputs.comTB[3]->clearList();
    f.outputs.ComUB[3]->clearList();
    f.outputs.upVitc1[2]->setValue(PresetLine);
    f.outputs.comTB[4]->clearList();
    f.outputs.ComUB[4]->clearList();
    f.outputs.upVitc1[3]->setValue(PresetLine);

    AssignTimeCodeSources(f, OptionWrite::SelectThenEnable);
    SelectTimeCodeDefaults(f);

    f.outputs.chVITC->setValue(CheckBox::Set);
    f.outputs.chDups->setValue(CheckBox::Clear);
    f.outputs.chSync->setValue(CheckBox::Clear);
    f.outputs.chEnable->setValue(CheckBox::Clear);

    // From the table's first row, offered or not; the selected standard's own ranges follow
    // with its selection at the end.
    if (!s.VideoStandards.isEmpty()) {
        const QString first = s.VideoStandards.front().Description;
        for (const VideoStandardRecord& v : s.VideoStandards)
            if (v.Description == first) presetVitcLines(f, v);
    }

    refillChoices(f.windows.ComWin[2], s.CharStyles);
    refillChoices(f.windows.ComWin[3], s.CharSizes);
    refillChoices(f.windows.ComWin[1], s.SlateModes);
    addChoices(f.windows.ComWin[4], s.SdiOutputs); // designed empty
    selectFirst(f.windows.ComWin[4]);

    FillProcessModes(f); // no standard selected yet: normally leaves the list empty
    fillFilters(f);

    f.windows.chPrev->setValue(CheckBox::Clear);
    f.windows.UDDur->setMax(200);
    f.windows.UDDur->setMin(0);
    f.windows.UDDur->setValue(0);
    f.windows.tWinMess->setText(QString());

    refillChoices(f.windows.ComWin[0], s.DownConverterModes); // replaces the designed entries

    CreateStartupRows(f);
    setShown((*f.oView)[4], false); // the Options page cannot be chosen
    CreateWindowGridLines(f);
    ArrangeWindowGrid(f);

    f.oView->setValue(0, true);
    selectFirst(f.comVS);

    LoadDefaults(f);
}

} // namespace qm
