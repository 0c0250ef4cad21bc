// The main edit screen's texts (game text).
#pragma once

#include <cstdint>

// The play menu's items.
inline constexpr const char kPlayWithNotes[] = "Play";
inline constexpr const char kPlayWithNotesBefore[] = "Play from the measure before";
inline constexpr const char kWatch[] = "Watch";
inline constexpr const char kWatchBefore[] = "Watch from the measure before";
inline constexpr const char kPlayCancel[] = "Cancel";
// The help panel's line for each grid row, in copy mode by the clipboard.
inline constexpr const char* kGridRowHelp[5] = {"Tempo and measures", "Notes", "Singer actions",
                                                "Camera, stage and text", "End of the song"};
inline constexpr const char kCopyEmptyHelp[] = "SQUARE copies this measure";
inline constexpr const char* kCopiedRowHelp[3] = {"Notes copied: CIRCLE pastes", "Singer actions copied: CIRCLE pastes",
                                                  "Stage copied: CIRCLE pastes"};
inline constexpr const char kOverviewHelp[] = "Overview";
// The clear confirmation's question; the second line by whether the cursor
// is measure 0 (whose defaults come back).
inline constexpr const char kClearQuestion[] = "Clear this measure's row?";
inline constexpr const char kClearLine[] = "Its events are removed.";
inline constexpr const char kClearFirstLine[] = "Measure 1 keeps its starting events.";
// The unit after a measure number.
inline constexpr const char kMeasureUnit[] = "m.";
// The main screen's and copy mode's labels in the title path.
inline constexpr const char kMainLabel[] = "Edit";
inline constexpr const char kCopyLabel[] = "Copy";
