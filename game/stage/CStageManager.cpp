// The stage manager: slots, staged loads, selection and the per-frame update.
#include "game/stage/CStageManager.h"

#include "engine/math/igMatrix44f.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/ui/CSpriteManager.h"

namespace stage {

namespace {

// One staged load runs at a time: a stage's, or a group's.
enum StageLoadStep : int32_t { kStageIdle = 0, kStageModel = 1, kStagePicture = 2, kGroupPreload = 3, kGroupBuild = 4 };

// Attach and Detach must name the same target, or a node would stay in the layers.
constexpr int32_t kStageTarget = 0;
// Stage slot 0 uses set slot 4 and slot 26 uses set slot 30. Loading and releasing must add the
// same offset.
constexpr int32_t kPictureSetSlotBase = 4;

}  // namespace

void CStageManager::Init() {
  if (_initialised) return;
  _layers = &GetRenderLayers();
  for (int32_t slot = 0; slot < kStageSlotCount; ++slot) {
    _used[slot] = 0;
    _overlay[slot] = 0;
    _nodes[slot] = nullptr;
  }
  _current = -1;
  _loadSlot = -1;
  _shown = 0;
  _loadStep = kStageIdle;
  _initialised = 1;
}

void CStageManager::ReleaseAll() {
  // The slots go first: detaching a shown stage needs _layers, which is cleared next.
  for (int32_t slot = 0; slot < kStageSlotCount; ++slot) ReleaseSlot(slot);
  _layers = nullptr;
  _initialised = 0;
}

// The first call only picks and empties the slot; the work starts with the next one. Later polls
// ignore `slot` and use _loadSlot, but they pass `fileId` on, so the caller must repeat the same
// id until the load ends. During a group load the answer is -1, and the request begins once that
// load is over and the caller polls again.
int32_t CStageManager::Load(int32_t fileId, int32_t slot) {
  if (!_initialised) return -2;
  switch (_loadStep) {
    case kStageIdle:
      _loadSlot = -1;
      if (slot == -1) {
        for (int32_t free = 0; free < kStageSlotCount && slot == -1; ++free)
          if (!_used[free]) slot = free;
        if (slot == -1) return -2;
      } else if (!InRange(slot)) {
        return -2;
      }
      // The old stage is gone from here on, even if the new file then fails to load.
      ReleaseSlot(slot);
      _loadSlot = slot;
      if (IsPictureId(fileId)) {
        _loadStep = kStagePicture;
      } else {
        _models[slot].ResetLoadStep();
        _loadStep = kStageModel;
      }
      return -1;
    case kStageModel:
      return LoadModel(_loadSlot, fileId);
    case kStagePicture:
      return LoadPicture(_loadSlot, fileId);
    default:
      return -1;  // a group load runs
  }
}

int32_t CStageManager::LoadModel(int32_t slot, int32_t fileId) {
  NodeRef node;
  CModelObject::Load(node, &_models[slot], fileId, kPlayLoop, false, true);
  // No node yet means the load is still running. Once there is one, the scene info tells a real
  // model from the empty one.
  if (!node) return -1;
  if (_models[slot].GetSceneInfo()) {
    _nodes[slot] = node;
    _used[slot] = 1;
  } else {
    // The empty model of a failed read: the slot stays free.
    _models[slot].Release();
  }
  // Runs after success and failure alike, as does the return to idle, so a failed file does not
  // block the next load. The slot number comes back either way; IsUsed tells whether it holds a
  // stage.
  File::CKruFile::GetInstance()->FreeBuffer();
  _loadStep = kStageIdle;
  return slot;
}

int32_t CStageManager::LoadPicture(int32_t slot, int32_t fileId) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t setSlot = slot + kPictureSetSlotBase;
  if (sprites.LoadSpriteSet(kStagePictureGroup, setSlot, fileId) != 1) return -1;
  // The load has ended here; a set slot that is still free means it failed, and the stage slot
  // then stays unused.
  if (sprites.GetSetSlot(kStagePictureGroup, setSlot) != ui::kFreeSetSlot) {
    _used[slot] = 1;
    sprites.CreateSprite(kStagePictureGroup, setSlot, slot, 0, ui::kAnchorCentre, 240.0f, 136.0f, 99.9f);
    sprites.SetBackground(kStagePictureGroup, slot, ui::kBackgroundPass);
    // The sprite stays hidden until Select shows it.
    sprites.SetVisible(kStagePictureGroup, slot, 0);
    _overlay[slot] = 0;
  }
  File::CKruFile::GetInstance()->FreeBuffer();
  _loadStep = kStageIdle;
  return slot;
}

int32_t CStageManager::LoadGroup(int32_t fileId, int32_t first, int32_t count, const PumpSelection* selections) {
  // The last picture id loads as a group: only 937 to 1328 are refused.
  if (!_initialised || (fileId >= kFirstPictureStage && fileId < kLastPictureStage) || !InRange(first)) return -1;
  // Only slots that exist take a child.
  if (count > kStageSlotCount - first) count = kStageSlotCount - first;
  // With first = 20 and count = 10 the slot limit leaves 7 children, for slots 20 to 26. With
  // first = 0 and count = 30 it leaves 27, and this limit makes it 26.
  if (count > kStageGroupLimit) count = kStageGroupLimit;
  if (count < 0 || !selections) count = 0;
  CModelObject& model = _models[first];
  switch (_loadStep) {
    case kStageIdle:
      // The first slot's model record carries the file read for the whole group.
      model.ResetLoadStep();
      _loadStep = kGroupPreload;
      return 0;
    case kGroupPreload:
      if (!CModelObject::PreloadFile(&model, fileId)) return 0;
      if (File::CKruFile::GetInstance()->IsLoadOk()) {
        _loadStep = kGroupBuild;
        return 0;
      }
      CModelObject::ReleaseLoadedFile(fileId);
      // The failed read released the first slot's model, whatever the count.
      ReleaseSlot(first);
      for (int32_t i = 1; i < count; ++i) ReleaseSlot(first + i);
      _loadStep = kStageIdle;
      return 1;
    case kGroupBuild:
      InstantiateGroup(first, count, selections);
      // The children are built from the loaded file, so it is released only after
      // InstantiateGroup.
      CModelObject::ReleaseLoadedFile(fileId);
      _loadStep = kStageIdle;
      return 1;
    default:
      return 0;  // a stage load runs
  }
}

void CStageManager::InstantiateGroup(int32_t first, int32_t count, const PumpSelection* selections) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t slot = first + i;
    // Each old stage is freed just before its replacement is built, so the slots keep their stages
    // while the file is being read.
    ReleaseSlot(slot);
    NodeRef node;
    CModelObject::Instantiate(node, &_models[slot], i, selections[i], kPlayLoop, false, true);
    // A child the file lacks gives the empty model: the slot stays free.
    if (!node || !_models[slot].GetSceneInfo()) {
      _models[slot].Release();
      // One missing child does not stop the others: with first = 5, a missing child 2 leaves slot
      // 7 free and child 3 still goes to slot 8.
      continue;
    }
    _nodes[slot] = node;
    _used[slot] = 1;
  }
}

void CStageManager::ReleaseSlot(int32_t slot) {
  // A free or out-of-range slot is ignored, so callers can loop over slots without checking them.
  if (!InRange(slot) || !_used[slot]) return;
  if (slot == _current && _shown) {
    Detach(slot);
    _current = -1;
    _shown = 0;
  }
  // The node is what marks a 3D stage; a used slot without one holds a picture.
  if (_nodes[slot]) {
    _models[slot].Release();
    _nodes[slot] = nullptr;
  } else {
    ui::CSpriteManager& sprites = ui::GetSpriteManager();
    // The sprite is deleted before the set it draws from.
    sprites.DeleteSprite(kStagePictureGroup, slot);
    sprites.FreeSpriteSet(kStagePictureGroup, slot + kPictureSetSlotBase);
    _overlay[slot] = 0;
  }
  _used[slot] = 0;
}

bool CStageManager::Select(int32_t slot, int64_t start) {
  if (!_initialised || !InRange(slot)) return false;
  // Selecting the current slot again only makes it visible: `start` is ignored and the clock runs
  // on.
  if (slot == _current) {
    if (!_shown) SetVisible(true);
    return true;
  }
  if (!_used[slot]) return false;
  // A picture shown before stays until it is hidden; a 3D stage leaves now.
  if (_shown && InRange(_current) && _nodes[_current]) Detach(_current);
  if (_nodes[slot]) {
    Attach(slot);
    // Clears any transform left on the node. The rate of 1 below likewise undoes an earlier
    // ChangeRate, so a stage selected anew starts from the same state.
    Gap::Math::igMatrix44f::makeIdentity(_nodes[slot]->_m);
    _models[slot].SetStartTime(start);
    _models[slot].SetPlaybackRate(1.0f);
    HideAllPictures();
  } else {
    ShowPicture(slot);
  }
  _current = slot;
  _shown = 1;
  return true;
}

void CStageManager::SetVisible(bool visible) {
  if (visible) {
    if (_shown || !InRange(_current)) return;
    _shown = 1;
    if (_nodes[_current])
      Attach(_current);
    else
      ShowPicture(_current);
    return;
  }
  if (!_shown) return;
  // _current is kept, so SetVisible(true) can bring the same stage back; HideAll forgets it.
  _shown = 0;
  HideAllPictures();
  if (InRange(_current) && _nodes[_current]) Detach(_current);
}

void CStageManager::HideAll() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id < kStageSlotCount; ++id) {
    if (sprites.GetSpriteIndex(kStagePictureGroup, id) < 0) continue;
    // Stopping the tween before setting the colour keeps a running fade from overwriting the
    // opaque white.
    sprites.StopColorTween(kStagePictureGroup, id);
    sprites.SetColor(kStagePictureGroup, id, 255, 255, 255, 255);
    sprites.SetVisible(kStagePictureGroup, id, 0);
    _overlay[id] = 0;
  }
  // Has to come before _shown and _current are cleared, since both decide whether there is a node
  // to detach.
  if (IsUsed(_current) && _shown && _nodes[_current]) Detach(_current);
  _shown = 0;
  _current = -1;
}

void CStageManager::Update(int64_t now) {
  if (!_initialised) return;
  // There is no test of _shown: a hidden 3D stage keeps its clock running and reappears at the
  // right time.
  if (InRange(_current) && _nodes[_current]) _models[_current].Update(now);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id < kStageSlotCount; ++id) {
    // Only pictures flagged as leaving are hidden here, and not before their tween ends; a picture
    // on plain display has no flag and is left alone.
    if (!_overlay[id] || sprites.IsTweening(kStagePictureGroup, id)) continue;
    sprites.SetVisible(kStagePictureGroup, id, 0);
    _overlay[id] = 0;
  }
}

Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> CStageManager::GetSceneInfo(int32_t slot) const {
  // With no current stage this yields -1, which IsUsed rejects.
  slot = Resolve(slot);
  if (!IsUsed(slot) || !_nodes[slot]) return nullptr;
  return _models[slot].GetSceneInfo();
}

CStageManager::NodeRef CStageManager::FindTransform(const char* name, int32_t slot) const {
  slot = Resolve(slot);
  if (!IsUsed(slot)) return nullptr;
  return _models[slot].FindTransform(name);
}

CStageManager::NodeRef CStageManager::GetCurrentNode() const { return InRange(_current) ? _nodes[_current] : nullptr; }

void CStageManager::ShowPicture(int32_t slot) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Position and colour are set again because a slide or fade may have left the sprite off centre
  // or transparent.
  sprites.SetPosition(kStagePictureGroup, slot, 240.0f, 136.0f);
  sprites.SetColor(kStagePictureGroup, slot, 255, 255, 255, 255);
  sprites.SetVisible(kStagePictureGroup, slot, 1);
}

void CStageManager::HideAllPictures() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = 0; id < kStageSlotCount; ++id) {
    sprites.SetVisible(kStagePictureGroup, id, 0);
    _overlay[id] = 0;
  }
}

void CStageManager::Attach(int32_t slot) {
  if (_layers) _layers->AttachNode(_nodes[slot], kStageTarget);
}

void CStageManager::Detach(int32_t slot) {
  if (_layers) _layers->DetachNode(_nodes[slot], kStageTarget);
}

void CStageManager::ChangeRate(int32_t slot, int64_t now, float rate) {
  // Slot -1 is not resolved to the current stage here, unlike in GetSceneInfo: it is simply
  // ignored, as are pictures and free slots.
  if (IsUsed(slot) && _nodes[slot]) _models[slot].ChangePlaybackRate(now, rate);
}

}  // namespace stage
