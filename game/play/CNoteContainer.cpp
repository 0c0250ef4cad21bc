// The container's lifetime, adding and removing notes, and its setters.
#include "game/play/CNoteContainer.h"

#include <algorithm>
#include <new>

#include "game/app/CObjectPool.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/play/NoteButtons.h"

namespace play {

namespace {
// A hold trail has two vertices for every 0.016666 s of hold, plus the head
// pair.
constexpr float kHoldSecondsPerVertex = 0.016666f;
}  // namespace

CNoteContainer& GetNoteContainer() {
  // Never destroyed: at exit the engine objects it holds may outlive their
  // pools.
  alignas(CNoteContainer) static unsigned char storage[sizeof(CNoteContainer)];
  // The constructor runs once, on the first call. Only the pointer is a static object, so no
  // destructor is registered for the container.
  static CNoteContainer* container = new (storage) CNoteContainer;
  return *container;
}

CNoteContainer::CNoteContainer() {
  std::fill(std::begin(_hitSoundIds), std::end(_hitSoundIds), -1);
  for (CNoteSlot& slot : _slots) slot.Clear();
}

// Resets the state of the current hold but keeps the notes, fly time and hit sounds. The write
// index returns to 0 along with the clocks, so that the next hold note reads its length from clock
// 0.
void CNoteContainer::ClearPlayState() {
  _holding = 0;
  std::fill(std::begin(_holdClocks), std::end(_holdClocks), 0.0f);
  _holdReadIndex = 0;
  _skipNextNote = 0;
  _releaseFade = 0;
  _holdWriteIndex = 0;
  _holdOutcome = kHoldOutcomeNone;
  _holdButton = 0;
  _heldMask = 0;
  _relock = 0;
  _holdFailed = 0;
  _holdPressJudged = 0;
  _holdMissed = 0;
  _cancelHold = 0;
}

void CNoteContainer::Reset() {
  if (!_initialized) return;
  for (CNoteSlot& slot : _slots) {
    if (!slot.InUse()) continue;
    // RemoveNote must run before Clear, as it needs the slot's nodes and links to take the note
    // out of the scene and the list. Walking the slot array rather than the list keeps the loop
    // valid while notes are unlinked.
    RemoveNote(slot);
    slot.Clear();
  }
  _head = nullptr;
  _attachedCount = 0;
  _notesHidden = 0;
  if (_pool) _pool->Hide(-1, nullptr);
  ClearPlayState();
}

// Each call uses up one hold length, so it must run exactly once per hold note.
int32_t CNoteContainer::HoldTrailVertices() {
  // The script's hold length can reach 2^31 x 10 us: the trail covers at
  // most the first 60 s of it.
  float seconds = _holdClocks[_holdWriteIndex];
  // Negative lengths and NaN both fail the comparison and count as 0, which leaves just the head
  // pair.
  seconds = seconds > 0.0f ? std::min(seconds, kMaxTrailHoldSeconds) : 0.0f;
  // A hold of 0.25 s gives 15 + 2 = 17, rounded up to 18 because the vertices come in pairs; 1 s
  // gives 60 + 2 = 62.
  int32_t count = static_cast<int32_t>(seconds / kHoldSecondsPerVertex) + 2;
  if (count % 2 != 0) ++count;
  _holdWriteIndex = (_holdWriteIndex + 1) % kHoldClockCount;
  return count;
}

int32_t CNoteContainer::AddTarget(int32_t kind, const Gap::Math::igVec3f& target, const Gap::Math::igVec3f& start,
                                  int64_t startTime, bool endMarker, float elapsed) {
  // A refused note returns -1 before any slot or hold clock has been touched.
  if (!_initialized || kind < 0 || kind >= kNoteKindCount) return -1;
  int32_t index = 0;
  while (index < kNoteSlotCount && _slots[index].InUse()) ++index;
  if (index == kNoteSlotCount) return -1;
  CNoteSlot& slot = _slots[index];

  // The note stays due at its own time however late its event ran; only
  // its models' clocks and its step need a flight of at least one frame.
  const float remaining = _flyTime - elapsed;
  // With a fly time of 2 s and an event 0.5 s late, both values are 1.5. At 2.5 s late `remaining`
  // is -0.5, and the minimum keeps the playback rates below from dividing by zero or turning
  // negative.
  const float flight = remaining > kMinFlightTime ? remaining : kMinFlightTime;

  stage::CModelObject& targetModel = slot.targetModels[kind];
  // Slots are reused, so the model may still carry the transform of an earlier note.
  targetModel.ResetTransform();
  slot.shownTargetNode = targetModel.GetNode();
  targetModel.SetPosition(target.x, target.y, target.z);
  targetModel.SetStartTime(startTime);
  targetModel.SetPlaybackRate(1.0f / flight);
  stage::CModelObject& flyingModel = slot.flyingModels[kind];
  flyingModel.ResetTransform();
  slot.shownFlyingNode = flyingModel.GetNode();
  flyingModel.SetPosition(start.x, start.y, start.z);
  flyingModel.SetStartTime(startTime);
  // The flying model plays at twice the target's rate: for a flight of 1.5 s the rates are about
  // 1.33 and 0.67.
  flyingModel.SetPlaybackRate(2.0f / flight);

  slot.targetIndex = kind + kTargetIndexBase;
  slot.flyingIndex = kind;
  slot.kind = kind;
  slot.hold = kind >= kFirstHoldKind ? 1 : 0;
  slot.travel.set(target.x - start.x, target.y - start.y, target.z - start.z);
  slot.remainingTime = remaining;
  slot.flightTime = flight;
  SetWaveAxis(slot);
  slot.waveOffset.set(0.0f, 0.0f, 0.0f);
  slot.waveAmplitude = 1.0f;
  slot.waveDegreesPerFlight = 360.0f;
  slot.wavePhase = 0.0f;
  slot.holdTrailActive = 0;
  slot.holdTrailRemaining = 0.0f;
  slot.slotHolding = 0;
  slot.endMarker = endMarker ? 1 : 0;
  slot.endMarkerVisual = slot.endMarker;
  // An end marker has no trail and takes no hold length, so the clock at the write index is left
  // for the next hold note.
  if (!endMarker) {
    slot.trailVertexCount = slot.hold ? HoldTrailVertices() : kDefaultTrailVertices;
    BuildTrail(slot);
    InitTrail(slot);
  }

  AttachNote(slot);
  slot.appearModel.ResetTransform();
  slot.appearNode = slot.appearModel.GetNode();
  slot.appearModel.SetPosition(target.x, target.y, target.z);
  slot.appearModel.SetStartTime(startTime);
  if (_layers) _layers->AttachNode(slot.appearNode, kFlyingTarget);
  slot.appearPlaying = 1;
  slot.popState = 0;

  // New notes go to the end, so the list runs in the order of adding and not by slot index: if
  // slot 0 is freed and reused while 1 and 2 are in use, the list reads 1, 2, 0.
  CNoteSlot* tail = _head;
  while (tail && tail->next) tail = tail->next;
  slot.previous = tail;
  slot.next = nullptr;
  if (tail)
    tail->next = &slot;
  else
    _head = &slot;
  return index;
}

void CNoteContainer::Unlink(CNoteSlot& slot) {
  if (slot.previous) slot.previous->next = slot.next;
  if (slot.next) slot.next->previous = slot.previous;
  // The head has to move on before the links are cleared below, or the rest of the list would be
  // lost.
  if (_head == &slot) _head = slot.next;
  slot.previous = slot.next = nullptr;
}

// Takes the note out of the scene and the list without calling Clear on the slot; Reset does that
// itself afterwards.
void CNoteContainer::RemoveNote(CNoteSlot& slot) {
  DetachNote(slot);
  if (slot.appearNode && _layers) _layers->DetachNode(slot.appearNode, kFlyingTarget);
  // Nulling the node after the detach keeps a second removal from detaching it again.
  slot.appearNode = nullptr;
  slot.appearPlaying = 0;
  slot.TargetModel().SetPosition(0.0f, 0.0f, 0.0f);
  slot.FlyingModel().SetPosition(0.0f, 0.0f, 0.0f);
  slot.shownTargetNode = nullptr;
  slot.shownFlyingNode = nullptr;
  Unlink(slot);
}

void CNoteContainer::SetFlyTime(float seconds) {
  // AddTarget works out a slot's times from this value when the note is added, so a change here
  // does not alter the times already stored.
  if (_initialized) _flyTime = seconds;
}

void CNoteContainer::SetHoldLength(int32_t index, float seconds) {
  // The length must be in place before AddTarget adds its hold note, because the trail's size is
  // fixed there. An index outside the clocks is ignored.
  if (_initialized && index >= 0 && index < kHoldClockCount) _holdClocks[index] = seconds;
}

void CNoteContainer::SetSkipNextNote(bool skip) {
  if (_initialized) _skipNextNote = skip ? 1 : 0;
}

void CNoteContainer::SetHitSounds(const int32_t (&ids)[kHitSoundCount]) {
  // The ids can be set before the container is initialized, and Reset leaves them in place.
  std::copy(ids, ids + kHitSoundCount, _hitSoundIds);
}

void CNoteContainer::SetHitSoundsOn(bool on) { _hitSoundsOn = on ? 1 : 0; }

int32_t CNoteContainer::GetHoldButtonIndex() const { return ButtonBitToIndex(_holdButton); }

}  // namespace play
