/*
 * Checks how volume operations find their function. A class derived directly from igVolume gets
 * the next type index when it is registered, and the tables grow with it: one cell per class for
 * single-volume operations, one per ordered pair for the others. A query turns its volumes into a
 * cell and calls what it finds there, which is a default if no class filled it. The registry is
 * shared state, so each test starts the classes again first; one test adds a fifth class and later
 * ones expect four.
 */
#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igVolume.h"
#include "engine/math/igVolumeFunctionLists.h"
#include "engine/math/igVolumeLists.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/engine/math/igVolumeTestSupport.h"

namespace Gap::Math::testing {

// A volume class with no functions of its own: its cells hold the defaults.
class igBareVolume : public igVolume {
  IG_DECLARE_META(igBareVolume)
};
IG_DEFINE_META(igBareVolume, igVolume)

// A class derived from a volume class: it gets no type index.
class igDerivedAABox : public igAABox {
  IG_DECLARE_META(igDerivedAABox)
};
IG_DEFINE_META(igDerivedAABox, igAABox)

namespace {

using Core::igMetaObject;

int tableSize(Core::igDataList* table) { return table->getCount(); }

TEST(igVolumeDispatchTest, ClassesAreIndexedInRegistrationOrderAndPairsUseTheirBlock) {
  startVolumes();
  EXPECT_EQ(igPlane::getClassMeta()->_id, 0);
  EXPECT_EQ(igAABox::getClassMeta()->_id, 1);
  EXPECT_EQ(igSphere::getClassMeta()->_id, 2);
  EXPECT_EQ(igBox::getClassMeta()->_id, 3);

  Core::igDataList* unary[] = {
      igVolume::_rayIntersectionFunctions, igVolume::_extendByRayFunctions, igVolume::_containsRayFunctions,
      igVolume::_extendByVecFunctions,     igVolume::_containsVecFunctions, igVolume::_emptyFunctions,
      igVolume::_isEmptyFunctions,         igVolume::_transformFunctions,   igVolume::_getCenterFunctions,
  };
  // One cell for each of the four classes; the pair tables below need 4 * 4 = 16.
  for (Core::igDataList* table : unary) EXPECT_EQ(tableSize(table), 4);
  Core::igDataList* pairs[] = {igVolume::_intersectionFunctions, igVolume::_extendByFunctions,
                               igVolume::_containsFunctions};
  for (Core::igDataList* table : pairs) EXPECT_EQ(tableSize(table), 16);

  // The order of the pair matters. Both pairs have 2 as their larger index, so both lie in the
  // block 4 to 8, but in different cells.
  EXPECT_EQ(igVolume::pairCell(1, 2), 7);
  EXPECT_EQ(igVolume::pairCell(2, 1), 5);
  // Every pair with larger index m lies in m² .. (m + 1)² - 1, each once.
  bool seen[16] = {};
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      const int cell = igVolume::pairCell(a, b);
      const int m = a > b ? a : b;
      EXPECT_GE(cell, m * m);
      EXPECT_LT(cell, (m + 1) * (m + 1));
      // Sixteen pairs that stay within 0 to 15 and never repeat must fill each cell once.
      EXPECT_FALSE(seen[cell]);
      seen[cell] = true;
    }
  }

  auto* cells = static_cast<igIntersectionFunction*>(igVolume::_intersectionFunctions->getData());
  // The getter takes class objects and must reach the same cell as the raw index: box then sphere
  // is 7, sphere then box is 5.
  EXPECT_EQ(cells[7], igVolume::getIntersectionFunction(igAABox::getClassMeta(), igSphere::getClassMeta()));
  EXPECT_EQ(cells[5], igVolume::getIntersectionFunction(igSphere::getClassMeta(), igAABox::getClassMeta()));
}

TEST(igVolumeDispatchTest, TablesAreTheirOwnClassesInTheStaticPool) {
  startVolumes();
  EXPECT_EQ(igVolume::_intersectionFunctions->getMeta(), igIntersectionFunctionList::getClassMeta());
  EXPECT_EQ(igVolume::_isEmptyFunctions->getMeta(), igIsEmptyFunctionList::getClassMeta());
  EXPECT_EQ(igVolume::_getCenterFunctions->getMeta(), igGetCenterFunctionList::getClassMeta());
  // The check covers the pool the table object reports, so the tables are tied to the static pool
  // and not to one a caller picked.
  EXPECT_EQ(igVolume::_containsFunctions->getMemoryPool(), Core::igGetMemoryPool(Core::kIGMemoryPoolHandleStatic));
}

TEST(igVolumeDispatchTest, PairThatNoClassFilledKeepsTheDefaults) {
  startVolumes();
  auto plane = makePlane({0, 1, 0}, 2);
  auto box = makeBox({0, 0, 0}, {1, 1, 1});
  // Plane and igBox have no function for this order, so the queries answer 0 and extendBy changes
  // nothing.
  EXPECT_EQ(igVolume::intersect(plane, box), 0);
  EXPECT_EQ(igVolume::contains(plane, box), 0);
  igVolume::extendBy(plane, box);
  EXPECT_EQ(plane->_offset, 2.0f);
  EXPECT_EQ(plane->_norm.y, 1.0f);
}

TEST(igVolumeDispatchTest, ANewDirectSubclassGrowsTheTablesWithDefaults) {
  startVolumes();
  // Asking for the class object registers the class, which must happen before the table sizes are
  // read.
  igMetaObject* bare = igBareVolume::getClassMeta();
  EXPECT_EQ(bare->_id, 4);
  EXPECT_EQ(tableSize(igVolume::_isEmptyFunctions), 5);
  // Five classes give 5 * 5 pairs.
  EXPECT_EQ(tableSize(igVolume::_containsFunctions), 25);

  // Read after the registration, since growing a list may move its data.
  auto* isEmpty = static_cast<igIsEmptyFunction*>(igVolume::_isEmptyFunctions->getData());
  auto volume = Core::igSmartPointer<igBareVolume>();
  volume.adopt(igBareVolume::instantiateFromPool(nullptr));
  // Is-empty answers 1 by default, unlike every other query.
  EXPECT_EQ(isEmpty[4](volume), 1);
  EXPECT_EQ(isEmpty[1](makeAABox({0, 0, 0}, {1, 1, 1})), 0);
  auto ray = makeRay({0, 0, 0}, {0, 1, 0}, 1);
  EXPECT_EQ(igVolume::intersectRay(volume, ray), 0);
  EXPECT_EQ(igVolume::containsPoint(volume, {0, 0, 0}), 0);
  auto sphere = makeSphere({0, 0, 0}, 1);
  EXPECT_EQ(igVolume::intersect(sphere, volume), 0);
  EXPECT_EQ(igVolume::contains(volume, sphere), 0);
  // A recognisable start value: the default centre function leaves the output as it was.
  igVec3f center(7, 8, 9);
  igVolume::getCenter(volume, center);
  EXPECT_EQ(center.x, 7.0f);

  // The earlier cells keep their functions.
  auto box = makeAABox({0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(igVolume::contains(box, sphere), 1);
  EXPECT_EQ(igVolume::intersect(box, sphere), 1);
}

TEST(igVolumeDispatchTest, ClassesWithoutATypeIndexGetTheDefaults) {
  startVolumes();
  igMetaObject* derived = igDerivedAABox::getClassMeta();
  EXPECT_EQ(tableSize(igVolume::_emptyFunctions), 4);
  EXPECT_EQ(tableSize(igVolume::_intersectionFunctions), 16);
  // An index needs igVolume as the direct parent. A grandchild, igVolume itself and igRay, which
  // is no volume, all answer -1.
  EXPECT_EQ(igVolume::typeIndexOf(derived), -1);
  EXPECT_EQ(igVolume::typeIndexOf(igVolume::getClassMeta()), -1);
  EXPECT_EQ(igVolume::typeIndexOf(igRay::getClassMeta()), -1);

  // Its `_id` may name a cell of another class; dispatch must not use it.
  for (int id : {0, 2, 3, 9, -1, 1000}) {
    derived->_id = id;
    Core::igSmartPointer<igDerivedAABox> box;
    box.adopt(igDerivedAABox::instantiateFromPool(nullptr));
    box->_min = {0, 0, 0};
    box->_max = {1, 1, 1};
    // The sphere lies well inside the box, so igAABox's own function would answer 2; the 0 shows
    // that the default ran.
    auto sphere = makeSphere({0.5f, 0.5f, 0.5f}, 0.25f);
    EXPECT_EQ(igVolume::contains(box, sphere), 0) << id;
    EXPECT_EQ(igVolume::intersect(sphere, box), 0) << id;
    EXPECT_EQ(igVolume::containsPoint(box, {0.5f, 0.5f, 0.5f}), 0) << id;
    // None of these three calls may change the box, as the two checks after the transform confirm.
    igVolume::extendByPoint(box, {5, 5, 5});
    igVolume::makeEmpty(box);
    igMatrix44f m;
    igMatrix44f::makeScale(m, {2, 2, 2});
    igVolume::transform(box, m);
    EXPECT_EQ(box->_max.x, 1.0f) << id;
    EXPECT_EQ(box->_min.x, 0.0f) << id;

    // Setters ignore it too.
    igVolume::setContainsVecFunction(derived, [](igVolume*, const igVec3f&) { return 2; });
    EXPECT_EQ(igVolume::containsPoint(makeSphere({9, 9, 9}, 0), {0, 0, 0}), 0) << id;
    EXPECT_EQ(igVolume::containsPoint(makeAABox({9, 9, 9}, {9, 9, 9}), {0, 0, 0}), 0) << id;
  }
}

TEST(igVolumeDispatchTest, ExtendByPointsGrowsByEachPoint) {
  startVolumes();
  auto box = Core::igSmartPointer<igAABox>();
  box.adopt(igAABox::instantiateFromPool(nullptr));
  const igVec3f points[] = {{1, 2, 3}, {-1, 5, 0}, {0, 0, 9}};
  // A new box has its minimum above its maximum, so the first point sets both corners and the
  // others widen them: x runs from -1 to 1, y from 0 to 5, z from 0 to 9.
  igVolume::extendByPoints(box, points, 3);
  EXPECT_EQ(box->_min.x, -1.0f);
  EXPECT_EQ(box->_min.y, 0.0f);
  EXPECT_EQ(box->_min.z, 0.0f);
  EXPECT_EQ(box->_max.x, 1.0f);
  EXPECT_EQ(box->_max.y, 5.0f);
  EXPECT_EQ(box->_max.z, 9.0f);
}

TEST(igVolumeDispatchTest, VolumeTypeListHoldsOneNewVolumeOfEachIndexedClass) {
  startVolumes();
  Core::igSmartPointer<igVolumeList> list;
  // 0 is the success answer here; the list comes back through the first argument, in type index
  // order.
  EXPECT_EQ(igVolume::createVolumeTypeList(list, nullptr), 0);
  ASSERT_TRUE(list.get());
  ASSERT_EQ(list->getCount(), 4);
  EXPECT_EQ(list->get(0)->getMeta(), igPlane::getClassMeta());
  EXPECT_EQ(list->get(1)->getMeta(), igAABox::getClassMeta());
  EXPECT_EQ(list->get(2)->getMeta(), igSphere::getClassMeta());
  EXPECT_EQ(list->get(3)->getMeta(), igBox::getClassMeta());
  EXPECT_EQ(list->getElementMeta(), igVolume::getClassMeta());
}

TEST(igVolumeDispatchTest, MathStartUpIndexesPlaneAABoxSphereBox) {
  igStartMathTestCore();
  registerMathTypes();
  // Reads `_Meta` directly, because getClassMeta may register a class on demand and would hide one
  // that registerMathTypes left out.
  EXPECT_EQ(igPlane::_Meta->_id, 0);
  EXPECT_EQ(igAABox::_Meta->_id, 1);
  EXPECT_EQ(igSphere::_Meta->_id, 2);
  EXPECT_EQ(igBox::_Meta->_id, 3);
  EXPECT_TRUE(igRay::_Meta && igRay::_Meta->isComplete());
  EXPECT_EQ(tableSize(igVolume::_intersectionFunctions), 16);
}

TEST(igVolumeDispatchTest, BoxRegisteredFirstRegistersItsPlanesFirst) {
  igStartMathTestCore();
  // igBox holds igPlane members, so registering it first must still give the plane index 0, below
  // the box's own.
  igBox::registerClass();
  EXPECT_EQ(igPlane::getClassMeta()->_id, 0);
  EXPECT_LT(igVolume::typeIndexOf(igPlane::getClassMeta()), igVolume::typeIndexOf(igBox::getClassMeta()));
  EXPECT_EQ(tableSize(igVolume::_emptyFunctions), 4);
}

}  // namespace

}  // namespace Gap::Math::testing
