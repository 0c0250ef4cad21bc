// The play mode's table of play types: which sessions show the intro card
// and which mode follows each one when it ends.
#pragma once

#include <cstdint>

#include "game/app/ModeId.h"

namespace play {

// The mode that follows a finished session.
enum class PlaySuccessor : uint8_t {
  kNone,         // no session ran (types 0 and 10)
  kHub,          // the staff roll when the scene's staff-roll flag is set, else the hub
  kTheater,      // the music-video theater
  kTitleOrBoot,  // the title when the player ended the demo with a key, else the boot mode
  kEditMode,
};

struct PlayTypeRow {
  bool introCard;
  PlaySuccessor successor;
};

inline constexpr PlayTypeRow kPlayTypeRows[] = {
    {true, PlaySuccessor::kNone},          // 0: never set
    {true, PlaySuccessor::kHub},           // 1: a song with notes
    {true, PlaySuccessor::kHub},           // 2: a song's music video
    {false, PlaySuccessor::kTheater},      // 3: theater, list playback
    {false, PlaySuccessor::kTheater},      // 4: theater, single playback
    {false, PlaySuccessor::kTitleOrBoot},  // 5: title-screen demo
    {true, PlaySuccessor::kEditMode},      // 6: edit test play
    {true, PlaySuccessor::kEditMode},      // 7: edit preview without notes
    {false, PlaySuccessor::kEditMode},     // 8: edit play without intro card
    {false, PlaySuccessor::kEditMode},     // 9: edit playback to the end measure
    {false, PlaySuccessor::kNone},         // 10: after a reset of the game data
};
static_assert(sizeof(kPlayTypeRows) / sizeof(kPlayTypeRows[0]) == 11, "play types 0 to 10");

// The demo's update result when the player ended it with a key.
inline constexpr int32_t kDemoEndedByKey = 3;

// The row of a play type; a type outside 0..10 has type 10's row.
const PlayTypeRow& GetPlayTypeRow(int32_t playType);
bool HasIntroCard(int32_t playType);

// The mode that follows a session of `playType`: the staff roll or
// the hub for types 1 and 2 (by `staffRoll`), the theater for 3 and 4, for 5
// the title when `lastResult` is kDemoEndedByKey and the boot mode
// otherwise, edit mode for 6 to 9. A session without a successor (types 0,
// 10 and any other value) would leave the program without a mode; it goes
// back to the boot mode instead, and says so on the error output.
ModeId ChoosePlaySuccessor(int32_t playType, bool staffRoll, int32_t lastResult);

// The corner marker shows for viewing sessions, the demo, and edit play
// whose edit's marker flag is 0 (no edit data counts as flag 1).
bool ShowsCornerMarker(int32_t playType, bool hasEditData, uint8_t editMarkerFlag);
// The game data's edit's notes-enabled byte (0: a video-only play, which
// shows the corner marker); 1 without edit data.
uint8_t GetEditCornerMarkerFlag();
// Play type 8 with the edit's corner-marker flag 0 only shows the video:
// no press sound, no play HUD sliding in.
bool IsVideoOnlyEditPlay(int32_t playType);

// The intro card's details page: play type 1 only, never for the final
// song (46), and not while a fade runs.
bool OffersIntroDetails(int32_t playType, int32_t songId, bool fading);

}  // namespace play
