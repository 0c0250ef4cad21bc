// The wireless sharing mode's notice window, closed by the ad-hoc libraries
// whenever the matching state changes (installed with SetSharingNoticeCloser).
#pragma once

// UI window 0: when it exists it is deleted and the answer is true.
bool CloseSharingNoticeWindow();
