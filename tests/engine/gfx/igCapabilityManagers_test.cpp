// Capability managers: the answers of each kind, the driver properties they
// fill, and the context manager's context left out of files.
#include "engine/gfx/igCapabilityManagers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igStringRefListList.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {

// A context whose answers tell the capability asked.
class igAnsweringTestContext : public igPSPVisualContext {
  IG_DECLARE_META(igAnsweringTestContext)

 public:
  // Gives each capability its own answer: 28 gives 287 and -5 gives -43. No whole number gives 0,
  // so an answer from this context can't be mistaken for the 0 a manager gives without one.
  int getCapability(IG_GFX_CAPABILITY capability) override { return capability * 10 + 7; }
};

IG_DEFINE_META(igAnsweringTestContext, igPSPVisualContext)

namespace {

using namespace Core;

class CapabilityManagers : public ::testing::Test {
 protected:
  // The core is started first, then the Gfx classes are registered; both come before a test asks
  // for a class's meta object or creates an instance.
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
  // The caller owns the new object's reference and must release it or hand it on. The cast is
  // unchecked.
  template <class T>
  static T* make() {
    return static_cast<T*>(igMetaObject::createInstance(T::getClassMeta()));
  }
  // A new manager's answer.
  template <class T>
  static int ask(int capability) {
    // -2 stands for a manager that could not be made. No case expects it, so a failed creation
    // shows as a wrong answer instead of a null call.
    T* manager = make<T>();
    const int answer = manager ? manager->getCapability(capability) : -2;
    igObject::releaseIfSet(manager);
    return answer;
  }
  static igStringRefList* capabilityNames(igDriverDatabase* database) {
    return static_cast<igStringRefList*>(database->_subPropertyNames->get(igDriverDatabase::GFX_CAPABILITY));
  }
};

TEST_F(CapabilityManagers, FixedManagersAnswerTheSameWhateverIsAsked) {
  struct Case {
    const char* name;
    // Each instantiation of `ask` has the same plain signature, so one table can cover unrelated
    // manager classes.
    int (*ask)(int);
    int answer;
  };
  const Case cases[] = {
      {"generic", &ask<igGenericCapabilityManager>, 1},
      {"file", &ask<igFileCapabilityManager>, 0},
      // The platform tables' answers are not known: record i answers 0.
      {"PSP", &ask<igPSPCapabilityManager>, 0},
      {"PS3", &ask<igPS3CapabilityManager>, 0},
      {"Psx2", &ask<igPsx2CapabilityManager>, 0},
      {"Xenon", &ask<igXenonCapabilityManager>, 0},
      {"Xbox", &ask<igXboxCapabilityManager>, 0},
      {"Wii", &ask<igWiiCapabilityManager>, 0},
      {"Gamecube", &ask<igGamecubeCapabilityManager>, 0},
  };
  // The capabilities asked include both ends of the table, 0 and 28, and values outside it: 29,
  // 1000 and -1. A fixed manager must give its one answer for those too.
  for (const Case& c : cases)
    for (int capability : {static_cast<int>(IG_GFX_CAPABILITY_MAX_LIGHTS), 0, 28, 29, 1000, -1})
      EXPECT_EQ(c.ask(capability), c.answer) << c.name << " " << capability;
}

TEST_F(CapabilityManagers, TableLookupAndCheckReadRecordsByCapability) {
  igCapabilityRecord table[kCapabilityTableSize];
  // The three words of a record all differ from one another: record 28 is {28, 99, 128}. A lookup
  // that returned the wrong word would give 28 or 99 instead of 128.
  for (int i = 0; i < kCapabilityTableSize; ++i) table[i] = {i, 99, 100 + i};
  EXPECT_EQ(igCheckCapabilityTable(table), 1);
  EXPECT_EQ(igLookUpCapability(table, 0), 100);
  EXPECT_EQ(igLookUpCapability(table, 28), 128);
  EXPECT_EQ(igLookUpCapability(table, 29), 0) << "beyond the table";
  EXPECT_EQ(igLookUpCapability(table, -1), 0);
  // Record 7 now names capability 8, so the check fails. The lookup still returns 100 + 7 = 107,
  // because it never compares the first word.
  table[7].capability = 8;
  EXPECT_EQ(igCheckCapabilityTable(table), 0);
  EXPECT_EQ(igLookUpCapability(table, 7), 107) << "the lookup goes by index, not by the first word";
}

TEST_F(CapabilityManagers, TheContextManagerAsksItsContext) {
  auto* manager = make<igVisualContextCapabilityManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->_visualContext, nullptr);
  EXPECT_EQ(manager->getCapability(IG_GFX_CAPABILITY_MAX_LIGHTS), 0) << "no context: 0";
  manager->_visualContext = make<igAnsweringTestContext>();  // the manager holds the reference now
  ASSERT_NE(manager->_visualContext, nullptr);
  // The manager does no range check of its own: 1000 must come back as 10007 and -5 as -43,
  // although neither is a capability in the enumeration.
  for (int capability : {0, static_cast<int>(IG_GFX_CAPABILITY_MAX_LIGHTS), 28, 1000, -5})
    EXPECT_EQ(manager->getCapability(capability), capability * 10 + 7) << "passed on unchanged: " << capability;
  manager->release();
}

// There are 29 capabilities, 0 to 28, and one of them is left out when filling, which makes 28
// properties.
TEST_F(CapabilityManagers, FillingSetsTwentyEightPropertiesAndReplacesThemWhenRepeated) {
  auto* database = igDriverDatabase::instantiateFromPool(nullptr);
  ASSERT_NE(database, nullptr);
  auto* generic = make<igGenericCapabilityManager>();
  generic->fillDriverProperties(database);
  igStringRefList* names = capabilityNames(database);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->getCount(), 28);
  for (int c = 0; c < IG_GFX_CAPABILITY_COUNT; ++c) {
    const igStringRef name = getMetaEnum_IG_GFX_CAPABILITY()->getName(c);
    const char* value = database->getSubProperty(igDriverDatabase::GFX_CAPABILITY, name.getString());
    // This is the capability that filling skips. Its missing value must read as null, not as "0"
    // or an empty string.
    if (c == IG_GFX_CAPABILITY_CURRENT_TEXTURE_SETUP_SUPPORTED) {
      EXPECT_EQ(value, nullptr);
    } else {
      // Stops the test on a missing property, so the comparison below has a string to work on.
      ASSERT_NE(value, nullptr) << name.getString();
      EXPECT_STREQ(value, "1") << name.getString();
    }
  }
  EXPECT_STREQ(database->getSubProperty(igDriverDatabase::GFX_CAPABILITY, "IG_GFX_CAPABILITY_MAX_LIGHTS"), "1");
  // A second manager's answers replace the first's, key by key.
  auto* file = make<igFileCapabilityManager>();
  // The file manager answers 0 where the generic one answered 1. The count staying at 28 shows
  // that no key was added twice, and the "0" shows that the old value was overwritten.
  file->fillDriverProperties(database);
  EXPECT_EQ(capabilityNames(database)->getCount(), 28);
  EXPECT_STREQ(database->getSubProperty(igDriverDatabase::GFX_CAPABILITY, "IG_GFX_CAPABILITY_MAX_LIGHTS"), "0");
  file->release();
  generic->release();
  database->release();
}

TEST_F(CapabilityManagers, TheContextManagersContextIsNotWritten) {
  auto* manager = make<igVisualContextCapabilityManager>();
  ASSERT_NE(manager, nullptr);
  // Creating from igVisualContext's meta object gives an igPSPVisualContext, which is why that
  // class name is the one searched for in the written bytes.
  manager->_visualContext =
      static_cast<igVisualContext*>(igMetaObject::createInstance(igVisualContext::getClassMeta()));
  // Both byte orders are written and read back, since each takes its own path through the file
  // code.
  for (bool swap : {false, true}) {
    int written = 0;
    const std::string bytes = igbgen::writeObjectBytes(manager, "manager", swap, &written);
    ASSERT_GT(written, 0) << swap;
    // If the context had been written, its class name would be expected among the file's type
    // names. Finding none shows that it was left out, not merely dropped on reading.
    EXPECT_EQ(bytes.find("igPSPVisualContext"), std::string::npos) << swap;
    int read = 0;
    igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "manager.igb", &read);
    ASSERT_NE(directory, nullptr) << swap;
    igVisualContextCapabilityManager* back = nullptr;
    for (int i = 0; i < directory->getEntryCount(); ++i) {
      // A directory also holds entries that are not objects, so the entry's type is checked before
      // its reference is cast to igObject.
      if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
      auto* object = static_cast<igObject*>(directory->getRef(i));
      // The original manager is ruled out, so `back` can only be an object made by the read.
      if (object && object != manager && object->isOfType(igVisualContextCapabilityManager::getClassMeta()))
        back = static_cast<igVisualContextCapabilityManager*>(object);
    }
    ASSERT_NE(back, nullptr) << swap;
    EXPECT_EQ(back->_visualContext, nullptr) << swap;
    // `back` is borrowed from the directory and must not be used after this release.
    igbgen::releaseReadDirectory(directory);
  }
  manager->release();
}

}  // namespace
}  // namespace Gap::Gfx
