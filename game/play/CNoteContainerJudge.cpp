// The judge: presses against the oldest note, the hold's release, notes
// that pass.
#include <algorithm>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/NoteButtons.h"

namespace play {

namespace {

// A wrong button counts against a note from this remaining time on.
constexpr float kWrongPressWindow = 0.07f;
// A note this late (strictly) passes.
constexpr float kPassTime = -0.13f;
constexpr float kRelockSeconds = 0.26f;

// The window that holds r (both bounds inclusive), or -1.
int32_t FindPressWindow(float r) {
  for (int32_t window = 0; window < kPressWindowCount; ++window) {
    const PressWindow& bounds = CNoteContainer::kPressWindows[window];
    if (r >= bounds.lower && r <= bounds.upper) return window;
  }
  return -1;
}

// Release windows over the hold clock h: windows 0 and 1 are closed,
// windows 2 and 3 open at the top.
int32_t FindReleaseWindow(float h) {
  for (int32_t window = 0; window < kPressWindowCount; ++window) {
    const PressWindow& bounds = CNoteContainer::kPressWindows[window];
    const bool belowTop = window < 2 ? h <= bounds.upper : h < bounds.upper;
    if (h >= bounds.lower && belowTop) return window;
  }
  return -1;
}

// The direction and face buttons of a note kind's pair.
int32_t DirectionBit(int32_t kind) { return 1 << (2 + kind % 4); }
int32_t FaceBit(int32_t kind) { return 1 << (6 + kind % 4); }

}  // namespace

int32_t CNoteContainer::HitSoundVariant() const {
  // The player's choice counts in the song plays; edit plays take the
  // first sound of their own set.
  CGameData& data = GetGameData();
  return data.GetPlayType() < kPlayEditTest ? data.GetSaveData().GetHitSoundChoice() : 0;
}

void CNoteContainer::PlayHitSound(int32_t variant) const {
  // 9 (off), or a value a damaged save left, names no sample.
  if (!_hitSoundsOn || variant < 0 || variant >= kHitSoundCount) return;
  GetSoundManager().PlaySe(_hitSoundIds[variant], 0);
}

void CNoteContainer::Judge(int64_t now, int32_t (&result)[2], Gap::Math::igVec3f& position, uint8_t& input,
                           float frameTime) {
  if (!_initialized) return;
  result[0] = result[1] = kGradeNone;
  Verdict verdict;
  if (input && _head) {
    CNoteSlot& head = *_head;
    JudgeHead(head, verdict);
    if (verdict.effectType != 0) {
      ShowHitEffect(verdict.effectType, verdict.position, static_cast<float>(now));
      input = 0;
      if (!head.hold) {
        RemoveNote(head);
        head.Clear();
      }
    }
  }
  if (!_hitSoundsOn) input = 0;
  if (_relock != 0) {
    _relockTimer += frameTime;
    if (_relockTimer >= kRelockSeconds) {
      _relock = 0;
      _relockTimer = 0.0f;
    }
  }
  if (_holding) {
    Verdict release;
    JudgeHolding(release, frameTime);
    if (release.grade != kGradeNone) verdict.grade = release.grade, verdict.position = release.position;
    if (release.effectType != 0) ShowHitEffect(release.effectType, release.position, static_cast<float>(now));
  }
  AdvanceNotes(now, frameTime, verdict);
  result[0] = verdict.grade;
  if (verdict.grade != kGradeNone) position = verdict.position;
}

void CNoteContainer::JudgeHead(CNoteSlot& head, Verdict& verdict) {
  const float r = head.remainingTime;
  const int32_t pressed = _pad->GetPressedMask();
  const int32_t pair = DirectionBit(head.kind) | FaceBit(head.kind);
  if (head.kind < kFirstDoubleKind) {
    _holding = 0;
    if (pressed & pair) JudgePress(head, verdict);
  } else if (head.kind < kFirstHoldKind) {
    const int32_t face = FaceBit(head.kind), direction = DirectionBit(head.kind);
    const int32_t held = _pad->GetHeldMask();
    const bool facePressed = (pressed & face) != 0, directionPressed = (pressed & direction) != 0;
    if ((facePressed && directionPressed) || ((held & face) && directionPressed) ||
        (facePressed && (held & direction))) {
      JudgePress(head, verdict);
      // A double note's press test ends its judging in this frame.
      return;
    }
  } else {
    JudgeHoldPress(head, pressed, verdict);
  }
  if ((pressed & kPlayMask & ~pair) && r <= kWrongPressWindow) {
    verdict.grade = kGradeMiss;
    verdict.position = head.TargetPosition();
  }
}

void CNoteContainer::JudgePress(CNoteSlot& head, Verdict& verdict) {
  const int32_t window = FindPressWindow(head.remainingTime);
  if (window < 0) return;
  verdict.grade = window;
  verdict.effectType = window + 1;
  verdict.position = head.TargetPosition();
  PlayHitSound(HitSoundVariant());
}

void CNoteContainer::JudgeHoldPress(CNoteSlot& head, int32_t pressed, Verdict& verdict) {
  const int32_t e = DirectionBit(head.kind), d = FaceBit(head.kind);
  if ((pressed != e && pressed != d && pressed != (e | d)) || head.endMarker || _relock != 0 || _holdButton != 0)
    return;
  const auto button = static_cast<int16_t>(pressed == (e | d) ? d : pressed);
  const float r = head.remainingTime;
  const int32_t window = FindPressWindow(r);
  if (window < 0) return;
  verdict.grade = window;
  verdict.effectType = window + 1;
  verdict.position = head.TargetPosition();
  _holdPressJudged = 1;
  if (window < kPressWindowCount - 1) {
    _holding = 1;
    _holdButton = _heldMask = button;
    head.slotHolding = 1;
    head.holdTrailActive = 1;
    head.holdTrailRemaining = r;
    _holdClocks[_holdReadIndex] += r;
  } else {
    // Too far off to hold: graded at once, and hold presses wait a while.
    _holding = 0;
    head.slotHolding = 0;
    _holdOutcome = kHoldOutcomeFair;
    _relock = 1;
    _holdButton = 0;
  }
  PlayHitSound(HitSoundVariant());
}

void CNoteContainer::JudgeHolding(Verdict& verdict, float frameTime) {
  CNoteSlot* head = _head;
  if (!head) return;
  const int32_t e = DirectionBit(head->kind), d = FaceBit(head->kind);
  const int32_t held = _pad->GetHeldMask();
  int32_t released = _pad->GetReleasedMask();
  if (held != 0 && held != _heldMask) _heldMask = static_cast<int16_t>(held);
  if (released != 0) {
    if (released != e && released != d) released = PairToFaceButton(released);
    if (released != e && released != d && released == _heldMask) released = d;
    _relock = static_cast<int16_t>(released);
  }
  float& h = _holdClocks[_holdReadIndex];
  auto endHold = [&] {
    _holding = 0;
    head->slotHolding = 0;
    _holdPressJudged = 0;
    _holdButton = 0;
    verdict.position = head->TargetPosition();
  };
  if (_cancelHold) {
    endHold();
    _releaseFade = 0;
    verdict.grade = kGradeMiss;
    _holdFailed = 1;
    _cancelHold = 0;
  } else {
    if (released != 0 && released == _holdButton) {
      const int32_t window = FindReleaseWindow(h);
      if (window >= 0) {
        endHold();
        verdict.grade = window;
        verdict.effectType = window + 1;
        _holdOutcome = window < 2 ? kHoldOutcomeGood : kHoldOutcomeFair;
        PlayHitSound(HitSoundVariant());
        _releaseFade = 1;
        _relock = 0;
      } else if (h >= kPressWindows[kPressWindowCount - 1].upper) {
        // Released too early; the relock stays set.
        endHold();
        verdict.grade = kGradeMiss;
        _holdOutcome = kHoldOutcomeEarly;
        _holdFailed = 1;
        _releaseFade = 0;
      }
    }
    if (released == 0 && h <= kPressWindows[kPressWindowCount - 1].lower) {
      endHold();
      verdict.grade = kGradeMiss;
      _holdOutcome = kHoldOutcomeLate;
      _relock = 0;
      _releaseFade = 0;
    }
  }
  h -= frameTime;
}

void CNoteContainer::AdvanceNotes(int64_t now, float frameTime, Verdict& verdict) {
  CNoteSlot* note = _head;
  while (note) {
    StepPop(*note, frameTime);
    if (note->remainingTime < 0.0f) StepFade(*note);
    if (note->remainingTime < kPassTime && !_holding && !note->endMarker) {
      note = PassNote(*note, verdict);
      continue;
    }
    // The release fade belongs to the released hold's end marker; the pass
    // above usually removed it with its hold, and a real note must not lose
    // its flight step for it, or it arrives a frame late.
    if (_releaseFade && note->endMarker)
      StepReleaseFade(*note);
    else
      StepFlight(*note, frameTime);
    UpdateNoteModels(*note, now);
    note = note->next;
  }
  _releaseFade = 0;
}

CNoteSlot* CNoteContainer::PassNote(CNoteSlot& note, Verdict& verdict) {
  _lastMissPosition = note.TargetPosition();
  if (note.kind < kFirstHoldKind && verdict.grade == kGradeNone) {
    verdict.grade = kGradeMiss;
    verdict.position = note.TargetPosition();
    _holdOutcome = kHoldOutcomeNone;
  }
  CNoteSlot* follower = note.next;
  const bool hold = note.hold != 0;
  RemoveNote(note);
  note.Clear();
  _hideTarget = 0;
  if (!hold) return follower;

  _holdReadIndex = (_holdReadIndex + 1) % kHoldClockCount;
  // A hold that was never graded as held through counts as missed: graded
  // at the press (or not pressed at all), or released too early.
  auto missHold = [&](const Gap::Math::igVec3f& where) {
    if (_holdFailed) return;
    verdict.grade = kGradeMiss;
    verdict.position = where;
    if (_holdPressJudged)
      _holdPressJudged = 0;
    else
      _holdMissed = 1;
  };
  if (follower) {
    // The follower is the note event after the hold: its end marker.
    if (_holdOutcome == kHoldOutcomeNone || _holdOutcome == kHoldOutcomeEarly) missHold(follower->TargetPosition());
    _holdFailed = 0;
    CNoteSlot* after = follower->next;
    RemoveNote(*follower);
    follower->Clear();
    _skipNextNote = 0;
    return after;
  }
  // The end marker has not come yet: the script player drops it.
  missHold(_lastMissPosition);
  _holdFailed = 0;
  _skipNextNote = 1;
  return nullptr;
}

}  // namespace play
