/*
 * Dispatches volume operations through function tables indexed by the classes of the operands.
 * createTables makes the tables and installs indexVolumeClass as a listener; for each new direct
 * subclass of igVolume that listener assigns an index and appends cells holding default functions.
 * The class can then replace its defaults through the setters, which do nothing if called before
 * it is indexed. A dispatch call turns each operand's class into an index, fetches the cell and
 * calls it, falling back to the default when there is no index. releaseTables ends this by
 * dropping the tables.
 */
#include "engine/math/igVolume.h"

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igVolumeFunctionLists.h"
#include "engine/math/igVolumeLists.h"

namespace Gap::Math {

// Two hooks with opposite jobs: the initializer builds the tables, while the field setup only
// queues their release as a core callback.
IG_DEFINE_META(igVolume, Core::igObject, .abstract = true, .fieldSetup = &igVolume::addCleanup,
               .initializer = &igVolume::createTables, .libraryGuard = &igRegisterMathModule)

igRayIntersectionFunctionList* igVolume::_rayIntersectionFunctions = nullptr;
igExtendByRayFunctionList* igVolume::_extendByRayFunctions = nullptr;
igContainsRayFunctionList* igVolume::_containsRayFunctions = nullptr;
igExtendByVecFunctionList* igVolume::_extendByVecFunctions = nullptr;
igContainsVecFunctionList* igVolume::_containsVecFunctions = nullptr;
// Doubles as the record of how many classes are indexed: typeIndexOf and indexVolumeClass both
// read its count, so it has to grow together with the other tables.
igEmptyFunctionList* igVolume::_emptyFunctions = nullptr;
igIsEmptyFunctionList* igVolume::_isEmptyFunctions = nullptr;
igTransformFunctionList* igVolume::_transformFunctions = nullptr;
igGetCenterFunctionList* igVolume::_getCenterFunctions = nullptr;
igIntersectionFunctionList* igVolume::_intersectionFunctions = nullptr;
igExtendByFunctionList* igVolume::_extendByFunctions = nullptr;
igContainsFunctionList* igVolume::_containsFunctions = nullptr;

namespace {

// The defaults: queries answer "no" (is-empty answers "yes"), the others
// leave their operands alone.
int noIntersection(igVolume*, igVolume*) { return 0; }
void noExtendBy(igVolume*, igVolume*) {}
int noContains(igVolume*, igVolume*) { return 0; }
int noRayIntersection(igVolume*, igRay*) { return 0; }
void noExtendByRay(igVolume*, igRay*) {}
int noContainsRay(igVolume*, igRay*) { return 0; }
void noExtendByVec(igVolume*, const igVec3f&) {}
int noContainsVec(igVolume*, const igVec3f&) { return 0; }
void noTransform(igVolume*, const igMatrix44f&) {}
void noEmpty(igVolume*) {}
int alwaysEmpty(igVolume*) { return 1; }
void noCenter(igVolume*, igVec3f&) {}

constexpr int kCellSize = 4;

template <class F>
F* cells(Core::igDataList* table) {
  return static_cast<F*>(table->getData());
}

// F comes from the argument and the table arrives as a plain igDataList, so nothing here checks
// that the two belong together; the typed public setters ensure it. A null f would be stored as
// given, and dispatch calls cells without testing them, so callers must pass a real function.
template <class F>
void setCell(Core::igDataList* table, int cell, F f) {
  if (table && cell >= 0 && cell < table->getCount()) cells<F>(table)[cell] = f;
}

// The fallback covers a table that is not there, the -1 of a class without an index, and a table
// shorter than the index asks for. Callers can therefore call the result directly.
template <class F>
F getCell(Core::igDataList* table, int cell, F fallback) {
  if (!table || cell < 0 || cell >= table->getCount()) return fallback;
  return cells<F>(table)[cell];
}

// Yields -1 if either class has no index, which setCell ignores and getCell answers with its
// fallback. Order matters for different classes: indices (1, 2) give 2 x 4 - 1 = 7, while (2, 1)
// give 1 + 4 = 5.
int pairCellOf(Core::igMetaObject* a, Core::igMetaObject* b) {
  const int ia = igVolume::typeIndexOf(a);
  const int ib = igVolume::typeIndexOf(b);
  return ia < 0 || ib < 0 ? -1 : igVolume::pairCell(ia, ib);
}

// Grows a single-volume table to n cells, `from` to n - 1 holding f.
template <class F>
void growUnary(Core::igDataList* table, int from, int n, F f) {
  // If growth reports failure no cell is written, since the new range may not exist.
  if (table->setCountAndGrow(n, kCellSize) != 0) return;
  for (int i = from; i < n; ++i) cells<F>(table)[i] = f;
}

// Grows a pair table to n x n cells, from i x i on holding f.
template <class F>
void growPairs(Core::igDataList* table, int i, int n, F f) {
  if (table->setCountAndGrow(n * n, kCellSize) != 0) return;
  // Cells below i x i belong to pairs of classes indexed earlier and may already hold their
  // functions, so they are left alone. Going from i = 1 to n = 3 fills cells 1 to 8.
  for (int cell = i * i; cell < n * n; ++cell) cells<F>(table)[cell] = f;
}

// Takes the pointer by reference so that the static member itself becomes null and later lookups
// see the table as gone.
template <class T>
void releaseTable(T*& table) {
  Core::igObject::releaseIfSet(table);
  table = nullptr;
}

}  // namespace

// Accepts only a direct child of igVolume whose `_id` lies within both the table and the child
// list. The last test compares the child at that position with meta itself, so an `_id` that was
// not assigned by indexVolumeClass, yet happens to be in range, does not select another class's
// cells.
int igVolume::typeIndexOf(Core::igMetaObject* meta) {
  if (!meta || !_Meta || !_emptyFunctions || meta->_parent != _Meta) return -1;
  const int index = meta->_id;
  if (index < 0 || index >= _emptyFunctions->getCount() || index >= _Meta->getChildCount()) return -1;
  return _Meta->getChild(index) == meta ? index : -1;
}

// --- Registration -------------------------------------------------------------

void igVolume::createTables() {
  Core::igMemoryPool* pool = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleStatic);
  _rayIntersectionFunctions = igRayIntersectionFunctionList::instantiateFromPool(pool);
  _extendByRayFunctions = igExtendByRayFunctionList::instantiateFromPool(pool);
  _containsRayFunctions = igContainsRayFunctionList::instantiateFromPool(pool);
  _extendByVecFunctions = igExtendByVecFunctionList::instantiateFromPool(pool);
  _containsVecFunctions = igContainsVecFunctionList::instantiateFromPool(pool);
  _emptyFunctions = igEmptyFunctionList::instantiateFromPool(pool);
  _isEmptyFunctions = igIsEmptyFunctionList::instantiateFromPool(pool);
  _transformFunctions = igTransformFunctionList::instantiateFromPool(pool);
  _getCenterFunctions = igGetCenterFunctionList::instantiateFromPool(pool);
  _intersectionFunctions = igIntersectionFunctionList::instantiateFromPool(pool);
  _extendByFunctions = igExtendByFunctionList::instantiateFromPool(pool);
  _containsFunctions = igContainsFunctionList::instantiateFromPool(pool);
  // Installed after the tables exist, because indexVolumeClass grows all twelve but tests only
  // _emptyFunctions for null.
  Core::igMetaObject::addRegistrationListener(&indexVolumeClass);
}

void igVolume::addCleanup() { Core::igMetaObject::addCoreCallback(&releaseTables); }

// Once _emptyFunctions is null, typeIndexOf answers -1 for every class: setters then do nothing,
// getters hand out the defaults, and indexVolumeClass returns at once.
void igVolume::releaseTables() {
  releaseTable(_rayIntersectionFunctions);
  releaseTable(_extendByRayFunctions);
  releaseTable(_containsRayFunctions);
  releaseTable(_extendByVecFunctions);
  releaseTable(_containsVecFunctions);
  releaseTable(_emptyFunctions);
  releaseTable(_isEmptyFunctions);
  releaseTable(_transformFunctions);
  releaseTable(_getCenterFunctions);
  releaseTable(_intersectionFunctions);
  releaseTable(_extendByFunctions);
  releaseTable(_containsFunctions);
}

// Every direct subclass not yet indexed gets the next index and default
// cells: normally the one class that just completed; should several have
// been linked under igVolume meanwhile, each gets its own index rather than
// an unset one.
void igVolume::indexVolumeClass(Core::igMetaObject* meta) {
  // The listener also hears of classes that are not volumes, and of igVolume itself; these are
  // dropped here. A class derived from a volume class passes this test but adds no direct child,
  // so the count comparison below stops it.
  if (!_emptyFunctions || !meta || meta == _Meta || !meta->isOfType(_Meta)) return;
  const int n = _Meta->getChildCount();
  // Read once before any table grows, because growing _emptyFunctions changes this count and every
  // table must start filling from the same index.
  const int i = _emptyFunctions->getCount();
  if (i >= n) return;
  for (int j = i; j < n; ++j) _Meta->getChild(j)->_id = j;
  growUnary(_rayIntersectionFunctions, i, n, &noRayIntersection);
  growUnary(_extendByRayFunctions, i, n, &noExtendByRay);
  growUnary(_containsRayFunctions, i, n, &noContainsRay);
  growUnary(_extendByVecFunctions, i, n, &noExtendByVec);
  growUnary(_containsVecFunctions, i, n, &noContainsVec);
  growUnary(_transformFunctions, i, n, &noTransform);
  growUnary(_emptyFunctions, i, n, &noEmpty);
  growUnary(_isEmptyFunctions, i, n, &alwaysEmpty);
  growUnary(_getCenterFunctions, i, n, &noCenter);
  growPairs(_intersectionFunctions, i, n, &noIntersection);
  growPairs(_extendByFunctions, i, n, &noExtendBy);
  growPairs(_containsFunctions, i, n, &noContains);
}

// --- Cells ------------------------------------------------------------------------

void igVolume::setIntersectionFunction(Core::igMetaObject* a, Core::igMetaObject* b, igIntersectionFunction f) {
  // Sets the ordered pair only. For two different classes (b, a) is a separate cell, which keeps
  // its default until it is set too.
  setCell(_intersectionFunctions, pairCellOf(a, b), f);
}
void igVolume::setExtendByFunction(Core::igMetaObject* a, Core::igMetaObject* b, igExtendByFunction f) {
  setCell(_extendByFunctions, pairCellOf(a, b), f);
}
void igVolume::setContainsFunction(Core::igMetaObject* a, Core::igMetaObject* b, igContainsFunction f) {
  setCell(_containsFunctions, pairCellOf(a, b), f);
}
// For the single-volume tables the type index is itself the cell number, so no pair mapping is
// needed.
void igVolume::setRayIntersectionFunction(Core::igMetaObject* meta, igRayIntersectionFunction f) {
  setCell(_rayIntersectionFunctions, typeIndexOf(meta), f);
}
void igVolume::setExtendByRayFunction(Core::igMetaObject* meta, igExtendByRayFunction f) {
  setCell(_extendByRayFunctions, typeIndexOf(meta), f);
}
void igVolume::setContainsRayFunction(Core::igMetaObject* meta, igContainsRayFunction f) {
  setCell(_containsRayFunctions, typeIndexOf(meta), f);
}
void igVolume::setExtendByVecFunction(Core::igMetaObject* meta, igExtendByVecFunction f) {
  setCell(_extendByVecFunctions, typeIndexOf(meta), f);
}
void igVolume::setContainsVecFunction(Core::igMetaObject* meta, igContainsVecFunction f) {
  setCell(_containsVecFunctions, typeIndexOf(meta), f);
}
void igVolume::setTransformFunction(Core::igMetaObject* meta, igTransformFunction f) {
  setCell(_transformFunctions, typeIndexOf(meta), f);
}
void igVolume::setEmptyFunction(Core::igMetaObject* meta, igEmptyFunction f) {
  setCell(_emptyFunctions, typeIndexOf(meta), f);
}
void igVolume::setIsEmptyFunction(Core::igMetaObject* meta, igIsEmptyFunction f) {
  setCell(_isEmptyFunctions, typeIndexOf(meta), f);
}
void igVolume::setGetCenterFunction(Core::igMetaObject* meta, igGetCenterFunction f) {
  setCell(_getCenterFunctions, typeIndexOf(meta), f);
}

// The fallback is the same function that indexVolumeClass writes into new cells, so an unindexed
// class and an indexed one that set nothing behave alike.
igIntersectionFunction igVolume::getIntersectionFunction(Core::igMetaObject* a, Core::igMetaObject* b) {
  return getCell<igIntersectionFunction>(_intersectionFunctions, pairCellOf(a, b), &noIntersection);
}
igExtendByFunction igVolume::getExtendByFunction(Core::igMetaObject* a, Core::igMetaObject* b) {
  return getCell<igExtendByFunction>(_extendByFunctions, pairCellOf(a, b), &noExtendBy);
}
igContainsFunction igVolume::getContainsFunction(Core::igMetaObject* a, Core::igMetaObject* b) {
  return getCell<igContainsFunction>(_containsFunctions, pairCellOf(a, b), &noContains);
}
igRayIntersectionFunction igVolume::getRayIntersectionFunction(Core::igMetaObject* meta) {
  return getCell<igRayIntersectionFunction>(_rayIntersectionFunctions, typeIndexOf(meta), &noRayIntersection);
}
igContainsVecFunction igVolume::getContainsVecFunction(Core::igMetaObject* meta) {
  return getCell<igContainsVecFunction>(_containsVecFunctions, typeIndexOf(meta), &noContainsVec);
}
igExtendByVecFunction igVolume::getExtendByVecFunction(Core::igMetaObject* meta) {
  return getCell<igExtendByVecFunction>(_extendByVecFunctions, typeIndexOf(meta), &noExtendByVec);
}
igTransformFunction igVolume::getTransformFunction(Core::igMetaObject* meta) {
  return getCell<igTransformFunction>(_transformFunctions, typeIndexOf(meta), &noTransform);
}
igEmptyFunction igVolume::getEmptyFunction(Core::igMetaObject* meta) {
  return getCell<igEmptyFunction>(_emptyFunctions, typeIndexOf(meta), &noEmpty);
}
igGetCenterFunction igVolume::getGetCenterFunction(Core::igMetaObject* meta) {
  return getCell<igGetCenterFunction>(_getCenterFunctions, typeIndexOf(meta), &noCenter);
}

// --- Dispatch ----------------------------------------------------------------------

int igVolume::intersect(igVolume* a, igVolume* b) { return getIntersectionFunction(a->getMeta(), b->getMeta())(a, b); }
// Operand order selects the cell as well as the roles: a is the container. Both pointers are
// dereferenced for their class, so neither may be null.
int igVolume::contains(igVolume* a, igVolume* b) { return getContainsFunction(a->getMeta(), b->getMeta())(a, b); }
void igVolume::extendBy(igVolume* a, igVolume* b) { getExtendByFunction(a->getMeta(), b->getMeta())(a, b); }
int igVolume::intersectRay(igVolume* volume, igRay* ray) {
  return getRayIntersectionFunction(volume->getMeta())(volume, ray);
}
int igVolume::containsPoint(igVolume* volume, const igVec3f& point) {
  return getContainsVecFunction(volume->getMeta())(volume, point);
}
void igVolume::extendByPoint(igVolume* volume, const igVec3f& point) {
  getExtendByVecFunction(volume->getMeta())(volume, point);
}
void igVolume::extendByPoints(igVolume* volume, const igVec3f* points, int count) {
  // One lookup serves the whole run because the volume's class stays the same throughout. A count
  // of zero or less leaves the volume as it is.
  const igExtendByVecFunction extend = getExtendByVecFunction(volume->getMeta());
  for (int i = 0; i < count; ++i) extend(volume, points[i]);
}
void igVolume::transform(igVolume* volume, const igMatrix44f& m) { getTransformFunction(volume->getMeta())(volume, m); }
void igVolume::makeEmpty(igVolume* volume) { getEmptyFunction(volume->getMeta())(volume); }
// Callers should give center a value beforehand, since the default function does not write to it.
void igVolume::getCenter(igVolume* volume, igVec3f& center) { getGetCenterFunction(volume->getMeta())(volume, center); }

int igVolume::createVolumeTypeList(Core::igSmartPointer<igVolumeList>& out, Core::igMemoryPool* pool) {
  igVolumeList* list = igVolumeList::instantiateFromPool(pool);
  const int n = getClassMeta()->getChildCount();
  // Children are visited in the order from which indexVolumeClass took their indices, so list
  // positions and type indices match.
  for (int i = 0; i < n; ++i) {
    Core::igObject* volume = Core::igMetaObject::createInstance(_Meta->getChild(i), pool);
    list->append(volume);
    // Gives up the reference received from createInstance, leaving the list to keep the instance
    // alive.
    Core::igObject::releaseIfSet(volume);
  }
  // Passes the creation reference of the list to out, so no release follows here.
  out.adopt(list);
  return 0;
}

}  // namespace Gap::Math
