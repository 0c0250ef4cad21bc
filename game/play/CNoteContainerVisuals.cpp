// The note visuals: attaching, the pop of the target, the flight with its
// wave, the fades, the hit effects and the edit screen's still update.
#include <algorithm>
#include <cmath>

#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igMatrix44f.h"
#include "game/app/CObjectPool.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"

namespace play {

namespace {

constexpr float kPopDelay = 0.05f;
constexpr float kPopTime = 0.2f;
constexpr float kPopScale = 1.3f;
// Seconds over which a late note shrinks to nothing.
constexpr float kFadeTime = 0.13f;
// The scale of a model that must not be seen.
constexpr float kHiddenScale = 0.00001f;
// Object-pool groups of the hit effects of grades 0 to 3, and of any other.
constexpr int32_t kFirstHitEffectGroup = 17;
constexpr int32_t kOtherHitEffectGroup = 21;
constexpr float kPi = 3.14159265358979323846f;

void SetScale(stage::CModelObject& model, float scale) {
  model.SetScaleX(scale);
  model.SetScaleY(scale);
  model.SetScaleZ(scale);
}

Gap::Math::igVec3f Scaled(const Gap::Math::igVec3f& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// The fade of a note `r` seconds late: 0 at the note time, 1 from 0.13 s on.
// A note not yet due (the release fade can meet one) does not grow.
float LateFade(float r) { return std::clamp(r / -kFadeTime, 0.0f, 1.0f); }

}  // namespace

// Kinds 8 to 11 map to sets 1 to 4, one set for each hold kind; kinds below 8 share set 0.
int32_t CNoteContainer::TrailSetOf(const CNoteSlot& slot) const {
  return slot.kind >= kFirstHoldKind ? slot.kind - (kFirstHoldKind - 1) : 0;
}

// The models go straight onto their layers, but the trail node hangs under the shared attribute
// set of its kind, and an end marker gets no trail. The count raised here tells DetachNote when
// the last note leaves, so each attach needs exactly one detach.
void CNoteContainer::AttachNote(CNoteSlot& slot) {
  if (!_initialized || _attachedCount >= kNoteSlotCount || !_layers) return;
  Gap::Sg::igAttrSet* set = _trailSets[TrailSetOf(slot)];
  _layers->AttachNode(set, kTrailTarget);
  _layers->AttachNode(slot.shownTargetNode, kTargetTarget);
  _layers->AttachNode(slot.shownFlyingNode, kFlyingTarget);
  if (!slot.endMarker && set && slot.trailNode) set->appendChild(slot.trailNode);
  ++_attachedCount;
}

void CNoteContainer::DetachNote(CNoteSlot& slot) {
  if (!_initialized || _attachedCount == 0 || !_layers) return;
  // The trail is taken out of every set, so this works even if the slot's kind has changed since
  // it was attached.
  for (auto& set : _trailSets)
    if (set && slot.trailNode) set->removeChild(slot.trailNode);
  _layers->DetachNode(slot.shownFlyingNode, kFlyingTarget);
  _layers->DetachNode(slot.shownTargetNode, kTargetTarget);
  // The sets are shared, so they stay on the layer while another note is attached: going from 3 to
  // 2 leaves them, going from 1 to 0 takes them off.
  if (--_attachedCount == 0)
    for (auto& set : _trailSets) _layers->DetachNode(set, kTrailTarget);
}

// The notes stay in the active list with their flight and timers untouched, so ShowNotes can put
// them back as they were. The flag makes a second call do nothing; without it the attach count
// would drop twice for the same notes.
void CNoteContainer::HideNotes() {
  if (!_initialized || _notesHidden) return;
  for (CNoteSlot* note = _head; note; note = note->next) {
    DetachNote(*note);
    if (note->appearNode) _layers->DetachNode(note->appearNode, kFlyingTarget);
  }
  _notesHidden = 1;
}

void CNoteContainer::ShowNotes() {
  if (!_initialized || !_notesHidden) return;
  for (CNoteSlot* note = _head; note; note = note->next) {
    AttachNote(*note);
    if (note->appearNode) _layers->AttachNode(note->appearNode, kFlyingTarget);
  }
  _notesHidden = 0;
}

void CNoteContainer::SetTargetWave(int32_t slot, float amplitude, int32_t halfCycles) {
  if (!_initialized || slot < 0 || slot >= kNoteSlotCount) return;
  CNoteSlot& note = _slots[slot];
  note.waveAmplitude = amplitude;
  // Whole half turns bring the sine back to zero at the end of the flight, so a wave that starts
  // at phase 0 still lands on the target. A count of 2 gives 360 degrees over the flight, one full
  // swing to each side.
  note.waveDegreesPerFlight = 180.0f * static_cast<float>(std::abs(halfCycles));
  // The sign picks the side only: half a turn of extra phase negates the sine, so -1 swings out
  // opposite to 1.
  if (halfCycles < 0) note.wavePhase += 180.0f;
}

void CNoteContainer::ShowHitEffect(int32_t effectType, const Gap::Math::igVec3f& position, float time) {
  if (!_pool) return;
  // Types 1 to 4 give groups 17 to 20; 0, 5 and anything else give group 21.
  const int32_t group =
      effectType >= 1 && effectType <= 4 ? kFirstHitEffectGroup + effectType - 1 : kOtherHitEffectGroup;
  const int32_t handle = _pool->Show(group, static_cast<int64_t>(time), kFlyingTarget, nullptr);
  // A negative handle means the pool showed nothing, so there is no model to place.
  if (handle >= 0) _pool->SetModelPosition(handle, position.x, position.y, position.z);
}

void CNoteContainer::SetWaveAxis(CNoteSlot& slot) {
  // The travel direction turned by the rotation that carries the camera's
  // fixed left onto its fixed up: across the flight, in the screen plane.
  Gap::Math::igVec3f direction = slot.travel;
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // A note that does not travel keeps a zero direction. Its axis then comes out zero as well, and
  // the wave has no effect.
  if (length > 0.0f) direction = Scaled(direction, 1.0f / length);
  // These axes stand in when there is no camera.
  Gap::Math::igVec3f left{-1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
  if (_camera) {
    _camera->GetFixedLeft(left);
    _camera->GetFixedUp(up);
  }
  Gap::Math::igMatrix44f turn;
  Gap::Math::igMatrix44f::makeRotationFromTo(turn, left, up);
  Gap::Math::igVec3f::transformVector(slot.waveAxis, direction, turn);
}

// A small state machine: 0 arms the delay, 1 waits, 2 holds the enlarged target, 3 is finished.
// Each call moves at most one state, so even a very long frame shows the enlarged target. With
// frames of 0.02 s the 0.05 s delay runs 0.03, 0.01, -0.01, and the target grows on the third call
// after arming.
void CNoteContainer::StepPop(CNoteSlot& slot, float frameTime) {
  switch (slot.popState) {
    case 0:
      slot.popTimer = kPopDelay;
      slot.popState = 1;
      // Asks StepFade to hide the target that the held note has kept visible; the end marker has
      // now reached its own pop.
      if (slot.endMarker) _hideTarget = 1;
      break;
    case 1:
      slot.popTimer -= frameTime;
      if (slot.popTimer <= 0.0f) {
        SetScale(slot.TargetModel(), kPopScale);
        slot.popTimer = kPopTime;
        slot.popState = 2;
      }
      break;
    case 2:
      slot.popTimer -= frameTime;
      if (slot.popTimer <= 0.0f) {
        SetScale(slot.TargetModel(), 1.0f);
        slot.popState = 3;
      }
      break;
    default:
      break;
  }
}

// Without a hold both models shrink with lateness: 0.065 s late gives a fade of 0.5 and so half
// size. During a hold the end marker vanishes at once, while another note loses its flying model
// but keeps its target until _hideTarget is raised.
void CNoteContainer::StepFade(CNoteSlot& slot) {
  if (!_holding) {
    const float scale = 1.0f - LateFade(slot.remainingTime);
    SetScale(slot.FlyingModel(), scale);
    SetScale(slot.TargetModel(), scale);
  } else if (slot.endMarker) {
    SetScale(slot.FlyingModel(), kHiddenScale);
    SetScale(slot.TargetModel(), kHiddenScale);
  } else {
    SetScale(slot.FlyingModel(), kHiddenScale);
    if (_hideTarget) {
      SetScale(slot.TargetModel(), kHiddenScale);
      // The request is used up by the first note that acts on it, so a later hold keeps its
      // target.
      _hideTarget = 0;
    }
  }
}

void CNoteContainer::StepReleaseFade(CNoteSlot& slot) {
  const float fade = LateFade(slot.remainingTime);
  SetScale(slot.FlyingModel(), 1.0f - fade);
  SetScale(slot.TargetModel(), 1.0f - fade);
  Gap::Gfx::igVertexArray1_1* vertices = slot.TrailVertices();
  if (vertices && slot.builtVertexCount > 0) {
    const int32_t n = slot.builtVertexCount;
    // The first half of the vertices keeps full alpha and the fall-off takes a quarter of the
    // count. With 40 vertices the step is 0.1: vertex 20 gets 0.9, vertex 29 reaches 0 and the
    // rest stay there. Fewer than four vertices would divide by zero, hence the fixed step of 1.
    const float step = n / 4 > 0 ? 1.0f / static_cast<float>(n / 4) : 1.0f;
    for (int32_t i = 0; i < n; ++i) {
      const float a = i < n / 2 ? 1.0f : std::max(0.0f, 1.0f - step * static_cast<float>(i - n / 2 + 1));
      Gap::Math::igVec4f colour;
      // The colour is read back so that only its alpha changes. The alpha is worked out from the
      // index, not from the old value, so repeated calls do not darken the trail twice.
      vertices->getColorVec4(static_cast<unsigned>(i), &colour);
      colour.w = a * (1.0f - fade);
      vertices->setColorVec4(static_cast<unsigned>(i), colour);
    }
  }
  _releaseFade = 0;
  _hideTarget = 0;
}

void CNoteContainer::StepFlight(CNoteSlot& slot, float frameTime) {
  stage::CModelObject& flying = slot.FlyingModel();
  // Last frame's sideways offset comes off first, so the model is back on its straight path before
  // the new step. Without this the offsets would add up and the note would drift off its target.
  flying.AddPosition(-slot.waveOffset.x, -slot.waveOffset.y, -slot.waveOffset.z);
  // The part of the flight this frame covers; flightTime must be set by now, as Clear leaves it at
  // 0. A 0.02 s frame in a 1 s flight moves the note 2 percent of its travel and turns a
  // 360-degree wave by 7.2 degrees.
  const float share = frameTime / slot.flightTime;
  const Gap::Math::igVec3f step = Scaled(slot.travel, share);
  slot.wavePhase += share * slot.waveDegreesPerFlight;
  slot.waveOffset = Scaled(slot.waveAxis, std::sin(slot.wavePhase * (kPi / 180.0f)) * slot.waveAmplitude);
  flying.AddPosition(step.x + slot.waveOffset.x, step.y + slot.waveOffset.y, step.z + slot.waveOffset.z);
  // The trail is updated after the model has moved but before the remaining time drops.
  UpdateTrail(slot, frameTime);
  slot.remainingTime -= frameTime;
}

void CNoteContainer::UpdateNoteModels(CNoteSlot& slot, int64_t now) {
  slot.TargetModel().Update(now);
  slot.FlyingModel().Update(now);
  if (!slot.appearPlaying) return;
  // A false result means the appear effect has played out. Its node is then detached and released,
  // so HideNotes and ShowNotes no longer handle it.
  if (!slot.appearModel.Update(now)) {
    if (_layers) _layers->DetachNode(slot.appearNode, kFlyingTarget);
    slot.appearNode = nullptr;
    slot.appearPlaying = 0;
  }
}

void CNoteContainer::UpdateStill(int64_t now) {
  if (!_initialized) return;
  for (CNoteSlot* note = _head; note; note = note->next) {
    note->TargetModel().Update(now);
    note->FlyingModel().Update(now);
    // A still screen has no use for the appear effect, so it is ended at once instead of being
    // played out.
    if (note->appearPlaying) {
      if (_layers) _layers->DetachNode(note->appearNode, kFlyingTarget);
      note->appearNode = nullptr;
      note->appearPlaying = 0;
    }
    // Start time 0 and rate 0 stop the target's animation from advancing; they are set after this
    // frame's update.
    note->TargetModel().SetStartTime(0);
    note->TargetModel().SetPlaybackRate(0.0f);
  }
}

}  // namespace play
