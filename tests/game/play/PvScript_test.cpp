#include "game/play/PvScript.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/play/PvScriptBuilder.h"

namespace play {
namespace {

using test::PvScriptBuilder;

TEST(PvScriptTest, ParameterCountsOfSongAndEditScripts) {
  // Opcode 26 carries (difficulty, value) in song scripts, the value alone
  // in edit scripts; a word that is no opcode has none.
  EXPECT_EQ(PvParamCount(kOpBonusSection, true), 2);
  EXPECT_EQ(PvParamCount(kOpBonusSection, false), 1);
  EXPECT_EQ(PvParamCount(kOpNote, true), 11);
  EXPECT_EQ(PvParamCount(kOpEditCamera, false), 21);
  EXPECT_EQ(PvParamCount(49, true), 0);
  EXPECT_EQ(PvParamCount(-1, false), 0);
}

struct CountCase {
  const char* name;
  std::vector<int32_t> words;
  int32_t notes;
};

TEST(PvScriptTest, CountNotesWalksInstructions) {
  const auto note = [] { return PvScriptBuilder{}.Note(0).words; };
  std::vector<int32_t> two = PvScriptBuilder{}.Time(0).Note(1).Time(1).Note(2).End().words;
  // A parameter word 6 is not an opcode to the walk.
  std::vector<int32_t> tempoOfSix = PvScriptBuilder{}.Tempo(6, 6).Note(0).End().words;
  // Song scripts skip opcode 26 with two parameters: a value word 6 after it
  // is never counted as a note.
  std::vector<int32_t> bonus = PvScriptBuilder{}.SongBonus(6, 6).Note(0).End().words;
  std::vector<int32_t> stopAt48 = PvScriptBuilder{}.Note(0).Op(kOpEditExtraModel, {1}).Note(0).words;
  std::vector<int32_t> stopAtBad = PvScriptBuilder{}.Note(0).Op(77, {}).Note(0).words;
  std::vector<int32_t> cut = note();
  cut.pop_back();
  const CountCase cases[] = {
      {"two notes", two, 2},        {"tempo words", tempoOfSix, 1}, {"bonus words", bonus, 1},
      {"stops at 48", stopAt48, 1}, {"stops at 77", stopAtBad, 1},  {"cut note", cut, 0},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(CountPvNotes(c.words.data(), static_cast<int32_t>(c.words.size())), c.notes) << c.name;
  }
}

TEST(PvScriptTest, CountNotesStopsAtTheWordLimit) {
  std::vector<int32_t> words(kPvScriptWords + 24, 0);
  // The last note that fits ends exactly on the limit; the next would not.
  const int32_t last = kPvScriptWords - 12;
  std::vector<int32_t> note = PvScriptBuilder{}.Note(3).words;
  std::copy(note.begin(), note.end(), words.begin() + last);
  std::copy(note.begin(), note.end(), words.begin() + kPvScriptWords);
  EXPECT_EQ(CountPvNotes(words.data(), static_cast<int32_t>(words.size())), 1);
}

}  // namespace
}  // namespace play
