/*
 * Checks that the push, pop and child lists of shader data keep one entry per pass and change size
 * together, and which shader data classes carry those lists into a scene file. The cases build
 * pooled objects, change them through setPassCount, appendPass and reset, then compare counts,
 * entries and reference counts. Writing is tested by sending an object through igSgRoundTrip and
 * looking at what comes back, with swap off and on.
 */
#include "engine/sg/igShaderData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/sg/igNode.h"
#include "engine/utils/igDataPump.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

TEST(igShaderDataTest, PassesAreSizedAppendedAndCleared) {
  startSgCore();
  igShaderData* data = igShaderData::instantiateFromPool(nullptr);
  ASSERT_NE(data->_attrPushLists, nullptr);
  ASSERT_NE(data->_attrPopLists, nullptr);
  ASSERT_NE(data->_childLists, nullptr);
  EXPECT_EQ(data->_dataPumps, nullptr);
  EXPECT_EQ(data->getPassCount(), 0);

  data->setPassCount(3);
  EXPECT_EQ(data->getPassCount(), 3);
  EXPECT_EQ(data->_attrPopLists->getCount(), 3);
  EXPECT_EQ(data->_childLists->getCount(), 3);
  EXPECT_EQ(data->_childLists->get(2), nullptr) << "a new pass draws the shader's children";
  data->setPassCount(-1);
  EXPECT_EQ(data->getPassCount(), 3) << "a negative count is ignored";

  Attrs::igAttrList* push = Attrs::igAttrList::instantiateFromPool(nullptr);
  igNodeList* children = igNodeList::instantiateFromPool(nullptr);
  // The three passes above fill indexes 0 to 2, so the appended pass lands at index 3 in each
  // list. Its missing pop list is stored as a null entry, which keeps the three lists aligned by
  // index.
  data->appendPass(push, nullptr, children);
  EXPECT_EQ(data->getPassCount(), 4);
  EXPECT_EQ(data->_attrPushLists->get(3), push);
  EXPECT_EQ(data->_attrPopLists->get(3), nullptr);
  EXPECT_EQ(data->_childLists->get(3), children);

  data->_dataPumps = Utils::igDataPumpInfo::instantiateFromPool(nullptr);
  data->reset();
  EXPECT_EQ(data->getPassCount(), 0);
  EXPECT_EQ(data->_attrPopLists->getCount(), 0);
  EXPECT_EQ(data->_childLists->getCount(), 0);
  EXPECT_EQ(data->_dataPumps, nullptr);
  // The one reference left is the test's own from creation.
  EXPECT_EQ(push->getRefCount(), 1) << "the data let go of the pass's lists";
  push->release();
  children->release();
  data->release();
}

// Which of the data classes a scene file carries: igShaderData's lists, but
// not the lists of the run-time data (interpreted data keeps its factory
// and its object mappings).
TEST(igShaderDataTest, OnlyPlainShaderDataIsWritten) {
  startSgCore();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    igShaderData* data = igShaderData::instantiateFromPool(nullptr);
    data->setPassCount(2);
    // The list retains what it is given, so releasing the creation reference on the next line
    // leaves the data as the only owner.
    data->_attrPushLists->set(1, Attrs::igAttrList::instantiateFromPool(nullptr));
    data->_attrPushLists->get(1)->release();
    {
      igSgRoundTrip trip(data, swap);
      igShaderData* back = trip.get<igShaderData>();
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->getPassCount(), 2);
      EXPECT_NE(back->_attrPushLists->get(1), nullptr);
    }
    data->release();

    igInterpretedShaderData* transient = igInterpretedShaderData::instantiateFromPool(nullptr);
    transient->setPassCount(2);
    for (const char* field : {"_attrPushLists", "_attrPopLists", "_dataPumps", "_childLists"}) {
      SCOPED_TRACE(field);
      // The meta comes from the object itself, so the flag seen is the one in force for the
      // derived class. The plain class's lists do survive the trip above.
      Core::igMetaField* meta = transient->getMeta()->getMetaFieldByName(field);
      ASSERT_NE(meta, nullptr);
      EXPECT_FALSE(meta->_persistent);
    }
    {
      igSgRoundTrip trip(transient, swap);
      igInterpretedShaderData* back = trip.get<igInterpretedShaderData>();
      ASSERT_NE(back, nullptr);
      // Two passes went in, so a count of zero can't come from the file.
      EXPECT_EQ(back->getPassCount(), 0) << "the lists were not written; the read object made its own";
      EXPECT_NE(back->_objectMappings, nullptr);
    }
    transient->release();
  }
}

TEST(igShaderDataTest, TransientDataMakesItsListsButNoDataPumps) {
  startSgCore();
  for (const char* name : {"igTransientShaderData", "igInterpretedShaderData"}) {
    SCOPED_TRACE(name);
    // The name picks the concrete class; the base type is enough here because the lists belong to
    // igShaderData.
    auto* data = createByName<igShaderData>(name);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->_attrPushLists, nullptr);
    EXPECT_NE(data->_attrPopLists, nullptr);
    EXPECT_NE(data->_childLists, nullptr);
    EXPECT_EQ(data->_dataPumps, nullptr);
    data->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
