#include "LoadStuff.h"

// Not built yet: each procedure is called where the window needs it and does nothing until
// the views fill it in.

namespace qm {

void FillControls() {}
void LoadDefaults() {}
void FillProcessModes() {}
void ApplyStandardLimits() {}
void ArrangeWindowGrid() {}
void ReloadWindowRows() {}
void ApplySyncRules(qint16& lineIndex) {
    (void)lineIndex;
}
void ApplyUnsyncRules(qint16& lineIndex) {
    (void)lineIndex;
}
void SetFileTitle() {}

} // namespace qm
