// The credits against the singer: pushes, separation, swings at texts and
// pictures, and the flying pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/game/staffroll/StaffRollSceneFixture.h"

namespace staffroll::test {
namespace {

using StaffRollCollisionsTest = StaffRollSceneTest;

// Entry i as an active text (or picture) at `r`, its previous rectangle at
// `previous` and its target at `target`.
void Place(CStaffRollScene& scene, int32_t i, StaffRect previous, StaffRect target) {
  tagStaffEntry& e = scene.entries[i];
  e.active = 1;
  // The old rectangle goes into shown, because UpdateCollisions moves an entry on from there
  // towards its target. The previous field stays untouched, so a test that calls SeparateEntries
  // or ChooseEntryToMove directly has to set it itself.
  e.shown = previous;
  e.target = target;
  e.home = target;
  scene.firstActive = 0;
  // lastActive only grows here, so placing several entries in any order keeps them all within the
  // active range.
  scene.lastActive = std::max(scene.lastActive, i);
}

TEST_F(StaffRollCollisionsTest, TheSingerPushesAndPushedEntriesPushOthers) {
  Load("text 0 0 0 1000 255 255 255 0 AAAAAA\ntext 0 0 0 1000 255 255 255 0 BBBBBB\n");
  scene.characterRect = scene.previousCharacterRect = {100.0f, 100.0f, 100.0f, 100.0f};
  // A comes from the right into the singer; B follows with a gap.
  Place(scene, 0, {205.0f, 120.0f, 48.0f, 16.0f}, {190.0f, 120.0f, 48.0f, 16.0f});
  // At their targets the two are still apart, A ending at 238 and B starting at 241. The singer's
  // right edge at 200 pushes A to 200..248, which now covers B's start, so B is moved to 248. That
  // is the one separation counted below.
  Place(scene, 1, {256.0f, 120.0f, 48.0f, 16.0f}, {241.0f, 120.0f, 48.0f, 16.0f});
  scene.UpdateCollisions();
  const tagStaffEntry& a = scene.entries[0];
  const tagStaffEntry& b = scene.entries[1];
  EXPECT_FLOAT_EQ(a.shown.x, 200.0f);
  EXPECT_TRUE(a.pushed);
  EXPECT_FLOAT_EQ(b.shown.x, 248.0f);
  EXPECT_TRUE(b.pushed);
  EXPECT_TRUE(a.collided && b.collided);
  EXPECT_EQ(scene.separatedCount, 1);
}

TEST_F(StaffRollCollisionsTest, PushesLeaveOnTheSideTheEntryCameFrom) {
  struct Case {
    const char* side;
    StaffRect previous;
    StaffRect target;
    float x, y;
  };
  // The singer covers 100..200 on both axes. Each entry starts clear of it and has a target that
  // overlaps it, and it ends flush with the edge it crossed: from above, y is 100 - 16 = 84, and
  // from the left, x is 100 - 40 = 60.
  const Case cases[] = {
      {"below", {120.0f, 205.0f, 40.0f, 16.0f}, {120.0f, 190.0f, 40.0f, 16.0f}, 120.0f, 200.0f},
      {"above", {120.0f, 80.0f, 40.0f, 16.0f}, {120.0f, 90.0f, 40.0f, 16.0f}, 120.0f, 84.0f},
      {"right", {201.0f, 150.0f, 40.0f, 16.0f}, {190.0f, 150.0f, 40.0f, 16.0f}, 200.0f, 150.0f},
      {"left", {55.0f, 150.0f, 40.0f, 16.0f}, {70.0f, 150.0f, 40.0f, 16.0f}, 60.0f, 150.0f},
  };
  for (const Case& c : cases) {
    Load("text 0 0 0 1000 255 255 255 0 AAAAA\n");
    scene.characterRect = scene.previousCharacterRect = {100.0f, 100.0f, 100.0f, 100.0f};
    Place(scene, 0, c.previous, c.target);
    scene.UpdateCollisions();
    EXPECT_FLOAT_EQ(scene.entries[0].shown.x, c.x) << c.side;
    EXPECT_FLOAT_EQ(scene.entries[0].shown.y, c.y) << c.side;
    EXPECT_TRUE(scene.entries[0].pushed) << c.side;
  }
}

TEST_F(StaffRollCollisionsTest, TheEntryToMove) {
  // j and l overlap now; whether each was pushed, collided, and where they
  // were decide which one moves.
  struct Case {
    const char* what;
    uint8_t pushedJ, pushedL, collidedJ, collidedL;
    float previousJx, previousLx;
    int32_t moved;
    bool restore;
  };
  // As shown, j covers 300..340 and l 320..360. A previous x of 300 for j or 330 for l already
  // overlaps the other entry, while 250 or 400 lies clear of it. Only an entry that came from
  // apart is moved with restore set. A single pushed entry stays put and the other one moves.
  const Case cases[] = {
      {"l pushed", 0, 1, 0, 0, 300.0f, 330.0f, 0, false},
      {"j pushed", 1, 0, 0, 0, 300.0f, 330.0f, 1, false},
      {"j came from apart", 0, 0, 0, 0, 250.0f, 330.0f, 0, true},
      {"l came from apart", 0, 0, 0, 0, 300.0f, 400.0f, 1, true},
      {"both touching: j first", 0, 0, 0, 0, 300.0f, 330.0f, 0, false},
      {"both touching: j collided", 0, 0, 1, 0, 300.0f, 330.0f, 1, false},
      {"both touching, both collided: larger gap", 0, 0, 1, 1, 300.0f, 330.0f, 1, false},
      {"both pushed: larger gap", 1, 1, 0, 0, 300.0f, 330.0f, 1, false},
  };
  for (const Case& c : cases) {
    Load("text 0 0 0 1000 255 255 255 0 AAAAA\ntext 0 0 0 1000 255 255 255 0 BBBBB\n");
    // The larger-gap rows need the singer's place: j lies 100 pixels to the right of this
    // rectangle and l lies farther out, so l is the one expected to move.
    scene.previousCharacterRect = {100.0f, 100.0f, 100.0f, 100.0f};
    tagStaffEntry& j = scene.entries[0];
    tagStaffEntry& l = scene.entries[1];
    j.shown = {300.0f, 150.0f, 40.0f, 16.0f};
    l.shown = {320.0f, 150.0f, 40.0f, 16.0f};
    j.previous = {c.previousJx, 150.0f, 40.0f, 16.0f};
    l.previous = {c.previousLx, 150.0f, 40.0f, 16.0f};
    j.pushed = c.pushedJ;
    l.pushed = c.pushedL;
    j.collided = c.collidedJ;
    l.collided = c.collidedL;
    bool restore = false;
    EXPECT_EQ(scene.ChooseEntryToMove(0, 1, &restore), c.moved) << c.what;
    EXPECT_EQ(restore, c.restore) << c.what;
  }
  // Equal gaps with both collided: none.
  scene.entries[1].shown = scene.entries[0].shown;
  // The entries still hold the last case, in which both were pushed, so the flags are set anew to
  // reach the tie between two collided entries.
  scene.entries[0].pushed = scene.entries[1].pushed = 0;
  scene.entries[0].collided = scene.entries[1].collided = 1;
  scene.entries[1].previous = scene.entries[0].previous;
  EXPECT_EQ(scene.ChooseEntryToMove(0, 1), -1);
}

TEST_F(StaffRollCollisionsTest, SeparationStopsAfterFortyPairs) {
  std::string text;
  for (int i = 0; i < 48; ++i) text += "text 0 0 0 1000 255 255 255 0 XXXX\n";
  Load(text);
  // The fixture's table holds 64 entries, so all 48 must have been read before the loop places
  // them.
  ASSERT_EQ(scene.entryCount, 48);
  // All on one spot, coming from one spot: every pair overlaps.
  for (int32_t i = 0; i < scene.entryCount; ++i) {
    // The singer stays at the fixture's far-off rectangle, so only the entries act on each other.
    // 48 entries on one spot make 48 * 47 / 2 = 1128 overlapping pairs, far more than the limit.
    Place(scene, i, {300.0f, 150.0f, 32.0f, 16.0f}, {300.0f, 150.0f, 32.0f, 16.0f});
    scene.entries[i].previous = scene.entries[i].shown;
  }
  EXPECT_LE(scene.SeparateEntries(), kStaffMaxSeparations);
  EXPECT_GT(scene.separatedCount, 1);
}

TEST_F(StaffRollCollisionsTest, SwingsFacingAheadHitNothing) {
  Load("picture 0 0 0 1 0\n");
  scene.characterRect = {100.0f, 100.0f, 100.0f, 100.0f};
  Place(scene, 0, {210.0f, 120.0f, 96.0f, 48.0f}, {210.0f, 120.0f, 96.0f, 48.0f});
  // The picture lies at 210..306, just right of the singer, so the facing alone decides whether a
  // swing reaches it.
  scene.facing = 0.0f;
  scene.PunchEntry(0);
  EXPECT_EQ(scene.entries[0].hits, 0);
  scene.facing = 30.0f;
  scene.PunchEntry(0);
  EXPECT_EQ(scene.entries[0].hits, 1);
  scene.facing = -30.0f;  // the box left of the singer misses it
  scene.PunchEntry(0);
  EXPECT_EQ(scene.entries[0].hits, 1);
}

TEST_F(StaffRollCollisionsTest, ThreeHitsKnockAPictureOff) {
  Load("picture 0 0 0 1 0\n");
  scene.characterRect = scene.previousCharacterRect = {100.0f, 100.0f, 100.0f, 100.0f};
  Place(scene, 0, {210.0f, 120.0f, 96.0f, 48.0f}, {210.0f, 120.0f, 96.0f, 48.0f});
  scene.facing = 30.0f;
  for (int32_t hit = 1; hit <= 3; ++hit) {
    // The press is set again for each hit, since every pass stands for a new swing.
    GetPadState()->pressed = Mask(kPadSquare);
    scene.UpdateCollisions();
    EXPECT_EQ(scene.motionIndex, 6);
    // The first two hits only count and restart the shake at 0.3. The third ends the entry, clears
    // the shake and puts a flying piece in the first slot.
    if (hit < 3) {
      EXPECT_EQ(scene.entries[0].hits, hit);
      EXPECT_FLOAT_EQ(scene.entries[0].shake, 0.3f);
      EXPECT_FALSE(scene.entries[0].done);
      EXPECT_FALSE(scene.pictureDebris[0].active);
    }
  }
  EXPECT_TRUE(scene.entries[0].done);
  EXPECT_FLOAT_EQ(scene.entries[0].shake, 0.0f);
  ASSERT_TRUE(scene.pictureDebris[0].active);
  EXPECT_EQ(scene.pictureDebris[0].sprite, 5);
}

TEST_F(StaffRollCollisionsTest, SwingsKnockCharactersOutOfTexts) {
  // Characters are 8 pixels wide; the hit box lies at x 200..250.
  struct Case {
    const char* what;
    float x;
    const char* kept;
    const char* flying;
    float flyingX;
    float keptX, keptWidth;
  };
  // A character only partly inside the box flies too. In "start" the text begins at 216, so E
  // covers 248..256 and goes with A to D, leaving F at 256 with 6 * 8 = 48 pixels. A hit in the
  // middle launches a copy of the struck characters, while the entry keeps its text and width.
  const Case cases[] = {
      {"whole", 200.0f, "", "ABCDEF", 200.0f, 200.0f, 48.0f},
      {"end", 176.0f, "ABC", "DEFGH", 200.0f, 176.0f, 24.0f},
      {"start", 216.0f, "FGHIJK", "ABCDE", 216.0f, 256.0f, 48.0f},
      {"middle", 184.0f, "ABCDEFGHIJKLMNOP", "CDEFGHI", 200.0f, 184.0f, 128.0f},
  };
  // These run parallel to cases by index, so a new case needs its text at the same place here.
  const char* texts[] = {"ABCDEF", "ABCDEFGH", "ABCDEFGHIJK", "ABCDEFGHIJKLMNOP"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Load(std::string("text 0 0 0 1000 255 255 255 0 ") + texts[i] + "\n");
    scene.characterRect = {100.0f, 100.0f, 100.0f, 100.0f};
    const float width = 8.0f * static_cast<float>(std::strlen(texts[i]));
    Place(scene, 0, {c.x, 150.0f, width, 16.0f}, {c.x, 150.0f, width, 16.0f});
    scene.facing = 30.0f;
    // Pieces from the case before would still occupy the pool, and the checks below look at slot
    // 0.
    std::memset(scene.textDebris, 0, sizeof(scene.textDebris));
    scene.PunchEntry(0);
    const tagStaffEntry& e = scene.entries[0];
    ASSERT_TRUE(scene.textDebris[0].active) << c.what;
    EXPECT_STREQ(scene.textDebris[0].text, c.flying) << c.what;
    EXPECT_FLOAT_EQ(scene.textDebris[0].x, c.flyingX) << c.what;
    // An entry that loses all its characters is done, so its text and rectangle are not checked.
    if (*c.kept == '\0') {
      EXPECT_TRUE(e.done) << c.what;
      continue;
    }
    EXPECT_FALSE(e.done) << c.what;
    EXPECT_STREQ(e.text, c.kept) << c.what;
    EXPECT_FLOAT_EQ(e.shown.x, c.keptX) << c.what;
    EXPECT_FLOAT_EQ(e.shown.width, c.keptWidth) << c.what;
  }
}

TEST_F(StaffRollCollisionsTest, DebrisFliesForOneSecondAndFades) {
  ASSERT_TRUE(scene.AddTextDebris("PIECE", 5, 100.0f, 100.0f));
  StaffTextDebris& piece = scene.textDebris[0];
  // The update changes the piece's speed, so the starting value is kept for the comparisons.
  const float speedY = piece.speedY;
  EXPECT_GE(piece.speedX, -10.0f);
  EXPECT_LE(piece.speedX, 10.0f);
  EXPECT_GE(speedY, -20.0f);
  EXPECT_LE(speedY, 2.0f);
  scene.UpdateTextDebris(0.25f);
  // The piece moves by its old speed first, and only then does the speed grow by 2.
  EXPECT_FLOAT_EQ(piece.y, 100.0f + speedY);
  EXPECT_FLOAT_EQ(piece.speedY, speedY + 2.0f);
  scene.UpdateTextDebris(0.25f);
  scene.UpdateTextDebris(0.25f);
  // Three quarters of a second have passed here. The fourth step reaches exactly 1, as 0.25 adds
  // up without rounding, and frees the slot.
  EXPECT_TRUE(piece.active);
  scene.UpdateTextDebris(0.25f);
  EXPECT_FALSE(piece.active);
}

TEST_F(StaffRollCollisionsTest, FullDebrisPoolsDropNewPieces) {
  for (int32_t i = 0; i < kStaffTextDebrisCount; ++i) EXPECT_TRUE(scene.AddTextDebris("X", 1, 0.0f, 0.0f));
  EXPECT_FALSE(scene.AddTextDebris("X", 1, 0.0f, 0.0f));
  // Pictures have a pool of their own, so these still fit while the text pool is full.
  for (int32_t i = 0; i < kStaffPictureDebrisCount; ++i) EXPECT_TRUE(scene.AddPictureDebris(5, 0.0f, 0.0f));
  EXPECT_FALSE(scene.AddPictureDebris(5, 0.0f, 0.0f));
}

}  // namespace
}  // namespace staffroll::test
