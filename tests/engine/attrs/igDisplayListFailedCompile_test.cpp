// A display list read from a file whose compile fails: a geometry attribute
// without vertices cannot be recorded in the context modes. The list's
// attributes are counted only by its source list, so once the file's
// directory is gone, configuring, applying and writing the list touch live
// attributes only if the failed compile kept that list (the ASan build checks
// the accesses).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/io/igPSPFolder.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Attrs::testing {
namespace {

std::string fixtureBytes(const char* name) {
  std::ifstream in(koru2SourcePath(std::string("tests/engine/attrs/fixtures/") + name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first object of the class among the directory's object entries.
Core::igObject* firstObjectOf(Core::igIGBFile* directory, Core::igMetaObject* meta) {
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<Core::igObject*>(directory->getRef(i));
    if (object && object->isOfType(meta)) return object;
  }
  return nullptr;
}

// The two attributes, in file order.
void expectColorThenGeometry(igDisplayListAttr* list) {
  ASSERT_EQ(list->_contents->getCount(), 2);
  EXPECT_TRUE(list->_contents->get(0)->isOfType(igColorAttr::getClassMeta()));
  EXPECT_TRUE(list->_contents->get(1)->isOfType(igGeometryAttr2::getClassMeta()));
}

class igDisplayListFailedCompileTest : public Gfx::testing::PSPContextFixture {};

TEST_F(igDisplayListFailedCompileTest, AListReadFromAFileOutlivesItsDirectory) {
  igRegisterAttrsClasses();
  io_test::DeviceSandbox sandbox;
  Core::igPSPFolder::setDevice(3);  // names are relative to "host0:"
  const std::string bytes = fixtureBytes("failing-display-list.igb");
  ASSERT_FALSE(bytes.empty());
  sandbox.put("host0/scenes/failing-display-list.igb", bytes);
  auto* directory = Core::igIGBFile::instantiateFromPool(nullptr);
  ASSERT_GT(directory->readFile("/scenes/failing-display-list.igb"), 0);
  auto* list = static_cast<igDisplayListAttr*>(firstObjectOf(directory, igDisplayListAttr::getClassMeta()));
  ASSERT_NE(list, nullptr);
  list->addRef();
  Core::igbgen::releaseReadDirectory(directory);
  EXPECT_EQ(list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
  ASSERT_NE(list->_sourceAttr, nullptr);
  EXPECT_EQ(list->_sourceAttr->getCount(), 2);
  expectColorThenGeometry(list);

  list->configure(context);
  EXPECT_EQ(list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE) << "the geometry cannot be recorded";
  EXPECT_EQ(list->_attributeArray, nullptr);
  ASSERT_NE(list->_sourceAttr, nullptr) << "the source list still counts the attributes";
  EXPECT_EQ(list->_sourceAttr->getCount(), 2);
  expectColorThenGeometry(list);
  list->apply(context);
  list->apply(context);

  int size = 0;
  const std::string written = Core::igbgen::writeObjectBytes(list, "list", false, &size);
  ASSERT_GT(size, 0);
  int result = 0;
  Core::igIGBFile* back = Core::igbgen::readDirectoryBytes(written.data(), written.size(), "list.igb", &result);
  ASSERT_NE(back, nullptr);
  auto* read = static_cast<igDisplayListAttr*>(firstObjectOf(back, igDisplayListAttr::getClassMeta()));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE);
  expectColorThenGeometry(read);
  Core::igbgen::releaseReadDirectory(back);
  list->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
