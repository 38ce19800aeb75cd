#include "TimeCodeRule.h"

#include "ViewControls.h"
#include "model/SharedState.h"
#include "platform/RunTimeError.h"

namespace qm {

namespace {

// The number operators know for a control array element that does not exist.
constexpr int NoSuchElement = 340;

// The source list an output field fills; none for the fields this device does not write
// ("ATRT", "ATRU", "Edge Style", "LOGINK", "LOGKK") and for any other text. No field names
// the user bits of the 2nd VITC line.
ComboList* sourceListFor(FrmStart& f, const QString& fieldName) {
    struct Target {
        const char* field;
        ComboList* list;
    };
    const Target targets[] = {
        {"VTRT", f.outputs.comTB[0]},   {"VTRU", f.outputs.ComUB[0]},
        {"LTC1GT", f.outputs.comTB[1]}, {"LTC1GU", f.outputs.ComUB[1]},
        {"VITC1T", f.outputs.comTB[2]}, {"VITC1U", f.outputs.ComUB[2]},
        {"VITC2", f.outputs.comTB[3]},  {"VITC3T", f.outputs.comTB[4]},
        {"VITC3U", f.outputs.ComUB[4]},
    };
    for (const Target& t : targets)
        if (fieldName == QLatin1String(t.field)) return t.list;
    return nullptr;
}

void chooseVitcMode(FrmStart& f, int mode, OptionWrite order) {
    const int option = mode - 1;
    if (option < 0 || option >= f.oVITC->count())
        throw RunTimeError(NoSuchElement,
                           QStringLiteral("Control array element '%1' doesn't exist").arg(option));
    if (order == OptionWrite::EnableThenSelect) (*f.oVITC)[option]->setEnabled(true);
    f.oVITC->setValue(option, true);
    if (order == OptionWrite::SelectThenEnable) (*f.oVITC)[option]->setEnabled(true);
}

} // namespace

void AssignTimeCodeSources(FrmStart& f, OptionWrite order) {
    const SharedState& s = state();
    for (const TimeCodeAssignmentRecord& row : s.TimeCodeAssignments) {
        if (row.Name != s.OperatingModeName || row.Ignore1) continue;
        chooseVitcMode(f, row.VITCMode, order);
        ComboList* list = sourceListFor(f, row.FieldName);
        if (!list) continue;
        for (const CodeSourceRecord& source : s.CodeSources)
            if (source.FieldValue == row.FieldValue) list->addEntry(source.Description);
    }
}

void SelectTimeCodeDefaults(FrmStart& f) {
    // Three separate tests; only the selected option passes.
    for (int n = 0; n < 3; ++n) {
        if (!f.oVITC->value(n)) continue;
        for (int k = 0; k <= 4; ++k) {
            selectFirst(f.outputs.comTB[k]);
            selectFirst(f.outputs.ComUB[k]);
        }
        f.outputs.fVITC1->setVisible(true);
        f.outputs.fVITC2->setVisible(n >= 1);
        f.outputs.fVITC3->setVisible(n == 2);
    }
}

} // namespace qm
