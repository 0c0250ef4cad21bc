// The built-in modules' bodies and heads: data/singers/modules.tsv gives
// every module a look of its own, malformed tables are refused with their
// line, and each module's two files read back as actors in its colours.
#include "tools/discgen/KruSingerModules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/io/igResource.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSgLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/test_paths.h"
#include "tests/tools/discgen/SingerBoxColours.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/KruHostFile.h"

namespace koru2::discgen {
namespace {

using Gap::Sg::discgen::SingerLook;

// Failures to read or parse are recorded without stopping, so the list may come back short or
// empty; the first test asserts its size before indexing it.
std::vector<SingerLook> DataLooks() {
  std::string text, message;
  std::vector<SingerLook> looks;
  EXPECT_TRUE(readHostFile(koru2SourcePath("data/singers/modules.tsv").string(), text, message)) << message;
  EXPECT_TRUE(ReadModuleLooks(text, looks, message)) << message;
  return looks;
}

// Dresses must differ on their own, without help from skirt or hair. insert reports false in its
// second member when the value was there already, so the first repeat is named by its module.
// Alpha is the top byte of a colour, hence the shift by 24.
TEST(KruSingerModulesTest, EveryModuleHasADressAndALookOfItsOwn) {
  const std::vector<SingerLook> looks = DataLooks();
  ASSERT_EQ(looks.size(), 106u);
  EXPECT_EQ(looks[0].dress, Gap::Sg::discgen::kSingerLook.dress) << "module 0 is the disc's singer";
  EXPECT_EQ(looks[0].skirt, Gap::Sg::discgen::kSingerLook.skirt);
  EXPECT_EQ(looks[0].hair, Gap::Sg::discgen::kSingerLook.hair);
  std::set<uint32_t> dresses;
  std::set<std::tuple<uint32_t, uint32_t, uint32_t>> all;
  for (size_t module = 0; module < looks.size(); ++module) {
    EXPECT_TRUE(dresses.insert(looks[module].dress).second) << "module " << module << "'s dress repeats";
    EXPECT_TRUE(all.insert({looks[module].dress, looks[module].skirt, looks[module].hair}).second) << module;
    EXPECT_EQ(looks[module].dress >> 24, 255u) << "opaque";
  }
}

TEST(KruSingerModulesTest, MalformedTablesAreRefusedWithTheirLine) {
  const std::string header = "# comment\nid\tdress\tskirt\thair\n";
  const std::string row0 = "0\tE6508C\tB43278\t46B4BE\n";
  std::string rows;
  // Modules 1 to 105 share the same colours here, and the table is accepted below. The reader thus
  // allows repeated looks; that they differ is a rule for the data file, checked by the test
  // above.
  for (int module = 1; module < kModuleCount; ++module) rows += std::to_string(module) + "\t102030\t405060\t708090\n";
  const struct {
    const char* what;
    std::string text;
    const char* inMessage;
  } cases[] = {
      {"an id out of order", header + row0 + "2\t102030\t405060\t708090\n", "line 4: needs id 1"},
      {"a colour of five digits", header + row0 + "1\t10203\t405060\t708090\n", "line 4: needs id 1"},
      {"a colour that is not hexadecimal", header + row0 + "1\t10203G\t405060\t708090\n", "line 4:"},
      {"a missing colour", header + row0 + "1\t102030\t405060\n", "line 4:"},
      {"a fifth field", header + row0 + "1\t102030\t405060\t708090\tx\n", "line 4:"},
      {"module 0 in other colours", header + "0\t102030\t405060\t708090\n", "module 0 is the disc's singer"},
      {"too few modules", header + row0 + "1\t102030\t405060\t708090\n", "end at 2, not at 106"},
      {"a module past 105", header + row0 + rows + "106\t102030\t405060\t708090\n", "line 109: modules end at 105"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SingerLook> looks;
    std::string message;
    // Each case gets a fresh list and message, so nothing left by the case before can satisfy the
    // search for the expected text.
    EXPECT_FALSE(ReadModuleLooks(c.text, looks, message));
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
  std::vector<SingerLook> looks;
  std::string message;
  // The full table has to pass, which shows that the refusals come from the fault in each case and
  // not from the shared header or rows.
  EXPECT_TRUE(ReadModuleLooks(header + row0 + rows, looks, message)) << message;
  EXPECT_EQ(looks.size(), 106u);
  EXPECT_EQ(looks[5].dress, Gap::Sg::discgen::rgba(0x10, 0x20, 0x30));
  EXPECT_EQ(looks[5].hair, Gap::Sg::discgen::rgba(0x70, 0x80, 0x90));
}

// Colours are six hexadecimal digits in either case, taken as red, green and blue pairs. The
// refused strings cover a missing or short colour, a double space, tabs, a trailing space and a
// leading plus sign, which the standard number parsers would accept.
TEST(KruSingerModulesTest, ALookIsThreeColoursApartByOneSpace) {
  SingerLook look{};
  ASSERT_TRUE(ParseSingerLook("1E1E28 D4AF37 e8e8f0", look));
  EXPECT_EQ(look.dress, Gap::Sg::discgen::rgba(0x1E, 0x1E, 0x28));
  EXPECT_EQ(look.skirt, Gap::Sg::discgen::rgba(0xD4, 0xAF, 0x37));
  EXPECT_EQ(look.hair, Gap::Sg::discgen::rgba(0xE8, 0xE8, 0xF0));
  for (const char* bad : {"", "1E1E28 D4AF37", "1E1E28 D4AF37 E8E8F", "1E1E28  D4AF37 E8E8F0", "1E1E28\tD4AF37\tE8E8F0",
                          "1E1E28 D4AF37 E8E8F0 ", "1E1E2G D4AF37 E8E8F0", "+E1E28 D4AF37 E8E8F0"})
    EXPECT_FALSE(ParseSingerLook(bad, look)) << bad;
}

TEST(KruSingerModulesTest, EachModulesBodyAndHeadLoadAsActorsInItsColours) {
  // The math core and the scene library have to be up before the files are written and loaded
  // below.
  Gap::Math::testing::igStartMathTestCore();
  Gap::Sg::igSgLibraryInit();
  const std::vector<SingerLook> looks = DataLooks();
  std::vector<ModuleSingerFile> files;
  std::string message;
  ASSERT_TRUE(WriteModuleSingerFiles(looks, files, message)) << message;
  ASSERT_EQ(files.size(), 2u * 105u) << "modules 1 to 105; module 0 is the disc's singer";
  // Skin is the same for all modules; it is not part of a look and so is not read from the table.
  const uint32_t skin = Gap::Sg::discgen::rgba(245, 205, 175);
  for (size_t i = 0; i < files.size(); ++i) {
    const ModuleSingerFile& file = files[i];
    // Files come in pairs, body then head, so i / 2 gives the pair and an even i the body. Files 0
    // and 1 belong to module 1, files 208 and 209 to module 105.
    const int module = 1 + static_cast<int>(i / 2);
    const bool body = i % 2 == 0;
    SCOPED_TRACE(file.name);
    char name[16];
    // The id is also the number in the name: module 1 has chara0158.igb and head0565.igb, module
    // 105 has chara0262.igb and head0669.igb. The longest of these is 13 characters, which fits
    // the buffer with its end mark.
    std::snprintf(name, sizeof name, body ? "chara%04d.igb" : "head%04d.igb", (body ? 157 : 564) + module);
    EXPECT_EQ(file.name, name);
    EXPECT_EQ(file.id, (body ? 157 : 564) + module);
    auto* actor = static_cast<Gap::Sg::igAnimationDatabase*>(
        Gap::Sg::discgen::testing::loadInfo(file.name.c_str(), file.bytes, "igAnimationDatabase"));
    ASSERT_NE(actor, nullptr);
    const SingerLook& look = looks[static_cast<size_t>(module)];
    if (body) {
      // The sets must be equal, so a box in a colour from outside the look fails as well as a
      // missing dress or skirt colour.
      EXPECT_EQ(Gap::Sg::discgen::testing::BoxColours(actor, "hip"), (std::set<uint32_t>{look.dress, look.skirt}));
    } else {
      EXPECT_EQ(Gap::Sg::discgen::testing::BoxColours(actor, "head_ref"), (std::set<uint32_t>{skin, look.hair}));
    }
    // Unloaded under the name it was loaded by, so the 210 actors do not pile up in the resource
    // manager.
    Gap::Core::igResource::getInstance()->unloadDirectory(file.name.c_str());
  }
}

}  // namespace
}  // namespace koru2::discgen
