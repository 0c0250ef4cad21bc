// The edit's events at the cursor: puts at the cursor or a given slot, the
// event exactly there, the one in effect, removal, and the span and hold
// tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "tests/game/app/EditEventInvariants.h"

namespace {

using Gap::Math::igVec3f;
using CameraKey = CKruEditData::CameraKey;

class CKruEditDataCursorTest : public ::testing::Test {
 protected:
  void SetUp() override { events().Reset(); }
  CKruEditEventList& events() { return *edit->GetEventList(); }
  // 4/4 throughout: measure m, slot s is absolute slot 8m + s.
  void Cursor(int32_t measure, int32_t slot) {
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

// One kind's put at the cursor, its reader at the cursor (for singer `s`)
// with the value it must give, its in-effect reader and its removal.
struct CursorForm {
  const char* name;
  int32_t kind;  // for singer 0; the pair's second for singer 1
  std::function<int32_t(CKruEditData&, int32_t singer, int32_t slot)> put;
  std::function<bool(const CKruEditData&, int32_t singer, int32_t* value)> atCursor;  // null: none
  std::function<bool(const CKruEditData&, int32_t singer, int32_t* value)> inEffect;  // null: none
  std::function<bool(CKruEditData&, int32_t singer)> remove;
  int32_t value;  // what the readers give back
};

const CameraKey kKey{{1, 2, 3}, {0, 1, 0}, {0, 1, 0}};
const igVec3f kFrom{1.5f, 0.0f, 2.0f};

std::vector<CursorForm> Forms() {
  using D = CKruEditData;
  return {
      {"stage set", 0, [](D& d, int32_t, int32_t slot) { return d.PutStageSet(4, slot); },
       [](const D& d, int32_t, int32_t* v) { return d.GetStageSetAtCursor(v); },
       [](const D& d, int32_t, int32_t* v) { return d.GetStageSetInEffect(v); },
       [](D& d, int32_t) { return d.RemoveStageSetAtCursor(); }, 4},
      {"singer on", 1, [](D& d, int32_t s, int32_t slot) { return d.PutSingerEnabled(s, 0, slot); }, nullptr,
       [](const D& d, int32_t s, int32_t* v) {
         uint8_t on = 9;
         const bool got = d.GetSingerValueAtCursor(s, &on);
         if (got) *v = on;
         return got;
       },
       [](D& d, int32_t s) { return d.RemoveSingerEnabledAtCursor(s); }, 0},
      {"motion", 2, [](D& d, int32_t s, int32_t slot) { return d.PutSingerMotion(s, 7, 1, slot, 1.5f, 0.25f); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetMotionAtCursor(s, v, nullptr, nullptr, nullptr); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetSingerMotionAtCursor(s, v, nullptr, nullptr, nullptr); },
       [](D& d, int32_t s) { return d.RemoveMotionAtCursor(s); }, 7},
      {"camera", 3, [](D& d, int32_t, int32_t slot) { return d.PutCamera(12, kKey, kKey, 2, slot, 0.5f, 1.0f); },
       [](const D& d, int32_t, int32_t* v) {
         return d.GetCameraAtCursor(v, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       [](const D& d, int32_t, int32_t* v) {
         return d.GetCameraInEffect(v, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       [](D& d, int32_t) { return d.RemoveCameraAtCursor(); }, 12},
      {"expression", 4, [](D& d, int32_t s, int32_t slot) { return d.PutExpression(s, 13, slot); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetExpressionAtCursor(s, v); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetExpressionInEffect(s, v); },
       [](D& d, int32_t s) { return d.RemoveExpressionAtCursor(s); }, 13},
      {"note", 5, [](D& d, int32_t, int32_t slot) { return d.PutNote(9, 3, slot, 0, 0, 0); },
       [](const D& d, int32_t, int32_t* v) { return d.GetNoteAtCursor(v, nullptr, nullptr, nullptr, nullptr); },
       nullptr, [](D& d, int32_t) { return d.RemoveNoteAtCursor(); }, 9},
      {"mouth", 7, [](D& d, int32_t s, int32_t slot) { return d.PutMouthShape(s, 5, slot); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetMouthShapeAtCursor(s, v); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetMouthShapeInEffect(s, v); },
       [](D& d, int32_t s) { return d.RemoveMouthShapeAtCursor(s); }, 5},
      {"move", 12,
       [](D& d, int32_t s, int32_t slot) { return d.PutSingerMove(s, 6, kFrom, kFrom, 3, slot, 0.0f, 90.0f); },
       [](const D& d, int32_t s, int32_t* v) {
         return d.GetSingerMoveAtCursor(s, v, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       [](const D& d, int32_t s, int32_t* v) {
         return d.GetSingerMoveBeforeCursor(s, v, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       [](D& d, int32_t s) { return d.RemoveSingerMoveAtCursor(s); }, 6},
      {"shown", 14, [](D& d, int32_t s, int32_t slot) { return d.PutSingerShown(s, 0, slot); }, nullptr,
       [](const D& d, int32_t s, int32_t* v) {
         uint8_t shown = 9;
         const bool got = d.GetShownInEffect(s, &shown);
         if (got) *v = shown;
         return got;
       },
       [](D& d, int32_t s) { return d.RemoveShownAtCursor(s); }, 0},
      {"automatic face", 16, [](D& d, int32_t s, int32_t slot) { return d.PutAutoFace(s, 2, slot); }, nullptr,
       [](const D& d, int32_t s, int32_t* v) { return d.GetAutoFaceInEffect(s, v); },
       [](D& d, int32_t s) { return d.RemoveAutoFaceAtCursor(s); }, 2},
      {"eye preset", 18, [](D& d, int32_t s, int32_t slot) { return d.PutSingerSetting(s, 33, 4, slot); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetSingerSettingAtCursor(s, v, nullptr); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetSingerSettingInEffect(s, v, nullptr); },
       [](D& d, int32_t s) { return d.RemoveSingerSettingAtCursor(s); }, 33},
      {"hand item", 20, [](D& d, int32_t s, int32_t slot) { return d.PutHandItem(s, 8, slot); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetHandItemAtCursor(s, v); },
       [](const D& d, int32_t s, int32_t* v) { return d.GetHandItemInEffect(s, v); },
       [](D& d, int32_t s) { return d.RemoveHandItemAtCursor(s); }, 8},
      {"stage effect", 22, [](D& d, int32_t, int32_t slot) { return d.PutStageEffect(6, slot, 2.0f); },
       [](const D& d, int32_t, int32_t* v) { return d.GetStageEffectAtCursor(v, nullptr); },
       [](const D& d, int32_t, int32_t* v) { return d.GetStageEffectInEffect(v, nullptr); },
       [](D& d, int32_t) { return d.RemoveStageEffectAtCursor(); }, 6},
      {"extra model", 24, [](D& d, int32_t s, int32_t slot) { return d.PutModelAttach(s, 1, slot); }, nullptr,
       [](const D& d, int32_t s, int32_t* v) {
         uint8_t attached = 9;
         const bool got = d.GetModelAttachInEffect(s, &attached);
         if (got) *v = attached;
         return got;
       },
       [](D& d, int32_t s) { return d.RemoveModelAttachAtCursor(s); }, 1},
  };
}

// Every form: put at the cursor (measure 2, slot 3: absolute 19), read it
// there for the same singer only, in effect later, gone after removal.
TEST_F(CKruEditDataCursorTest, EveryKindPutsReadsAndRemovesAtTheCursor) {
  for (const CursorForm& form : Forms()) {
    const int32_t pairSecond = CKruEditEventList::SingerPairKind(form.kind, 1);
    for (int32_t singer : {0, 1}) {
      if (singer == 1 && pairSecond < 0) continue;
      SCOPED_TRACE(testing::Message() << form.name << " singer " << singer);
      const int32_t kind = singer == 0 ? form.kind : pairSecond;
      events().Reset();
      Cursor(2, 3);
      ASSERT_EQ(form.put(*edit, singer, -1), 1);
      EXPECT_EQ(events().HasEvent(19, kind), 1);
      edit_test::ExpectListInvariants(events());
      int32_t value = -99;
      if (form.atCursor) {
        EXPECT_TRUE(form.atCursor(*edit, singer, &value));
        EXPECT_EQ(value, form.value);
        if (pairSecond >= 0) {
          // The other singer's kind is not there; its output stays.
          value = -99;
          EXPECT_FALSE(form.atCursor(*edit, 1 - singer, &value));
          EXPECT_EQ(value, -99);
        }
        // Nothing at the next slot: the outputs stay (a note's type too).
        Cursor(2, 4);
        value = -99;
        EXPECT_FALSE(form.atCursor(*edit, singer, &value));
        EXPECT_EQ(value, -99);
      }
      if (form.inEffect) {
        Cursor(2, 7);
        value = -99;
        EXPECT_TRUE(form.inEffect(*edit, singer, &value));
        EXPECT_EQ(value, form.value);
        Cursor(2, 2);
        value = -99;
        EXPECT_FALSE(form.inEffect(*edit, singer, &value));
        EXPECT_EQ(value, -99);
      }
      Cursor(2, 3);
      if (pairSecond >= 0) { EXPECT_FALSE(form.remove(*edit, 1 - singer)); }
      EXPECT_TRUE(form.remove(*edit, singer));
      EXPECT_FALSE(form.remove(*edit, singer));
      EXPECT_EQ(events().freeWords, kEditStreamWords);
      // A slot given is used as it is, whatever the cursor.
      ASSERT_EQ(form.put(*edit, singer, 40), 1);
      EXPECT_EQ(events().HasEvent(40, kind), 1);
    }
  }
}

TEST_F(CKruEditDataCursorTest, TheCursorFollowsTheTimeSignature) {
  // 2/4 from measure 1: measure 2 starts at slot 12, so slot 3 is 15.
  edit->SetTimeSignature(1, 1);
  Cursor(2, 3);
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 15);
  ASSERT_EQ(edit->PutStageSet(1, -1), 1);
  EXPECT_EQ(events().HasEvent(15, kEventStageSet), 1);
}

TEST_F(CKruEditDataCursorTest, CameraMoveAndEyePresetSpansCoverTheSlotsAfterTheirEvent) {
  struct Span {
    const char* name;
    std::function<void(CKruEditData&)> put;  // length 4 at slot 16 (measure 2, slot 0)
    std::function<bool(const CKruEditData&, int32_t measure, int32_t slot)> inSpan;
  };
  const Span spans[] = {
      {"camera", [](CKruEditData& d) { d.PutCamera(4, kKey, kKey, 65535, 16, 0, 1); },
       [](const CKruEditData& d, int32_t m, int32_t s) { return d.IsInCameraSpan(m, s); }},
      {"eye preset", [](CKruEditData& d) { d.PutSingerSetting(1, 2, 4, 16); },
       [](const CKruEditData& d, int32_t m, int32_t s) { return d.IsInSettingSpan(1, m, s); }},
      {"move", [](CKruEditData& d) { d.PutSingerMove(1, 4, kFrom, kFrom, 65535, 16, 0, 0); },
       [](const CKruEditData& d, int32_t m, int32_t s) { return d.IsInMoveSpan(1, m, s); }},
  };
  const struct {
    int32_t measure, slot;
    bool in;
  } cases[] = {{1, 7, false}, {2, 0, true}, {2, 3, true}, {2, 4, false}, {5, 0, false}};
  for (const Span& span : spans) {
    SCOPED_TRACE(span.name);
    events().Reset();
    EXPECT_FALSE(span.inSpan(*edit, 2, 1));  // none before
    span.put(*edit);
    for (const auto& c : cases) EXPECT_EQ(span.inSpan(*edit, c.measure, c.slot), c.in) << c.measure << " " << c.slot;
  }
  // Singer 0 has no eye preset or move of its own.
  EXPECT_FALSE(edit->IsInMoveSpan(0, 2, 1));
  events().Reset();
  edit->PutSingerSetting(1, 2, 4, 16);
  EXPECT_FALSE(edit->IsInSettingSpan(0, 2, 1));
}

TEST_F(CKruEditDataCursorTest, SlotsToTheNextEventCountFromTheCursorToTheEndOfTheSong) {
  events().Reset();
  edit->PutCamera(4, kKey, kKey, 65535, 20, 0, 1);
  const struct {
    int32_t measure, slot, kind, slots;
  } cases[] = {
      {2, 0, 3, 4},     // the next camera event
      {2, 3, 3, 1},     // the one right after: at least 1
      {2, 4, 3, 4780},  // on the event, none after it: to the end of measure 599
      {2, 0, 0, 4784},  // none of the kind: to the end of measure 599
      {599, 7, 3, 1},   // the last slot
  };
  for (const auto& c : cases) {
    edit->SetCursorMeasure(c.measure);
    edit->SetCursorSlot(c.slot);
    EXPECT_EQ(edit->SlotsToNextEvent(c.kind), c.slots) << c.measure << " " << c.slot << " " << c.kind;
  }
}

TEST_F(CKruEditDataCursorTest, AHoldCoversItsSlotsUpToItsLength) {
  ASSERT_EQ(edit->PutNote(8, 4, 40, 0, 0, 0), 1);  // measure 5, slot 0
  ASSERT_EQ(edit->PutNote(1, 0, 56, 0, 0, 0), 1);  // a single note, measure 7
  ASSERT_EQ(edit->PutNote(11, 2, 60, 0, 0, 0), 1);
  ASSERT_EQ(edit->PutNote(2, 0, 61, 0, 0, 0), 1);  // a single note inside that hold: it is held
  // Slot 62 is within the hold's length, but the latest note before it is
  // the single one.
  const struct {
    int32_t measure, slot;
    bool in;
  } cases[] = {{4, 7, false}, {5, 0, true}, {5, 4, true}, {5, 5, false}, {7, 0, false},
               {7, 1, false}, {7, 4, true}, {7, 5, true}, {7, 6, false}, {0, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(edit->IsInHold(c.measure, c.slot), c.in) << c.measure << " " << c.slot;
}

TEST_F(CKruEditDataCursorTest, RemovingHoldNotesKeepsHoldsWithALengthAndEveryOtherNote) {
  for (int32_t type = 0; type < 12; ++type) {
    ASSERT_EQ(edit->PutNote(type, 0, 10 + type, 0, 0, 0), 1);
    ASSERT_EQ(edit->PutNote(type, 4, 30 + type, 0, 0, 0), 1);
  }
  edit->RemoveHoldNotes();
  for (int32_t type = 0; type < 12; ++type) {
    EXPECT_EQ(events().HasEvent(10 + type, kEventNote), type < 8 ? 1 : 0) << type;
    EXPECT_EQ(events().HasEvent(30 + type, kEventNote), 1) << type;
  }
  edit_test::ExpectListInvariants(events());
}

}  // namespace
