// The wireless sharing scene's window, UI window 0, which the ad-hoc
// libraries close whenever the matching state changes (through the scene's
// link, SharingLink.h).
#pragma once

// UI window 0: when it exists it is deleted and the answer is true.
bool CloseSharingNoticeWindow();
