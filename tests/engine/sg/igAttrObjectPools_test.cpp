/*
 * Runs one check over a table of pool classes, each paired with the class of its elements. A new
 * pool must be empty, and its first acquire must fill it with a whole batch of objects of that
 * class and hand out one of them.
 */
#include "engine/sg/igAttrObjectPools.h"

#include <gtest/gtest.h>

#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using namespace Core;

// Holds a getter, not the class record itself, because the table is built before startSgCore runs.
// The record is fetched inside the test.
struct PoolRow {
  const char* pool;
  igMetaGetter element;
};

const PoolRow kPools[] = {
    {"igLightStateAttrPool", &Attrs::igLightStateAttr::getClassMetaStorage},
    {"igModelViewMatrixAttrPool", &Attrs::igModelViewMatrixAttr::getClassMetaStorage},
    {"igTimeAttrPool", &Attrs::igTimeAttr::getClassMetaStorage},
    {"igProjectionMatrixAttrPool", &Attrs::igProjectionMatrixAttr::getClassMetaStorage},
    {"igVertexBlendMatrixAttrPool", &Attrs::igVertexBlendMatrixAttr::getClassMetaStorage},
    {"igVertexBlendMatrixListAttrPool", &Attrs::igVertexBlendMatrixListAttr::getClassMetaStorage},
    {"igMatrixObjectPool", &Utils::igMatrixObject::getClassMetaStorage},
    {"igTextureMatrixAttrPool", &Attrs::igTextureMatrixAttr::getClassMetaStorage},
    {"igBlendMatricesAttrPool", &Attrs::igBlendMatricesAttr::getClassMetaStorage},
    {"igShaderParametersAttrPool", &Attrs::igShaderParametersAttr::getClassMetaStorage},
    {"igRenderPackagePool", &igRenderPackage::getClassMetaStorage},
};

TEST(igAttrObjectPoolsTest, NewPoolIsEmptyAndGrowsByFiftyOfItsElementClass) {
  startSgCore();
  for (const PoolRow& row : kPools) {
    SCOPED_TRACE(row.pool);
    igMetaObject* element = row.element();
    // Checked before a pool is created, so it is registration and not the first acquire that
    // completes the element class.
    EXPECT_TRUE(element->isComplete()) << "registering the pool registers its element class";
    auto* pool = createByName<igObjectPool>(row.pool);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->_freeIndex, 0);
    EXPECT_EQ(pool->_capabilityIncrease, 50);
    EXPECT_FALSE(pool->_resetMode);
    EXPECT_EQ(pool->getCount(), 0);
    igObject* first = pool->acquire(element);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMeta(), element);
    // One acquire takes the count from 0 to 50 but the free index only from 0 to 1: 49 objects
    // wait for later calls.
    EXPECT_EQ(pool->getCount(), 50);
    EXPECT_EQ(pool->_freeIndex, 1);
    // The acquired object belongs to the pool and is not released separately.
    pool->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
