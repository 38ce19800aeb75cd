// The DownConverter page's control lists: the processing mode and the two filters make one
// device setting of the HD7380Q, sent whole whenever any of the three gets a selection.
#include "device/SetupCommands.h"
#include "model/SharedState.h"
#include "ui/main/FrmStart.h"

namespace qm {

// The index plays no part: all three lists go out together. The other editors wait until the
// device has answered. The lists are kept in the file, so a new choice has to be saved.
void FrmStart::ComDownConv_Click(int) {
    state().IsSaved = false;
    sendWhenFree(QStringLiteral("ComDownConv"), [this] {
        if (!mayEditorsSend() || !isHD7380Q()) return;
        const auto& lists = downConverter.ComDownConv;
        SendEditorCommand(SetDownConverterControlCommand(ProcessModeCodeOf(lists[0]->text()),
                                                         FilterCodeOf(lists[1]->text()),
                                                         FilterCodeOf(lists[2]->text())),
                          QStringLiteral("HD Down Converter Control Assignment error"),
                          link.TimerNew, true);
    });
}

} // namespace qm
