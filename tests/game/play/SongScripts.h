// The disc's own scripts of songs 0 and 1, four difficulties each, compiled
// from their text form in data/scripts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_paths.h"
#include "tools/discgen/PvScriptText.h"

namespace play::test {

struct SongScript {
  int32_t song;
  int32_t difficulty;
  std::string text;
  std::vector<int32_t> words;
};

// One song's script on one difficulty.
inline SongScript LoadSongScript(int32_t song, int32_t difficulty) {
  char name[32];
  std::snprintf(name, sizeof(name), "song%02d_d%d.pvs", song, difficulty);
  std::ifstream file(koru2SourcePath("data/scripts") / name);
  std::stringstream text;
  text << file.rdbuf();
  SongScript script{song, difficulty, text.str(), {}};
  std::string message;
  EXPECT_TRUE(koru2::discgen::CompilePvScriptText(script.text, name, script.words, message)) << message;
  return script;
}

inline std::vector<SongScript> LoadSongScripts() {
  std::vector<SongScript> scripts;
  for (int32_t song : {0, 1}) {
    for (int32_t difficulty = 0; difficulty < 4; ++difficulty) scripts.push_back(LoadSongScript(song, difficulty));
  }
  return scripts;
}

}  // namespace play::test
