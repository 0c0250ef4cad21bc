// The drawing pass: attribute stacks, transform stack, rendering context,
// sorter, the pools of short-lived attributes, view and projection matrices
// and a stack of times. Its class-wide function list gives every node class
// the drawing function of the first entry of a 32-entry table that the class
// derives from, else the igTraversal rule.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Core {
class igIntList;
class igStringObjList;
}  // namespace Gap::Core
namespace Gap::Gfx {
class igCapabilityManager;
class igVisualContext;
}  // namespace Gap::Gfx
namespace Gap::Utils {
class igLongStack;
}
namespace Gap::Attrs {
class igAttrDefaultManager;
class igDisplayListAttr;
class igMatrixOptStateAttr;
class igModelViewMatrixAttr;
class igProjectionMatrixAttr;
class igNonRefCountedAttrList;
class igNormalizeNormalsStateAttr;
class igTimeAttr;
class igViewMatrixHintAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igAttrStackManager;
class igBlendMatricesAttrPool;
class igMatrixObjectPool;
class igModelViewMatrixAttrPool;
class igNodeListList;
class igNonRefCountedTransformList;
class igProjectionMatrixAttrPool;
class igShaderParametersAttrPool;
class igSorter;
class igTextureMatrixAttrPool;
class igTimeAttrPool;
class igTransformStack;
class igVertexBlendMatrixAttrPool;
class igVertexBlendMatrixListAttrPool;

class igCommonTraversal : public igTraversal {
  IG_DECLARE_META(igCommonTraversal)

 public:
  // Sort kinds of setSortMode and getSortMode.
  static constexpr int kSortFirst = 1;
  static constexpr int kSortOpaque = 2;
  static constexpr int kSortTransparent = 3;
  // Display-list kinds of getDisplayList.
  static constexpr int kDisplayListWhole = 0;
  static constexpr int kDisplayListFirst = 1;
  static constexpr int kDisplayListOpaque = 2;
  static constexpr int kDisplayListTransparent = 3;
  // Scene-graph statistic: microseconds spent in getDisplayList.
  static constexpr int kStatSortTime = 19;
  // Scene-graph statistics of the drawing functions: geometries met,
  // actors met, transforms met, static graphs met, microseconds in joints.
  static constexpr int kStatGeometries = 6;
  static constexpr int kStatActors = 7;
  static constexpr int kStatTransforms = 8;
  static constexpr int kStatStaticGraphs = 9;
  static constexpr int kStatJointTime = 20;
  // Node flag that keeps a geometry node from being drawn.
  static constexpr int kNotDrawnFlag = 0x20;

  // The igTraversal binding; a fresh traversal switches matrix optimisation
  // off and normal normalisation on; `_travProcs` becomes this class's list.
  void userInitialize(bool fromFile) override;

  // --- igTraversal's operations ------------------------------------------
  // Sets the pass's default clear and projection state (from the context,
  // or from `_defaultClearColor` and `_projMat` when `_userDefaultAttrState`),
  // then pushes the projection (when `_displayListInProjection`), the view
  // matrix as the bottom model-view matrix, the user time (when
  // `_userTimeState`), the pass time and the view-matrix hint.
  void begin(igNode* root) override;
  // Pops what begin pushed.
  void end(igNode* root) override;
  // The top of `_timeStack`; when it is empty, the time sampled once per
  // pass (`_timeLong` when `_userTimeState`, else the Core timer's).
  int64_t getTime() override;
  // Replaces the top of `_timeStack`; when it is empty, sets `_timeLong`
  // and has the next getTime sample again.
  void setTime(int64_t time) override;

  // --- Virtual operations after igTraversal's ----------------------------
  // Sets `_vc`. With a context, missing managers are made bound to it;
  // without one, generic managers replace both. Managers made are handed
  // to the attribute stacks.
  virtual void setVisualContext(Gfx::igVisualContext* context);
  // Sets `_sorter`.
  virtual void setSorter(igSorter* sorter);
  // Sorts once per pass, then answers 1 the first, 2 the opaque, 3 the
  // transparent and any other kind the whole list; null without a sorter.
  // The time spent counts in statistic 19.
  virtual Attrs::igDisplayListAttr* getDisplayList(int kind);
  // Prepares the stacks, the sorter and the pools for a pass; what a pass
  // took from the pools is given back, so the lists of the last pass must
  // be drawn before.
  virtual void reset();
  virtual void pushTime(int64_t time);
  // Removes the top time; pushes and pops pair.
  virtual void popTime();
  // `_projMat` becomes the perspective frustum matrix.
  virtual void setFrustum(float left, float right, float bottom, float top, float zNear, float zFar);
  // Angles in degrees; a negative horizontal angle is derived from the
  // vertical one and the aspect, else the vertical one from the horizontal.
  // Sets the symmetric frustum through setFrustum.
  virtual void setPerspective(float horizontalFov, float verticalFov, float aspect, float zNear, float zFar);
  // Sets `_projMat`.
  virtual void setProjectionMatrix(const Math::igMatrix44f& matrix);
  // Kind 1 sets or clears 0x100 of the sorter's `_mode`, kind 2 0x203, kind
  // 3 0x403; other kinds change nothing.
  virtual void setSortMode(int kind, bool on);
  // Kind 1 tests 0x100, kind 2 0x200, kind 3 0x400; false for other kinds
  // or without a sorter.
  virtual bool getSortMode(int kind);

  // --- Non-virtual operations --------------------------------------------
  // `_viewMat` and its inverse; a singular matrix keeps the previous inverse.
  void setViewMatrix(const Math::igMatrix44f& matrix);

  // Segment overrides: per name (without case; null counts as ""), a stack
  // of graphs (null allowed) drawn in place of a segment of that name.
  void pushSegmentOverride(const char* name, igNode* graph);
  // The name's last graph, removed; null when the name has none.
  igNode* popSegmentOverride(const char* name);
  // The name's last graph; null for a null or empty name or none.
  igNode* getSegmentOverride(const char* name);

  // A model-view (projection) attribute from its pool holding the matrix,
  // pushed on its stack; valid until the next reset.
  Attrs::igModelViewMatrixAttr* pushModelViewMatrix(const Math::igMatrix44f& matrix);
  Attrs::igProjectionMatrixAttr* pushProjectionMatrix(const Math::igMatrix44f& matrix);
  void popModelViewMatrix();
  void popProjectionMatrix();
  // The matrix of the model-view attribute in force: the override entry
  // while one is set, else the top; null while nothing is pushed.
  const Math::igMatrix44f* getCurrentModelViewMatrix() const;

  // The matrix palettes of the actor being drawn: its bone palette (matrix
  // 0 its model-view) and its blend palette, each with its matrix count;
  // pops pair with pushes. The arrays stay the caller's.
  void pushMatrixPalettes(Math::igMatrix44f* bones, int boneCount, Math::igMatrix44f* blends, int blendCount);
  void popMatrixPalettes();
  // The last palette and its matrix count; null and 0 when there is none.
  // A palette listed without its count (not pushed through
  // pushMatrixPalettes) has none: no index selects from it.
  const Math::igMatrix44f* getBonePalette(int& count) const;
  const Math::igMatrix44f* getBlendPalette(int& count) const;

  // --- Drawing functions, by the class of the priority table they serve
  // (igTransformRecorder and igStoreTransform share one) -----------------
  static int traverseActor(igTraversal* traversal, igNode* node);
  static int traverseProjectiveShadowShader(igTraversal* traversal, igNode* node);
  static int traverseSegment(igTraversal* traversal, igNode* node);
  static int traverseEnvironmentMapShader2(igTraversal* traversal, igNode* node);
  static int traverseMultiTextureShader(igTraversal* traversal, igNode* node);
  static int traverseJoint(igTraversal* traversal, igNode* node);
  static int traverseMorphInstance(igTraversal* traversal, igNode* node);
  static int traverseMorphInstance2(igTraversal* traversal, igNode* node);
  static int traverseLod(igTraversal* traversal, igNode* node);
  static int traverseLightStateSet(igTraversal* traversal, igNode* node);
  static int traverseLightSet(igTraversal* traversal, igNode* node);
  static int traverseStaticGeometry(igTraversal* traversal, igNode* node);
  static int traverseGeometry(igTraversal* traversal, igNode* node);
  static int traversePlanarShadowShader(igTraversal* traversal, igNode* node);
  static int traverseShader(igTraversal* traversal, igNode* node);
  static int traverseShader2(igTraversal* traversal, igNode* node);
  static int traverseBlendMatrixSelect(igTraversal* traversal, igNode* node);
  static int traverseOverrideAttrSet(igTraversal* traversal, igNode* node);
  static int traverseStaticGraph(igTraversal* traversal, igNode* node);
  static int traverseShaderParametersAttrSet(igTraversal* traversal, igNode* node);
  static int traverseAttrSet(igTraversal* traversal, igNode* node);
  static int traverseModelViewTransform(igTraversal* traversal, igNode* node);
  static int traverseTextureTransform(igTraversal* traversal, igNode* node);
  static int traverseVertexBlendTransform(igTraversal* traversal, igNode* node);
  static int traverseTransform(igTraversal* traversal, igNode* node);
  static int traverseBillboard(igTraversal* traversal, igNode* node);
  static int traverseSwitch(igTraversal* traversal, igNode* node);
  static int traverseTransformRecorder(igTraversal* traversal, igNode* node);
  static int traverseTimeTransform(igTraversal* traversal, igNode* node);
  static int traverseModelViewMatrixBoneSelect(igTraversal* traversal, igNode* node);
  static int traverseTimeSwitch(igTraversal* traversal, igNode* node);

  // The drawing function the table gives the class; null when the class
  // derives from none of the table's classes.
  static igTraversalFunction findTableFunction(Core::igMetaObject* meta);
  // Registration listener: the igTraversal rule, then the table's function.
  static void registerTraversalFunctions(Core::igMetaObject* meta);
  static igTraversalFunctionList* getClassFunctionList();

  static void setupClass();
  static void initializeClass();
  static void releaseClass();

  igAttrStackManager* _attrStack;
  igTransformStack* _transformStack;
  Gfx::igVisualContext* _vc;
  Gfx::igCapabilityManager* _capabilityManager;
  Attrs::igAttrDefaultManager* _defaultManager;
  Attrs::igNonRefCountedAttrList* _flushedAttrs;
  igSorter* _sorter;
  igModelViewMatrixAttrPool* _matrixPool;
  igTimeAttrPool* _timePool;
  igVertexBlendMatrixAttrPool* _blendMatrixPool;
  igTextureMatrixAttrPool* _texMatPool;
  igVertexBlendMatrixListAttrPool* _vertexBlendMatListPool;
  igMatrixObjectPool* _matrixObjectPool;
  igProjectionMatrixAttrPool* _projectionMatrixPool;
  alignas(16) Math::igMatrix44f _viewMat;
  alignas(16) Math::igMatrix44f _viewMatInv;
  int _modeMask;
  Attrs::igMatrixOptStateAttr* _matrixOptimization;
  Attrs::igNormalizeNormalsStateAttr* _normalizeNormalsEnable;
  Utils::igLongStack* _timeStack;
  alignas(8) int64_t _timeLongBuf;
  bool _timeBuffered;
  igNonRefCountedTransformList* _boneMatrixPaletteList;
  igNonRefCountedTransformList* _blendMatrixPaletteList;
  Core::igIntList* _blendMatrixPaletteLengths;
  Core::igStringObjList* _segmentOverrideNames;
  igNodeListList* _segmentOverrideStacks;
  igBlendMatricesAttrPool* _blendMatricesAttrPool;
  alignas(16) Math::igMatrix44f _projMat;
  Attrs::igTimeAttr* _defaultTimeAttr;
  igShaderParametersAttrPool* _shaderParametersAttrPool;
  bool _userDefaultAttrState;
  bool _displayListInProjection;
  Math::igVec4f _defaultClearColor;
  Attrs::igViewMatrixHintAttr* _defaultViewMatrixHintAttr;
  // Run-time: the matrix count of each bone palette.
  Core::igIntList* _boneMatrixPaletteCounts;
};

}  // namespace Gap::Sg
