// Building, updating and drawing the four render layers; attach targets.
#include "game/app/scene/CRenderLayers.h"

#include <iterator>
#include <new>

#include "engine/attrs/igDisplayListAttr.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igGraphSetupHelper.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/IPassSinger.h"
#include "game/app/scene/Perspective.h"

namespace stage {

namespace {

using Gap::Math::igMatrix44f;
using Gap::Sg::igCommonTraversal;
using Gap::Sg::igGroup;

constexpr int32_t kProjectionStack = 0;
// Set on the sorters of layers 0 and 2.
constexpr int kLayerSorterModeBit = 0x4;
constexpr float kDefaultFieldOfView = 54.43f;
constexpr float kDefaultNear = 0.2f;
constexpr float kDefaultFar = 500.0f;

// The layer whose root (or a child of it) is each target's group, and the
// child index within that root (-1: the root itself).
struct TargetPlace {
  int8_t layer;
  int8_t child;
};
// The child number indexes _children as a whole, not the children of one root: target 5 is {3, 3},
// so it resolves to _children[3], the first group Init hangs under root 3. The order here must
// match the split made in Init.
constexpr TargetPlace kTargetPlaces[] = {{0, 0}, {0, 1}, {0, 2}, {1, -1}, {2, -1}, {3, 3}, {3, 4}, {3, 5}, {3, 6}};
static_assert(std::size(kTargetPlaces) == kAttachTargetCount, "nine attach targets");

}  // namespace

CRenderLayers::CRenderLayers() {
  igMatrix44f::makeIdentity(_defaultProjection);
  igMatrix44f::makeIdentity(_cameraProjection);
}

// Needs a height other than 0, since the aspect ratio divides by it. The traversals must exist
// before the sorter loop, which takes its sorters from them.
void CRenderLayers::Init(Gap::Gfx::igVisualContext* context, float width, float height) {
  _context = context;
  for (int32_t layer = 0; layer < kLayerCount; ++layer) {
    _roots[layer].adopt(igGroup::instantiateFromPool(nullptr));
    _traversals[layer].adopt(igCommonTraversal::instantiateFromPool(nullptr));
    _traversals[layer]->setVisualContext(context);
    // The pass takes its time from setTime, not from the engine clock.
    _traversals[layer]->_userTimeState = true;
  }
  for (int32_t i = 0; i < 7; ++i) {
    _children[i].adopt(igGroup::instantiateFromPool(nullptr));
    // Indices 0 to 2 go under root 0 and 3 to 6 under the overlay root, the grouping kTargetPlaces
    // relies on.
    _roots[i < 3 ? 0 : kOverlayLayer]->appendChild(_children[i]);
  }
  for (int32_t layer : {0, 2}) {
    _sorters[layer] = _traversals[layer]->_sorter;
    // Or-ed in so that the sorter's other mode bits survive.
    _sorters[layer]->_mode |= kLayerSorterModeBit;
    _sorters[layer]->_transparencyDrawMode = 1;
  }
  MakePerspectiveDeg(_defaultProjection, kDefaultFieldOfView, -1.0f, width / height, kDefaultNear, kDefaultFar);
  _projectionOverride = 0;
}

void CRenderLayers::Update(const CSceneCamera& camera, int64_t time) {
  for (int32_t layer = 0; layer < kLayerCount; ++layer) {
    igCommonTraversal* pass = _traversals[layer];
    pass->setViewMatrix(layer == kOverlayLayer ? camera.GetOverlayViewMatrix() : camera.GetViewMatrix());
    pass->setTime(time);
    // Layer 0's traversal also serves RegisterModel and TraverseTarget, so each pass is reset
    // before it collects its own graph.
    pass->reset();
    pass->apply(_roots[layer]);
    // Held as a raw pointer without a reference, unlike the roots and traversals.
    _displayLists[layer] = pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
  }
}

const igMatrix44f& CRenderLayers::GetLayerProjection(int32_t layer) const {
  // With the override at 1, layers 0 to 2 get _cameraProjection while layer 3 still gets
  // _defaultProjection; at 0 all four get the default.
  return layer != kOverlayLayer && _projectionOverride == 1 ? _cameraProjection : _defaultProjection;
}

void CRenderLayers::Draw(Gap::Gfx::igVisualContext* context) {
  for (int32_t layer = 0; layer < kLayerCount; ++layer) {
    if (!_displayLists[layer]) continue;
    context->setMatrix(kProjectionStack, GetLayerProjection(layer));
    if (!_depthEnabled[layer]) {
      context->setDepthTestState(false);
      context->setDepthWriteState(false);
    }
    _displayLists[layer]->apply(context);
    // Depth goes back on straight after the list, so a layer without depth does not affect the
    // next one. This assumes depth test and writes were on when Draw was entered.
    if (!_depthEnabled[layer]) {
      context->setDepthWriteState(true);
      context->setDepthTestState(true);
    }
  }
}

// Target 3 is {1, -1} and gives _roots[1] itself; target 6 is {3, 4} and gives _children[4].
igGroup* CRenderLayers::GetTargetGroup(int32_t target) const {
  if (target < 0 || target >= kAttachTargetCount) return nullptr;
  const TargetPlace place = kTargetPlaces[target];
  if (place.child < 0) return _roots[place.layer];
  return _children[place.child];
}

void CRenderLayers::AttachNode(Gap::Sg::igNode* node, int32_t target) {
  igGroup* group = GetTargetGroup(target);
  if (!group || !node) return;
  // The child list can be null, so it is tested before the search for a duplicate.
  if (group->_childList && group->_childList->indexOf(node, 0) >= 0) return;
  group->appendChild(node);
}

void CRenderLayers::DetachNode(Gap::Sg::igNode* node, int32_t target) {
  igGroup* group = GetTargetGroup(target);
  if (!group || !node) return;
  group->removeChild(node);
}

// Borrows layer 0's traversal and the context stored by Init, so Init must have run first. Set-up
// may yield no list, and then nothing is configured.
void CRenderLayers::RegisterModel(Gap::Sg::igNode* node) {
  igCommonTraversal* pass = _traversals[0];
  pass->reset();
  Gap::Attrs::igDisplayListAttr* list = Gap::Sg::igGraphSetupHelper::setupGraph(pass, node);
  if (list) list->configure(_context);
}

void CRenderLayers::SetProjection(const igMatrix44f& projection) {
  _cameraProjection = projection;
  _projectionOverride = 1;
}

// Only the flag is cleared; GetCameraProjection still returns the last matrix set.
void CRenderLayers::ClearProjectionOverride() { _projectionOverride = 0; }

int32_t CRenderLayers::AddPassSinger(IPassSinger* singer) {
  // All slots are searched for the singer before a free one is taken: after a removal slot 0 may
  // be empty while the singer sits in slot 1, and a single loop would store it twice. A null
  // singer matches an empty slot and also returns 0.
  for (IPassSinger* held : _passSingers) {
    if (held == singer) return 0;
  }
  for (IPassSinger*& slot : _passSingers) {
    if (!slot) {
      slot = singer;
      return 1;
    }
  }
  return 0;
}

bool CRenderLayers::RemovePassSinger(IPassSinger* singer) {
  bool removed = false;
  for (IPassSinger*& slot : _passSingers) {
    // The null test keeps a null argument from matching an empty slot and reporting a removal.
    if (slot && slot == singer) {
      slot = nullptr;
      removed = true;
    }
  }
  return removed;
}

void CRenderLayers::TraverseTarget(const CSceneCamera& camera, int64_t time, int32_t target) {
  igCommonTraversal* pass = _traversals[0];
  pass->setViewMatrix(camera.GetViewMatrix());
  pass->setTime(time);
  pass->reset();
  pass->apply(GetTargetGroup(target));
}

namespace {

void SetActorFlags(Gap::Sg::igActor* actor, bool update, bool render) {
  if (!actor) return;
  actor->_update = update;
  actor->_render = render;
}

bool IsVisibleSinger(const IPassSinger* singer) { return singer && singer->IsPassVisible(); }

}  // namespace

// The traversal must run between the two loops, because aiming the eyes needs the bone matrices it
// produces. The second loop turns the head's drawing back on for later passes; singers that are
// not visible keep their flags.
int32_t CRenderLayers::UpdateCharacterPass(const CSceneCamera& camera, int64_t time, float frameTime) {
  bool any = false;
  for (IPassSinger* singer : _passSingers) {
    if (!IsVisibleSinger(singer)) continue;
    // The head's bones are needed, its drawing is not.
    SetActorFlags(singer->GetBodyActor(), true, true);
    SetActorFlags(singer->GetHeadActor(), true, false);
    any = true;
  }
  if (!any) return 0;
  TraverseTarget(camera, time, kCharacterTarget);
  for (IPassSinger* singer : _passSingers) {
    if (!IsVisibleSinger(singer)) continue;
    singer->UpdateEyeLook(frameTime);
    SetActorFlags(singer->GetBodyActor(), true, true);
    SetActorFlags(singer->GetHeadActor(), true, true);
  }
  return 1;
}

CRenderLayers& GetRenderLayers() {
  // Never destroyed: at exit the engine objects it holds may outlive their
  // pools.
  alignas(CRenderLayers) static unsigned char storage[sizeof(CRenderLayers)];
  // The initialiser runs once, on the first call, and does no more than construct. Until Init has
  // run the groups are null, so AttachNode silently does nothing.
  static CRenderLayers* layers = new (storage) CRenderLayers;
  return *layers;
}

}  // namespace stage
