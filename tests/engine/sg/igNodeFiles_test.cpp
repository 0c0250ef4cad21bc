// Node graphs written to IGB files and read back in both byte orders: stored
// fields come back as written, run-time fields are rebuilt.
#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/services/igReport.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg {
namespace {

using testing::createByName;

// The first object of exactly the class among the directory's objects.
Core::igObject* firstOfClass(Core::igIGBFile* directory, const char* name) {
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    // Entries of other kinds are passed over before their reference is treated as an object.
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<Core::igObject*>(directory->getRef(i));
    // Compares names instead of using isOfType: attribute sets and geometries are groups too, so a
    // search for igGroup could otherwise return one of them instead of the root.
    if (object && std::string(object->getMeta()->getName()) == name) return object;
  }
  return nullptr;
}

// The root holds the set and the geometry, and the set holds the geometry twice. That gives the
// geometry three parent entries from two parents, which the read has to rebuild from the child
// lists, as parent lists are not stored.
TEST(igNodeFilesTest, ParentLinksAndHandlesAreRebuiltAndStoredValuesKept) {
  testing::startSgCore();
  igGroup* root = createByName<igGroup>("igGroup");
  igAttrSet* set = createByName<igAttrSet>("igAttrSet");
  igGeometry* geometry = createByName<igGeometry>("igGeometry");
  root->appendChild(set);
  set->appendChild(geometry);
  set->appendChild(geometry);
  root->appendChild(geometry);
  // A new igGeometry has its trigger on, so only a value really read from the file can come back
  // as false.
  geometry->setTrigger(false);
  geometry->setFlags(0x20);
  root->setFlags(0x40);

  // The same graph is written in each byte order, and the checks are the same for both.
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    int written = 0;
    const std::string bytes = Core::igbgen::writeObjectBytes(root, "root", swap, &written);
    ASSERT_GT(written, 0);
    int result = 0;
    Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "root.igb", &result);
    ASSERT_NE(directory, nullptr);
    EXPECT_GT(result, 0);
    auto* readRoot = static_cast<igGroup*>(firstOfClass(directory, "igGroup"));
    auto* readSet = static_cast<igAttrSet*>(firstOfClass(directory, "igAttrSet"));
    auto* readGeometry = static_cast<igGeometry*>(firstOfClass(directory, "igGeometry"));
    ASSERT_NE(readRoot, nullptr);
    ASSERT_NE(readSet, nullptr);
    ASSERT_NE(readGeometry, nullptr);
    EXPECT_EQ(readRoot->_flags, 0x40);
    EXPECT_EQ(readGeometry->_flags, 0x20) << "no default bits are added to a node read from a file";
    EXPECT_FALSE(readGeometry->_trigger) << "the stored value, not the class default";
    ASSERT_EQ(readSet->getChildCount(), 2);
    // Compares addresses: a child shared by several lists must come back as one object, not as a
    // copy per entry.
    EXPECT_EQ(readSet->getChild(1), readGeometry);
    // Once per entry, in the order the groups are resolved.
    int inSet = 0;
    int inRoot = 0;
    for (int i = 0; i < readGeometry->getParentCount(); ++i) {
      // Each comparison adds 0 or 1. Only the totals are checked, not the order of the parents.
      inSet += readGeometry->getParent(i) == readSet;
      inRoot += readGeometry->getParent(i) == readRoot;
    }
    EXPECT_EQ(readGeometry->getParentCount(), 3);
    EXPECT_EQ(inSet, 2);
    EXPECT_EQ(inRoot, 1);
    ASSERT_EQ(readSet->getParentCount(), 1);
    EXPECT_EQ(readSet->getParent(0), readRoot);
    EXPECT_EQ(readRoot->getParentCount(), 0);
    for (igNode* node :
         {static_cast<igNode*>(readRoot), static_cast<igNode*>(readSet), static_cast<igNode*>(readGeometry)})
      EXPECT_EQ(node->_handle, node->getMeta()->_id);
    // The read objects were used without references of their own, so the directory goes only after
    // the last check.
    Core::igbgen::releaseReadDirectory(directory);
  }
  // These drop the creation references only; the child lists keep the nodes alive until the root
  // goes.
  geometry->release();
  set->release();
  root->release();
}

TEST(igNodeFilesTest, ATransformReadFromAFileGetsNoDefaultBits) {
  testing::startSgCore();
  auto* transform = createByName<igTransform>("igTransform");
  // Clears whatever bits creation gave the transform, so a bit found after the read can only have
  // been added by reading.
  transform->setFlags(0);
  for (const bool swap : {false, true}) {
    int written = 0;
    const std::string bytes = Core::igbgen::writeObjectBytes(transform, "transform", swap, &written);
    int result = 0;
    Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "t.igb", &result);
    auto* read = static_cast<igTransform*>(firstOfClass(directory, "igTransform"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_flags, 0);
    Core::igbgen::releaseReadDirectory(directory);
  }
  transform->release();
}

// A file may put any object in a reference; a node whose fields hold objects
// of other classes than theirs fails the read instead of being called into.
TEST(igNodeFilesTest, NodesHoldingObjectsOfOtherClassesFailTheRead) {
  testing::startSgCore();
  // Drops the text of the reports, since the reads below are meant to fail.
  Core::igSetReportHandler([](int, const char*) { return 0; });
  const struct {
    const char* what;
    // Damages one field of a sound root with one child. It must leave the reference counts such
    // that the releases at the end of the loop still balance.
    void (*spoil)(igTransform* root, igNode* child);
  } kCases[] = {
      {"a child that is no node",
       [](igTransform* root, igNode*) {
         Core::igObject* mask = createByName("igBitMask");
         root->_childList->appendArray(1, &mask);  // the list takes the creation reference
       }},
      {"a child list that is no node list",
       [](igTransform* root, igNode*) {
         // The old list is released before its pointer is lost. The new one's creation reference
         // passes to the field, so the root's release frees it.
         Core::igObject::releaseIfSet(root->_childList);
         root->_childList = reinterpret_cast<igNodeList*>(createByName("igAttrList"));
       }},
      {"a transform source that is a node",
       [](igTransform* root, igNode* child) {
         // Gives the field a reference of its own, which is taken back after the read.
         child->addRef();
         root->_transformInput = reinterpret_cast<igTransformSource*>(child);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto* root = createByName<igTransform>("igTransform");
    auto* child = createByName<igNode>("igNode");
    root->appendChild(child);
    c.spoil(root, child);
    int written = 0;
    const std::string bytes = Core::igbgen::writeObjectBytes(root, "root", false, &written);
    ASSERT_GT(written, 0);
    int result = 0;
    Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "bad.igb", &result);
    // Zero or less means the read failed; the directory is released in that case as well.
    EXPECT_LE(result, 0);
    Core::igbgen::releaseReadDirectory(directory);
    // Only the third row put a node where a transform source belongs. Its reference is given back
    // through igObject and the field cleared, so that the root's release does not meet an object
    // of the wrong class.
    if (c.spoil == kCases[2].spoil) {
      Core::igObject::releaseIfSet(reinterpret_cast<Core::igObject*>(root->_transformInput));
      root->_transformInput = nullptr;
    }
    root->release();
    // The creation reference kept the child alive even in the second row, where the list holding
    // it was released early.
    child->release();
  }
}

}  // namespace
}  // namespace Gap::Sg
