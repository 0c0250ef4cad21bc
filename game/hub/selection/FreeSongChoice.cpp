/*
 * Answers the song list's questions about opening row, difficulty, singers and exit from the
 * arguments and fixed tables alone, keeping no state and writing nothing to the save.
 * CountFreeDifficulties gives the count that the initial, step and restore functions take as their
 * limit, and -1 stands for no difficulty throughout.
 */
#include "game/hub/selection/FreeSongChoice.h"

#include <algorithm>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/SaveRecords.h"
#include "game/hub/core/HubTaskState.h"
#include "game/hub/selection/FreeSongRows.h"

namespace MyRoom {
namespace {

constexpr int32_t kNormal = 1;
// The extra-content record's value holding the second singer's module.
constexpr int32_t kSecondSingerValue = 6;

// By decision: back to the categories, play, help, modules.
constexpr FreeExit kFreeExits[] = {
    {kShiftFreeCategory, 0, 0, 0, 1},
    {kShiftPlay, 1, 1, 1, 0},
    {kShiftHelp, 1, 0, 0, 1},
    {kShiftModuleCategory, 1, 0, 1, 0},
};

}  // namespace

int32_t FindInitialRow(int32_t category, std::span<const int32_t> rowSongs, const CKruSaveData& save, bool returning,
                       int32_t returnSong) {
  int32_t candidate = -1;
  // Ownership is not asked for extra-content rows, so without a return that category opens on row
  // 0.
  if (category != kFreeCategoryExtra) {
    const auto first =
        std::find_if(rowSongs.begin(), rowSongs.end(), [&save](int32_t song) { return save.IsSongOwned(song); });
    if (first != rowSongs.end()) candidate = *first;
  }
  // Returning replaces the candidate even when `returnSong` is -1; the list then opens on row 0,
  // not on the first owned song.
  if (returning) candidate = returnSong;
  if (candidate == -1) return 0;
  const auto row = std::find(rowSongs.begin(), rowSongs.end(), candidate);
  return row != rowSongs.end() ? static_cast<int32_t>(row - rowSongs.begin()) : 0;
}

int32_t CountFreeDifficulties(const CKruSaveData& save, int32_t category, int32_t song) {
  if (category == kFreeCategoryExtra) return kDifficulties;
  int32_t count = 0;
  for (int32_t d = 0; d < kDifficulties; ++d) count += save.TestSongDifficulty(d, song) != 0 ? 1 : 0;
  return count;
}

// Count 4 or 2 gives 1, count 1 gives min(0, 0) = 0, and count 0 gives min(0, -1) = -1.
int32_t InitialFreeDifficulty(int32_t count) { return kNormal < count ? kNormal : std::min(0, count - 1); }

int32_t StepFreeDifficulty(int32_t difficulty, int32_t step, int32_t count) {
  const int32_t next = difficulty + step;
  // With count 0 no step passes the test, so a difficulty of -1 stays -1.
  return next >= 0 && next < count ? next : difficulty;
}

int32_t RestoreFreeDifficulty(int32_t saved, int32_t count) {
  // The empty case must come first, because std::clamp needs its upper bound not below its lower
  // one. A saved 3 with two offered becomes 1.
  return count <= 0 ? -1 : std::clamp(saved, 0, count - 1);
}

int32_t CountFreeSongSingers(int32_t category, int32_t song, const SongSelection& extra) {
  // `extra` is read only in the extra-content category, so its contents do not matter for other
  // songs.
  const bool duet = category == kFreeCategoryExtra ? extra.values[kSecondSingerValue] != -1 : IsSpecialSongA(song);
  return duet ? 2 : 1;
}

const FreeExit& GetFreeExit(int32_t decision) {
  return decision >= 0 && decision < static_cast<int32_t>(std::size(kFreeExits)) ? kFreeExits[decision] : kFreeExits[0];
}

}  // namespace MyRoom
