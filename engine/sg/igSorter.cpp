/*
 * Collects geometry with the state it is drawn in and turns it into display lists, leaving out
 * state the stacks show as already written. Geometry goes straight into the output or into render
 * packages, filed as opaque, transparent, first or inside an open compound. A call to sort orders
 * the packages through index lists, emits each group and links the results into _dlist; further
 * calls answer the same list until reset starts a new round. Emission records what was written on
 * the manager's stacks and in _prevList, so each group continues from the state the one before it
 * left.
 */
#include "engine/sg/igSorter.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igRenderPackageOrder.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgListAppend.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* igSorter::getDISTANCE_SORT_MODEMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(DISTANCE_SORT_DEFAULT),
      IG_ENUMERATOR(DISTANCE_SORT_Z),
  };
  // Made on the first call; later calls answer the same object.
  if (!kept) kept = igMetaEnum::create("DISTANCE_SORT_MODE", rows);
  return kept;
}

// Constructed fields are made with the sorter, which is why much of the code below uses them
// without a null test. _cachedPackage is uncounted: it points at a package of the pool and has to
// be cleared before the pool hands that package out again.
IG_FIELDS(igSorter) = {
    IG_FIELD(igObjectRefMetaField, _dlist).constructed(),
    IG_FIELD(igObjectRefMetaField, _dlistInFirst).constructed(),
    IG_FIELD(igObjectRefMetaField, _dlistFirst).constructed(),
    IG_FIELD(igObjectRefMetaField, _dlistOpaque).constructed(),
    IG_FIELD(igObjectRefMetaField, _dlistTransp).constructed(),
    IG_FIELD(igIntMetaField, _mode),
    IG_FIELD(igObjectRefMetaField, _renderPackagePool).constructed(),
    IG_FIELD(igObjectRefMetaField, _tmpAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _transpPackages).constructed(),
    IG_FIELD(igObjectRefMetaField, _opaquePackages).constructed(),
    IG_FIELD(igObjectRefMetaField, _firstPackages).constructed(),
    IG_FIELD(igObjectRefMetaField, _lightAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _firstAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _transpAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _opaqueAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _firstPackageIndices).constructed(),
    IG_FIELD(igObjectRefMetaField, _transpPackageIndices).constructed(),
    IG_FIELD(igObjectRefMetaField, _opaquePackageIndices).constructed(),
    IG_FIELD(igObjectRefMetaField, _depthWriteDisable).constructed(),
    IG_FIELD(igObjectRefMetaField, _cullFaceFront).constructed(),
    IG_FIELD(igObjectRefMetaField, _cullFaceBack).constructed(),
    IG_FIELD(igIntMetaField, _transparencyDrawMode),
    IG_FIELD(igObjectRefMetaField, _emptyRenderPackage).constructed(),
    IG_FIELD(igObjectRefMetaField, _emptyRenderPackageList).constructed(),
    IG_FIELD(igObjectRefMetaField, _emptyRenderPackageIndices).constructed(),
    IG_FIELD(igObjectRefMetaField, _lastEmptyRenderPackageAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _firstEmptyRenderPackageAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _transpEmptyRenderPackageAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _opaqueEmptyRenderPackageAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _emptyGeometry).constructed(),
    IG_FIELD(igObjectRefMetaField, _curList).constructed(),
    IG_FIELD(igObjectRefMetaField, _prevList).constructed(),
    IG_FIELD(igBoolMetaField, _isCompoundPackageOpen),
    IG_FIELD(igBoolMetaField, _isCompoundPackageTransparent),
    IG_FIELD(igBoolMetaField, _isCompoundPackageFirst),
    IG_FIELD(igObjectRefMetaField, _compoundPackage),
    IG_FIELD(igIntMetaField, _compoundPackageNestCount),
    IG_FIELD(igObjectRefMetaField, _cachedPackage).uncounted(),
    IG_FIELD(igBoolMetaField, _outputCreated),
    IG_FIELD(igEnumMetaField, _distanceMode).metaEnum(&igSorter::getDISTANCE_SORT_MODEMetaEnum, DISTANCE_SORT_DEFAULT),
    IG_FIELD(igBoolMetaField, _printOutputState).transient(),
};
IG_DEFINE_META(igSorter, igObject, .fields = &igSorter::_fields, .libraryGuard = &igSgLibraryGuard)

namespace {

void emptyDisplayList(Attrs::igDisplayListAttr* list) {
  if (list && list->_contents) list->_contents->setCount(0, 4);
}

// The list takes no reference, so an attribute put in it must be kept alive elsewhere for as long
// as the list is in use.
void appendUncounted(Attrs::igNonRefCountedAttrList* list, igObject* object) {
  if (list) igAppendElement(list, object);
}

void appendTo(Attrs::igDisplayListAttr* list, igObject* object) {
  if (list) appendUncounted(list->_contents, object);
}

void appendAll(Attrs::igNonRefCountedAttrList* list, const igObjectList* attrs) {
  if (list && attrs) igAppendElements(list, attrs->getCount(), attrs->getData());
}

void emptyList(igDataList* list) {
  if (list) list->setCount(0, 4);
}

int* intData(igIntList* list) { return static_cast<int*>(list->getData()); }

// The default of the class's first stack; null when it has none.
Attrs::igAttr* defaultOf(igAttrStackManager* manager, igMetaObject* meta) {
  igAttrStack* stack = manager ? manager->getAttrStack(meta) : nullptr;
  return stack ? stack->_default : nullptr;
}

// The attribute in force on the class's first stack; null when empty.
Attrs::igAttr* pushedOn(igAttrStackManager* manager, igMetaObject* meta) {
  return manager ? manager->getPushed(meta) : nullptr;
}

// The stack an emitted state attribute belongs to: a light state the one of
// its light's slot.
int stateStackIndex(igAttrStackManager* manager, Attrs::igAttr* attr) {
  if (attr->isOfType(Attrs::igLightStateAttr::_Meta)) {
    const int first = manager->getLightStateStackIndex();
    const int slot = manager->getLightSlot(static_cast<Attrs::igLightStateAttr*>(attr)->_light);
    // With the light states starting at stack 10 and the light in slot 2, the answer is stack 12.
    // If either number is unknown there is no stack.
    return first == igAttrStackManager::kNoStack || slot == igAttrStackManager::kNoStack ? igAttrStackManager::kNoStack
                                                                                         : first + slot;
  }
  return manager->getStackIndex(attr);
}

// The sorts work on these indices and the packages stay where they were collected: three packages
// start as 0, 1, 2, and an order of 2, 0, 1 emits the third one first.
void fillIdentityOrder(igIntList* order, int count) {
  order->setCount(count, igIntList::kElementSize);
  int* indices = intData(order);
  for (int i = 0; i < count; ++i) indices[i] = i;
}

}  // namespace

void igSorter::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  // The links and settings below are for a new sorter; one read from a file keeps what the file
  // gave it.
  if (fromFile) return;

  for (Attrs::igDisplayListAttr* output : {_dlist, _dlistInFirst, _dlistFirst, _dlistOpaque, _dlistTransp})
    emptyDisplayList(output);
  // These two lists are linked while still empty and filled later. Because _dlistInFirst stands
  // here, right behind the lights, the first group is drawn ahead of the rest although sort emits
  // it last.
  appendTo(_dlist, _lightAttrs);
  appendTo(_dlist, _dlistInFirst);
  if (_depthWriteDisable) _depthWriteDisable->setEnabled(false);
  // The two cull states are set up once here and then inserted around geometry by drawTwoSided.
  if (_cullFaceFront) {
    _cullFaceFront->setMode(Gfx::IG_GFX_CULL_FACE_MODE_FRONT);
    _cullFaceFront->setEnabled(true);
  }
  if (_cullFaceBack) {
    _cullFaceBack->setMode(Gfx::IG_GFX_CULL_FACE_MODE_BACK);
    _cullFaceBack->setEnabled(true);
  }
  // The empty package is emitted like any other, so its cached state has to point at its own state
  // list, which stays without attributes. The order list below holds its one index, 0.
  if (_emptyRenderPackage) {
    _emptyRenderPackage->_cachedStateAttrs = _emptyRenderPackage->_stateAttrs;
    if (_emptyRenderPackageList) {
      igObject* package = _emptyRenderPackage;
      _emptyRenderPackageList->appendArray(1, &package);
    }
  }
  if (_emptyRenderPackageIndices) {
    const int first = 0;
    _emptyRenderPackageIndices->setCount(0, igIntList::kElementSize);
    _emptyRenderPackageIndices->appendArray(1, &first);
  }
}

void igSorter::setCompoundPackage(igRenderPackage* package) {
  // The new reference is taken before the old one is dropped, so that passing the current package
  // again cannot free it.
  addRefIfSet(package);
  releaseIfSet(_compoundPackage);
  _compoundPackage = package;
}

// This list and the two below are filled by sort when the mode has kSortFirst, kSortOpaque or
// kSortTransparent respectively; otherwise the group is linked into the main list.
Attrs::igDisplayListAttr* igSorter::getFirstDisplayList() { return _dlistFirst; }

Attrs::igDisplayListAttr* igSorter::getOpaqueDisplayList() { return _dlistOpaque; }

Attrs::igDisplayListAttr* igSorter::getTransparentDisplayList() { return _dlistTransp; }

void igSorter::reset() {
  // A compound left open is dropped; its opens and closes stay counted.
  _isCompoundPackageOpen = false;
  setCompoundPackage(nullptr);
  _outputCreated = false;
  for (igRenderPackageList* packages : {_firstPackages, _opaquePackages, _transpPackages}) emptyList(packages);
  if (_renderPackagePool) {
    // Members of a compound are pool packages themselves, so the lists that name them are emptied
    // before the pool takes all packages back.
    for (int i = 0; i < _renderPackagePool->getCount(); ++i)
      emptyList(static_cast<igRenderPackage*>(_renderPackagePool->get(i))->_theMass);
    _renderPackagePool->releaseAll();
  }
  for (Attrs::igDisplayListAttr* output :
       {_firstAttrs, _transpAttrs, _opaqueAttrs, _lastEmptyRenderPackageAttrs, _firstEmptyRenderPackageAttrs,
        _opaqueEmptyRenderPackageAttrs, _lightAttrs, _dlist, _dlistInFirst, _dlistFirst, _dlistOpaque, _dlistTransp})
    emptyDisplayList(output);
  // Emptying _dlist removed its two standing links as well; they go back in the same order as in
  // userInitialize.
  appendTo(_dlist, _lightAttrs);
  appendTo(_dlist, _dlistInFirst);
  emptyList(_curList);
  emptyList(_prevList);
  // The pool may now give this package to other geometry, and addGeometry would otherwise append
  // to it as if it still held the last state.
  _cachedPackage = nullptr;
}

// --- Collecting ----------------------------------------------------------------------

igRenderPackage* igSorter::takePackage() {
  auto* package = static_cast<igRenderPackage*>(_renderPackagePool->acquire(igRenderPackage::_Meta));
  if (!package) return nullptr;
  // A package from the pool may still carry its former contents, so they are cleared here. The
  // cached state points at the package's own list until addGeometry lets it share another
  // package's.
  emptyList(package->_stateAttrs);
  emptyList(package->_geomAttrs);
  emptyList(package->_theMass);
  package->_cachedStateAttrs = package->_stateAttrs;
  package->_sortingCache = nullptr;
  package->_distance = 0.0f;
  return package;
}

// Files one geometry node under the state now on the stacks. It is written out directly, joins the
// package of the geometry before it, or gets a package of its own. A given centre is used as it
// is, without the model-view matrix, so it must already be in eye space.
void igSorter::addGeometry(igGeometry* node, igAttrStackManager* manager, const Math::igVec3f* centre) {
  if (!node || !manager) return;
  bool transparent = false;
  if (_mode & kAllTransparent) {
    transparent = true;
  } else if (_mode & (kCollectTransparent | kTransparentFarToNear | kTransparentByKey)) {
    // The blend state is consulted when the mode treats transparent geometry apart. With none of
    // these bits, or with no blend attribute in force, the geometry counts as opaque.
    igAttrStack* blend = manager->getAttrStack(Attrs::igBlendStateAttr::_Meta);
    Attrs::igAttr* current = blend ? blend->getCurrent() : nullptr;
    transparent = current && static_cast<Attrs::igBlendStateAttr*>(current)->_enabled;
  }

  const int opaqueBits = kCollectOpaque | kOpaqueNearToFar | kOpaqueByKeyCoherent | kOpaqueByKeyThenNear;
  // Opaque geometry that no mode bit collects keeps its submission order and lands in _dlist
  // before the groups that sort appends. An open compound rules this out, because its members have
  // to be emitted together.
  if (!(_mode & opaqueBits) && !_isCompoundPackageOpen && !transparent) {
    // The pending changes must go in ahead of the geometry, since the list is read in order and
    // they are the state it is drawn with.
    flushPending(manager);
    appendAll(_dlist->_contents, node->_attributes);
    return;
  }

  // Besides saving work, this decides whether geometry may be merged: a package has a single
  // distance, so geometry that is sorted by distance needs a package of its own.
  const bool needsDistance =
      (_mode & (kOpaqueNearToFar | kOpaqueByKeyThenNear)) || (transparent && (_mode & kTransparentFarToNear));
  igRenderPackage* package;
  if (!manager->_stackChanged && _cachedPackage) {
    // The state is the last package's: without distances that package draws
    // this geometry too; with them a new package shares its state list.
    if (!needsDistance) {
      appendAll(_cachedPackage->_geomAttrs, node->_attributes);
      return;
    }
    package = takePackage();
    if (!package) return;
    package->_cachedStateAttrs = _cachedPackage->_cachedStateAttrs;
    package->_sortingCache = _cachedPackage->_sortingCache;
  } else {
    package = takePackage();
    if (!package) return;
    package->_sortingCache = pushedOn(manager, Attrs::igTextureBindAttr::_Meta);
    // The list holds the changes counted from the root, not from the package before, so it stays
    // right wherever sorting moves the package. The texture binding in force, or null, has become
    // its sort key.
    manager->getChangesFromRoot(package->_stateAttrs);
  }
  appendAll(package->_geomAttrs, node->_attributes);
  _cachedPackage = package;

  if (needsDistance) {
    // The distance is stored squared, which gives the same order without a square root. A centre
    // at (3, 0, -4) stores 25, or 16 under DISTANCE_SORT_Z. A node without a bound is measured
    // from its local origin.
    Math::igVec3f eye(0.0f, 0.0f, 0.0f);
    if (centre) {
      eye = *centre;
    } else {
      if (node->_bound) Math::igVolume::getCenter(node->_bound, eye);
      if (Attrs::igAttr* top = pushedOn(manager, Attrs::igModelViewMatrixAttr::_Meta)) {
        // The transform writes into eye, so its input is copied first.
        const Math::igVec3f local = eye;
        Math::igVec3f::transformPoint(eye, local, static_cast<Attrs::igModelViewMatrixAttr*>(top)->_m);
      }
    }
    package->_distance =
        _distanceMode == DISTANCE_SORT_Z ? eye.z * eye.z : eye.x * eye.x + eye.y * eye.y + eye.z * eye.z;
  }

  igObject* entry = package;
  // A member is listed in its compound alone and is not sorted by itself. Its own transparency
  // does not matter here, as the compound's flags choose the group.
  if (_isCompoundPackageOpen && _compoundPackage)
    _compoundPackage->_theMass->appendArray(1, &entry);
  else
    (transparent ? _transpPackages : _opaquePackages)->appendArray(1, &entry);
}

void igSorter::addDrawAttr(Attrs::igAttr* attr, igAttrStackManager* manager) {
  if (!attr || !_emptyGeometry || !_emptyGeometry->_attributes) return;
  // The attribute travels in the shared empty geometry node, so it passes through the same modes,
  // packages and compounds as real geometry.
  _emptyGeometry->_attributes->append(attr);
  addGeometry(_emptyGeometry, manager);
  // addGeometry copies the entries and not the list itself, so the node can be emptied for the
  // next call.
  _emptyGeometry->_attributes->clear();
}

void igSorter::addLightSet(igLightSet* lightSet, igAttrStackManager* manager) {
  if (!lightSet || !manager) return;
  igAttrStack* modelView = manager->getAttrStack(Attrs::igModelViewMatrixAttr::_Meta);
  // The matrix goes in ahead of the lights, so that a reader of the list has it in force when it
  // reaches them.
  if (modelView && modelView->getCurrent()) appendTo(_lightAttrs, modelView->getCurrent());
  if (lightSet->_lights) appendAll(_lightAttrs->_contents, lightSet->_lights);
}

void igSorter::beginCompound(bool transparent, bool first) {
  // Nested compounds merge into the outermost, whose flags decide the group. The count goes up
  // even when no package can be had, so that each endCompound still finds its partner.
  if (++_compoundPackageNestCount > 1) return;
  igRenderPackage* package = takePackage();
  if (!package) return;
  setCompoundPackage(package);
  _isCompoundPackageOpen = true;
  _isCompoundPackageTransparent = transparent || (_mode & kAllTransparent);
  _isCompoundPackageFirst = first;
}

void igSorter::endCompound() {
  // An end without a begin is ignored, which keeps the count from going below zero.
  if (_compoundPackageNestCount <= 0) return;
  if (--_compoundPackageNestCount > 0 || !_isCompoundPackageOpen) return;
  _isCompoundPackageOpen = false;
  igRenderPackage* compound = _compoundPackage;
  // A compound that received no members is dropped here and reaches no group.
  if (compound && compound->_theMass->getCount() > 0) {
    emptyList(compound->_stateAttrs);
    emptyList(compound->_geomAttrs);
    // Sorting sees the compound as one package with the key and distance of its first member,
    // while the members keep the order in which they were added.
    const auto* lead = static_cast<igRenderPackage*>(compound->_theMass->get(0));
    compound->_sortingCache = lead->_sortingCache;
    compound->_distance = lead->_distance;
    // Transparent takes precedence over first: a compound opened with both flags goes to the
    // transparent group.
    igRenderPackageList* group =
        _isCompoundPackageTransparent ? _transpPackages : (_isCompoundPackageFirst ? _firstPackages : _opaquePackages);
    igObject* entry = compound;
    group->appendArray(1, &entry);
  }
  setCompoundPackage(nullptr);
}

void igSorter::flushPending(igAttrStackManager* manager) {
  // A list handed out has been read: changes made after it (a set-up pass
  // run after the frame) stay pending, so that the stacks do not take them
  // for what the next list's reader holds.
  if (_outputCreated) return;
  if (manager && _dlist) manager->appendIncrementalChanges(_dlist->_contents);
}

// --- Output --------------------------------------------------------------------------

void igSorter::emitPackage(igRenderPackage* package, EmittedState& emitted, Attrs::igDisplayListAttr* out,
                           igAttrStackManager* manager) {
  // A compound writes nothing of its own. Its members share the caller's record of the emitted
  // state, so neighbours with the same state list do not write it twice.
  if (package->_theMass && package->_theMass->getCount() > 0) {
    for (int i = 0; i < package->_theMass->getCount(); ++i)
      emitPackage(static_cast<igRenderPackage*>(package->_theMass->get(i)), emitted, out, manager);
    return;
  }
  Attrs::igNonRefCountedAttrList* state = package->_cachedStateAttrs;
  // State lists are compared by address: packages that share one list write it once and then just
  // their geometry. The flag covers the first package of a group, which has none before it to
  // compare with.
  if (!emitted.any || state != emitted.list) {
    emitted.any = true;
    emitted.list = state;
    for (int i = 0; state && i < state->getCount(); ++i) {
      auto* attr = static_cast<Attrs::igAttr*>(state->get(i));
      const int index = stateStackIndex(manager, attr);
      igAttrStack* stack = index == igAttrStackManager::kNoStack ? nullptr : manager->_attrStacks->getStack(index);
      // Without a stack there is no record of what was last written, so the attribute is written
      // each time.
      if (!stack) {
        appendTo(out, attr);
        continue;
      }
      // The index remembers that this state sets the stack, and the mark on the next line lets the
      // loop over the previous state recognise it.
      _curList->appendArray(1, &index);
      stack->_cachedRenderPackage = package;
      // The last attribute written is kept on the stack itself, so a repeat is left out even when
      // it comes from another state list or group.
      if (stack->_lastFlushedAttr != attr) {
        appendTo(out, attr);
        stack->_lastFlushedAttr = attr;
      }
    }
    // Stacks the previous state set and this one leaves return to their
    // defaults.
    const int* previous = intData(_prevList);
    for (int i = 0; i < _prevList->getCount(); ++i) {
      igAttrStack* stack = manager->_attrStacks->getStack(previous[i]);
      // If the previous state set stacks 2 and 5 and this one sets 5 and 7, stack 5 carries this
      // package's mark and is skipped, 2 gets its default back, and 7 is not in the previous list.
      // A stack already at its default needs no write.
      if (stack->_cachedRenderPackage == package || stack->_lastFlushedAttr == stack->_default) continue;
      appendTo(out, stack->_default);
      stack->_lastFlushedAttr = stack->_default;
    }
    // The stacks of this state become the previous ones by exchanging the two lists. They outlast
    // the group, so the next group's first package can undo what this one leaves set.
    std::swap(_curList, _prevList);
    emptyList(_curList);
  }
  if (package->_geomAttrs && package->_geomAttrs->getCount() > 0)
    out->_contents->appendArray(package->_geomAttrs->getCount(), package->_geomAttrs->getData());
}

void igSorter::emitGroup(igRenderPackageList* packages, igIntList* order, Attrs::igDisplayListAttr* out,
                         igAttrStackManager* manager) {
  // Each group starts a new record, so its first package has its state checked against the stacks
  // again.
  EmittedState emitted;
  const int* indices = intData(order);
  for (int i = 0; i < order->getCount(); ++i) {
    if (indices[i] < 0 || indices[i] >= packages->getCount()) continue;
    emitPackage(static_cast<igRenderPackage*>(packages->get(indices[i])), emitted, out, manager);
  }
}

// The empty package sets no attribute, so emitting it returns the stacks in _prevList to their
// defaults and leaves that list empty. A second closing straight after it writes nothing.
void igSorter::emitClosing(Attrs::igDisplayListAttr* out, igAttrStackManager* manager) {
  emitGroup(_emptyRenderPackageList, _emptyRenderPackageIndices, out, manager);
}

void igSorter::sortOpaque(igAttrStackManager* manager) {
  const int count = _opaquePackages->getCount();
  // The order survives reset. With an unchanged package count it is the starting point again, so
  // the exchange sort has little to do when successive frames are alike; a different count starts
  // over from the identity.
  const bool kept = _opaquePackageIndices->getCount() == count;
  if (!kept) fillIdentityOrder(_opaquePackageIndices, count);
  int* indices = intData(_opaquePackageIndices);
  // The first matching bit decides: coherent key order, then near to far, then key with distance.
  // With none of them the order stays as it is.
  if (_mode & kOpaqueByKeyCoherent) {
    if (kept)
      igExchangeSortPackages(indices, count, _opaquePackages, &igCompareKeyAscending);
    else
      igQuickSortPackages(indices, count, _opaquePackages, &igCompareKeyAscending);
  } else if (_mode & kOpaqueNearToFar) {
    igQuickSortPackages(indices, count, _opaquePackages, &igCompareNearToFar);
  } else if (_mode & kOpaqueByKeyThenNear) {
    igQuickSortPackages(indices, count, _opaquePackages, &igCompareKeyDescendingThenNear);
  }
  emitGroup(_opaquePackages, _opaquePackageIndices, _opaqueAttrs, manager);
  // A separate opaque list has to stand alone, so it gets the lights, the group, its own closing
  // state and the default clear attribute. Linked into _dlist instead, the group leaves its state
  // for the next emission to undo.
  if (_mode & kSortOpaque) {
    emitClosing(_opaqueEmptyRenderPackageAttrs, manager);
    emptyDisplayList(_dlistOpaque);
    for (igObject* part : {static_cast<igObject*>(_lightAttrs), static_cast<igObject*>(_opaqueAttrs),
                           static_cast<igObject*>(_opaqueEmptyRenderPackageAttrs)})
      appendTo(_dlistOpaque, part);
    if (Attrs::igAttr* clear = defaultOf(manager, Attrs::igClearAttr::_Meta)) appendTo(_dlistOpaque, clear);
  } else {
    appendTo(_dlist, _opaqueAttrs);
  }
}

// Rewrites the transparent list so that each geometry attribute is drawn twice, first with the
// front cull mode and then with the back one. A list of C, G becomes C, front, G, back, G, C,
// where C is a cull attribute and G a geometry.
void igSorter::drawTwoSided(igAttrStackManager* manager) {
  Attrs::igNonRefCountedAttrList* contents = _transpAttrs->_contents;
  // The entries are copied out first because the list is rebuilt in place.
  _tmpAttrs->setCount(0, 4);
  if (contents->getCount() > 0) _tmpAttrs->appendArray(contents->getCount(), contents->getData());
  contents->setCount(0, 4);
  // Starts as the default and follows each cull attribute met, so that what comes after a doubled
  // geometry finds the cull state it would have had.
  igObject* cullFace = defaultOf(manager, Attrs::igCullFaceAttr::_Meta);
  for (int i = 0; i < _tmpAttrs->getCount(); ++i) {
    igObject* attr = _tmpAttrs->get(i);
    if (attr->isOfType(Attrs::igCullFaceAttr::_Meta)) {
      cullFace = attr;
      appendUncounted(contents, attr);
    } else if (attr->isOfType(Attrs::igGeometryAttr2::_Meta)) {
      for (igObject* part : {static_cast<igObject*>(_cullFaceFront), attr, static_cast<igObject*>(_cullFaceBack), attr})
        appendUncounted(contents, part);
      if (cullFace) appendUncounted(contents, cullFace);
    } else {
      appendUncounted(contents, attr);
    }
  }
  _tmpAttrs->setCount(0, 4);
}

void igSorter::sortTransparent(igAttrStackManager* manager) {
  // Unlike the opaque order, this one starts from the identity each time, so the last frame's
  // order has no influence.
  fillIdentityOrder(_transpPackageIndices, _transpPackages->getCount());
  int* indices = intData(_transpPackageIndices);
  const int count = _transpPackages->getCount();
  if (_mode & kTransparentFarToNear)
    igQuickSortPackages(indices, count, _transpPackages, &igCompareFarToNear);
  else if (_mode & kTransparentByKey)
    igQuickSortPackages(indices, count, _transpPackages, &igCompareKeyAscending);

  // Mode 0 draws the group plainly, 1 turns depth writes off around it, 2 draws it two-sided and 3
  // does both. For any other value the group is not emitted.
  const int drawMode = _transparencyDrawMode;
  if (drawMode >= 0 && drawMode <= 3) {
    const bool depthBracket = drawMode == 1 || drawMode == 3;
    emitGroup(_transpPackages, _transpPackageIndices, _transpAttrs, manager);
    if (drawMode >= 2) drawTwoSided(manager);
    if (depthBracket) {
      igObject* off = _depthWriteDisable;
      // Put in front once the group is complete, so that it covers all of it; the default depth
      // write state goes behind the group to end the effect.
      _transpAttrs->_contents->insertAt(0, 1, &off);
      if (Attrs::igAttr* depthWrite = defaultOf(manager, Attrs::igDepthWriteStateAttr::_Meta))
        appendTo(_transpAttrs, depthWrite);
    }
  }
  emitClosing(_lastEmptyRenderPackageAttrs, manager);
  if (_mode & kSortTransparent) {
    emptyDisplayList(_dlistTransp);
    for (igObject* part : {static_cast<igObject*>(_lightAttrs), static_cast<igObject*>(_transpAttrs),
                           static_cast<igObject*>(_lastEmptyRenderPackageAttrs)})
      appendTo(_dlistTransp, part);
    if (Attrs::igAttr* clear = defaultOf(manager, Attrs::igClearAttr::_Meta)) appendTo(_dlistTransp, clear);
  } else {
    // The closing state is not linked here, because sort appends it to _dlist after either branch.
    appendTo(_dlist, _transpAttrs);
  }
}

void igSorter::sortFirst(igAttrStackManager* manager) {
  // These packages are not sorted; they are drawn in the order in which they were collected.
  fillIdentityOrder(_firstPackageIndices, _firstPackages->getCount());
  emitGroup(_firstPackages, _firstPackageIndices, _firstAttrs, manager);
  emitClosing(_firstEmptyRenderPackageAttrs, manager);
  if (_mode & kSortFirst) {
    emptyDisplayList(_dlistFirst);
    for (igObject* part : {static_cast<igObject*>(_lightAttrs), static_cast<igObject*>(_firstAttrs),
                           static_cast<igObject*>(_firstEmptyRenderPackageAttrs)})
      appendTo(_dlistFirst, part);
    if (Attrs::igAttr* clear = defaultOf(manager, Attrs::igClearAttr::_Meta)) appendTo(_dlistFirst, clear);
  } else {
    // The closing list goes in at the group's end, because the rest of _dlist is read after this
    // group and must not start with its state.
    appendTo(_firstAttrs, _firstEmptyRenderPackageAttrs);
    appendTo(_dlistInFirst, _firstAttrs);
  }
}

Attrs::igDisplayListAttr* igSorter::sort(igAttrStackManager* manager) {
  if (_outputCreated) return _dlist;
  // Has to come before the flag is set, since flushPending writes nothing once the output counts
  // as created.
  flushPending(manager);
  _outputCreated = true;
  if (!manager) return _dlist;

  if ((_mode & (kOpaqueNearToFar | kOpaqueByKeyCoherent | kOpaqueByKeyThenNear)) || _opaquePackages->getCount() > 0)
    sortOpaque(manager);
  // Both branches write the closing state into _lastEmptyRenderPackageAttrs, which is then linked
  // behind the groups.
  if ((_mode & (kCollectTransparent | kTransparentFarToNear)) || _transpPackages->getCount() > 0)
    sortTransparent(manager);
  else
    emitClosing(_lastEmptyRenderPackageAttrs, manager);
  appendTo(_dlist, _lastEmptyRenderPackageAttrs);
  if (Attrs::igAttr* clear = defaultOf(manager, Attrs::igClearAttr::_Meta)) appendTo(_dlist, clear);
  sortFirst(manager);
  return _dlist;
}

}  // namespace Gap::Sg
