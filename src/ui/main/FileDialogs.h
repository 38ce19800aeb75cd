#pragma once

// The program's own file dialogs: Qt's Open and Save dialogs, the Save dialog asking before
// it replaces an existing file.

namespace qm {

void installFileDialogs();

} // namespace qm
