// `ApplyStandardLimits`: how far the character windows may move and which lines may carry VITC
// and the white flag, for the selected video standard and character size. Only ranges change;
// values stay as they are.
#include "Integer16.h"
#include "LoadStuff.h"
#include "ViewControls.h"
#include "model/SharedState.h"

namespace qm {

void ApplyStandardLimits(FrmStart& f) {
    SharedState& s = state();

    // The last row of the standard and size wins; without one the row in force stays.
    for (int i = 0; i < s.CharMaxPositions.size(); ++i) {
        const CharMaxPositionRecord& row = s.CharMaxPositions[i];
        if (row.VideoStandard == f.comVS->text() && row.Description == f.windows.ComWin[3]->text())
            s.MaxPositionIndex = static_cast<qint16>(i);
    }

    if (s.MaxPositionIndex >= 0 && s.MaxPositionIndex < s.CharMaxPositions.size()) {
        const CharMaxPositionRecord& r = s.CharMaxPositions[s.MaxPositionIndex];
        const int rows =
            std::min<int>(static_cast<int>(s.CharWindows.size()), f.windows.windowRows.count());
        for (int i = 0; i < rows; ++i) {
            f.windows.udVer(i)->setMin(r.MaxVertPosn);
            f.windows.udVer(i)->setMax(r.MinVertPosn);
            f.windows.udHor(i)->setMin(r.MinHorPosn);
            // The last column at which the window's text still fits.
            f.windows.udHor(i)->setMax(toInteger(qint64(r.MaxHorPosn) - s.CharWindows[i].Length));
        }
    }

    for (const VideoStandardRecord& v : s.VideoStandards) { // the first matching row counts
        if (v.Description != f.comVS->text()) continue;
        setVerticalRange(f.outputs.UpDown1, v.VITC1Line1NumMin, v.VITC1Line1NumMax);
        setVerticalRange(f.outputs.upVitc1[1], v.VITC1Line1NumMin, v.VITC1Line1NumMax);
        setVerticalRange(f.outputs.upVitc1[5], v.VITC1Line1NumMin, v.VITC1Line1NumMax);
        setVerticalRange(f.outputs.upVitc1[2], v.VITC2Line2NumMin, v.VITC2Line2NumMax);
        setVerticalRange(f.outputs.upVitc1[6], v.VITC2Line2NumMin, v.VITC2Line2NumMax);
        setVerticalRange(f.outputs.upVitc1[3], v.VITC3Line1NumMin, v.VITC3Line1NumMax);
        setVerticalRange(f.outputs.upVitc1[7], v.VITC3Line1NumMin, v.VITC3Line1NumMax);
        break;
    }
}

} // namespace qm
