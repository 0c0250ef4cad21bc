// What the play mode and the edit play loader read of the edit: the play
// start taken once, the bounded texts, the singer modules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"

namespace {

TEST(CKruEditDataPlayTest, ThePlayStartIsTakenOnce) {
  auto edit = std::make_unique<CKruEditData>();
  EXPECT_EQ(edit->TakePlayStartTime(), -1.0f);
  edit->SetPlayStartSlot(10);
  // 120 BPM: a slot lasts 0.25 s.
  EXPECT_FLOAT_EQ(edit->TakePlayStartTime(), 2.5f - 0.001f);
  EXPECT_EQ(edit->GetPlayStartSlot(), -1);
  EXPECT_EQ(edit->TakePlayStartTime(), -1.0f);
}

TEST(CKruEditDataPlayTest, TextsKeepAtMost40BytesAndTheirLength) {
  auto edit = std::make_unique<CKruEditData>();
  EXPECT_STREQ(edit->GetTitle(), "");
  EXPECT_EQ(edit->GetSecondTextLength(), 0);
  const std::string longText(60, 'x');
  edit->SetTitle(longText.c_str());
  edit->SetSecondText("sub");
  // A full field keeps no terminator; readers bound it by its size.
  EXPECT_EQ(strnlen(edit->GetTitle(), CKruEditData::kTextBytes), 40u);
  EXPECT_EQ(edit->GetChart().titleLength, 40);
  EXPECT_STREQ(edit->GetSecondText(), "sub");
  EXPECT_EQ(edit->GetSecondTextLength(), 3);
  edit->SetSecondText(longText.c_str());
  EXPECT_EQ(edit->GetSecondTextLength(), 40);
  edit->SetSecondText(nullptr);
  EXPECT_EQ(edit->GetSecondTextLength(), 0);
}

TEST(CKruEditDataPlayTest, SingerModulesOfTwoSlots) {
  auto edit = std::make_unique<CKruEditData>();
  EXPECT_EQ(edit->GetSingerModule(0), 0);
  EXPECT_EQ(edit->GetSingerModule(1), -1);
  EXPECT_TRUE(edit->GetNotesEnabled());
  EXPECT_EQ(edit->GetSong(), 0);
  edit->SetSingerModule(0, 12);
  edit->SetSingerModule(1, 106);
  edit->SetSingerModule(2, 5);  // no third slot
  EXPECT_EQ(edit->GetSingerModule(0), 12);
  EXPECT_EQ(edit->GetSingerModule(1), 106);
  EXPECT_EQ(edit->GetSingerModule(2), -1);
  EXPECT_EQ(edit->GetSingerModule(-1), -1);
}

}  // namespace
