// Every registered attribute class: an attribute applied to a context and
// captured from it into a new attribute compares alike, apart from the
// fields the rows name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "tests/engine/attrs/igAttrsSweep.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Names = std::vector<std::string>;

TEST(igAttrsSweepTest, ACapturedAttributeComparesAlikeWithTheAppliedOne) {
  startAttrsCore();
  const std::vector<Core::igMetaObject*> classes = registeredAttributeClasses();
  ASSERT_FALSE(classes.empty());
  RecordingVisualContext* context = newRecordingContext();
  for (Core::igMetaObject* meta : classes) {
    SCOPED_TRACE(meta->getName());
    const SweepRow* row = findSweepRow(meta->getName());
    if (!row) {
      ADD_FAILURE() << meta->getName() << " has no sweep row: add it to tests/engine/attrs/igAttrsSweep.cpp";
      continue;
    }
    // Drops what the previous class left behind, so the capture below can read only what this
    // attribute applied.
    RecordingVisualContext::clearAll();
    igVisualAttribute* attr = makeSweepAttribute(meta, *row);
    ASSERT_NE(attr, nullptr);
    attr->configure(context);
    attr->apply(context);
    auto* captured = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(meta));
    // The unit is set before the capture, so that the new attribute reads back the same unit that
    // the applied one wrote to.
    captured->setUnitID(attr->_cachedUnitID);
    captured->capture(context);
    // For such classes the captured attribute is compared with an untouched instance at the same
    // unit, which shows that the capture changed no field.
    if (row->captureReadsNothing) {
      auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(meta));
      fresh->setUnitID(attr->_cachedUnitID);
      EXPECT_EQ(differingFields(captured, fresh, false), Names{}) << "capture reads nothing back";
      fresh->release();
    } else {
      // Both lists are sorted, so the order in the row doesn't matter. The match is exact: a field
      // named in captureKeeps has to differ, and one that unexpectedly compares alike fails the
      // test too.
      Names expected = row->captureKeeps;
      std::sort(expected.begin(), expected.end());
      Names differing = differingFields(attr, captured, false);
      std::sort(differing.begin(), differing.end());
      EXPECT_EQ(differing, expected);
    }
    captured->release();
    attr->release();
  }
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
