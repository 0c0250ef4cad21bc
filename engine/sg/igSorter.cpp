#include "engine/sg/igSorter.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* igSorter::getDISTANCE_SORT_MODEMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(DISTANCE_SORT_DEFAULT),
      IG_ENUMERATOR(DISTANCE_SORT_Z),
  };
  if (!kept) kept = igMetaEnum::create("DISTANCE_SORT_MODE", rows);
  return kept;
}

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

void appendUncounted(Attrs::igNonRefCountedAttrList* list, igObject* object) {
  if (list) list->appendArray(1, &object);
}

}  // namespace

void igSorter::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  if (fromFile) return;

  for (Attrs::igDisplayListAttr* output : {_dlist, _dlistInFirst, _dlistFirst, _dlistOpaque, _dlistTransp})
    emptyDisplayList(output);
  if (_dlist) {
    appendUncounted(_dlist->_contents, _lightAttrs);
    appendUncounted(_dlist->_contents, _dlistInFirst);
  }
  if (_depthWriteDisable) _depthWriteDisable->setEnabled(false);
  if (_cullFaceFront) {
    _cullFaceFront->setMode(Gfx::IG_GFX_CULL_FACE_MODE_FRONT);
    _cullFaceFront->setEnabled(true);
  }
  if (_cullFaceBack) {
    _cullFaceBack->setMode(Gfx::IG_GFX_CULL_FACE_MODE_BACK);
    _cullFaceBack->setEnabled(true);
  }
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

// The sort and the output are the drawing pass's; until it comes the sorter
// answers its (empty) output lists.
Attrs::igDisplayListAttr* igSorter::sort(igAttrStackManager*) {
  _outputCreated = true;
  return _dlist;
}

Attrs::igDisplayListAttr* igSorter::getFirstDisplayList() { return _dlistFirst; }

Attrs::igDisplayListAttr* igSorter::getOpaqueDisplayList() { return _dlistOpaque; }

Attrs::igDisplayListAttr* igSorter::getTransparentDisplayList() { return _dlistTransp; }

void igSorter::reset() {
  for (igRenderPackageList* packages : {_firstPackages, _opaquePackages, _transpPackages})
    if (packages) packages->setCount(0, 4);
  for (Attrs::igDisplayListAttr* output : {_dlistFirst, _dlistOpaque, _dlistTransp}) emptyDisplayList(output);
  if (_renderPackagePool) _renderPackagePool->releaseAll();
  _cachedPackage = nullptr;
  _outputCreated = false;
}

}  // namespace Gap::Sg
