// Putting a module on the dressed singer: whether a change starts, whether
// the character changes, the pair the save keeps (ChooseSecondModule keeps
// the two singers apart) and the fall-backs of missing extra content.
#include "game/hub/selection/ModuleChange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/app/save/ContentTables.h"
#include "tests/game/hub/selection/ModuleFixture.h"

namespace MyRoom {
namespace {

// Tests the step from a chosen module to the pair the save keeps. PlanModuleChange works out the
// new pair without writing it, StoreModulePair writes the two ids, and the fall-back functions
// choose and write in one call. The rule they share is that the two singers never end up in the
// same module, with 0 and 75 as the replacements.
TEST(PlanModuleChange, ThePairKeepsTheSingersApartAndNamesTheReaction) {
  struct Case {
    const char* name;
    int32_t singers;
    bool dressFirst;
    int32_t savedFirst, savedSecond, module;
    uint8_t started, characterChanges;
    int32_t first, second;
  };
  // The singer who gives way gets 75, or 0 when 75 is the module just chosen: choosing 0 while the
  // other wears 0 gives 0 and 75, and choosing 75 gives 75 and 0. The character is compared with
  // the dressed singer's own saved module, so 75 to 80 on the second is no change.
  const Case cases[] = {
      {"the worn module starts nothing", 1, true, 46, 75, 46, 0, 0, 46, 75},
      {"the second singer's worn module", 2, false, 46, 80, 80, 0, 0, 46, 80},
      {"same character", 1, true, 0, 75, 46, 1, 0, 46, 75},
      {"another character", 1, true, 0, 75, 61, 1, 1, 61, 75},
      {"alone on the second's module: the second gives way", 1, true, 0, 75, 75, 1, 1, 75, 0},
      {"alone on 0 while the second wears 0: it becomes 75", 1, true, 46, 0, 0, 1, 0, 0, 75},
      {"duet, second dressed: the first gives way", 2, false, 0, 75, 0, 1, 1, 75, 0},
      {"duet, second dressed, same character", 2, false, 0, 75, 80, 1, 0, 0, 80},
      {"duet, first dressed", 2, true, 0, 75, 61, 1, 1, 61, 75},
      {"duet, first dressed on the second's module", 2, true, 46, 75, 75, 1, 1, 75, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto save = ModuleSave({}, c.savedFirst, c.savedSecond);
    const ModuleChange change = PlanModuleChange(*save, c.singers, c.dressFirst, c.module, ModuleSinger(c.module));
    EXPECT_EQ(change.module, c.module);
    EXPECT_EQ(change.started, c.started);
    EXPECT_EQ(change.characterChanges, c.characterChanges);
    EXPECT_EQ(change.first, c.first);
    EXPECT_EQ(change.second, c.second);
    EXPECT_EQ(save->GetFirstSelectionId(), c.savedFirst) << "planning writes nothing";
    EXPECT_EQ(save->GetSecondSelectionId(), c.savedSecond);
  }
}

TEST(PlanModuleChange, AnExtraModulesCharacterIsTheFirstEntrysWord) {
  auto save = ModuleSave({}, 110, 75);
  SaveEntry entry = save->GetFirstSelectionEntry();
  // Value 1 of the saved entry names the singer of a worn extra module, here 3, which is also the
  // singer of module 80.
  entry.values[1] = 3;
  save->SetFirstSelection(110, entry);
  EXPECT_EQ(GetWornModuleCharacter(*save, 110), 3);
  EXPECT_EQ(PlanModuleChange(*save, 1, true, 80, ModuleSinger(80)).characterChanges, 0);
  // 120 is an extra module too, so its singer is passed in by the caller; 3 against the worn 3 is
  // no change.
  EXPECT_EQ(PlanModuleChange(*save, 1, true, 120, 3).characterChanges, 0) << "the new entry's word";
  EXPECT_EQ(PlanModuleChange(*save, 1, true, 0, ModuleSinger(0)).characterChanges, 1);
}

TEST(StoreModulePair, KeepsTheSelectedEntries) {
  auto save = ModuleSave({}, 110, 75);
  SaveEntry entry = save->GetFirstSelectionEntry();
  std::strcpy(entry.name, "item");
  entry.values[1] = 4;
  save->SetFirstSelection(110, entry);
  // Only the two ids are replaced. The entry keeps its name and its singer even though 46 is a
  // built-in module.
  StoreModulePair(*save, 46, 0);
  EXPECT_EQ(save->GetFirstSelectionId(), 46);
  EXPECT_EQ(save->GetSecondSelectionId(), 0);
  EXPECT_STREQ(save->GetFirstSelectionEntry().name, "item");
  EXPECT_EQ(save->GetFirstSelectionEntry().values[1], 4);
}

TEST(FallBackDressedModule, TheReloadedSingerTakesTheDefaultTheOtherKeepsItsModule) {
  struct Case {
    const char* name;
    int32_t singers;
    bool dressFirst;
    int32_t savedFirst, savedSecond;
    int32_t dressed, first, second;
  };
  // The first singer's default is 0 and the second's is 75. Alone, the first keeps 0 and the
  // unseen second is moved. In a duet the other singer stays as saved, so the dressed one takes
  // the remaining default: with 0 worn by the second, the first gets 75.
  const Case cases[] = {
      {"alone: 0", 1, true, 110, 75, 0, 0, 75},
      {"alone while the second wears 0: the second gives way", 1, true, 110, 0, 0, 0, 75},
      {"duet, first dressed: 0", 2, true, 110, 80, 0, 0, 80},
      {"duet, first dressed, second wears 0: 75", 2, true, 110, 0, 75, 75, 0},
      {"duet, second dressed: 75", 2, false, 46, 120, 75, 46, 75},
      {"duet, second dressed, first wears 75: 0", 2, false, 75, 120, 0, 75, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto save = ModuleSave({}, c.savedFirst, c.savedSecond);
    // Unlike planning, this call writes the pair, and it returns the id the dressed singer now
    // wears.
    EXPECT_EQ(FallBackDressedModule(*save, c.singers, c.dressFirst), c.dressed);
    EXPECT_EQ(save->GetFirstSelectionId(), c.first);
    EXPECT_EQ(save->GetSecondSelectionId(), c.second);
  }
}

TEST(FallBackSecondModule, SeventyFiveUnlessTheFirstWearsIt) {
  struct Case {
    int32_t first, second;
  };
  // The second starts on the extra module 130 each time. Only a first singer in 75 forces 0; the
  // extra module 110 does not clash and is left alone.
  for (const Case& c : {Case{46, 75}, Case{75, 0}, Case{110, 75}}) {
    SCOPED_TRACE(c.first);
    auto save = ModuleSave({}, c.first, 130);
    EXPECT_EQ(FallBackSecondModule(*save), c.second);
    EXPECT_EQ(save->GetFirstSelectionId(), c.first);
    EXPECT_EQ(save->GetSecondSelectionId(), c.second);
  }
}

}  // namespace
}  // namespace MyRoom
