// The HUD's record, its staged load and unload, and its reset before a retry.
#include "game/play/CPlayHud.h"

#include <cmath>

#include "game/app/CGameData.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

constexpr int32_t kG = CPlayHud::kHudGroup;
constexpr int32_t kSetNumbers[4] = {1547, 1549, 0, 1647};  // slot 2: the song's set
constexpr int32_t kResultSet = 1649;
constexpr int32_t kResultOverlaySet = 1651;
constexpr int32_t kEditResultOverlaySet = 1653;
constexpr int32_t kPlayBanks[3] = {1543, 1544, 1545};
constexpr int32_t kFirstExtraSong = 47;

// A play-HUD sprite as the load creates it.
struct HudSprite {
  // The sprite's id within the HUD group; slot names the loaded sprite set that its frame comes
  // from.
  int32_t id;
  int32_t slot;
  int32_t frame;
  int32_t anchor;
  float x, y;
  float depth;
};

// In the order of creation; the difficulty label's frame is 30 - difficulty,
// the score digits 28 to 34 are created last.
constexpr HudSprite kPlaySprites[] = {
    {25, 1, 46, 1, 0.0f, -28.0f, 1.1f},    {35, 1, 47, 1, 0.0f, 266.0f, 1.1f},  {38, 0, 15, 1, 13.0f, 282.0f, 0.95f},
    {27, 0, 26, 1, 5.0f, -25.0f, 0.6f},    {37, 0, 6, 1, 13.0f, 282.0f, 1.0f},  {39, 0, 19, 1, 13.0f, 282.0f, 0.9f},
    {41, 0, 30, 1, 277.0f, 55.0f, 1.0f},   {40, 0, 31, 1, -10.0f, 34.0f, 0.6f}, {70, 1, 0, 0, -10.0f, 34.0f, 0.59f},
    {71, 1, 0, 0, -10.0f, 34.0f, 0.59f},   {72, 1, 0, 0, -10.0f, 34.0f, 0.59f}, {73, 1, 0, 0, -10.0f, 34.0f, 0.59f},
    {26, 1, 48, 1, 0.0f, -28.0f, 1.05f},   {36, 1, 49, 1, 0.0f, 266.0f, 1.05f}, {54, 1, 43, 0, 240.0f, -56.0f, 0.65f},
    {55, 1, 44, 0, 240.0f, 328.0f, 0.65f}, {56, 1, 45, 0, 40.5f, 313.0f, 0.6f}, {53, 1, 41, 0, 240.0f, 237.0f, 0.55f},
};

// The save record's hit-sound choice; a value a damaged save left outside
// 0 to 9 counts as off, so that it never indexes past the sample ids.
int32_t SavedHitSoundChoice() {
  const int32_t choice = GetGameData().GetSaveData().GetHitSoundChoice();
  return choice >= 0 && choice <= CPlayHud::kHitSoundOff ? choice : CPlayHud::kHitSoundOff;
}

void HideRange(ui::CSpriteManager& sprites, int32_t group, int32_t first, int32_t last) {
  for (int32_t id = first; id <= last; ++id) sprites.SetVisible(group, id, 0);
}

}  // namespace

// Position 1 is the units digit. For 4725 and n = 3, 4725 / 100 is cut to 47, and the remainder by
// 10 gives 7. A position beyond the number gives 0.
int32_t CPlayHud::DecimalDigit(int32_t value, int32_t n) {
  if (n == 1) return value % 10;
  return static_cast<int32_t>(std::fmod(std::trunc(static_cast<double>(value) / std::pow(10.0, n - 1)), 10.0));
}

void CPlayHud::Init() {
  fullLoaded_ = 0;
  reducedLoaded_ = 0;
  live_ = 0;
  bannerActive_ = 0;
  scoreStepFactor_ = 0.04f;
  lastGaugeLevel_ = -1;
  comboState_ = kComboIdle;
  gradeState_ = 0;
  displayedScore_ = 0;
  for (int32_t& target : tallyTargets_) target = 0;
  starCount_ = 0;
  starTimer_ = 0.0f;
  quiet_ = 0;
  loadFailed_ = 0;
  shownRank_ = kNoRank;
  hitSoundChoice_ = SavedHitSoundChoice();
}

void CPlayHud::SetHitSoundIds(const int32_t* ids) {
  // The ids are copied, so the caller's array need not outlive the call, but it must hold at least
  // kHitSoundIds entries.
  for (int32_t i = 0; i < kHitSoundIds; ++i) hitSoundIds_[i] = ids[i];
}

// Call it once a frame, with the same reduced flag, until it returns 1; 0 means still loading. The
// work is split by loadStep_: start, wait for the files, load sets one by one, create and hide
// sprites, then the result sets. A return of 1 also covers a failed load, so check loadFailed_.
int32_t CPlayHud::Load(bool reduced, int32_t songSet) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  File::CKruFile& files = GetKruFile();
  switch (loadStep_) {
    case 0:
      Init();
      live_ = 1;
      // A reduced load begins at slot 2 and so loads only the song's set and slot 3; a full load
      // goes through all four.
      setSlotCounter_ = reduced ? 2 : 0;
      for (int32_t slot = 0; slot < 4; ++slot) setNumbers_[slot] = kSetNumbers[slot];
      setNumbers_[2] = songSet;
      if (!reduced) {
        for (int32_t bank : kPlayBanks) GetSoundManager().LoadSeBank(bank);
      }
      loadStep_ = 1;
      return 0;
    // The sprite sets wait until the file loader has no work left.
    case 1:
      if (files.IsIdle()) loadStep_ = 2;
      return 0;
    case 2: {
      if (setSlotCounter_ == 4) {
        if (GetGameData().GetPlayType() >= kPlayEditTest) quiet_ = 1;
        setSlotCounter_ = 0;
        loadStep_ = 3;
        return 0;
      }
      // Only an extra song's own set comes from the extra-content archive.
      const bool extra = GetGameData().songId >= kFirstExtraSong && setSlotCounter_ == 2;
      // Set anew for each slot, so the archive chosen for slot 2 does not carry over to slot 3.
      files.SetLoaderExtraArchive(extra);
      // 0 means the set is not ready yet, so the same slot is asked for again on the next call.
      if (sprites.LoadSpriteSet(kG, setSlotCounter_, setNumbers_[setSlotCounter_]) == 0) return 0;
      // When an extra song's set cannot be loaded, all four slots are freed and the step goes back
      // to 0. A later call can then start over, and Init clears the failure mark.
      if (extra && !files.IsLoadOk()) {
        setSlotCounter_ = 0;
        loadStep_ = 0;
        for (int32_t slot = 0; slot < 4; ++slot) sprites.FreeSpriteSet(kG, slot);
        loadFailed_ = 1;
        return 1;
      }
      ++setSlotCounter_;
      return 0;
    }
    case 3:
      CreateSprites(reduced);
      [[fallthrough]];
    case 4:
      // Reached in the same call that created the sprites, so none of those listed there shows for
      // a frame.
      HideLoadedSprites(reduced);
      if (reduced) {
        loadStep_ = 0;
        reducedLoaded_ = 1;
        return 1;
      }
      loadStep_ = 5;
      return 0;
    case 5:
      if (LoadResultSets() == 0) return 0;
      loadStep_ = 0;
      fullLoaded_ = 1;
      return 1;
    default:
      loadStep_ = 0;
      return 0;
  }
}

void CPlayHud::CreateSprites(bool reduced) {
  if (reduced) {
    CreateIntroSprites(false);
    return;
  }
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t difficulty = GetGameData().difficulty;
  for (const HudSprite& s : kPlaySprites) {
    // The label has one frame per difficulty, counted down from 30: difficulty 3 shows frame 27.
    const int32_t frame = s.id == 41 ? 30 - difficulty : s.frame;
    sprites.CreateSprite(kG, s.slot, s.id, frame, s.anchor, s.x, s.y, s.depth);
    if (s.id == 39) sprites.SetColorNoShow(kG, 39, 255, 255, 255, 0);
  }
  for (int32_t id = 57; id <= 61; ++id) sprites.CreateSprite(kG, 1, id, 30, 0, -10.0f, -20.0f, 0.55f);
  for (int32_t id = 62; id <= 69; ++id) sprites.CreateSprite(kG, 1, id, 20, 0, 240.0f, 215.0f, 0.55f);
  for (int32_t id = 28; id <= 34; ++id) sprites.CreateSprite(kG, 1, id, 10, 0, 461.0f, 8.0f, 0.8f);
  for (int32_t id : {38, 40, 26, 36}) sprites.SetUpdateHidden(kG, id, 1);
  CreateIntroSprites(true);
}

// Ids 74 to 136 are hidden after either kind of load, the others only after a full one. Sprites
// 25, 27, 35 and 37 are not touched here, though Reset does hide them.
void CPlayHud::HideLoadedSprites(bool reduced) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (!reduced) {
    for (int32_t id : {26, 36, 38, 40, 39, 41}) sprites.SetVisible(kG, id, 0);
    HideRange(sprites, kG, 53, 69);
    HideRange(sprites, kG, 28, 34);
    HideRange(sprites, kG, 70, 73);
  }
  HideRange(sprites, kG, 74, 136);
}

// The first call only prepares; the following calls load set 1649 and then the overlay, 1651 or,
// for play types past kPlayDemo, 1653. It returns 1 once both are in.
int32_t CPlayHud::LoadResultSets() {
  if (resultLoadStep_ == 0) {
    resultSetIndex_ = 0;
    menuSelection_ = GetGameData().GetPlayType() <= kPlayDemo ? 1 : 0;
    resultLoadStep_ = 1;
    return 0;
  }
  // Slot 2 may have switched the loader to the extra archive, and the result sets are not taken
  // from there.
  GetKruFile().SetLoaderExtraArchive(false);
  const int32_t overlay = GetGameData().GetPlayType() > kPlayDemo ? kEditResultOverlaySet : kResultOverlaySet;
  const int32_t set = resultSetIndex_ == 0 ? kResultSet : overlay;
  if (ui::GetSpriteManager().LoadSpriteSet(kResultGroup, resultSetIndex_, set) == 0) return 0;
  if (++resultSetIndex_ < 2) return 0;
  resultLoadStep_ = 0;
  return 1;
}

void CPlayHud::Unload() {
  if (!fullLoaded_ && !reducedLoaded_) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Sprites are deleted before the sets that hold their frames are freed.
  for (int32_t id = 0; id <= 136; ++id) sprites.DeleteSprite(kG, id);
  for (int32_t slot = 0; slot < 4; ++slot) sprites.FreeSpriteSet(kG, slot);
  reducedLoaded_ = 0;
  // A reduced load brought in no result sets or sound banks, so its unloading ends here.
  if (!fullLoaded_) return;
  for (int32_t id = 0; id <= 94; ++id) sprites.DeleteSprite(kResultGroup, id);
  sprites.FreeSpriteSet(kResultGroup, 0);
  sprites.FreeSpriteSet(kResultGroup, 1);
  for (int32_t bank : kPlayBanks) GetSoundManager().UnloadSeBank(bank, 0);
  fullLoaded_ = 0;
  shownRank_ = kNoRank;
  hitSoundChoice_ = SavedHitSoundChoice();
  loadFailed_ = 0;
}

// Prepares a retry without loading anything again: the sets stay, while counters, effects and
// visibility return to their starting point. It does nothing after a reduced load, which lacks
// most of these sprites.
void CPlayHud::Reset() {
  if (!fullLoaded_) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  live_ = 0;
  bannerActive_ = 0;
  scoreStepFactor_ = 0.04f;
  lastGaugeLevel_ = -1;
  comboState_ = kComboIdle;
  spareTimers_[0] = spareTimers_[1] = 0.0f;
  // Blinks and the tween are stopped before their sprites are hidden, so none runs on into the new
  // attempt.
  sprites.StopBlink(kG, 26);
  sprites.StopBlink(kG, 36);
  sprites.StopColorTween(kG, 38);
  for (int32_t id : {26, 36, 38, 25, 35, 27}) sprites.SetVisible(kG, id, 0);
  // Gives sprite 39 back the frame and colour that CreateSprites gave it.
  sprites.SetFrame(kG, 39, 0, 19);
  sprites.SetColorNoShow(kG, 39, 255, 255, 255, 0);
  sprites.SetVisible(kG, 39, 0);
  sprites.SetVisible(kG, 37, 0);
  HideAllConditionMarkers();
  // Sprite 42 is not in kPlaySprites and may not exist, so it is looked up first. It is deleted
  // rather than just hidden.
  if (sprites.GetSpriteIndex(kG, 42) >= 0) {
    sprites.SetVisible(kG, 42, 0);
    sprites.DeleteSprite(kG, 42);
  }
  // The difficulty label is hidden only for kPlaySong; other play types keep it as it is.
  if (GetGameData().GetPlayType() == kPlaySong) sprites.SetVisible(kG, 41, 0);
  HideRange(sprites, kG, 53, 69);
  HideRange(sprites, kG, 28, 34);
  HideRange(sprites, kG, 70, 73);
  sprites.SetVisible(kG, 40, 0);
  ParkPopups();
  HideAllConditionMarkers();
}

}  // namespace play
