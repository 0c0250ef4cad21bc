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
  // `_modeMask` bits choosing the culling method; 4 wins over 8, 8 over
  // 0x10; none of them culls nothing. A fresh traversal ORs in 8.
  static constexpr int kSphereFirstModeBit = 4;
  static constexpr int kFrustCullModeBit = 8;
  static constexpr int kSphereModeBit = 0x10;
  // Results of a cull test.
  static constexpr int kOutside = 0;
  static constexpr int kPartlyInside = 1;
  static constexpr int kWhollyInside = 2;
  // Scene-graph statistics: nodes tested, drawn, and drawn wholly inside.
  static constexpr int kStatTested = 2;
  static constexpr int kStatVisible = 3;
  static constexpr int kStatWhollyInside = 4;

  // igCommonTraversal's set-up; a fresh traversal also ORs 8 into
  // `_modeMask`, switches clipping off, empties the frustum sphere (radius
  // -1) and faces the six planes of both boxes along the axes with the most
  // negative offset; `_travProcs` becomes this class's list.
  void userInitialize(bool fromFile) override;

  // Installs the culling function of `_modeMask` in the class-wide list
  // (so the traversal that began last decides for all), then begins.
  void begin(igNode* root) override;
  void end(igNode* root) override;
  // Also forgets the matrices the composite was built from.
  void reset() override;
  // These two also invalidate the frustum sphere (sphere tests are skipped
  // until the next perspective).
  void setFrustum(float left, float right, float bottom, float top, float zNear, float zFar) override;
  void setProjectionMatrix(const Math::igMatrix44f& matrix) override;
  // Also takes the frustum volumes from the context.
  void setPerspective(float horizontalFov, float verticalFov, float aspect, float zNear, float zFar) override;

  // Sets the perspective on `_vc` (or the default context) and copies its
  // eye-space frustum sphere, frustum box and guard band (the frustum box
  // for a context without one); nothing without a context.
  void updateFrustumVolumes(float horizontalFov, float verticalFov, float aspect, float zNear, float zFar);

  // The cull test of the node's bound against the view volume: 0 outside,
  // 1 partly inside (or not tested), 2 wholly inside.
  int cullBox(igNode* node);
  int cullSphereFirst(igNode* node);
  int cullSphere(igNode* node);

  // --- Traversal functions -------------------------------------------------
  // Every node class: a culling test (box: traverseCulled, the one
  // installed at registration), then the class's drawing function, run
  // without further tests below a node wholly inside. 0 for a culled node;
  // the drawing function's abort is passed on, its other results become 0.
  static int traverseCulled(igTraversal* traversal, igNode* node);
  static int traverseSphereFirstCulled(igTraversal* traversal, igNode* node);
  static int traverseSphereCulled(igTraversal* traversal, igNode* node);
  static int traverseUnculled(igTraversal* traversal, igNode* node);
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
