// An image converter read from a file runs only the program's own routines:
// a file can aim an entry of the converter's list of routines at its own
// bytes, or store the list as plain values, and neither becomes a routine.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igImageConverterL_8.h"
#include "engine/gfx/image/igImageConverter.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

constexpr IG_GFX_TEXTURE_FORMAT kAddedTarget = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;

class ImageConverterFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
};

// The bytes of a file holding an L_8 converter given one more target, whose
// routine is the address of the bytes of a list in the same file, and that
// list. With `valuesList`, the converter's list of routines is stored as
// plain values.
std::string converterFile(bool valuesList) {
  auto* converter = static_cast<igImageConverter*>(igMetaObject::createInstance(igImageConverterL_8::getClassMeta()));
  igUnsignedCharList* bytes = igUnsignedCharList::instantiateFromPool(nullptr);
  EXPECT_EQ(bytes->setCount(16, igUnsignedCharList::kElementSize), 0);
  for (int i = 0; i < 16; ++i) static_cast<unsigned char*>(bytes->getData())[i] = 0xCC;
  converter->addConversion(kAddedTarget, reinterpret_cast<igImageConverter::ConversionFunction>(bytes->getData()));
  igIGBFile* directory = igIGBFile::instantiateFromPool(nullptr);
  directory->addObject(converter, "converter");
  directory->addObject(bytes, "bytes");
  if (valuesList) {
    auto* routines = static_cast<igMemoryDirEntry*>(directory->findEntry(converter->_functions->getData()));
    EXPECT_NE(routines, nullptr);
    if (routines) routines->setMemType(igUnsignedIntMetaField::getClassTypeInstance());
  }
  int written = 0;
  std::string file = igbgen::writeDirectoryBytes(directory, false, &written);
  EXPECT_GT(written, 0);
  directory->release();
  bytes->release();
  converter->release();
  return file;
}

igImageConverter* converterOf(igIGBFile* directory) {
  for (int i = 0; directory && i < directory->getCount(); ++i) {
    if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(directory->getRef(i));
    if (object && object->isOfType(igImageConverter::getClassMeta())) return static_cast<igImageConverter*>(object);
  }
  return nullptr;
}

TEST_F(ImageConverterFile, AnEntryAimedAtTheFilesBytesGivesNoRoutine) {
  const std::string bytes = converterFile(false);
  int result = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "converter.igb", &result);
  ASSERT_GT(result, 0);
  igImageConverter* converter = converterOf(directory);
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->getConversion(kAddedTarget), nullptr);
  // Its own routines are the program's.
  EXPECT_NE(converter->getConversion(IG_GFX_TEXTURE_FORMAT_A_8), nullptr);
  igbgen::releaseReadDirectory(directory);
}

TEST_F(ImageConverterFile, AListOfRoutinesStoredAsValuesIsRefused) {
  const std::string bytes = converterFile(true);
  int result = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "converter.igb", &result);
  EXPECT_LE(result, 0);
  igImageConverter* converter = result > 0 ? converterOf(directory) : nullptr;
  if (converter) { EXPECT_EQ(converter->getConversion(kAddedTarget), nullptr); }
  igbgen::releaseReadDirectory(directory);
}

}  // namespace
}  // namespace Gap::Gfx
