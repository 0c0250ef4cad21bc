// Every concrete shader class survives a scene file: a new object, with its
// number and flag fields changed from their defaults, is written and read
// back in both byte orders, its written fields alike.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igDataList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg::testing {
namespace {

const char* const kShaderClasses[] = {
    "igShader",
    "igSimpleShader",
    "igInterpretedShader",
    "igShaderData",
    "igTransientShaderData",
    "igInterpretedShaderData",
    "igShaderProcessor",
    "igInterpretedShaderProcessor",
    "igReplaceChildShaderFunction",
    "igShaderInfo",
    "igShaderFactory",
    "igShaderFactoryList",
    "igIniShaderFactory",
    "igIniShaderManager",
    "igMultiTextureShader",
    "igEnvironmentMapShader2List",
    "igPSPEnvironmentMapShader",
    "igProjectiveShadowShader",
    "igPlanarShadowShader",
    "igBumpMapShader",
    "igCartoonShader",
    "igDOFShader",
    "igCartoonShaderProcessor",
    "igPlanarShadowProcessor",
    "igProjectiveTextureProcessor",
    "igRenderToTextureProcessor",
    "igTextureTransformMovieProcessor",
    "igBillboardProcessor",
};

// Gives the written int, float and bool fields values other than their
// defaults (not a list's: its count and capacity describe its block).
void changeValues(Core::igObject* object) {
  if (object->isOfType(Core::igDataList::getClassMeta())) return;
  Core::igMetaObject* meta = object->getMeta();
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    Core::igMetaField* field = meta->getMetaField(i);
    if (!field->_persistent) continue;
    void* at = field->getFieldAddress(object);
    if (field->getMeta() == Core::igIntMetaField::getClassMeta())
      *static_cast<int*>(at) += 3;
    else if (field->getMeta() == Core::igFloatMetaField::getClassMeta())
      *static_cast<float*>(at) += 0.5f;
    else if (field->getMeta() == Core::igBoolMetaField::getClassMeta())
      *static_cast<bool*>(at) = !*static_cast<bool*>(at);
  }
}

// The written fields that differ: value fields by their text, object fields
// by whether they hold an object and of which class.
std::string differences(Core::igObject* a, Core::igObject* b) {
  std::string found;
  Core::igMetaObject* meta = a->getMeta();
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    Core::igMetaField* field = meta->getMetaField(i);
    if (!field->_persistent) continue;
    const char* name = field->getFieldName();
    if (field->isOfType(Core::igObjectRefMetaField::getClassMeta())) {
      Core::igObject* x = fieldObject(a, name);
      Core::igObject* y = fieldObject(b, name);
      if ((x == nullptr) != (y == nullptr) || (x && x->getMeta() != y->getMeta())) found += std::string(name) + " ";
    } else if (fieldText(a, name) != fieldText(b, name)) {
      found += std::string(name) + " ";
    }
  }
  return found;
}

// The first object of the class in the directory; null when none.
Core::igObject* findOfClass(Core::igIGBFile* directory, Core::igMetaObject* meta) {
  for (int i = 0; directory && i < directory->getEntryCount(); ++i) {
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<Core::igObject*>(directory->getRef(i));
    if (object && object->getMeta() == meta) return object;
  }
  return nullptr;
}

TEST(igShaderClassesTest, EveryConcreteClassIsWrittenAndReadBackAlike) {
  startSgCore();
  for (bool swap : {false, true}) {
    for (const char* name : kShaderClasses) {
      SCOPED_TRACE(std::string(name) + (swap ? ", swapped" : ""));
      Core::igObject* object = createByName(name);
      ASSERT_NE(object, nullptr);
      changeValues(object);
      int written = 0;
      int read = 0;
      const std::string bytes = Core::igbgen::writeObjectBytes(object, "object", swap, &written);
      EXPECT_GT(written, 0);
      Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "shader.igb", &read);
      EXPECT_GE(read, 0);
      Core::igObject* back = findOfClass(directory, object->getMeta());
      EXPECT_NE(back, nullptr);
      if (back) { EXPECT_EQ(differences(object, back), ""); }
      Core::igbgen::releaseReadDirectory(directory);
      object->release();
    }
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
