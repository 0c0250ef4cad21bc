/*
 * Translates the room's sound numbers into bank ids and passes loading, playing and unloading to
 * the sound manager. Each call goes through GetRoomSoundId, whose -1 stops a bad number before it
 * reaches the manager.
 */
#include "game/room/support/RoomSounds.h"

#include "game/app/sound/CSoundManager.h"

namespace LumisongRoom {

namespace {

// CSoundManager::LoadSeBank's answers that leave the bank in memory.
constexpr int32_t kBankLoaded = 0;
constexpr int32_t kBankWasLoaded = 1;

}  // namespace

int32_t GetRoomSoundId(int32_t n) {
  if (n < 0 || n >= kRoomSoundCount) return -1;
  // The second base is added to n itself, not to n - 36: sound 35 is 2665, sound 36 is 2687.
  return n < kSecondRunSound ? kFirstRoomSoundId + n : kSecondRunBase + n;
}

bool LoadRoomSound(int32_t n) {
  const int32_t id = GetRoomSoundId(n);
  if (id < 0) return false;
  const int32_t result = GetSoundManager().LoadSeBank(id);
  return result == kBankLoaded || result == kBankWasLoaded;
}

void PlayRoomSound(int32_t n) {
  const int32_t id = GetRoomSoundId(n);
  if (id >= 0) GetSoundManager().PlaySe(id, 0);
}

void UnloadRoomSound(int32_t n) {
  const int32_t id = GetRoomSoundId(n);
  if (id >= 0) GetSoundManager().UnloadSeBank(id, 0);
}

void UnloadAllRoomSounds() {
  for (int32_t n = 0; n < kRoomSoundCount; ++n) UnloadRoomSound(n);
}

}  // namespace LumisongRoom
