// The deletion page's delete step on the edit model: flagged kinds leave
// the whole edit, slot 0 keeps its defaults, and the one-walk removal
// leaves the same list as removing each event on its own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "tests/game/app/EditEventInvariants.h"

namespace {

constexpr int32_t kMotionKinds[2] = {2, 9};

// An edit with a second singer (or not) whose list holds every kind at
// many slots, slot 0's records changed from their defaults, text lines,
// colour marks and a bonus section.
std::unique_ptr<CKruEditData> FillEdit(bool twoSingers) {
  auto edit = std::make_unique<CKruEditData>();
  edit->GetChart().modules[1] = twoSingers ? 3 : -1;
  CKruEditEventList& events = *edit->GetEventList();
  events.ResetWithDefaults(twoSingers);
  const CKruEditEventList::CameraKey key{{1.0f, 2.0f, 9.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  const Gap::Math::igVec3f a{1.0f, 0.0f, 2.0f}, b{-2.0f, 0.0f, 1.0f};
  for (int32_t slot = 0; slot < kEditPlaneSlots; slot += 3) {
    const int32_t singer = (slot / 3) & 1;
    events.PutStageSet(slot % 7, slot);
    events.PutMotion(singer, 1 + slot % 5, 1, slot, 0.5f, 0.25f);
    events.PutExpression(singer, slot % 14, slot);
    events.PutMouthShape(singer, slot % 8, slot);
    events.PutCamera(4, key, key, 2, slot, 0.5f, 1.5f);
    if (slot % 2 == 0) events.PutMove(singer, 4, a, b, 3, slot, 10.0f, 20.0f);
    if (slot % 5 == 0) events.PutSingerEnabled(singer, 0, slot);
    if (slot % 7 == 0) events.PutShown(singer, 0, slot);
    if (slot % 11 == 0) events.PutAutoFace(singer, 1, slot);
    if (slot % 13 == 0) events.PutEyePreset(singer, 3, 2, slot);
    if (slot % 17 == 0) events.PutHandItem(singer, 2, slot);
    if (slot % 19 == 0) events.PutStageEffect(3, slot, 2.0f);
    if (slot % 23 == 0) events.PutModelAttach(singer, 1, slot);
    if (slot >= kEditNoteLead) events.PutNote(1 + slot % 4, 0, slot, 100.0f, 50.0f, 30.0f);
    if (slot % 29 == 0 && slot / 29 < kEditTextLines) {
      const int32_t line = slot / 29;
      events.PutTextEvent(line, 4, slot);
      events.textIds[line] = line;
      std::strcpy(events.texts[line], "LINE");
      events.textColours[line] = 3;
    }
  }
  events.PutBonusMarker(1, 800);
  edit->SetBonusRange(800, 1600);
  for (int32_t m = 0; m < kEditMeasures; m += 3) edit->SetMeasureSlotFlag(m, m % 8, 1 + m % 6);
  return edit;
}

// The same, filled once for each case and copied (filling puts records
// one by one).
std::unique_ptr<CKruEditData> FullEdit(bool twoSingers) {
  static std::unique_ptr<CKruEditData> filled[2];
  std::unique_ptr<CKruEditData>& source = filled[twoSingers ? 1 : 0];
  if (!source) source = FillEdit(twoSingers);
  auto edit = std::make_unique<CKruEditData>();
  edit->GetChart() = source->GetChart();
  return edit;
}

// The list as bytes: free words, planes, stream and text tables.
std::string ListBytes(const CKruEditData& edit) {
  const CKruEditEventList& events = *edit.GetEventList();
  return std::string(reinterpret_cast<const char*>(&events), sizeof(CKruEditEventList));
}

TEST(EditDeleteKinds, DeletingEverythingLeavesExactlyTheSlotZeroDefaults) {
  for (const bool twoSingers : {true, false}) {
    SCOPED_TRACE(twoSingers);
    auto edit = FullEdit(twoSingers);
    uint8_t all[kEditEventKinds];
    std::memset(all, 1, sizeof all);
    EXPECT_GT(edit->DeleteEventKinds(all, true), 1000);

    CKruEditData fresh;
    fresh.GetChart().modules[1] = twoSingers ? 3 : -1;
    fresh.GetEventList()->ResetWithDefaults(twoSingers);
    for (int32_t& id : fresh.GetEventList()->textIds) id = -1;
    EXPECT_TRUE(ListBytes(*edit) == ListBytes(fresh)) << "the list is a new edit's";
    int32_t start = 0, end = 0;
    edit->GetBonusRange(&start, &end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    for (int32_t m = 0; m < kEditMeasures; ++m)
      for (int32_t s = 0; s < 8; ++s) ASSERT_EQ(edit->MeasureSlotFlag(m, s), 0) << m << " " << s;
    edit_test::ExpectListInvariants(*edit->GetEventList());
  }
}

TEST(EditDeleteKinds, DeletingTheSecondSingersMotionsKeepsTheFirstSingers) {
  auto edit = FullEdit(true);
  CKruEditEventList& events = *edit->GetEventList();
  std::vector<int32_t> firstBefore;
  for (int32_t s = 0; s < kEditPlaneSlots; ++s)
    if (events.HasEvent(s, kMotionKinds[0])) firstBefore.push_back(s);
  uint8_t kinds[kEditEventKinds] = {};
  kinds[kMotionKinds[1]] = 1;
  EXPECT_GT(edit->DeleteEventKinds(kinds, false), 100);
  std::vector<int32_t> firstAfter, secondAfter;
  for (int32_t s = 0; s < kEditPlaneSlots; ++s) {
    if (events.HasEvent(s, kMotionKinds[0])) firstAfter.push_back(s);
    if (events.HasEvent(s, kMotionKinds[1])) secondAfter.push_back(s);
  }
  EXPECT_EQ(firstAfter, firstBefore);
  EXPECT_EQ(secondAfter, std::vector<int32_t>{0}) << "only the default at slot 0";
  int32_t motion = -1;
  float speed = 0.0f, start = -1.0f;
  uint8_t blend = 9;
  ASSERT_EQ(events.GetMotion(1, &motion, &speed, &blend, &start, 0), 1);
  EXPECT_EQ(motion, 0);
  EXPECT_FLOAT_EQ(speed, 1.0f);
  int32_t bonusStart = 0, bonusEnd = 0;
  edit->GetBonusRange(&bonusStart, &bonusEnd);
  EXPECT_EQ(bonusStart, 800) << "notes were not flagged";
  EXPECT_NE(edit->MeasureSlotFlag(3, 3), 0) << "nor the colour marks";
  edit_test::ExpectListInvariants(events);
}

// Each kind set gives the list the Part's way gives: for every slot from
// 0 and every flagged kind there, the default at slot 0 (where the kind
// has one) and Remove anywhere else.
TEST(EditDeleteKinds, OneWalkRemovesWhatRemovingEachEventLeaves) {
  const std::vector<std::vector<int32_t>> sets = {
      {kEventNote},
      {kEventText},
      {kEventCamera, kEventStageSet, kEventStageEffect, kEventText},
      {12, 13},
      {1, 2, 20, 4, 7, 18, 16, 12, 14, 24},
      {9},
      {kEventBonusMarker, 25, 0},
  };
  for (const std::vector<int32_t>& set : sets) {
    SCOPED_TRACE(::testing::PrintToString(set));
    uint8_t kinds[kEditEventKinds] = {};
    for (int32_t k : set) kinds[k] = 1;
    auto walked = FullEdit(true);
    auto stepped = FullEdit(true);
    CKruEditEventList& events = *stepped->GetEventList();
    int32_t removed = 0;
    for (int32_t s = 0; s < kEditPlaneSlots; ++s) {
      for (int32_t k = 0; k < kEditEventKinds; ++k) {
        if (kinds[k] == 0 || events.HasEvent(s, k) == 0) continue;
        if (s == 0 && stepped->PutDefaultEvent(k) != 0) continue;
        removed += events.Remove(k, s);
      }
    }
    if (kinds[kEventText] != 0) {
      for (int32_t& id : events.textIds) id = -1;
      std::memset(events.texts, 0, sizeof(events.texts));
      std::memset(events.textColours, 0, sizeof(events.textColours));
      std::memset(events.textFlags, 0, sizeof(events.textFlags));
    }
    // The walk also counts the slot-0 records it put back as defaults.
    EXPECT_GE(walked->DeleteEventKinds(kinds, false), removed);
    EXPECT_TRUE(ListBytes(*walked) == ListBytes(*stepped));
    edit_test::ExpectListInvariants(*walked->GetEventList());
  }
}

}  // namespace
