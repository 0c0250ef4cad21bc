/*
 * Runs the drawing pass over a scene graph. At class start-up a table of class names fills a
 * shared list that gives each node class its traversal function. begin() pushes the starting
 * matrices, time and defaults, the push and pop methods serve the code that runs in between, and
 * end() pops what begin() pushed. Pooled attributes go onto the attribute stack, the sorter turns
 * that into display lists, and reset() clears stack, sorter and pools for the next pass.
 */
#include "engine/sg/igCommonTraversal.h"

#include <strings.h>

#include <cmath>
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
#include "engine/attrs/igShaderConstantData.h"
#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/attrs/igViewMatrixHintAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversalDrawing.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igStacks.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// Made by initializeClass(), filled as classes register and shared by the traversals;
// releaseClass() gives it up.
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
// Adding or removing a row means changing this count too; the build stops otherwise.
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

// The context and the two managers are not constructed with the traversal; setVisualContext()
// supplies them.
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
    IG_FIELD(igObjectRefMetaField, _boneMatrixPaletteCounts).constructed().transient(),
};
IG_DEFINE_META(igCommonTraversal, igTraversal, .fields = &igCommonTraversal::_fields,
               .fieldSetup = &igCommonTraversal::setupClass, .initializer = &igCommonTraversal::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

// --- Class-wide state ------------------------------------------------------------------

void igCommonTraversal::setupClass() { igMetaObject::addCoreCallback(&igCommonTraversal::releaseClass); }

void igCommonTraversal::initializeClass() {
  // The list has to exist before the listener is added, because the listener writes each class's
  // function into it.
  if (!commonTraversalFunctions) commonTraversalFunctions = createClassFunctionList();
  for (igClassFunction registerAttrClass : kDrawingAttrClasses) registerAttrClass();
  igMetaObject::addRegistrationListener(&igCommonTraversal::registerTraversalFunctions);
}

// Clearing the pointer lets a later initializeClass() make a fresh list. Traversals hold their own
// reference, taken in userInitialize(), so one still alive keeps its list.
void igCommonTraversal::releaseClass() {
  commonDrawing::releaseSharedAttrs();
  igObject::releaseIfSet(commonTraversalFunctions);
  commonTraversalFunctions = nullptr;
}

igTraversalFunctionList* igCommonTraversal::getClassFunctionList() { return commonTraversalFunctions; }

igTraversalFunction igCommonTraversal::findTableFunction(igMetaObject* meta) {
  // Stops at the first row the class derives from. An igBlendMatrixSelect, which is also an
  // igAttrSet, stops at its own row; with the igAttrSet row first it would lose its own function.
  // Null means that no row applies.
  for (const DrawingTableRow& row : kDrawingTable)
    if (derivesFrom(meta, row.className)) return row.function;
  return nullptr;
}

void igCommonTraversal::registerTraversalFunctions(igMetaObject* meta) {
  // The default goes in first, for node classes and others alike. A node class with a matching row
  // then has it replaced; one without a row keeps it.
  registerDefaultFunction(commonTraversalFunctions, meta);
  if (!isNodeClass(meta)) return;
  if (igTraversalFunction function = findTableFunction(meta))
    setTraversalFunction(commonTraversalFunctions, meta, function);
}

// --- Creation ----------------------------------------------------------------------------

void igCommonTraversal::userInitialize(bool fromFile) {
  igTraversal::userInitialize(fromFile);
  // These settings are for new objects; one read from a file keeps what it was stored with.
  if (!fromFile) {
    if (_matrixOptimization) _matrixOptimization->setEnabled(false);
    if (_normalizeNormalsEnable) _normalizeNormalsEnable->_enabled = true;
  }
  // The shared list replaces whatever list was there, referenced before the release in case both
  // are the same. It is not a copy, so changing an entry changes dispatch for the other traversals
  // that hold it.
  igObject::addRefIfSet(commonTraversalFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = commonTraversalFunctions;
}

// --- Pass ------------------------------------------------------------------------------

namespace {

// The default attribute of the class's stack; null without one.
Attrs::igAttr* stackDefault(igAttrStackManager* stacks, igMetaObject* attrClass) {
  igAttrStack* stack = stacks ? stacks->getAttrStack(attrClass) : nullptr;
  return stack ? stack->_default : nullptr;
}

int64_t statisticTime() {
  int64_t time = 0;
  igStatisticContext::getTime(time);
  return time;
}

}  // namespace

// Brings the stacks to the state a pass starts from, then hands over to the base. The optional
// pushes depend on flags and objects that end() tests again, so these must not change between the
// two calls, or pushes and pops no longer match.
void igCommonTraversal::begin(igNode* root) {
  if (_vc) {
    auto* clear = static_cast<Attrs::igClearAttr*>(stackDefault(_attrStack, Attrs::igClearAttr::getClassMeta()));
    auto* projection = static_cast<Attrs::igProjectionMatrixAttr*>(
        stackDefault(_attrStack, Attrs::igProjectionMatrixAttr::getClassMeta()));
    // Without user defaults, the clear and projection defaults are read from the context as it
    // stands; otherwise they come from this traversal's own fields.
    if (!_userDefaultAttrState) {
      if (clear) clear->capture(_vc);
      if (projection) projection->capture(_vc);
    } else {
      if (clear) {
        clear->_color = _defaultClearColor;
        // The packed colour is a second form of the same value and has to follow `_color`.
        clear->_colorPacked = Math::igVec4f::packColor(_defaultClearColor, 1);
      }
      if (projection) projection->setMatrix(_projMat);
    }
  }
  if (_displayListInProjection) pushProjectionMatrix(_projMat);
  pushModelViewMatrix(_viewMat);
  // Pushed before getTime() is called below, so that the default time attribute carries the user's
  // time and not the buffered one.
  if (_userTimeState) pushTime(_timeLong);
  if (_attrStack && _defaultTimeAttr) {
    _defaultTimeAttr->_time = getTime();
    _attrStack->pushAttr(_defaultTimeAttr);
  }
  if (_attrStack && _defaultViewMatrixHintAttr) {
    _defaultViewMatrixHintAttr->setMatrix(_viewMat);
    _attrStack->pushAttr(_defaultViewMatrixHintAttr);
  }
  igTraversal::begin(root);
}

// Undoes the pushes of begin(). Each attribute pop names its class, so the pops need not run in
// reverse order.
void igCommonTraversal::end(igNode* root) {
  if (_displayListInProjection) popProjectionMatrix();
  popModelViewMatrix();
  if (_userTimeState) popTime();
  if (_attrStack) {
    if (_defaultTimeAttr) _attrStack->popClass(_defaultTimeAttr->getMeta());
    if (_defaultViewMatrixHintAttr) _attrStack->popClass(_defaultViewMatrixHintAttr->getMeta());
  }
  igTraversal::end(root);
}

// The top of the time stack wins. Without one the base is asked once and its answer buffered, so
// that a whole pass sees one time until reset() or setTime() drops the buffer.
int64_t igCommonTraversal::getTime() {
  if (_timeStack && _timeStack->getCount() > 0) return _timeStack->top();
  if (!_timeBuffered) {
    _timeLongBuf = igTraversal::getTime();
    _timeBuffered = true;
  }
  return _timeLongBuf;
}

void igCommonTraversal::setTime(int64_t time) {
  // Inside a pushed time the top entry is replaced: a stack of 100, 200 becomes 100, 300 after
  // setTime(300), and popTime() still uncovers 100. `_timeLong` is then left alone.
  if (_timeStack && _timeStack->getCount() > 0) {
    _timeStack->pop();
    _timeStack->push(time);
    return;
  }
  _timeBuffered = false;
  _timeLong = time;
}

// --- Operations --------------------------------------------------------------------------

void igCommonTraversal::setVisualContext(Gfx::igVisualContext* context) {
  // Taking the new reference first keeps the context alive when the same one is set again.
  igObject::addRefIfSet(context);
  igObject::releaseIfSet(_vc);
  _vc = context;

  Attrs::igAttrDefaultManager* defaults = nullptr;
  Gfx::igCapabilityManager* capabilities = nullptr;
  if (context) {
    if (!_defaultManager) {
      auto* made = Attrs::igVisualContextAttrDefaultManager::instantiateFromPool(getMemoryPool());
      if (made) {
        igObject::addRefIfSet(context);
        made->_visualContext = context;
      }
      defaults = made;
    }
    if (!_capabilityManager) {
      auto* made = Gfx::igVisualContextCapabilityManager::instantiateFromPool(getMemoryPool());
      if (made) {
        igObject::addRefIfSet(context);
        made->_visualContext = context;
      }
      capabilities = made;
    }
  } else {
    // Without a context, generic managers are made to take the place of the present ones.
    defaults = Attrs::igGenericAttrDefaultManager::instantiateFromPool(getMemoryPool());
    capabilities = Gfx::igGenericCapabilityManager::instantiateFromPool(getMemoryPool());
  }
  if (!defaults && !capabilities) return;
  // The new managers come with the references this traversal keeps.
  if (defaults) {
    igObject::releaseIfSet(_defaultManager);
    _defaultManager = defaults;
  }
  if (capabilities) {
    igObject::releaseIfSet(_capabilityManager);
    _capabilityManager = capabilities;
  }
  // Comes after both replacements, so that the stack is configured with the final pair.
  if (_attrStack) _attrStack->configure(_defaultManager, _capabilityManager);
}

void igCommonTraversal::setSorter(igSorter* sorter) {
  // Null is accepted: getDisplayList() then answers null and the sort modes read as off.
  igObject::addRefIfSet(sorter);
  igObject::releaseIfSet(_sorter);
  _sorter = sorter;
}

Attrs::igDisplayListAttr* igCommonTraversal::getDisplayList(int kind) {
  if (!_sorter) return nullptr;
  const int64_t start = statisticTime();
  // Output already created is reused; otherwise the attribute stack is sorted now. This has to
  // come before the switch, which asks for parts of that output.
  Attrs::igDisplayListAttr* whole = _sorter->_outputCreated ? _sorter->_dlist : _sorter->sort(_attrStack);
  Attrs::igDisplayListAttr* answer;
  switch (kind) {
    case kDisplayListFirst:
      answer = _sorter->getFirstDisplayList();
      break;
    case kDisplayListOpaque:
      answer = _sorter->getOpaqueDisplayList();
      break;
    case kDisplayListTransparent:
      answer = _sorter->getTransparentDisplayList();
      break;
    default:
      answer = whole;
      break;
  }
  // Adds to a running total, so several calls accumulate; without a counter the timing is dropped.
  if (int64_t* sorting = statisticCounter(kStatSortTime)) *sorting += statisticTime() - start;
  return answer;
}

void igCommonTraversal::reset() {
  // What the stacks last handed out must match what the lists received.
  if (_sorter && !_sorter->_outputCreated && _attrStack && _sorter->_dlist)
    _attrStack->appendIncrementalChanges(_sorter->_dlist->_contents);
  _timeBuffered = false;
  // The stacks and the sorter are reset before the pools take their attributes back; in the other
  // order they could refer to attributes already free for reuse.
  if (_attrStack) _attrStack->reset();
  if (_sorter) _sorter->reset();
  for (igObjectPool* pool :
       {static_cast<igObjectPool*>(_matrixPool), static_cast<igObjectPool*>(_blendMatrixPool),
        static_cast<igObjectPool*>(_texMatPool), static_cast<igObjectPool*>(_vertexBlendMatListPool),
        static_cast<igObjectPool*>(_blendMatricesAttrPool), static_cast<igObjectPool*>(_matrixObjectPool),
        static_cast<igObjectPool*>(_projectionMatrixPool), static_cast<igObjectPool*>(_timePool)})
    if (pool) pool->releaseAll();
  if (_shaderParametersAttrPool) {
    // Entries below `_freeIndex` are the ones handed out. A pooled attribute lives on after the
    // pass and would keep its data list, so the list is released by hand before releaseAll() takes
    // the entries back.
    for (int i = 0; i < _shaderParametersAttrPool->_freeIndex; ++i) {
      auto* parameters = static_cast<Attrs::igShaderParametersAttr*>(_shaderParametersAttrPool->get(i));
      igObject::releaseIfSet(parameters->_dataList);
      parameters->_dataList = nullptr;
    }
    _shaderParametersAttrPool->releaseAll();
  }
  // Palettes, lengths and counts are emptied together, so that none is left describing old
  // entries. Segment overrides and the time stack are not touched here.
  if (_boneMatrixPaletteList) _boneMatrixPaletteList->setCount(0, 4);
  if (_blendMatrixPaletteList) _blendMatrixPaletteList->setCount(0, 4);
  if (_blendMatrixPaletteLengths) _blendMatrixPaletteLengths->setCount(0, 4);
  if (_boneMatrixPaletteCounts) _boneMatrixPaletteCounts->setCount(0, 4);
}

void igCommonTraversal::pushTime(int64_t time) {
  if (_timeStack) _timeStack->push(time);
}

void igCommonTraversal::popTime() {
  if (_timeStack) _timeStack->pop();
}

// Changes `_projMat` alone. begin() reads it, so a new frustum reaches the stacks with the next
// pass.
void igCommonTraversal::setFrustum(float left, float right, float bottom, float top, float zNear, float zFar) {
  Math::igMatrix44f::makeFrustum(_projMat, left, right, bottom, top, zNear, zFar);
}

// A negative horizontal angle is derived from the vertical one; otherwise the vertical argument is
// ignored and derived instead. `aspect` is width over height. With 90 degrees, aspect 2 and zNear
// 1, x is tan 45 = 1, v is 2 atan(1 / 2), about 53 degrees, and y is 0.5, so the near window spans
// -1 to 1 by -0.5 to 0.5.
void igCommonTraversal::setPerspective(float horizontalFov, float verticalFov, float aspect, float zNear, float zFar) {
  constexpr float kDegreesToRadians = 0.017453292f;
  float h = horizontalFov * kDegreesToRadians;
  float v = verticalFov * kDegreesToRadians;
  if (h < 0.0f)
    h = 2.0f * std::atan(aspect * std::tan(v / 2.0f));
  else
    v = 2.0f * std::atan(std::tan(h / 2.0f) / aspect);
  const float x = zNear * std::tan(h / 2.0f);
  const float y = zNear * std::tan(v / 2.0f);
  setFrustum(-x, x, -y, y, zNear, zFar);
}

void igCommonTraversal::setProjectionMatrix(const Math::igMatrix44f& matrix) { _projMat = matrix; }

void igCommonTraversal::setViewMatrix(const Math::igMatrix44f& matrix) {
  // The inverse is kept beside the matrix; writing `_viewMat` directly would leave `_viewMatInv`
  // stale.
  _viewMat = matrix;
  Math::igMatrix44f::invert(_viewMatInv, matrix);
}

// --- Model-view and projection ---------------------------------------------------------

Attrs::igModelViewMatrixAttr* igCommonTraversal::pushModelViewMatrix(const Math::igMatrix44f& matrix) {
  // The attribute is the pool's and can be reused after reset(), so the returned pointer must not
  // be kept past the pass. If the pool gives none, nothing is pushed.
  auto* attr = igTakeFromPool<Attrs::igModelViewMatrixAttr>(_matrixPool);
  if (!attr) return nullptr;
  attr->setMatrix(matrix);
  if (_attrStack) _attrStack->pushAttr(attr);
  return attr;
}

Attrs::igProjectionMatrixAttr* igCommonTraversal::pushProjectionMatrix(const Math::igMatrix44f& matrix) {
  auto* attr = igTakeFromPool<Attrs::igProjectionMatrixAttr>(_projectionMatrixPool);
  if (!attr) return nullptr;
  // Stored as given, not multiplied with the matrix already on the stack; the same holds for
  // pushModelViewMatrix().
  attr->setMatrix(matrix);
  if (_attrStack) _attrStack->pushAttr(attr);
  return attr;
}

// Model-view attributes come from the pass's pool, so their class is
// registered: the hot paths below read its meta without the registering call.
void igCommonTraversal::popModelViewMatrix() {
  if (_attrStack) _attrStack->popClass(Attrs::igModelViewMatrixAttr::_Meta);
}

void igCommonTraversal::popProjectionMatrix() {
  // igProjectionMatrixAttr is not among the classes that initializeClass() registers by name, so
  // its meta is fetched through the registering call.
  if (_attrStack) _attrStack->popClass(Attrs::igProjectionMatrixAttr::getClassMeta());
}

// The result points into the attribute on top of the stack, so read it before the next pop or
// reset. Null when nothing is pushed.
const Math::igMatrix44f* igCommonTraversal::getCurrentModelViewMatrix() const {
  // The class's stack holds only what the class's index admits: model-view
  // attributes.
  Attrs::igAttr* current = _attrStack ? _attrStack->getPushed(Attrs::igModelViewMatrixAttr::_Meta) : nullptr;
  return current ? &static_cast<Attrs::igModelViewMatrixAttr*>(current)->_m : nullptr;
}

// --- Segment overrides -----------------------------------------------------------------

namespace {

// The index of the name in the list sorted without case, or where it would
// be inserted (`found` tells which).
int findSegmentName(igStringObjList* names, const char* name, bool& found) {
  // Binary search over the range from lo up to, but not including, hi. In arm, Head, leg the name
  // head matches at 1; hand sorts before Head and after arm, so it ends unfound at 1, where
  // inserting it keeps the order.
  int lo = 0;
  int hi = names ? names->getCount() : 0;
  found = false;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const igStringObj* entry = names->getString(mid);
    const int order = strcasecmp(entry ? entry->getText() : "", name);
    if (order == 0) {
      found = true;
      return mid;
    }
    if (order < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// The name's stack of graphs; null when the name has none.
igNodeList* segmentStack(igCommonTraversal* traversal, const char* name) {
  if (!traversal->_segmentOverrideNames || !traversal->_segmentOverrideStacks) return nullptr;
  bool found = false;
  const int at = findSegmentName(traversal->_segmentOverrideNames, name ? name : "", found);
  // The two lists run in parallel: the stack for name i stands at index i.
  if (!found || at >= traversal->_segmentOverrideStacks->getCount()) return nullptr;
  return static_cast<igNodeList*>(traversal->_segmentOverrideStacks->get(at));
}

}  // namespace

// Makes the name's entry at first use, then puts the graph on top of its stack. Lookup ignores
// case, so Arm and arm share one stack; a null name counts as the empty one.
void igCommonTraversal::pushSegmentOverride(const char* name, igNode* graph) {
  if (!_segmentOverrideNames || !_segmentOverrideStacks) return;
  if (!name) name = "";
  bool found = false;
  const int at = findSegmentName(_segmentOverrideNames, name, found);
  if (!found) {
    igStringObj* text = igStringObj::instantiateFromPool(getMemoryPool());
    igNodeList* graphs = igNodeList::instantiateFromPool(getMemoryPool());
    // If either object could not be made, neither list changes, which keeps their indices matched.
    if (!text || !graphs) {
      igObject::releaseIfSet(text);
      igObject::releaseIfSet(graphs);
      return;
    }
    text->set(name);
    // The lists take over the references the new objects came with.
    igObject* entries[2] = {text, graphs};
    // Both insertions use the position from the search, so the names stay sorted and each stack
    // keeps its name's index.
    _segmentOverrideNames->insertAt(at, 1, &entries[0]);
    _segmentOverrideStacks->insertAt(at, 1, &entries[1]);
  }
  if (auto* graphs = static_cast<igNodeList*>(_segmentOverrideStacks->get(at))) graphs->append(graph);
}

// Removing the last graph leaves the name with an empty stack, which a later push finds and fills
// again. Null when there is nothing to pop.
igNode* igCommonTraversal::popSegmentOverride(const char* name) {
  igNodeList* graphs = segmentStack(this, name);
  if (!graphs || graphs->getCount() == 0) return nullptr;
  // The graph outlives its entry: its owner (an appearance) holds it too.
  auto* graph = static_cast<igNode*>(graphs->get(graphs->getCount() - 1));
  graphs->removeLast();
  return graph;
}

// Reads the top without removing it, so the graph pushed last wins. A name whose graphs were all
// popped answers like one never pushed.
igNode* igCommonTraversal::getSegmentOverride(const char* name) {
  if (!name || !*name) return nullptr;
  igNodeList* graphs = segmentStack(this, name);
  if (!graphs || graphs->getCount() == 0) return nullptr;
  return static_cast<igNode*>(graphs->get(graphs->getCount() - 1));
}

namespace {

// The `_mode` bits a sort kind sets or clears, and the bit it is tested by.
struct SortKindBits {
  int changed;
  int tested;
};

// False for an unknown kind; `bits` is then left unset and must not be read.
bool sortKindBits(int kind, SortKindBits& bits) {
  switch (kind) {
    case igCommonTraversal::kSortFirst:
      bits = {igSorter::kSortFirst, igSorter::kSortFirst};
      return true;
    case igCommonTraversal::kSortOpaque:
      // Opaque and transparent sorting both change kSortLowBits, so those bits cannot tell which
      // kind is on; the test uses the kind's own bit.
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
  // Without a sorter, or with an unknown kind, the call has no effect.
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
