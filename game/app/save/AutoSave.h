// The autosave: one step per call, writing the save record over the current
// system slot once the save on the memory stick is known to be this
// player's (same own-card creation time and device) and to fit. Failures
// show their message and ask whether to try again; declining switches the
// autosave option off. Called by the hub, the play results and the sharing
// scene, which may call it whether or not the option is on.
#pragma once

#include <cstdint>

// 1 once the sequence has ended (the next call starts a new one), else 0.
int32_t AutoSave();
// After the end: 1 when the last utility run succeeded (also when the
// option was off), else 0.
int32_t GetAutoSaveResult();
// The sequence's step now (0 between sequences). For tests.
int32_t GetAutoSaveStep();

// Restarts after a retryable result before the sequence asks the player
// instead.
inline constexpr int32_t kAutoSaveRestartLimit = 3;
