// Every registered attribute class: an attribute with non-default values,
// written to an IGB file and read back in both byte orders, compares alike
// in every field the file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/attrs/igAttrsSweep.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Attrs::testing {
namespace {

using Names = std::vector<std::string>;

// The first object of exactly the class among the directory's objects.
Core::igObject* objectOfClass(Core::igIGBFile* directory, Core::igMetaObject* meta) {
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<Core::igObject*>(directory->getRef(i));
    if (object && object->getMeta() == meta) return object;
  }
  return nullptr;
}

TEST(igAttrsSweepTest, EveryClassRoundTripsThroughIGBFilesInBothByteOrders) {
  startAttrsCore();
  const std::vector<Core::igMetaObject*> classes = registeredAttributeClasses();
  ASSERT_FALSE(classes.empty());
  for (Core::igMetaObject* meta : classes) {
    SCOPED_TRACE(meta->getName());
    const SweepRow* row = findSweepRow(meta->getName());
    if (!row) {
      ADD_FAILURE() << meta->getName() << " has no sweep row: add it to tests/engine/attrs/igAttrsSweep.cpp";
      continue;
    }
    igVisualAttribute* attr = makeSweepAttribute(meta, *row);
    ASSERT_NE(attr, nullptr);
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(swap ? "swapped" : "native");
      int written = 0;
      const std::string bytes = Core::igbgen::writeObjectBytes(attr, "attr", swap, &written);
      ASSERT_GT(written, 0);
      int result = 0;
      Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "attr.igb", &result);
      ASSERT_NE(directory, nullptr);
      EXPECT_GT(result, 0);
      Core::igObject* read = objectOfClass(directory, meta);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(differingFields(attr, read, true), Names{});
      Core::igbgen::releaseReadDirectory(directory);
    }
    attr->release();
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing
