/*
 * Animates a row of small sprites with a two-state machine held in the member function pointer
 * step_: one step counts time down, the other shows a wave row and rearms the countdown. Init has
 * to be polled until it returns 1, since Show, Hide and Update do nothing before that. Show
 * prepares the background and starts the wave, and Hide uses black_ to undo the matching
 * background. The illustration load is itself a poll whose progress is kept in
 * illustrationLoading_ and pendingSet_ between calls.
 */
#include "game/ui/CLoadingIndicator.h"

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/Random.h"
#include "game/app/RandomRange.h"
#include "game/app/files/AllocPoolSelection.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace ui {

namespace {

constexpr int32_t kIndicatorSlot = 1;
constexpr int32_t kIllustrationId = 0;
// Where Init creates the sprites (hidden; Show moves them), and their
// frames until the first advance.
constexpr float kCreateX[kLoadingSpriteCount] = {310, 326, 342, 366, 382, 398, 414, 430, 446};
constexpr float kCreateY = 250.0f;
constexpr int32_t kCreateFrames[kLoadingSpriteCount] = {5, 6, 7, 4, 6, 0, 1, 3, 5};
constexpr float kCreateDepth = 1.0f;
// The indicator has to appear over the illustration or the black rectangle, which both use depth
// 0.5.
constexpr float kIndicatorDepth = 0.45f;
constexpr float kIllustrationDepth = 0.5f;
// Shown, sprite i sits at (397 + 9 i, 260), i = 0 to 8.
constexpr float kShowX = 397.0f;
constexpr float kShowPitch = 9.0f;
constexpr float kShowY = 260.0f;
// The pool the illustration's texture goes to, and the usual one.
constexpr int32_t kIllustrationPool = 8;
constexpr int32_t kUsualPool = 1;

// Shifts by one because id 0 of the same group belongs to the illustration: sprites 0 to 8 get ids
// 1 to 9.
int32_t IndicatorId(int32_t sprite) { return sprite + 1; }

}  // namespace

int32_t CLoadingIndicator::Init() {
  if (initialised_) return 1;
  CSpriteManager& sprites = GetSpriteManager();
  // Leaves before anything is created, so repeated polls do not create the sprites twice.
  if (!sprites.LoadSpriteSet(kLoadingGroup, kIndicatorSlot, kLoadingSetNumber)) return 0;
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i) {
    const int32_t id = IndicatorId(i);
    sprites.CreateSprite(kLoadingGroup, kIndicatorSlot, id, kCreateFrames[i], 1, kCreateX[i], kCreateY, kCreateDepth);
    sprites.SetDepth(kLoadingGroup, id, kIndicatorDepth);
    sprites.SetVisible(kLoadingGroup, id, 0);
  }
  lettersCreated_ = 1;
  File::CKruFile::GetInstance()->FreeBuffer();
  timer_ = CreateAppTimer();
  if (timer_) timer_->resetAndStop();
  step_ = nullptr;
  initialised_ = 1;
  return 1;
}

void CLoadingIndicator::Show(uint8_t black) {
  if (!initialised_ || shown_) return;
  CSpriteManager& sprites = GetSpriteManager();
  if (!black) {
    File::CKruFile* loader = File::CKruFile::GetInstance();
    loader->SetLoaderExtraArchive(false);
    SelectAllocPool(kIllustrationPool);
    // LoadIllustration returns 0 until the load has ended, and the two pumps keep the loading
    // going while this loop holds the main thread. A failed load also returns 1, so it ends the
    // loop.
    while (!LoadIllustration(0)) {
      PumpFileSystem();
      loader->Pump();
    }
    // Pool 8 is meant for the illustration alone, so the usual pool is restored as soon as the
    // load ends.
    SelectAllocPool(kUsualPool);
    sprites.SetVisible(kLoadingGroup, kIllustrationId, 1);
  } else {
    CUiContext::FillRect(0, 0, 0, 0, 255, 0.0f, 0.0f, 480.0f, 272.0f, kIllustrationDepth);
    CUiContext::ShowRect(0, 1);
  }
  black_ = black;
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i)
    sprites.SetPosition(kLoadingGroup, IndicatorId(i), kShowX + kShowPitch * static_cast<float>(i), kShowY);
  // The sprites are still hidden here; the first AdvanceStep makes them visible. Since waveRow_ is
  // then set to 1, that advance shows row 1 whichever row the last run stopped at.
  SetWaveFrames(waveRow_);
  stepTime_ = kLoadingStepTime;
  waveRow_ = 1;
  step_ = &CLoadingIndicator::WaitStep;
  // Started last, so the time spent loading the illustration does not count toward the first wait.
  if (timer_) timer_->resetAndStart();
  shown_ = 1;
}

void CLoadingIndicator::Hide() {
  if (!initialised_ || !shown_) return;
  CSpriteManager& sprites = GetSpriteManager();
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i) sprites.SetVisible(kLoadingGroup, IndicatorId(i), 0);
  if (!black_) {
    sprites.SetVisible(kLoadingGroup, kIllustrationId, 0);
    UnloadIllustration(0);
  } else {
    CUiContext::RemoveAllRects();
  }
  black_ = 0;
  step_ = nullptr;
  stepTime_ = 0.0f;
  if (timer_) timer_->stop();
  shown_ = 0;
}

void CLoadingIndicator::Update() {
  if (!initialised_ || !shown_) return;
  float dt = 0.0f;
  if (timer_) {
    // Converts nanoseconds to seconds, dividing in double before narrowing: 20,000,000 becomes
    // 0.02. Without a timer dt stays 0 and the wave stands still.
    dt = static_cast<float>(static_cast<double>(timer_->getElapsedTime()) / 1e9);
    timer_->resetAndStart();
  }
  Step(dt);
}

void CLoadingIndicator::Step(float dt) {
  if (step_ != nullptr) (this->*step_)(dt);
}

void CLoadingIndicator::WaitStep(float dt) {
  stepTime_ -= dt;
  // The advance runs on the next call, and overshoot is not carried over. With dt 0.02 the time
  // goes 0.05, 0.03, 0.01, -0.01, so the fourth call advances and a row lasts 0.08 seconds.
  if (stepTime_ <= 0.0f) step_ = &CLoadingIndicator::AdvanceStep;
}

void CLoadingIndicator::AdvanceStep(float /*dt*/) {
  CSpriteManager& sprites = GetSpriteManager();
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i) sprites.SetVisible(kLoadingGroup, IndicatorId(i), 1);
  SetWaveFrames(waveRow_);
  // Wraps after the last row: 19 + 1 is not below 20, so row 0 follows.
  waveRow_ = waveRow_ + 1 < kLoadingWaveRows ? waveRow_ + 1 : 0;
  stepTime_ = kLoadingStepTime;
  step_ = &CLoadingIndicator::WaitStep;
}

// row indexes the table unchecked and must be 0 to 19.
void CLoadingIndicator::SetWaveFrames(int32_t row) {
  CSpriteManager& sprites = GetSpriteManager();
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i)
    sprites.SetFrame(kLoadingGroup, IndicatorId(i), kIndicatorSlot, kLoadingWave[row][i]);
}

int32_t CLoadingIndicator::LoadIllustration(int32_t slot) {
  // The first poll of a load drops the old picture and picks the new one;
  // the later ones only poll the set's load.
  if (!illustrationLoading_) {
    UnloadIllustration(slot);
    if (pendingSet_ < 0) {
      // The collection entry is marked when the picture is picked, before its load has succeeded.
      // For r = 49 that is entry 149 and set 1239.
      const int32_t r = RandomRange(GetRandom(), 0, kIllustrationCount - 1);
      GetGameData().SetCollectionFlag(kFirstIllustrationEntry + r, 1);
      pendingSet_ = kFirstIllustrationSet + 2 * r;
    }
    illustrationLoading_ = 1;
  }
  CSpriteManager& sprites = GetSpriteManager();
  // pendingSet_ keeps its value until the load ends, so every poll asks for the same set.
  if (!sprites.LoadSpriteSet(kLoadingGroup, slot, pendingSet_)) return 0;
  illustrationLoading_ = 0;
  // A set that could not be loaded leaves the slot free: no sprite would
  // have a picture to show, so none is made.
  if (sprites.GetSetSlot(kLoadingGroup, slot) != kFreeSetSlot) {
    illustrationLoaded_ = 1;
    sprites.CreateSprite(kLoadingGroup, slot, kIllustrationId, 0, 0, 240.0f, 136.0f, 1.0f);
    sprites.SetDepth(kLoadingGroup, kIllustrationId, kIllustrationDepth);
    sprites.SetVisible(kLoadingGroup, kIllustrationId, 0);
  }
  pendingSet_ = -1;
  File::CKruFile::GetInstance()->FreeBuffer();
  return 1;
}

// Also called by the first poll of a load, when there may be no illustration to drop.
void CLoadingIndicator::UnloadIllustration(int32_t slot) {
  CSpriteManager& sprites = GetSpriteManager();
  sprites.DeleteSprite(kLoadingGroup, kIllustrationId);
  sprites.FreeSpriteSet(kLoadingGroup, slot);
  illustrationLoaded_ = 0;
}

CLoadingIndicator& GetLoadingIndicator() {
  static CLoadingIndicator indicator;
  return indicator;
}

}  // namespace ui
