// The new-edit wizard's steps between its pages: forward and back by the
// pages' answers, over the tempo page for a song with its own tempo map and
// over pages not built yet.
#include <gtest/gtest.h>

#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditWizardPages.h"

namespace {

using namespace edit;

constexpr int32_t kMp3 = CKruEditSession::kSongUserMp3;
constexpr int32_t kGame = CKruEditSession::kSongGame;
constexpr int32_t kExtra = CKruEditSession::kSongExtra;

bool AllBuilt(int32_t) { return true; }
// Only the two singer pages and the hit-sound page are built.
bool SomeBuilt(int32_t page) {
  return page == kWizardFirstSinger || page == kWizardSecondSinger || page == kWizardHitSounds;
}

TEST(EditWizardSteps, ASingerPageGoesBackOverTheTempoPageUnlessTheSongIsAnMp3File) {
  const struct {
    int32_t slot, source, back, page;
  } cases[] = {
      {0, kGame, -2, kWizardSong},        {0, kExtra, -2, kWizardSong},        {0, kMp3, -1, kWizardTempo},
      {1, kGame, -1, kWizardFirstSinger}, {1, kExtra, -1, kWizardFirstSinger}, {1, kMp3, -1, kWizardFirstSinger},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " source " << c.source);
    const int32_t back = SingerPageBackSteps(c.slot, c.source);
    EXPECT_EQ(back, c.back);
    EXPECT_EQ(StepWizard(kWizardFirstSinger + c.slot, back, c.source, &AllBuilt), c.page);
  }
}

TEST(EditWizardSteps, ThePagesFollowInOrderOverTheTempoPageAndThePagesNotBuilt) {
  const struct {
    int32_t page, result, source;
    bool (*built)(int32_t);
    int32_t next;
  } cases[] = {
      // Forward, every page built: the tempo page only for an MP3 file.
      {kWizardSong, 1, kMp3, &AllBuilt, kWizardTempo},
      {kWizardSong, 1, kGame, &AllBuilt, kWizardFirstSinger},
      {kWizardTempo, 1, kMp3, &AllBuilt, kWizardFirstSinger},
      {kWizardEffects, 1, kGame, &AllBuilt, kWizardHitSounds},
      {kWizardHitSounds, 1, kGame, &AllBuilt, kWizardFinish},
      {kWizardMotions, -1, kGame, &AllBuilt, kWizardSecondSinger},
      // Pages not built are stepped over in the direction of travel.
      {kWizardSong, 1, kMp3, &SomeBuilt, kWizardFirstSinger},
      {kWizardSecondSinger, 1, kGame, &SomeBuilt, kWizardHitSounds},
      {kWizardHitSounds, -1, kGame, &SomeBuilt, kWizardSecondSinger},
      {kWizardFirstSinger, -1, kMp3, &SomeBuilt, kWizardSong},
      {kWizardSong, 1, kGame, [](int32_t) { return false; }, kWizardFinish},
      // Never before the song page nor past the finish.
      {kWizardFirstSinger, -5, kGame, &AllBuilt, kWizardSong},
      {kWizardHitSounds, 4, kGame, &AllBuilt, kWizardFinish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " result " << c.result << " source " << c.source);
    EXPECT_EQ(StepWizard(c.page, c.result, c.source, c.built), c.next);
  }
}

}  // namespace
