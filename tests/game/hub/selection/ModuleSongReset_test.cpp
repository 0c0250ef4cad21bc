// TRIANGLE from a song: the song's modules go back on its singers, the
// dressed singer switching in between when there are two.
#include "game/hub/selection/ModuleSongReset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace MyRoom {
namespace {

// Walks the modes from TRIANGLE to the end: "put N" for a module put on the
// dressed singer, "switch" for a change of the dressed singer.
std::vector<std::string> Walk(int32_t singers, bool dressFirst, int32_t songFirst, int32_t songSecond) {
  std::vector<std::string> actions;
  int32_t mode = StartModuleReset(singers);
  for (int32_t guard = 0; mode != kModuleResetNone && guard < 8; ++guard) {
    const ModuleResetStep& step = GetModuleResetStep(mode);
    if (step.putsSongModule != 0)
      actions.push_back("put " + std::to_string(GetSongModuleFor(songFirst, songSecond, singers, dressFirst)));
    if (step.switchesSinger != 0) {
      actions.push_back("switch");
      dressFirst = !dressFirst;
    }
    mode = step.next;
  }
  actions.push_back(dressFirst ? "first dressed" : "second dressed");
  return actions;
}

TEST(ModuleSongReset, BothSingersGetTheSongsModulesAndTheOtherEndsDressed) {
  using Actions = std::vector<std::string>;
  EXPECT_EQ(Walk(2, true, 46, 80), (Actions{"put 46", "switch", "put 80", "second dressed"}));
  EXPECT_EQ(Walk(2, false, 46, 80), (Actions{"put 80", "switch", "put 46", "first dressed"}));
  EXPECT_EQ(Walk(1, true, 61, -1), (Actions{"put 61", "first dressed"}));
  EXPECT_EQ(GetModuleResetStep(kModuleResetNone).next, kModuleResetNone);
  EXPECT_EQ(GetModuleResetStep(4).putsSongModule, 0);
  EXPECT_EQ(GetModuleResetStep(-1).switchesSinger, 0);
}

TEST(ModuleSongReset, TheDressedSingersSongModule) {
  struct Case {
    const char* name;
    int32_t songFirst, songSecond, singers;
    bool dressFirst;
    int32_t module;
  };
  const Case cases[] = {
      {"first singer", 46, 80, 2, true, 46},
      {"second singer", 46, 80, 2, false, 80},
      {"one-singer song, whoever is dressed", 46, -1, 1, false, 46},
      {"a duet's missing second", 46, -1, 2, false, -1},
      {"the last built-in module", 46, 105, 2, false, 105},
      {"an extra-content module has no catalogue row here", 106, 80, 2, true, -1},
      {"a negative id", -5, 80, 1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetSongModuleFor(c.songFirst, c.songSecond, c.singers, c.dressFirst), c.module);
  }
}

}  // namespace
}  // namespace MyRoom
