// The IGB fuzz harness's seeds of the attribute library read back as they
// were written: every class's attribute, the compiled streams and the
// uncompiled list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tools/fuzz/igbAttrsSeeds.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Attrs::testing {
namespace {

// The first object of exactly the class among the directory's objects.
Core::igObject* objectOfClass(Core::igIGBFile* directory, Core::igMetaObject* meta) {
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    // Entries of other kinds are skipped first, because the cast below holds only for object
    // entries.
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<Core::igObject*>(directory->getRef(i));
    // Null references are passed over. Comparing the metas by address shuts out subclasses, which
    // isOfType would let through.
    if (object && object->getMeta() == meta) return object;
  }
  return nullptr;
}

// Copies the stream up to and including its first zero byte. A null stream gives an empty string,
// so two lists without a stream compare equal.
std::string streamOf(igDisplayListAttr* list) {
  std::string bytes;
  for (const char* p = list->_attributeArray; p; ++p) {
    bytes.push_back(*p);
    if (*p == 0) break;
  }
  return bytes;
}

TEST(igAttrsFuzzSeedsTest, EverySeedReadsBackAsWritten) {
  startAttrsCore();
  const auto seeds = fuzzseed::attrs::objects();
  // One seed for each attribute class, and three more.
  EXPECT_EQ(seeds.size(), fuzzseed::attrs::attributeClasses().size() + 3);
  for (const auto& [name, object] : seeds) {
    SCOPED_TRACE(name);
    ASSERT_NE(object, nullptr);
    // The same object is written in both byte orders, so it is released only after this loop.
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(swap ? "swapped" : "native");
      int written = 0;
      const std::string bytes = Core::igbgen::writeObjectBytes(object, "object", swap, &written);
      ASSERT_GT(written, 0);
      int result = 0;
      // The size is passed along because the bytes are binary and may contain zeros.
      Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "seed.igb", &result);
      ASSERT_NE(directory, nullptr);
      EXPECT_GT(result, 0);
      // No reference is taken on the object found, so the comparisons have to finish before the
      // directory is released.
      Core::igObject* read = objectOfClass(directory, object->getMeta());
      ASSERT_NE(read, nullptr);
      // Only display lists are compared by field; for other classes it is enough that an object of
      // the same class comes back.
      if (object->getMeta() == igDisplayListAttr::getClassMeta()) {
        auto* original = static_cast<igDisplayListAttr*>(object);
        auto* back = static_cast<igDisplayListAttr*>(read);
        EXPECT_EQ(back->_compileState, original->_compileState);
        EXPECT_EQ(back->_attributeCount, original->_attributeCount);
        EXPECT_EQ(streamOf(back), streamOf(original));
        EXPECT_EQ(back->_contents->getCount(), original->_contents->getCount());
        // Keeps a compiled seed from being trivial: it must hold more than 10 attributes. The
        // uncompiled list is exempt.
        if (original->_compileState != IG_DISPLAY_LIST_ATTR_COMPILE_NONE) { EXPECT_GT(original->_attributeCount, 10); }
      }
      Core::igbgen::releaseReadDirectory(directory);
    }
    object->release();
  }
}

TEST(igAttrsFuzzSeedsTest, TheTextureCatalogueReadsBackWithItsTexture) {
  startAttrsCore();
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    const std::string bytes = fuzzseed::attrs::textureCatalogueBytes(swap);
    ASSERT_FALSE(bytes.empty());
    int result = 0;
    Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "catalogue.igb", &result);
    ASSERT_NE(directory, nullptr);
    EXPECT_GT(result, 0);
    // Both objects have to come back from the one directory: the texture attribute and the texture
    // info that lists it.
    EXPECT_NE(objectOfClass(directory, igTextureAttr::getClassMeta()), nullptr);
    EXPECT_NE(objectOfClass(directory, igTextureInfo::getClassMeta()), nullptr);
    Core::igbgen::releaseReadDirectory(directory);
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing
