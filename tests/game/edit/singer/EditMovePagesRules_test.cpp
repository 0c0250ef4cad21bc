// The move pages' target presets: the walk a highlighted preset previews
// on the singer, over its span at the cursor's tempo; the turns on the
// spot (17, 18, 19) turn to -180, -90 and 90 degrees, half a turn through
// the negative direction.
#include "game/edit/singer/EditMovePagesRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"
#include "game/stage/CKruPvChara.h"

namespace {

// Previews preset rows on a real singer object and checks both the move they leave in the edit
// data and the pose it produces. PreviewMovePreset sets up the move for singer 0, MoveSinger then
// advances it by the seconds passed and returns 1 once it has ended, and the position and rotation
// are read from the singer itself. The edit data keeps a pointer to the singer, so SetUp attaches
// it before any preview and TearDown detaches it before the members are destroyed.
class EditMovePagesRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit->ClearChart();
    edit->SetTempo(0, 120);
    edit->SetTimeSignature(0, 3);
    edit->SetSinger(0, &singer);
  }
  void TearDown() override { edit->SetSinger(0, nullptr); }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  stage::CKruPvChara singer;
};

// Seconds add up: 1.0 of 2.0 is halfway, and a further 1.5 passes the end, where the angle stays
// put. The halfway value fixes the way round, since -180 and 180 face alike but only a negative
// turn passes through -90.
TEST_F(EditMovePagesRulesTest, PresetsSeventeenToNineteenTurnOnTheSpotToTheirEndAngles) {
  const struct {
    int32_t row;
    float x, halfway, end;
  } cases[] = {
      {17, 0.0f, -90.0f, -180.0f},
      {18, 3.0f, -45.0f, -90.0f},
      {19, -3.0f, 45.0f, 90.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    PreviewMovePreset(*edit, 0, c.row);
    const CKruEditData::SingerMove& move = edit->GetSingerMove(0);
    EXPECT_FLOAT_EQ(move.startAngle, 0.0f);
    EXPECT_FLOAT_EQ(move.endAngle, c.end);
    EXPECT_FLOAT_EQ(move.duration, 2.0f) << "8 slots at 120 BPM";
    EXPECT_EQ(edit->MoveSinger(0, 1.0f), 0);
    EXPECT_FLOAT_EQ(singer.GetRotation().y, c.halfway);
    EXPECT_EQ(edit->MoveSinger(0, 1.5f), 1);
    EXPECT_FLOAT_EQ(singer.GetRotation().y, c.end) << "held at the end";
    EXPECT_FLOAT_EQ(singer.GetPosition().x, c.x);
    EXPECT_FLOAT_EQ(singer.GetPosition().z, 0.0f);
  }
}

TEST_F(EditMovePagesRulesTest, AWalkLastsItsSpanAtTheCursorsTempoAndAStandingPresetPlacesAtOnce) {
  // The tempo changes at measure 1, where the cursor is put, so eight slots take 4 seconds instead
  // of the 2 they take at 120 BPM.
  edit->SetTempo(1, 60);
  edit->SetCursorMeasure(1);
  edit->SetCursorSlot(3);
  PreviewMovePreset(*edit, 0, 9);
  EXPECT_FLOAT_EQ(edit->GetSingerMove(0).duration, 4.0f) << "8 slots at 60 BPM";
  EXPECT_EQ(edit->MoveSinger(0, 2.0f), 0);
  EXPECT_FLOAT_EQ(singer.GetPosition().z, 0.0f) << "halfway from z -10 to 10";
  PreviewMovePreset(*edit, 0, 5);
  // A standing preset has no time to run, so advancing by zero seconds already ends it and places
  // the singer.
  EXPECT_EQ(edit->MoveSinger(0, 0.0f), 1);
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(singer.GetPosition().z, 10.0f);
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 45.0f);
}

TEST_F(EditMovePagesRulesTest, RowsOutsideTheTableAreNoneAndPreviewNothing) {
  EXPECT_EQ(GetMovePreset(-1), nullptr);
  EXPECT_EQ(GetMovePreset(kMovePresets), nullptr);
  ASSERT_NE(GetMovePreset(kMovePresets - 1), nullptr);
  // Row 12 leaves a start x of -10 as a mark; previewing the first row past the table must not
  // replace it.
  PreviewMovePreset(*edit, 0, 12);
  PreviewMovePreset(*edit, 0, kMovePresets);
  EXPECT_FLOAT_EQ(edit->GetSingerMove(0).from.x, -10.0f) << "row 12's walk stays";
}

}  // namespace
