// The drawing pass that culls against the view frustum: every node's
// bounding volume is tested before its drawing function runs. The traversal
// the game's render layers create.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCommonTraversal.h"

namespace Gap::Math {
class igAABox;
class igBox;
class igSphere;
}  // namespace Gap::Math
namespace Gap::Attrs {
class igClippingStateAttr;
}

namespace Gap::Sg {

class igFrustCullTraversal : public igCommonTraversal {
  IG_DECLARE_META(igFrustCullTraversal)

 public:
  // The mode bit a fresh traversal ORs into `_modeMask`.
  static constexpr int kFrustCullModeBit = 8;

  // igCommonTraversal's set-up; a fresh traversal also ORs 8 into
  // `_modeMask`, switches clipping off, empties the frustum sphere (radius
  // -1) and faces the six planes of both boxes along the axes with the most
  // negative offset; `_travProcs` becomes this class's list.
  void userInitialize(bool fromFile) override;

  // --- Traversal functions -------------------------------------------------
  // Every node class: the culling test, then the class's drawing function.
  static int traverseCulled(igTraversal* traversal, igNode* node);
  // igPlanarShadowShader: the drawing function without a test.
  static int traversePassThrough(igTraversal* traversal, igNode* node);

  // Registration listener: igCommonTraversal's choice, then the culling
  // function for node classes and the pass-through for planar shadows.
  static void registerTraversalFunctions(Core::igMetaObject* meta);
  static igTraversalFunctionList* getClassFunctionList();

  static void setupClass();
  static void initializeClass();
  static void releaseClass();

  alignas(16) Math::igMatrix44f _compMat;
  const Math::igMatrix44f* _curMVMat;
  const Math::igMatrix44f* _curProjectionMat;
  Attrs::igClippingStateAttr* _cd;
  float _outerFrustCullScale;
  float _outerScissorWindowScale;
  Math::igAABox* _boundingBox;
  Math::igSphere* _frustumSphere;
  bool _frustumSphereAccurateTestState;
  bool _frustumBoxAccurateTestState;
  Math::igBox* _frustumBox;
  Math::igBox* _guardBandBox;
  void* _nodeTraversalFunc;
};

}  // namespace Gap::Sg
