// The player's notes: note instructions of song scripts (6) and of edit
// scripts (35) with their end markers, hold clocks and fly times, handed to
// the note container.
#include <cmath>
#include <numbers>

#include "engine/math/igMatrix44f.h"
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CNoteSlot.h"
#include "game/play/CPvScriptPlayer.h"

namespace play {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

namespace {
// Hold clocks the player writes in turn; its index wraps from 8 to 0.
constexpr int32_t kHoldWriteWrap = 8;
// Edit notes' fly time: this many slots of the edit's timeline.
constexpr int32_t kEditFlySlots = 8;
}  // namespace

void CPvScriptPlayer::BindNoteContainer() { notes_ = &GetNoteContainer(); }

void CPvScriptPlayer::ResetNoteContainer() {
  if (notes_ != nullptr) notes_->Reset();
}

bool CPvScriptPlayer::SkipNextNote() const { return notes_ != nullptr && notes_->GetSkipNextNote(); }

// Zero, negative and NaN values all fail the test below and leave the previous fly time in force.
// The value is remembered even without a container, because ExecuteNote compares against it.
void CPvScriptPlayer::SetFlyTime(float seconds) {
  // A fly time of 0 or less would give the note no flight.
  if (!(seconds > 0.0f)) return;
  lastFlyTime_ = seconds;
  if (notes_ != nullptr) notes_->SetFlyTime(seconds);
}

// The index wraps just before a write, so it can stand at 8 between calls; the ninth hold reuses
// entry 0. It advances without a container too.
void CPvScriptPlayer::WriteHoldClock(float seconds) {
  if (holdWriteIndex_ >= kHoldWriteWrap) holdWriteIndex_ = 0;
  if (notes_ != nullptr) notes_->SetHoldLength(holdWriteIndex_, seconds);
  ++holdWriteIndex_;
}

// Turns a note's target and its start, `distance` away in direction `angle`, from screen pixels
// into the overlay camera's space. Both layers_ and camera_ must be set.
void CPvScriptPlayer::NotePositions(float x, float y, float angle, float distance, igVec3f& target,
                                    igVec3f& start) const {
  const igMatrix44f& projection = layers_->GetLayerProjection(0);
  igVec3f depth;
  // Projecting a point at eye depth -20 yields the one depth value that both screen points take.
  igMatrix44f::transformPoint(projection, igVec3f{0.0f, 0.0f, -20.0f}, depth);
  // Angles run clockwise from straight up, as screen y grows downwards: 0 gives b = 180 degrees
  // and a start above the target, 90 a start to its right, -90 one to its left.
  const float b = (angle < 0.0f ? -180.0f - angle : 180.0f - angle) * std::numbers::pi_v<float> / 180.0f;
  const igVec3f screen[2] = {{x, y, depth.z}, {x + std::sin(b) * distance, y + std::cos(b) * distance, depth.z}};
  igMatrix44f inverseProjection;
  igMatrix44f inverseView;
  igMatrix44f::invert(inverseProjection, projection);
  igMatrix44f::invert(inverseView, camera_->GetOverlayViewMatrix());
  igVec3f out[2];
  for (int32_t i = 0; i < 2; ++i) {
    // The screen matrix's inverse: x' = 240 x + 240, y' = -136 y + 136.
    const igVec3f device{(screen[i].x - 240.0f) / 240.0f, (136.0f - screen[i].y) / 136.0f, screen[i].z};
    igVec3f eye;
    // The projection is undone before the view, the reverse of the order in which they apply.
    igMatrix44f::transformPoint(inverseProjection, device, eye);
    igMatrix44f::transformPoint(inverseView, eye, out[i]);
  }
  target = out[0];
  start = out[1];
}

void CPvScriptPlayer::ExecuteNote(const int32_t* p, int64_t now, float lateness) {
  if (IsNoteFree()) return;
  // The skip is used up by one note, whatever its kind, and that note writes no hold clock and no
  // end marker flag.
  if (notes_ != nullptr && notes_->GetSkipNextNote()) {
    notes_->SetSkipNextNote(false);
    return;
  }
  const int32_t kind = p[0];
  if (kind < 0 || kind >= kNoteKindCount) return;
  // Hundred-thousandths of a second: 150000 is a hold of 1.5 seconds.
  if (p[1] > 0) WriteHoldClock(static_cast<float>(p[1]) * 0.00001f);
  if (p[2] == 1) endMarkerFlag_ = 1;
  igVec3f target;
  igVec3f start;
  NotePositions(static_cast<float>(p[3]) * 0.001f, static_cast<float>(p[4]) * 0.001f, static_cast<float>(p[5]) * 0.001f,
                static_cast<float>(p[7]) * 0.001f, target, start);
  const float flyTime = static_cast<float>(p[9]) * 0.001f;
  // Tempo instructions change lastFlyTime_ as well, so a note after one sets its own time again if
  // the two differ.
  if (flyTime != lastFlyTime_) SetFlyTime(flyTime);
  if (notes_ == nullptr) return;
  const int32_t slot = notes_->AddTarget(kind, target, start, now, endMarkerFlag_ != 0, lateness);
  // A negative slot means no target was added, so there is nothing to give a wave to.
  if (slot >= 0) notes_->SetTargetWave(slot, static_cast<float>(p[8]) * 0.001f, p[6]);
}

void CPvScriptPlayer::ExecuteEditNote(const int32_t* p, int64_t now, int64_t scriptTime, float lateness) {
  // editNote_ has room for one note, and a pending end marker still needs its position and fly
  // time, so further edit notes are dropped until that marker is added.
  if (IsNoteFree() || !CornerMarkerOn() || editNote_.endMarkerPending != 0 || lastTimeWord_ < 0.0f) return;
  ResetEditNote();
  // Unlike a song note, an edit note clears the skip and is still added.
  if (notes_ != nullptr) notes_->SetSkipNextNote(false);
  editNote_.kind = p[0];
  editNote_.targetX = static_cast<float>(p[1]) * 0.001f;
  editNote_.targetY = static_cast<float>(p[2]) * 0.001f;
  editNote_.angle = static_cast<float>(p[3]) * 0.001f;
  editNote_.holdMs = static_cast<float>(p[4]);
  if (editNote_.kind < 0 || editNote_.kind >= kNoteKindCount) return;
  if (editData_ != nullptr) {
    int32_t measure = 0;
    int32_t slotInMeasure = 0;
    int32_t slot = 0;
    editData_->SecondsToSlot(currentTime_, &measure, &slotInMeasure, &slot);
    // The overlay counts a slot as half a beat, so eight slots are four beats from the current
    // position.
    editNote_.flyTime = editData_->SlotSpanSeconds(slot, kEditFlySlots);
    SetFlyTime(editNote_.flyTime);
  }
  // A hold of 1500 ms writes a clock of 1.5 seconds and puts the end marker 1,500,000,000 ns after
  // the present script time; Execute adds it then.
  if (editNote_.kind >= kFirstHoldKind && p[4] > 0) {
    WriteHoldClock(editNote_.holdMs / 1000.0f);
    editNote_.endMarkerPending = 1;
    editNote_.endMarkerTime = scriptTime + int64_t{p[4]} * 1000000;
  }
  // An edit note's flight lasts the fly time plus the lateness.
  AddEditTarget(now, 0, -lateness);
}

void CPvScriptPlayer::AddEndMarker(int64_t now, float lateness) {
  // A tempo instruction may have changed the fly time since the note began, so the note's own is
  // set again.
  SetFlyTime(editNote_.flyTime);
  AddEditTarget(now, 1, -lateness);
}

// Serves both the note and its end marker. Each is placed from the same editNote_ values, so the
// marker lands on the note's target.
void CPvScriptPlayer::AddEditTarget(int64_t now, uint8_t endMarker, float elapsed) {
  igVec3f target;
  igVec3f start;
  NotePositions(editNote_.targetX, editNote_.targetY, editNote_.angle, editNote_.startDistance, target, start);
  if (notes_ == nullptr) return;
  const int32_t slot = notes_->AddTarget(editNote_.kind, target, start, now, endMarker != 0, elapsed);
  if (slot >= 0) notes_->SetTargetWave(slot, editNote_.waveAmplitude, editNote_.waveHalfCycles);
}

}  // namespace play
