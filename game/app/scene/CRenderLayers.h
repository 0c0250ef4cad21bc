// The 3D scene drawn between the two sprite passes: four layers, each a
// root group with its own drawing pass and display list, and nine attach
// targets where the game hangs its nodes:
//
//   0, 1, 2  children of root 0 (stages and props; pooled effects; characters)
//   3        root 1 (ground shadows)
//   4        root 2 (camera guide; pooled effects)
//   5 .. 8   children of root 3 (pooled effects; note visuals and targets)
//
// Layers 0 to 2 are seen through the scene camera's view; layer 3 is the
// overlay, seen through its fixed overlay view and always drawn under the
// default projection. Main thread only; the layers never release attached
// nodes on their own.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSorter.h"

namespace Gap::Attrs {
class igDisplayListAttr;
}  // namespace Gap::Attrs

namespace Gap::Gfx {
class igVisualContext;
}  // namespace Gap::Gfx

namespace stage {

class CSceneCamera;
class IPassSinger;

inline constexpr int32_t kLayerCount = 4;
inline constexpr int32_t kAttachTargetCount = 9;
inline constexpr int32_t kOverlayLayer = 3;
inline constexpr int32_t kCharacterTarget = 2;
inline constexpr int32_t kPassSingerSlots = 2;

class CRenderLayers {
 public:
  // Everything empty, both matrices identity, the override off, every
  // layer drawn with depth.
  CRenderLayers();

  // Builds the four graphs and passes for the context and the default
  // projection (54.43 degrees across, aspect width / height, planes 0.2 and
  // 500). Once, before anything else.
  void Init(Gap::Gfx::igVisualContext* context, float width, float height);

  // One pass per layer, 0 to 3, at absolute time `time` (ns): layers 0 to 2
  // under the camera's view, layer 3 under its overlay view. Each pass's
  // whole list becomes its layer's display list.
  void Update(const CSceneCamera& camera, int64_t time);
  // Applies the display lists of 0 to 3 in order, each under its
  // projection; a layer without a list (before the first Update) is passed.
  void Draw(Gap::Gfx::igVisualContext* context);

  // Appends the node to the target's group unless it is a child already;
  // detaching removes it when it is one. A target outside 0..8 or a null
  // node does nothing.
  void AttachNode(Gap::Sg::igNode* node, int32_t target);
  void DetachNode(Gap::Sg::igNode* node, int32_t target);
  // The group of a target, null outside 0..8.
  Gap::Sg::igGroup* GetTargetGroup(int32_t target) const;

  // Prepares a freshly loaded subgraph once before it is first drawn: the
  // set-up pass of layer 0's traversal, its list configured for the context.
  void RegisterModel(Gap::Sg::igNode* node);

  // The camera's projection for layers 0 to 2 from now on.
  void SetProjection(const Gap::Math::igMatrix44f& projection);
  // Layers 0 to 2 go back to the default projection.
  void ClearProjectionOverride();
  bool IsProjectionOverridden() const { return _projectionOverride != 0; }
  const Gap::Math::igMatrix44f& GetDefaultProjection() const { return _defaultProjection; }
  const Gap::Math::igMatrix44f& GetCameraProjection() const { return _cameraProjection; }
  // The projection layer `layer` is drawn with.
  const Gap::Math::igMatrix44f& GetLayerProjection(int32_t layer) const;

  // Registers a singer for the character pass in the first free slot: 1
  // when stored, 0 when it is there already or both slots are taken.
  int32_t AddPassSinger(IPassSinger* singer);
  // Clears every slot holding it; whether any did.
  bool RemovePassSinger(IPassSinger* singer);
  // The extra pass that gives visible registered singers this frame's bone
  // matrices before their eyes are aimed: 1 when it ran, 0 (and nothing
  // done) when no registered singer is visible.
  int32_t UpdateCharacterPass(const CSceneCamera& camera, int64_t time, float frameTime);

  Gap::Sg::igGroup* GetRoot(int32_t layer) const { return _roots[layer]; }
  Gap::Sg::igCommonTraversal* GetTraversal(int32_t layer) const { return _traversals[layer]; }
  Gap::Attrs::igDisplayListAttr* GetDisplayList(int32_t layer) const { return _displayLists[layer]; }

 private:
  // One pass of layer 0's traversal over a target's group under the main
  // view; its list is not kept.
  void TraverseTarget(const CSceneCamera& camera, int64_t time, int32_t target);

  Gap::Core::igSmartPointer<Gap::Sg::igGroup> _roots[kLayerCount];
  Gap::Core::igSmartPointer<Gap::Sg::igCommonTraversal> _traversals[kLayerCount];
  Gap::Attrs::igDisplayListAttr* _displayLists[kLayerCount] = {};
  // Kept for layers 0 and 2 only.
  Gap::Core::igSmartPointer<Gap::Sg::igSorter> _sorters[kLayerCount];
  Gap::Math::igMatrix44f _defaultProjection;
  Gap::Math::igMatrix44f _cameraProjection;
  int32_t _projectionOverride = 0;
  // 0: the layer is drawn without depth test and depth writes.
  uint8_t _depthEnabled[kLayerCount] = {1, 1, 1, 1};
  // Three children of root 0, then four of root 3.
  Gap::Core::igSmartPointer<Gap::Sg::igGroup> _children[7];
  IPassSinger* _passSingers[kPassSingerSlots] = {};
  Gap::Gfx::igVisualContext* _context = nullptr;
};

// The program-wide render layers.
CRenderLayers& GetRenderLayers();

}  // namespace stage
