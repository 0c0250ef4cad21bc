#include "engine/sg/igCommonTraversal.h"

#include <iterator>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/attrs/igOtherStateAttrs.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/attrs/igViewMatrixHintAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igStacks.h"

namespace Gap::Sg {

using namespace Core;

namespace {

igTraversalFunctionList* commonTraversalFunctions = nullptr;

struct DrawingTableRow {
  const char* className;
  igTraversalFunction function;
};

// First match wins: derived classes stand before their bases.
const DrawingTableRow kDrawingTable[] = {
    {"igActor", &igCommonTraversal::traverseActor},
    {"igProjectiveShadowShader", &igCommonTraversal::traverseProjectiveShadowShader},
    {"igSegment", &igCommonTraversal::traverseSegment},
    {"igEnvironmentMapShader2", &igCommonTraversal::traverseEnvironmentMapShader2},
    {"igMultiTextureShader", &igCommonTraversal::traverseMultiTextureShader},
    {"igJoint", &igCommonTraversal::traverseJoint},
    {"igMorphInstance", &igCommonTraversal::traverseMorphInstance},
    {"igMorphInstance2", &igCommonTraversal::traverseMorphInstance2},
    {"igLod", &igCommonTraversal::traverseLod},
    {"igLightStateSet", &igCommonTraversal::traverseLightStateSet},
    {"igLightSet", &igCommonTraversal::traverseLightSet},
    {"igStaticGeometry", &igCommonTraversal::traverseStaticGeometry},
    {"igGeometry", &igCommonTraversal::traverseGeometry},
    {"igPlanarShadowShader", &igCommonTraversal::traversePlanarShadowShader},
    {"igShader", &igCommonTraversal::traverseShader},
    {"igShader2", &igCommonTraversal::traverseShader2},
    {"igBlendMatrixSelect", &igCommonTraversal::traverseBlendMatrixSelect},
    {"igOverrideAttrSet", &igCommonTraversal::traverseOverrideAttrSet},
    {"igStaticGraph", &igCommonTraversal::traverseStaticGraph},
    {"igShaderParametersAttrSet", &igCommonTraversal::traverseShaderParametersAttrSet},
    {"igAttrSet", &igCommonTraversal::traverseAttrSet},
    {"igModelViewTransform", &igCommonTraversal::traverseModelViewTransform},
    {"igTextureTransform", &igCommonTraversal::traverseTextureTransform},
    {"igVertexBlendTransform", &igCommonTraversal::traverseVertexBlendTransform},
    {"igTransform", &igCommonTraversal::traverseTransform},
    {"igBillboard", &igCommonTraversal::traverseBillboard},
    {"igSwitch", &igCommonTraversal::traverseSwitch},
    {"igTransformRecorder", &igCommonTraversal::traverseTransformRecorder},
    {"igStoreTransform", &igCommonTraversal::traverseTransformRecorder},
    {"igTimeTransform", &igCommonTraversal::traverseTimeTransform},
    {"igModelViewMatrixBoneSelect", &igCommonTraversal::traverseModelViewMatrixBoneSelect},
    {"igTimeSwitch", &igCommonTraversal::traverseTimeSwitch},
};
static_assert(std::size(kDrawingTable) == 32);

// The rendering context is the graphics library's to register: the row only
// names its class.
void visualContextTarget(igMetaField* field) {
  static_cast<igObjectRefMetaField*>(field)->_metaObject = Gfx::igVisualContext::getClassMetaStorage();
}

// The attribute classes the drawing pass looks up by class.
const igClassFunction kDrawingAttrClasses[] = {
    &Attrs::igAttr::registerClass,
    &Attrs::igTextureBindAttr::registerClass,
    &Attrs::igModelViewMatrixAttr::registerClass,
    &Attrs::igVertexBlendMatrixAttr::registerClass,
    &Attrs::igTextureMatrixAttr::registerClass,
    &Attrs::igVertexBlendStateAttr::registerClass,
    &Attrs::igVertexBlendMatrixListAttr::registerClass,
    &Attrs::igVertexPipelineModeAttr::registerClass,
    &Attrs::igGeometryAttr2::registerClass,
    &Attrs::igClearAttr::registerClass,
    &Attrs::igBlendStateAttr::registerClass,
};

}  // namespace

IG_FIELDS(igCommonTraversal) = {
    IG_FIELD(igObjectRefMetaField, _attrStack).constructed(),
    IG_FIELD(igObjectRefMetaField, _transformStack).constructed(),
    IG_FIELD(igObjectRefMetaField, _vc).anyTarget().finish(&visualContextTarget),
    IG_FIELD(igObjectRefMetaField, _capabilityManager),
    IG_FIELD(igObjectRefMetaField, _defaultManager),
    IG_FIELD(igObjectRefMetaField, _flushedAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _sorter).constructed(),
    IG_FIELD(igObjectRefMetaField, _matrixPool).constructed(),
    IG_FIELD(igObjectRefMetaField, _timePool).constructed(),
    IG_FIELD(igObjectRefMetaField, _blendMatrixPool).constructed(),
    IG_FIELD(igObjectRefMetaField, _texMatPool).constructed(),
    IG_FIELD(igObjectRefMetaField, _vertexBlendMatListPool).constructed(),
    IG_FIELD(igObjectRefMetaField, _matrixObjectPool).constructed(),
    IG_FIELD(igObjectRefMetaField, _projectionMatrixPool).constructed(),
    IG_FIELD(Math::igMatrix44fMetaField, _viewMat).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(Math::igMatrix44fMetaField, _viewMatInv).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igIntMetaField, _modeMask),
    IG_FIELD(igObjectRefMetaField, _matrixOptimization).constructed(),
    IG_FIELD(igObjectRefMetaField, _normalizeNormalsEnable).constructed(),
    IG_FIELD(igObjectRefMetaField, _timeStack).constructed(),
    IG_FIELD(igLongMetaField, _timeLongBuf).value(-1).transient(),
    IG_FIELD(igBoolMetaField, _timeBuffered).transient(),
    IG_FIELD(igObjectRefMetaField, _boneMatrixPaletteList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blendMatrixPaletteList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blendMatrixPaletteLengths).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _segmentOverrideNames).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _segmentOverrideStacks).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blendMatricesAttrPool).constructed().transient(),
    IG_FIELD(Math::igMatrix44fMetaField, _projMat).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igObjectRefMetaField, _defaultTimeAttr).constructed(),
    IG_FIELD(igObjectRefMetaField, _shaderParametersAttrPool).constructed().transient(),
    IG_FIELD(igBoolMetaField, _userDefaultAttrState).transient(),
    IG_FIELD(igBoolMetaField, _displayListInProjection).transient(),
    IG_FIELD(Math::igVec4fMetaField, _defaultClearColor).transient().finish(&Attrs::igOpaqueBlackDefault),
    IG_FIELD(igObjectRefMetaField, _defaultViewMatrixHintAttr).constructed(),
};
IG_DEFINE_META(igCommonTraversal, igTraversal, .fields = &igCommonTraversal::_fields,
               .fieldSetup = &igCommonTraversal::setupClass, .initializer = &igCommonTraversal::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

// --- Class-wide state ------------------------------------------------------------------

void igCommonTraversal::setupClass() { igMetaObject::addCoreCallback(&igCommonTraversal::releaseClass); }

void igCommonTraversal::initializeClass() {
  if (!commonTraversalFunctions) commonTraversalFunctions = createClassFunctionList();
  for (igClassFunction registerAttrClass : kDrawingAttrClasses) registerAttrClass();
  igMetaObject::addRegistrationListener(&igCommonTraversal::registerTraversalFunctions);
}

void igCommonTraversal::releaseClass() {
  igObject::releaseIfSet(commonTraversalFunctions);
  commonTraversalFunctions = nullptr;
}

igTraversalFunctionList* igCommonTraversal::getClassFunctionList() { return commonTraversalFunctions; }

igTraversalFunction igCommonTraversal::findTableFunction(igMetaObject* meta) {
  for (const DrawingTableRow& row : kDrawingTable)
    if (derivesFrom(meta, row.className)) return row.function;
  return nullptr;
}

void igCommonTraversal::registerTraversalFunctions(igMetaObject* meta) {
  registerDefaultFunction(commonTraversalFunctions, meta);
  if (!isNodeClass(meta)) return;
  if (igTraversalFunction function = findTableFunction(meta))
    setTraversalFunction(commonTraversalFunctions, meta, function);
}

// --- Drawing functions -------------------------------------------------------------------
// The drawing itself comes with the drawing pass; until then each walks the
// graph as the igTraversal rule does (every table class but igLightSet is a
// group).

#define IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(function) \
  int igCommonTraversal::function(igTraversal* traversal, igNode* node) { return traverseChildren(traversal, node); }
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseActor)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseProjectiveShadowShader)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseSegment)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseEnvironmentMapShader2)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseMultiTextureShader)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseJoint)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseMorphInstance)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseMorphInstance2)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseLod)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseLightStateSet)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseStaticGeometry)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseGeometry)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traversePlanarShadowShader)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseShader)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseShader2)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseBlendMatrixSelect)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseOverrideAttrSet)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseStaticGraph)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseShaderParametersAttrSet)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseAttrSet)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseModelViewTransform)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseTextureTransform)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseVertexBlendTransform)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseTransform)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseBillboard)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseSwitch)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseTransformRecorder)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseTimeTransform)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseModelViewMatrixBoneSelect)
IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION(traverseTimeSwitch)
#undef IG_DEFINE_COMMON_TRAVERSAL_GROUP_FUNCTION

int igCommonTraversal::traverseLightSet(igTraversal* traversal, igNode* node) { return traverseLeaf(traversal, node); }

// --- Creation ----------------------------------------------------------------------------

void igCommonTraversal::userInitialize(bool fromFile) {
  igTraversal::userInitialize(fromFile);
  if (!fromFile) {
    if (_matrixOptimization) _matrixOptimization->setEnabled(false);
    if (_normalizeNormalsEnable) _normalizeNormalsEnable->_enabled = true;
  }
  igObject::addRefIfSet(commonTraversalFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = commonTraversalFunctions;
}

// --- Operations --------------------------------------------------------------------------

void igCommonTraversal::setVisualContext(Gfx::igVisualContext* context) {
  igObject::addRefIfSet(context);
  igObject::releaseIfSet(_vc);
  _vc = context;
}

void igCommonTraversal::setSorter(igSorter* sorter) {
  igObject::addRefIfSet(sorter);
  igObject::releaseIfSet(_sorter);
  _sorter = sorter;
}

Attrs::igDisplayListAttr* igCommonTraversal::getDisplayList(int kind) {
  if (!_sorter) return nullptr;
  switch (kind) {
    case kDisplayListWhole:
      if (!_sorter->_outputCreated) return _sorter->sort(_attrStack);
      return _sorter->_dlist;
    case kDisplayListFirst:
      return _sorter->getFirstDisplayList();
    case kDisplayListOpaque:
      return _sorter->getOpaqueDisplayList();
    case kDisplayListTransparent:
      return _sorter->getTransparentDisplayList();
    default:
      return nullptr;
  }
}

void igCommonTraversal::reset() {
  if (_attrStack) _attrStack->reset();
  if (_sorter) _sorter->reset();
  for (igObjectPool* pool :
       {static_cast<igObjectPool*>(_matrixPool), static_cast<igObjectPool*>(_timePool),
        static_cast<igObjectPool*>(_blendMatrixPool), static_cast<igObjectPool*>(_texMatPool),
        static_cast<igObjectPool*>(_vertexBlendMatListPool), static_cast<igObjectPool*>(_matrixObjectPool),
        static_cast<igObjectPool*>(_projectionMatrixPool), static_cast<igObjectPool*>(_blendMatricesAttrPool),
        static_cast<igObjectPool*>(_shaderParametersAttrPool)})
    if (pool) pool->releaseAll();
}

void igCommonTraversal::pushTime(int64_t time) {
  if (_timeStack) _timeStack->push(time);
}

void igCommonTraversal::popTime() {
  if (_timeStack) _timeStack->pop();
}

// The projection set-up comes with the drawing pass.
void igCommonTraversal::setFrustum(float, float, float, float, float, float) {}

void igCommonTraversal::setPerspective(float, float, float, float, float) {}

void igCommonTraversal::setProjectionMatrix(const Math::igMatrix44f& matrix) { _projMat = matrix; }

namespace {

// The `_mode` bits a sort kind sets or clears, and the bit it is tested by.
struct SortKindBits {
  int changed;
  int tested;
};

bool sortKindBits(int kind, SortKindBits& bits) {
  switch (kind) {
    case igCommonTraversal::kSortFirst:
      bits = {igSorter::kSortFirst, igSorter::kSortFirst};
      return true;
    case igCommonTraversal::kSortOpaque:
      bits = {igSorter::kSortOpaque | igSorter::kSortLowBits, igSorter::kSortOpaque};
      return true;
    case igCommonTraversal::kSortTransparent:
      bits = {igSorter::kSortTransparent | igSorter::kSortLowBits, igSorter::kSortTransparent};
      return true;
    default:
      return false;
  }
}

}  // namespace

void igCommonTraversal::setSortMode(int kind, bool on) {
  SortKindBits bits;
  if (!_sorter || !sortKindBits(kind, bits)) return;
  if (on)
    _sorter->_mode |= bits.changed;
  else
    _sorter->_mode &= ~bits.changed;
}

bool igCommonTraversal::getSortMode(int kind) {
  SortKindBits bits;
  if (!_sorter || !sortKindBits(kind, bits)) return false;
  return (_sorter->_mode & bits.tested) != 0;
}

}  // namespace Gap::Sg
