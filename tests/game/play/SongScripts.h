// The disc's own song scripts, four difficulties each, compiled from their
// text form in data/scripts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_paths.h"
#include "tools/discgen/KruDisc.h"
#include "tools/discgen/PvScriptText.h"

namespace play::test {

struct SongScript {
  int32_t song;
  int32_t difficulty;
  std::string text;
  std::vector<int32_t> words;
};

// One song's script on one difficulty: its own text, or the one
// data/scripts/reuse.tsv names for it.
inline SongScript LoadSongScript(int32_t song, int32_t difficulty) {
  char stem[32];
  std::snprintf(stem, sizeof(stem), "song%02d_d%d", song, difficulty);
  const auto reuse = koru2::discgen::readScriptReuse(koru2SourcePath("data").string());
  const auto source = reuse.find(stem);
  const std::string name = (source != reuse.end() ? source->second : std::string(stem)) + ".pvs";
  std::ifstream file(koru2SourcePath("data/scripts") / name);
  std::stringstream text;
  text << file.rdbuf();
  SongScript script{song, difficulty, text.str(), {}};
  std::string message;
  EXPECT_TRUE(koru2::discgen::CompilePvScriptText(script.text, name, script.words, message)) << name << message;
  return script;
}

// The songs whose charts are the disc's distinct charts (data/scripts/charts.tsv).
inline constexpr int32_t kChartSongs[] = {0, 1, 2, 3, 4, 5};

// The difficulty on which each of those songs is played through the whole
// program; the in-process runs play the others.
inline constexpr int32_t kWholeRunDifficulty[] = {1, 2, 0, 3, 3, 2};
static_assert(std::size(kWholeRunDifficulty) == std::size(kChartSongs));

// Every distinct chart on every difficulty.
inline std::vector<SongScript> LoadSongScripts() {
  std::vector<SongScript> scripts;
  for (int32_t song : kChartSongs) {
    for (int32_t difficulty = 0; difficulty < 4; ++difficulty) scripts.push_back(LoadSongScript(song, difficulty));
  }
  return scripts;
}

}  // namespace play::test
