/*
 * Sets the mark sprites that go with a song and turns a picture number into a set and a frame.
 * Select hides the range of mark sprites first and then shows what applies now, reading the play
 * condition and the save afresh on each call. The fields song, difficultyChosen and difficulty
 * must therefore be set before it runs.
 */
#include "game/hub/selection/CThumbnailFree.h"

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/DifficultyRecord.h"
#include "game/hub/core/CThumbnailSprites.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {
namespace {

constexpr int32_t kPictureSets[2] = {699, 701};
constexpr int32_t kLastSongMark = 22;
constexpr int32_t kNoConditionMark = 12;
constexpr int32_t kConditionCount = 6;

}  // namespace

bool IsFreeSongCleared(const CKruSaveData& save, int32_t song, bool difficultyChosen, int32_t difficulty) {
  if (!difficultyChosen) return save.AnyDifficultyCleared(song);
  // A difficulty without a record counts as not cleared.
  const SaveDifficultyRecord* record = save.GetDifficulty(song, difficulty);
  return record != nullptr && IsCleared(*record);
}

void CThumbnailFree::Select(bool on, bool animate) {
  CThumbnail::Select(on, animate);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = kSpriteConditionMarks; id <= kLastSongMark; ++id) sprites.SetVisible(kHubSpriteGroup, id, 0);
  if (!on) return;
  const int32_t condition = GetGameData().GetPlayCondition();
  const bool chosen = condition >= 0 && condition < kConditionCount;
  // Condition 2 shows kSpriteConditionMarks + 2; a value outside 0 to 5 shows sprite 12.
  sprites.SetVisible(kHubSpriteGroup, chosen ? kSpriteConditionMarks + condition : kNoConditionMark, 1);
  const CKruSaveData& save = GetGameData().GetSaveData();
  if (save.IsSongOwned(song)) {
    sprites.SetVisible(kHubSpriteGroup, kSpriteClearedMark,
                       IsFreeSongCleared(save, song, difficultyChosen != 0, difficulty) ? 1 : 0);
  }
}

int32_t CThumbnailFree::GetSetNumber(int32_t index) { return index >= 0 && index < 2 ? kPictureSets[index] : -1; }

// Picture 40 is past the first 32, so it gives index 1, set 701, and frame 8.
int32_t CThumbnailFree::GetImageSet(int32_t a, int32_t /*b*/) { return a < kPicturesPerSet ? 0 : 1; }

int32_t CThumbnailFree::GetImageFrame(int32_t a, int32_t /*b*/) {
  return a < kPicturesPerSet ? a : a - kPicturesPerSet;
}

}  // namespace MyRoom
