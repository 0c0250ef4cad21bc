// The abstract bounding volume and the dispatch of volume operations.
//
// Volume classes add no virtual operations: each direct subclass of igVolume
// gets a volume type index (its position among igVolume's subclasses, in
// registration order, kept in its meta object's `_id`) and writes its
// functions into twelve tables, one cell per class (single-volume
// operations) or per ordered pair of classes (pair operations). The entry
// points below look the cell up from the operands' classes and call it.
//
// A pair (a, b) of type indices uses cell b x (b + 2) - a when a < b, else
// b + a x a: the pairs whose larger index is m fill cells m² to (m + 1)² - 1,
// so each newly indexed class appends one block.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Core {
class igDataList;
}

namespace Gap::Math {

class igVolume;
class igRay;
class igVolumeList;
class igIntersectionFunctionList;
class igExtendByFunctionList;
class igContainsFunctionList;
class igRayIntersectionFunctionList;
class igExtendByRayFunctionList;
class igContainsRayFunctionList;
class igExtendByVecFunctionList;
class igContainsVecFunctionList;
class igTransformFunctionList;
class igEmptyFunctionList;
class igIsEmptyFunctionList;
class igGetCenterFunctionList;

// Pair operations: intersect answers 0 or 1, contains 0 (disjoint), 1
// (partial) or 2 (the second wholly inside the first); extend-by grows the
// first volume to enclose the second.
using igIntersectionFunction = int (*)(igVolume* a, igVolume* b);
using igExtendByFunction = void (*)(igVolume* a, igVolume* b);
using igContainsFunction = int (*)(igVolume* a, igVolume* b);
// Single-volume operations.
using igRayIntersectionFunction = int (*)(igVolume* volume, igRay* ray);
using igExtendByRayFunction = void (*)(igVolume* volume, igRay* ray);
using igContainsRayFunction = int (*)(igVolume* volume, igRay* ray);
using igExtendByVecFunction = void (*)(igVolume* volume, const igVec3f& point);
using igContainsVecFunction = int (*)(igVolume* volume, const igVec3f& point);
using igTransformFunction = void (*)(igVolume* volume, const igMatrix44f& m);
using igEmptyFunction = void (*)(igVolume* volume);
using igIsEmptyFunction = int (*)(igVolume* volume);
using igGetCenterFunction = void (*)(igVolume* volume, igVec3f& center);

class igVolume : public Core::igObject {
  IG_DECLARE_META(igVolume)

 public:
  // --- Cell setters (called by each volume class once it has registered) ---
  // A cell outside the table (a class without a type index) is ignored.
  static void setIntersectionFunction(Core::igMetaObject* a, Core::igMetaObject* b, igIntersectionFunction f);
  static void setExtendByFunction(Core::igMetaObject* a, Core::igMetaObject* b, igExtendByFunction f);
  static void setContainsFunction(Core::igMetaObject* a, Core::igMetaObject* b, igContainsFunction f);
  static void setRayIntersectionFunction(Core::igMetaObject* meta, igRayIntersectionFunction f);
  static void setExtendByRayFunction(Core::igMetaObject* meta, igExtendByRayFunction f);
  static void setContainsRayFunction(Core::igMetaObject* meta, igContainsRayFunction f);
  static void setExtendByVecFunction(Core::igMetaObject* meta, igExtendByVecFunction f);
  static void setContainsVecFunction(Core::igMetaObject* meta, igContainsVecFunction f);
  static void setTransformFunction(Core::igMetaObject* meta, igTransformFunction f);
  static void setEmptyFunction(Core::igMetaObject* meta, igEmptyFunction f);
  static void setIsEmptyFunction(Core::igMetaObject* meta, igIsEmptyFunction f);
  static void setGetCenterFunction(Core::igMetaObject* meta, igGetCenterFunction f);

  // --- Cell getters ---------------------------------------------------------
  // A class without a type index (igVolume itself, a class derived from a
  // volume class, any other class) gets the table's default function.
  static igIntersectionFunction getIntersectionFunction(Core::igMetaObject* a, Core::igMetaObject* b);
  static igExtendByFunction getExtendByFunction(Core::igMetaObject* a, Core::igMetaObject* b);
  static igContainsFunction getContainsFunction(Core::igMetaObject* a, Core::igMetaObject* b);
  static igRayIntersectionFunction getRayIntersectionFunction(Core::igMetaObject* meta);
  static igContainsVecFunction getContainsVecFunction(Core::igMetaObject* meta);
  static igExtendByVecFunction getExtendByVecFunction(Core::igMetaObject* meta);
  static igTransformFunction getTransformFunction(Core::igMetaObject* meta);
  static igEmptyFunction getEmptyFunction(Core::igMetaObject* meta);
  static igGetCenterFunction getGetCenterFunction(Core::igMetaObject* meta);

  // --- Dispatch --------------------------------------------------------------
  // 1 when a and b touch or overlap, else 0.
  static int intersect(igVolume* a, igVolume* b);
  // 0 disjoint, 1 partial, 2 when b lies wholly inside a.
  static int contains(igVolume* a, igVolume* b);
  // Grows a to enclose b.
  static void extendBy(igVolume* a, igVolume* b);
  // 1 when the ray's segment meets the volume, else 0.
  static int intersectRay(igVolume* volume, igRay* ray);
  // 2 when the point is inside, else 0.
  static int containsPoint(igVolume* volume, const igVec3f& point);
  static void extendByPoint(igVolume* volume, const igVec3f& point);
  // Grows the volume by `count` consecutive points (the function is looked
  // up once).
  static void extendByPoints(igVolume* volume, const igVec3f* points, int count);
  static void transform(igVolume* volume, const igMatrix44f& m);
  static void makeEmpty(igVolume* volume);
  // The volume's centre; `center` is left as it is when the class has none.
  static void getCenter(igVolume* volume, igVec3f& center);

  // A new list in the pool (null: the Default pool) holding one new instance
  // of each indexed volume class, element i of the class with index i;
  // stored (retained) in `out`. Answers 0.
  static int createVolumeTypeList(Core::igSmartPointer<igVolumeList>& out, Core::igMemoryPool* pool);

  // The tables (created when igVolume registers, in the Static pool).
  static igRayIntersectionFunctionList* _rayIntersectionFunctions;
  static igExtendByRayFunctionList* _extendByRayFunctions;
  static igContainsRayFunctionList* _containsRayFunctions;
  static igExtendByVecFunctionList* _extendByVecFunctions;
  static igContainsVecFunctionList* _containsVecFunctions;
  static igEmptyFunctionList* _emptyFunctions;
  static igIsEmptyFunctionList* _isEmptyFunctions;
  static igTransformFunctionList* _transformFunctions;
  static igGetCenterFunctionList* _getCenterFunctions;
  static igIntersectionFunctionList* _intersectionFunctions;
  static igExtendByFunctionList* _extendByFunctions;
  static igContainsFunctionList* _containsFunctions;

  // The cell of the ordered pair of type indices (a, b).
  static constexpr int pairCell(int a, int b) { return a < b ? b * (b + 2) - a : b + a * a; }
  // The type index of an indexed volume class, else -1.
  static int typeIndexOf(Core::igMetaObject* meta);

  // Registration hooks: the tables and the class listener; the clean-up.
  static void createTables();
  static void addCleanup();
  static void releaseTables();
  static void indexVolumeClass(Core::igMetaObject* meta);
};

}  // namespace Gap::Math
