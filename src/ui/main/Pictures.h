#pragma once

#include <QPixmap>

// The pictures stored with the windows' design, drawn here: the splash picture, the five
// activity images and the three video-presence pictures of the status bar.

namespace qm {

QPixmap splashPicture();
// Step 0 to 4 of the interactive-mode activity animation.
QPixmap activityPicture(int step);
// 0 video present, 1 no video, 2 neutral (also offline).
QPixmap videoPicture(int kind);

} // namespace qm
