// The bonus a hold earns while its button stays down, settled when the
// judge reports how the hold ended.
#include "game/app/CGameData.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// The HUD's hold pop-up digits.
constexpr int32_t kHudGroup = 4;
constexpr int32_t kFirstPopupDigit = 57;
constexpr int32_t kLastPopupDigit = 61;

}  // namespace

// The order matters: ticks are added first, then the outcome is settled, and only then does an
// inactive hold clear the pending bonus. Clearing earlier would lose the bonus of a hold that ends
// in this frame.
void CPlayScene::UpdateHoldBonus(const Gap::Math::igVec3f& holdPosition, float frameTime) {
  CNoteContainer& notes = GetNoteContainer();
  const bool active = notes.IsHoldActive();
  if (active) {
    const bool continuing = holdRunning_ != 0;
    // Kept from the first frame of the hold, so the pop-up stays where the hold began.
    if (!continuing) holdPosition_ = holdPosition;
    AddHoldBonus(kHoldStep, lastGrade_, holdPosition_, frameTime, kHoldTickSeconds, continuing, false);
    holdRunning_ = 1;
  }

  const int32_t outcome = notes.GetHoldOutcome();
  if (outcome == kHoldOutcomeGood) {
    if (IsBonusVariant()) {
      // The section's pending bonus began at twice the last grade's score,
      // of which the note itself already counted once.
      if (pendingHoldBonus_ != 0) pendingHoldBonus_ -= ScoreForGrade(lastGrade_);
    }
    // With a last grade of 0 in the bonus variant, three ticks bring the pending bonus to 1000 +
    // 30; 500 is taken off and 530 is paid. Otherwise the same ticks pay 30.
    score_ += pendingHoldBonus_;
    referenceScore_ += pendingHoldBonus_;
    if (!IsBonusVariant()) ShowHoldBonus(holdPosition_, false);
    // Consumed here, otherwise the next frame would pay the same hold again.
    notes.SetHoldOutcome(kHoldOutcomeNone);
  } else if (outcome == kHoldOutcomeFair || outcome == kHoldOutcomeEarly || outcome == kHoldOutcomeLate) {
    if (!IsBonusVariant() && spriteManager_ != nullptr) {
      for (int32_t id = kFirstPopupDigit; id <= kLastPopupDigit; ++id) spriteManager_->SetVisible(kHudGroup, id, 0);
    }
    if (!IsBonusVariant() && hud_ != nullptr) hud_->ParkPopups();
    HideComboSprites();
    notes.SetHoldOutcome(kHoldOutcomeNone);
  }

  if (!active) {
    pendingHoldBonus_ = 0;
    holdRunning_ = 0;
  }
}

void CPlayScene::ShowHoldBonus(const Gap::Math::igVec3f& position, bool rise) {
  if (hud_ == nullptr) return;
  const Gap::Math::igVec2f screen = CPlayHud::NoteScreenPoint(position);
  hud_->ShowHoldPopup(pendingHoldBonus_, rise, screen.x, screen.y);
}

void CPlayScene::AddHoldBonus(int32_t step, int32_t lastGrade, const Gap::Math::igVec3f& position, float frameTime,
                              float interval, bool continuing, bool showOnly) {
  if (showOnly) {
    ShowHoldBonus(position, true);
    return;
  }
  if (!continuing) holdTimer_ = 0.0f;
  // One long frame can hold several ticks: 0.13 seconds from an empty timer gives two, and the
  // bonus grows by 20.
  const int32_t ticks = AdvanceHoldTimer(holdTimer_, frameTime, interval);
  for (int32_t tick = 0; tick < ticks; ++tick) {
    // The zero test makes this start value apply once, at the first tick of the hold.
    if (IsBonusVariant() && pendingHoldBonus_ == 0) pendingHoldBonus_ = 2 * ScoreForGrade(lastGrade);
    pendingHoldBonus_ += step;
    ShowHoldBonus(position, true);
  }
}

}  // namespace play
