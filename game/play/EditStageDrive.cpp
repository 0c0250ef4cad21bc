// The edit's stage following its playback: the stage set shown, and the
// camera, the singers' moves and their eye presets as the event list has
// them at the playback time.
#include "game/app/CKruEditData.h"
#include "game/play/CPlayScene.h"

namespace {

enum PlaybackPart : int32_t { kPartCamera = 0, kPartMoves = 1, kPartEyes = 2 };

}  // namespace

// Pictures of the other slots are hidden before the new slot is selected. The props' start time,
// anchor and offset are reset even if the selection fails, as its result is only handed back at
// the end.
bool CKruEditData::SetStage(int32_t slot) {
  if (playScene_ == nullptr) return false;
  stage::CStageManager& stages = playScene_->GetStageManager();
  for (int32_t other = 0; other < kEditStageSlotCount; ++other) {
    if (other != slot && stages.IsPicture(other)) stages.HidePicture(other);
  }
  const bool selected = stages.Select(slot, 0);
  stage::CPropManager& props = playScene_->GetPropManager();
  props.SetStartTime(-1, 0);
  props.SetAnchor(-1, 0);
  props.RestoreOffset(-1);
  return selected;
}

// Brings one part of the stage to the playback time. The lookups work from the edit cursor, so the
// cursor is moved to that time and put back at the end; a return added in between would leave the
// user's cursor displaced.
void CKruEditData::SeekPlayback(int32_t part, int32_t advance, float seconds) {
  const int32_t keptMeasure = cursorMeasure_;
  const int32_t keptSlot = cursorSlot_;
  if (advance != 0) playbackTime_ += seconds;
  const float now = playbackTime_;
  int32_t slot = 0;
  SecondsToSlot(now, &cursorMeasure_, &cursorSlot_, &slot);
  if (part == kPartCamera) ApplyCameraAtTime(now);
  for (int32_t i = 0; i < 2 && (part == kPartMoves || part == kPartEyes); ++i) {
    int32_t start = -1;
    int32_t span = 0;
    int32_t preset = 0;
    Gap::Math::igVec3f from;
    Gap::Math::igVec3f to;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    const bool found = part == kPartMoves
                           ? GetSingerMoveBeforeCursor(i, &span, &from, &to, &startAngle, &endAngle, &preset, &start)
                           : GetSingerSettingInEffect(i, &preset, &span, &start);
    // Noted before the check for the singer, so the start slot is kept even when no character is
    // there; -1 means no event applies.
    playbackStartSlots_[i] = found ? start : -1;
    if (!found || GetSinger(i) == nullptr) continue;
    const float begin = SlotToSeconds(start);
    // Start and end are converted separately and then subtracted, because the length in seconds
    // may depend on where the span lies, not only on its number of slots.
    const float end = SlotToSeconds(start + span);
    if (part == kPartMoves) {
      SetWalkPreview(i, from, to, end - begin, startAngle, endAngle);
      // SetWalkPreview puts the stored elapsed time at 0; the position comes from the time passed
      // here, so a seek can land in the middle of a walk.
      ApplySingerMove(i, now - begin);
    } else {
      SetSingerEyes(i, preset, end - begin, now - begin);
    }
  }
  cursorMeasure_ = keptMeasure;
  cursorSlot_ = keptSlot;
}
