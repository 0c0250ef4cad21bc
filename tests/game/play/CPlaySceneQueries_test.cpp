/*
 * Checks three lookups of the play scene that need no running play: the end time read out of a
 * script's words, the unlock notices laid out as text lines, and the module of a duet partner. The
 * notice tests fill slots of a fresh scene, call BuildNoticeLines, then read the lines back by
 * index. The other two call plain functions with tables of inputs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "game/app/BuiltInSongRows.h"
#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/PvScript.h"
#include "tests/game/play/PvScriptBuilder.h"

namespace play {
namespace {

using test::PvScriptBuilder;

TEST(ScriptEndTimeTest, TimeBeforeTheFirstStop) {
  struct Case {
    const char* name;
    std::vector<int32_t> words;
    float seconds;
  };
  // The answer is the word just before the first stop, in units of 1/100000 s: 400 before the stop
  // gives 0.004 s. Later stops do not count, so the first case gives 2 s and not 9 s.
  const Case cases[] = {
      {"stop after a time", PvScriptBuilder().Time(2.0).Op(kOpFinish, {}).Time(9.0).Op(kOpFinish, {}).words, 2.0f},
      // A note's parameter 32 is a parameter, not a stop.
      {"parameter 32 skipped", PvScriptBuilder().Note(0, 32, 32).Time(5.5).Op(kOpFinish, {}).words, 5.5f},
      // Opcode 26 carries two parameters in a song script.
      {"bonus section", PvScriptBuilder().SongBonus(32, 32).Time(1.25).Op(kOpFinish, {}).words, 1.25f},
      {"no stop", PvScriptBuilder().Time(3.0).End().words, 0.0f},
      // A stop as the very first word has no word before it.
      {"stop first", {kOpFinish, 7}, 0.0f},
      {"words outside the opcodes", {99, -4, 400, kOpFinish}, 400e-5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GetScriptEndTime(c.words.data(), static_cast<int32_t>(c.words.size())), c.seconds) << c.name;
  }
  EXPECT_EQ(GetScriptEndTime(nullptr, 4), 0.0f);
}

// The time takes two words, so a count of 2 ends just short of the stop and the answer is 0.
TEST(ScriptEndTimeTest, StopsAtTheWordCount) {
  const std::vector<int32_t> words = PvScriptBuilder().Time(2.0).Op(kOpFinish, {}).words;
  EXPECT_EQ(GetScriptEndTime(words.data(), 2), 0.0f);
}

class NoticeLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { GetGameData().Reset(); }
  void Queue(int32_t slot, int32_t kind, const char* text) {
    UnlockNotice& notice = scene->GetNotices()[slot];
    notice.id = kind;
    std::snprintf(notice.text, sizeof(notice.text), "%s", text);
  }
  std::unique_ptr<CPlayScene> scene = std::make_unique<CPlayScene>();
};

// Kinds come out in ascending order, and slot order is kept within a kind. Kind 1 has no notice
// and so gets no heading. The width is half the 23 characters of the longest notice, 11.5.
TEST_F(NoticeLinesTest, GroupsByKindUnderHeadings) {
  Queue(0, 2, "Module A");
  Queue(1, 0, "Song 07");
  Queue(2, 2, "Module B is long enough");
  float width = -1.0f;
  scene->BuildNoticeLines(&width);
  ASSERT_EQ(scene->GetNoticeLineCount(), 5);
  EXPECT_STREQ(scene->GetNoticeLine(0), stage::kNoticeHeadings[0]);
  EXPECT_STREQ(scene->GetNoticeLine(1), "Song 07");
  EXPECT_STREQ(scene->GetNoticeLine(2), stage::kNoticeHeadings[2]);
  EXPECT_STREQ(scene->GetNoticeLine(3), "Module A");
  EXPECT_STREQ(scene->GetNoticeLine(4), "Module B is long enough");
  EXPECT_EQ(scene->GetNoticeLine(5), nullptr);
  EXPECT_FLOAT_EQ(width, 11.5f);
}

TEST_F(NoticeLinesTest, FortyNoticesOverElevenKindsKeepEveryLine) {
  for (int32_t i = 0; i < kUnlockNotices; ++i) Queue(i, i % kNoticeKinds, "x");
  scene->BuildNoticeLines(nullptr);
  ASSERT_EQ(scene->GetNoticeLineCount(), 51);
  EXPECT_STREQ(scene->GetNoticeLine(50), "x");
  EXPECT_STREQ(scene->GetNoticeLine(47), stage::kNoticeHeadings[10]);
}

TEST_F(NoticeLinesTest, NoNoticesNoLines) {
  float width = 3.0f;
  scene->BuildNoticeLines(&width);
  EXPECT_EQ(scene->GetNoticeLineCount(), 0);
  EXPECT_EQ(width, 0.0f);
}

// An index outside a song's partners, or a song without any, answers -1.
TEST(DuetPartnerTest, PartnerTables) {
  struct Case {
    int32_t song, index, module;
  };
  const Case cases[] = {{30, 0, 0}, {30, 8, 103}, {42, 0, 38}, {42, 4, 84}, {42, 9, -1}, {30, -1, -1}, {1, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(CPlayScene::GetDuetPartnerModule(c.song, c.index), c.module) << c.song << " " << c.index;
}

}  // namespace
}  // namespace play
