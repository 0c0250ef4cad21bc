// The room's sound effects: the room script numbers its sounds 0 to 47,
// and each number names one sound-effect bank whose only effect has the
// bank's id. The banks sit in two runs of the data archive, so the ids jump
// after sound 35. Main thread only.
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kRoomSoundCount = 48;
inline constexpr int32_t kFirstRoomSoundId = 2630;
// Sounds from this number on come from the second run of banks.
inline constexpr int32_t kSecondRunSound = 36;
inline constexpr int32_t kSecondRunBase = 2651;

// The bank id of room sound n; -1 for a number outside 0 to 47.
int32_t GetRoomSoundId(int32_t n);
// True when the bank is loaded now or was loaded already; false for a bad
// number or a failed load.
bool LoadRoomSound(int32_t n);
// Plays the sound once, at the effect volume; nothing for a bad number.
void PlayRoomSound(int32_t n);
// Unloads the bank at once, even while it sounds.
void UnloadRoomSound(int32_t n);
// Room sounds 0 to 47 in order.
void UnloadAllRoomSounds();

}  // namespace LumisongRoom
