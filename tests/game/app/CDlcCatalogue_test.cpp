#include "game/app/CDlcCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "game/app/Singletons.h"
#include "game/app/files/CKruFile.h"

namespace {

TEST(DlcCatalogue, ConstructionSelectsNothingAndClearsEveryRecord) {
  // Built over dirty storage, so that every field must be set.
  alignas(CDlcCatalogue) unsigned char storage[sizeof(CDlcCatalogue)];
  std::memset(storage, 0xA5, sizeof storage);
  const CDlcCatalogue& catalogue = *new (storage) CDlcCatalogue;
  EXPECT_EQ(catalogue.category, -1);
  for (int32_t counter : {catalogue.number, catalogue.scanNumber, catalogue.foundCount, catalogue.headerStep,
                          catalogue.scanStep, catalogue.entryStep, catalogue.entryCount, catalogue.entryIndex}) {
    EXPECT_EQ(counter, 0);
  }
  for (uint8_t flag :
       {catalogue.headerLoaded, catalogue.foundAny, catalogue.groupCount, catalogue.belongs, catalogue.aborted}) {
    EXPECT_EQ(flag, 0);
  }
  for (int8_t count : catalogue.fileCounts) EXPECT_EQ(count, 0);
  for (const DlcItemRecord& item : catalogue.items) {
    for (char c : item.name) ASSERT_EQ(c, 0);
    for (float value : item.values) ASSERT_EQ(value, 0.0f);
  }
  for (int32_t number : catalogue.foundList) ASSERT_EQ(number, 0);
  catalogue.~CDlcCatalogue();
}

TEST(DlcCatalogue, CreateSingletonsBuildsTheLoaderAndTheCatalogueOnce) {
  CreateSingletons();
  CDlcCatalogue* catalogue = &GetDlcCatalogue();
  File::CKruFile* loader = &GetKruFile();
  CreateSingletons();
  EXPECT_EQ(&GetDlcCatalogue(), catalogue);
  EXPECT_EQ(&GetKruFile(), loader);
  EXPECT_EQ(loader, File::CKruFile::GetInstance());
}

}  // namespace
