// The music video's stages: up to 27 slots, each a looping 3D model or a
// full-screen picture, one of them selected for display at a time.
//
// A 3D stage's node hangs under attach target 0 of the render layers while
// it is the shown current stage. A picture is the sprite of id = slot in
// sprite group 4, its set in set slot slot + 4, drawn in the background pass;
// a picture can slide or fade out on its own and is hidden in the first
// frame after its tween ended. Sprite ids 0 to 26 are the pictures' (slots 25
// and 26 hold pictures too). Main thread only; one staged load at a time.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igSceneInfo.h"
#include "game/app/scene/CModelObject.h"

namespace stage {

class CRenderLayers;

inline constexpr int32_t kStageSlotCount = 27;
inline constexpr int32_t kStagePictureGroup = 4;
// Stage file ids in this range (inclusive) are pictures.
inline constexpr int32_t kFirstPictureStage = 937;
inline constexpr int32_t kLastPictureStage = 1329;
// A group file names at most this many stages (its pump selections).
inline constexpr int32_t kStageGroupLimit = 26;

class CStageManager {
 public:
  using NodeRef = CModelObject::NodeRef;

  // Not initialised: every slot free, current and load slot -1.
  CStageManager() = default;
  CStageManager(const CStageManager&) = delete;
  CStageManager& operator=(const CStageManager&) = delete;

  // Once (nothing when initialised): takes the program's render layers and
  // clears every slot's state.
  void Init();
  // Releases every slot and forgets the layers.
  void ReleaseAll();

  // Staged load of stage file `fileId` into `slot` (-1: the first free),
  // polled once a frame. -1 while busy; -2 when not initialised, no slot is
  // free or the slot is above 26; else the slot, also after a failed load
  // (the slot is then free).
  int32_t Load(int32_t fileId, int32_t slot);
  // Staged load of one file whose scene root holds a stage per child: child
  // i becomes the 3D stage of slot first + i with pump selection i, for the
  // slots that exist (at most 26 children). 0 while busy, 1 when finished
  // (after a failed read the slots are free); -1 when not initialised, for a
  // first slot outside 0..26 and for the picture ids 937 to 1328.
  int32_t LoadGroup(int32_t fileId, int32_t first, int32_t count, const PumpSelection* selections);
  // Frees a used slot, detaching it first when it is the shown current one.
  void ReleaseSlot(int32_t slot);

  // Shows the slot as the current stage, the 3D clock anchored at `start`
  // (ns). False when not initialised, out of range or, for a new slot, free.
  bool Select(int32_t slot, int64_t start);
  // Shows or hides the current stage.
  void SetVisible(bool visible);
  // Hides every picture and the current stage; no stage is current after.
  void HideAll();
  // The current 3D stage's clock and the ends of the pictures' tweens.
  void Update(int64_t now);

  // Slot -1 is the current one. Null for a picture, a free slot or no
  // current stage.
  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> GetSceneInfo(int32_t slot) const;
  NodeRef FindTransform(const char* name, int32_t slot) const;
  NodeRef GetCurrentNode() const;

  // A negative slot: every picture slot.
  void HidePicture(int32_t slot);
  // Direction 0 up, 1 down, 2 left, 3 right; any other does nothing.
  // `elapsed` seconds of the tween have passed already (a seek into it): the
  // picture shows the tween's state then and runs the rest of it; a tween
  // that has ended shows its end.
  void SlidePictureOut(int32_t slot, int32_t direction, float seconds, float elapsed = 0.0f);
  void FadePictureOut(int32_t slot, float seconds, float elapsed = 0.0f);
  void FadePictureIn(int32_t slot, float seconds, float elapsed = 0.0f);
  // Changes a used 3D slot's playback rate at `now`, its time continuous.
  void ChangeRate(int32_t slot, int64_t now, float rate);

  bool IsInitialised() const { return _initialised != 0; }
  bool IsUsed(int32_t slot) const { return InRange(slot) && _used[slot] != 0; }
  // A used slot without a node holds a picture.
  bool IsPicture(int32_t slot) const { return IsUsed(slot) && !_nodes[slot]; }
  bool IsOverlayActive(int32_t slot) const { return InRange(slot) && _overlay[slot] != 0; }
  int32_t GetCurrent() const { return _current; }
  bool IsShown() const { return _shown != 0; }
  // The model record of a slot in 0..26.
  const CModelObject& GetModel(int32_t slot) const { return _models[slot]; }
  CModelObject& GetModel(int32_t slot) { return _models[slot]; }

 private:
  static bool InRange(int32_t slot) { return slot >= 0 && slot < kStageSlotCount; }
  static bool IsPictureId(int32_t fileId) { return fileId >= kFirstPictureStage && fileId <= kLastPictureStage; }
  // -1 resolves to the current slot; the result may be out of range.
  int32_t Resolve(int32_t slot) const { return slot == -1 ? _current : slot; }
  int32_t LoadModel(int32_t slot, int32_t fileId);
  int32_t LoadPicture(int32_t slot, int32_t fileId);
  // Step 2 of LoadGroup: the children into their slots.
  void InstantiateGroup(int32_t first, int32_t count, const PumpSelection* selections);
  // The picture sprite at the centre in opaque white, shown.
  static void ShowPicture(int32_t slot);
  // White at `fromAlpha` at once, then a colour tween to `toAlpha`.
  static void FadePicture(int32_t slot, int32_t fromAlpha, int32_t toAlpha, float seconds, float elapsed);
  // A picture sliding or fading out is hidden by the update after its tween;
  // one seeked past its tween's end is hidden at once.
  void MarkLeaving(int32_t slot, bool seekedPastEnd);
  // Hides every existing picture sprite and clears its overlay flag.
  void HideAllPictures();
  void Attach(int32_t slot);
  void Detach(int32_t slot);

  uint8_t _initialised = 0;
  int32_t _loadStep = 0;
  CRenderLayers* _layers = nullptr;
  uint8_t _used[kStageSlotCount] = {};
  CModelObject _models[kStageSlotCount];
  NodeRef _nodes[kStageSlotCount];
  uint8_t _overlay[kStageSlotCount] = {};
  int32_t _current = -1;
  int32_t _loadSlot = -1;
  uint8_t _shown = 0;
};

}  // namespace stage
