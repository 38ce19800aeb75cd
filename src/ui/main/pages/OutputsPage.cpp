// The Outputs page as designed: the LTC and VITC outputs with their sources and line numbers,
// the VITC switches and the white flag; and the line-number editors.
#include "PageDesign.h"
#include "model/SharedState.h"
#include "ui/main/FrmStart.h"

namespace qm {

using namespace pagedesign;

void FrmStart::buildOutputsPage() {
    outputs.fOutputs = frame(client_, QStringLiteral("fOutputs"), QStringLiteral("Outputs"), 10, 0,
                             PageWidth, PageHeight);
    outputs.fOutputs->setForeColor(PageGreen);

    // The sources of one output, and for a VITC line its line numbers: line n and its
    // duplicate n + 4.
    const auto sources = [this](Frame* f, int index) {
        label(f, nth("lTimeBits", index), QStringLiteral("Time Bits:"), 180, 345);
        outputs.comTB[index] =
            list(f, nth("comTB", index), ComboList::Style::WithEditField, 1200, 285, 3840);
        label(f, nth("lUserBits", index), QStringLiteral("User Bits:"), 180, 735);
        outputs.ComUB[index] =
            list(f, nth("ComUB", index), ComboList::Style::WithEditField, 1200, 675, 3840);
    };
    const auto lines = [this](Frame* f, int n) {
        outputs.lLine[n] = label(f, nth("lLine", n), QStringLiteral("Line Number"), 180, 1140);
        outputs.tLineNumber[n] = numberBox(f, nth("tLineNumber", n), 1320, 1080);
        outputs.upVitc1[n] = spin(f, nth("upVitc1", n), 1815, 1080);
        outputs.lLine[n + 4] =
            label(f, nth("lLine", n + 4), QStringLiteral("Duplicate Line"), 2520, 1140, 1320);
        outputs.tLineNumber[n + 4] = numberBox(f, nth("tLineNumber", n + 4), 3840, 1080);
        outputs.upVitc1[n + 4] = spin(f, nth("upVitc1", n + 4), 4335, 1080);
    };

    outputs.fLTCOut = frame(outputs.fOutputs, QStringLiteral("fLTCOut"), QStringLiteral("LTC"), 240,
                            360, 5280, 1140);
    sources(outputs.fLTCOut, 1);
    outputs.fVITC1 = frame(outputs.fOutputs, QStringLiteral("fVITC1"),
                           QStringLiteral("VITC 1st Line"), 240, 1620, 5280, 1560);
    sources(outputs.fVITC1, 2);
    lines(outputs.fVITC1, 1);
    outputs.fVITC2 = frame(outputs.fOutputs, QStringLiteral("fVITC2"),
                           QStringLiteral("VITC 2nd Line"), 240, 3300, 5280, 1560);
    sources(outputs.fVITC2, 3);
    lines(outputs.fVITC2, 2);
    outputs.fVITC3 = frame(outputs.fOutputs, QStringLiteral("fVITC3"),
                           QStringLiteral("VITC 3rd Line"), 5760, 360, 5400, 1560);
    sources(outputs.fVITC3, 4);
    lines(outputs.fVITC3, 3);

    outputs.chVITC = check(outputs.fOutputs, QStringLiteral("chVITC"),
                           QStringLiteral("VITC Enabled"), 5880, 2100, 3000);
    outputs.chDups = check(outputs.fOutputs, QStringLiteral("chDups"),
                           QStringLiteral("Encode Duplicate VITC Lines"), 5880, 2460, 4200);
    outputs.chSync = check(outputs.fOutputs, QStringLiteral("chSync"),
                           QStringLiteral("Synchronize Line Numbers"), 5880, 2820, 4200);

    outputs.fWhite = frame(outputs.fOutputs, QStringLiteral("fWhite"), QStringLiteral("White Flag"),
                           5760, 3300, 5400, 1560);
    outputs.chEnable = check(outputs.fWhite, QStringLiteral("chEnable"), QStringLiteral("Enabled"),
                             180, 330, 1500);
    label(outputs.fWhite, QStringLiteral("lWhiteLine"), QStringLiteral("Line Number"), 180, 810);
    outputs.tLineNumber[0] = numberBox(outputs.fWhite, nth("tLineNumber", 0), 1440, 750);
    outputs.UpDown1 = spin(outputs.fWhite, QStringLiteral("UpDown1"), 1935, 750);

    // "Encode Duplicate VITC Lines" starts clear, so the duplicate lines start hidden; from
    // then on its click handler shows and hides them.
    showDuplicateLines(false);
}

// A VITC line number changed: the line rules run once and the lines are sent once. The rules
// write other line numbers, whose own changes find the guard set and do nothing, not even
// mark the configuration changed.
void FrmStart::upVitc1_Change(int index) {
    SharedState& s = state();
    if (s.IsVitcUpdating) return;
    s.IsVitcUpdating = true;
    try {
        cSetControl(QStringLiteral("upVitc1"), index);
    } catch (...) {
        s.IsVitcUpdating = false; // the handler guard reports the failure; the next change runs
        throw;
    }
    s.IsVitcUpdating = false;
    s.IsSaved = false;
}

} // namespace qm
