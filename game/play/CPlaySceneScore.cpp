// Judgement consequences: grades become counters, combo, score and gauge;
// the play condition's grade changes and its refill of an empty gauge.
#include <algorithm>

#include "game/app/CGameData.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// The HUD's sprite group and its combo digits.
constexpr int32_t kHudGroup = 4;
constexpr int32_t kComboSprites[] = {70, 71, 72, 73};

// The values serve as numbers too: SetPlayCondition accepts the range from kConditionProtect to
// kConditionRefillFull and indexes its rescue table by the distance from kConditionRescue3, so the
// three rescue kinds must stay consecutive and in this order.
enum ConditionKind : int32_t {
  kConditionNone = -1,
  kConditionProtect = 0,
  kConditionRescue3 = 1,
  kConditionRescue5 = 2,
  kConditionRescue10 = 3,
  kConditionRefillHalf = 4,
  kConditionRefillFull = 5,
};

// The reference play's share of a note: its base plus the combo term of the
// reference note count.
constexpr int32_t kReferenceBonusBase = 1000;

}  // namespace

bool CPlayScene::IsBonusVariant() const { return GetGameData().GetPlayVariant() == 1; }

void CPlayScene::HideComboSprites() {
  if (spriteManager_ == nullptr) return;
  for (int32_t id : kComboSprites) spriteManager_->SetVisible(kHudGroup, id, 0);
}

// A kind outside -1 to 5 returns before anything is written, so the condition already set stays in
// force.
void CPlayScene::SetPlayCondition(int32_t kind) {
  if (kind == kConditionNone) {
    ClearPlayCondition();
    return;
  }
  if (kind < kConditionProtect || kind > kConditionRefillFull) return;
  condition_.active = 1;
  condition_.kind = kind;
  condition_.usesLeft = 10;
  switch (kind) {
    case kConditionProtect:
      condition_.protect = 1;
      condition_.usesLeft = 1;
      break;
    case kConditionRescue3:
    case kConditionRescue5:
    case kConditionRescue10: {
      constexpr int32_t kRescues[] = {3, 5, 10};
      condition_.rescue = 1;
      // Kind 2 gives index 1 and so five rescues; usesLeft starts at the same number and is the
      // one counted down.
      condition_.rescueCount = kRescues[kind - kConditionRescue3];
      condition_.usesLeft = condition_.rescueCount;
      break;
    }
    case kConditionRefillHalf:
    case kConditionRefillFull:
      condition_.refill = 1;
      condition_.refillLevel = kind == kConditionRefillHalf ? 128 : kGaugeMax;
      condition_.usesLeft = 1;
      break;
    default:
      break;
  }
}

void CPlayScene::ClearPlayCondition() {
  condition_ = {};
  // Set apart from the reset because a kind of 0 would read as kConditionProtect.
  condition_.kind = kConditionNone;
}

// The condition rewrites the grade first, so score, gauge, counters and HUD work from the changed
// grade. A value outside 0 to 4, such as kNoGrade, leaves both outputs 0 and touches no counter.
void CPlayScene::ApplyJudgement(int32_t grade, int32_t& comboKept, int32_t& judged,
                                const Gap::Math::igVec3f& position) {
  comboKept = 0;
  judged = 0;
  if (condition_.protect != 0) {
    // Grade 2 costs no gauge and still scores 100, but it is not a kept grade, so the combo breaks
    // all the same.
    if (grade == 3 || grade == 4) grade = 2;
  } else if (condition_.rescue != 0 && condition_.rescueCount > 0 && (grade == 2 || grade == 3)) {
    // Grade 4 is not rescued. With three rescues the third one brings usesLeft to 0 and switches
    // the rescue off.
    grade = 1;
    --condition_.usesLeft;
    if (condition_.usesLeft == 0) condition_.rescue = 0;
  }
  if (grade < 0 || grade >= kGrades) return;

  const bool kept = grade <= 1;
  AddScore(ScoreForGrade(grade), kept, position);
  comboKept = kept ? 1 : 0;
  UpdateGauge(grade);
  ++gradeCounts_[grade];
  // UpdateHoldBonus later reads this grade to size the bonus of a hold that starts on this note.
  lastGrade_ = grade;
  if (hud_ != nullptr) hud_->ShowGrade(grade, position);
  judged = 1;
  // Has to follow the count above, so that the mark includes this note.
  if (hud_ != nullptr) hud_->ShowRank(GetRankMark(noteCount_, gradeCounts_[0] + gradeCounts_[1]).mark);
  if (!kept) HideComboSprites();
  if (grade == 4) {
    CNoteContainer& notes = GetNoteContainer();
    if (notes.GetHoldMissed()) {
      // A missed hold costs its tail too.
      UpdateGauge(4);
      // The tail counts as a miss only if the gauge survives it: from 15 the two changes of -10
      // lead to 5 and then -5, and one miss is counted instead of two.
      if (gauge_ > 0) ++gradeCounts_[4];
      notes.SetHoldMissed(false);
    }
  }
}

// Variant 0 pays the base once and advances the reference play; variant 1 pays it twice and keeps
// the separate bonus_ totals. Other variants score nothing and leave the combo alone.
void CPlayScene::AddScore(int32_t base, bool comboContinues, const Gap::Math::igVec3f& position) {
  CGameData& game = GetGameData();
  const int32_t variant = game.GetPlayVariant();
  if (variant != 0 && variant != 1) return;
  if (variant == 0) {
    score_ += base;
    if (game.GetBonusEnded()) game.SetBonusEnded(false);
  }
  if (comboContinues) {
    ++combo_;
    maxCombo_ = std::max(maxCombo_, combo_);
    // The combo already includes this note, so the tenth kept note in a row is the first to earn
    // 50.
    const int32_t bonus = ComboBonus(combo_);
    score_ += bonus;
    comboBonusTotal_ += bonus;
    if (variant == 1) {
      ++bonus_.combo;
      ++bonus_.hits;
    }
  } else {
    combo_ = 0;
    if (variant == 1) bonus_.combo = 0;
  }
  if (variant == 0) {
    referenceScore_ += kReferenceBase;
    ++referenceNotes_;
    referenceScore_ += ComboBonus(referenceNotes_);
    return;
  }
  const int32_t doubled = base * 2;
  if (doubled != 0 && hud_ != nullptr) {
    const Gap::Math::igVec2f screen = CPlayHud::NoteScreenPoint(position);
    hud_->ShowScorePopup(doubled + pendingHoldBonus_, screen.x, screen.y);
  }
  score_ += doubled;
  bonus_.score += doubled;
  // referenceNotes_ does not advance in this variant, so the combo term stays at the level the
  // variant 0 notes reached.
  referenceScore_ += kReferenceBonusBase + ComboBonus(referenceNotes_);
  ++bonus_.notes[0];
  ++bonus_.notes[1];
}

void CPlayScene::UpdateGauge(int32_t grade) {
  if (GetGameData().GetPlayType() >= kPlayEditNoIntro || IsBonusVariant() || finalSong_ != 0) return;
  // Only the top is limited. The gauge may fall below 0, which is why CheckGauge tests for 0 or
  // less.
  gauge_ = std::min(gauge_ + GaugeChangeForGrade(grade), kGaugeMax);
}

RankMark CPlayScene::GetRankMark(int32_t noteCount, int32_t hits) const {
  return RankMarkFor(noteCount, hits, gradeCounts_[4] > 0);
}

// A gauge of 0 or less ends the play unless a refill is available or still running. The refill
// adds 16 a call and settles on the call after its total reaches the level: the half one takes
// eight steps to 128, the full one sixteen steps to 256, then cut to 255.
void CPlayScene::CheckGauge(int64_t now) {
  if (songEnded_ != 0) return;
  if (gauge_ <= 0 && condition_.refill == 0) {
    if (hud_ != nullptr) hud_->HideRank();
    FinishPlay(0, now);
    return;
  }
  if (gauge_ <= 0 && refillRunning_ == 0) {
    refillRunning_ = 1;
    refillTotal_ = 0;
  }
  if (refillRunning_ != 0) {
    if (refillTotal_ < condition_.refillLevel) {
      gauge_ += kRefillStep;
      refillTotal_ += kRefillStep;
    } else {
      // The half refill lands on its level; the full one stops where it
      // stands, within the gauge's range.
      gauge_ = condition_.kind == kConditionRefillHalf ? condition_.refillLevel : std::min(gauge_, kGaugeMax);
      --condition_.usesLeft;
      refillTotal_ = 0;
      refillRunning_ = 0;
    }
  }
  if (condition_.usesLeft == 0) {
    // -1 marks the uses as spent, so this block does not run again on the next call.
    condition_.usesLeft = -1;
    condition_.refill = 0;
  }
}

}  // namespace play
