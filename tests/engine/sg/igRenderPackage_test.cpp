/*
 * Checks that a new igRenderPackage comes with separate state and geometry attribute lists and
 * empty caches, and that igRenderPackageList holds packages without counting references, so
 * whoever created a package stays responsible for releasing it.
 */
#include "engine/sg/igRenderPackage.h"

#include <gtest/gtest.h>

#include "engine/attrs/igAttrLists.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using namespace Core;

TEST(igRenderPackageTest, NewPackageHasItsListsAndNoCachedState) {
  startSgCore();
  auto* package = createByName<igRenderPackage>("igRenderPackage");
  ASSERT_NE(package, nullptr);
  ASSERT_NE(package->_stateAttrs, nullptr);
  EXPECT_EQ(package->_stateAttrs->getMeta(), Attrs::igNonRefCountedAttrList::_Meta);
  EXPECT_NE(package->_geomAttrs, nullptr);
  EXPECT_NE(package->_stateAttrs, package->_geomAttrs);
  ASSERT_NE(package->_theMass, nullptr);
  EXPECT_EQ(package->_theMass->getMeta(), igRenderPackageList::_Meta);
  EXPECT_EQ(package->_cachedStateAttrs, nullptr);
  EXPECT_EQ(package->_sortingCache, nullptr);
  EXPECT_EQ(package->_distance, 0.0f);
  package->release();
}

TEST(igRenderPackageTest, PackageListNeverRetains) {
  startSgCore();
  auto* list = createByName<igRenderPackageList>("igRenderPackageList");
  auto* package = createByName<igRenderPackage>("igRenderPackage");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(list->getElementMeta(), igRenderPackage::_Meta);
  igObject* element = package;
  // The same package goes in twice on purpose: a list that retained its elements would raise the
  // count from 1 to 3 here, and one that released them on emptying would lower it below.
  list->appendArray(1, &element);
  list->appendArray(1, &element);
  EXPECT_EQ(package->getRefCount(), 1);
  list->setCount(0, 4);
  EXPECT_EQ(package->getRefCount(), 1);
  list->appendArray(1, &element);
  list->release();
  EXPECT_EQ(package->getRefCount(), 1) << "the list's release leaves the package";
  package->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
