// Effect-model instructions on the object pool's fixed groups: handle slots,
// and the demo leaving out its song's effect group together with the next
// hide.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "tests/game/play/NoteContainerFixture.h"
#include "tests/game/play/PvScriptBuilder.h"

namespace play::test {
namespace {

class EffectModelsTest : public play_test::NoteContainerTest {
 protected:
  void SetUp() override {
    Disc disc;
    disc.hitEffects = true;
    StartWith(disc);
  }
  void TearDown() override {
    scene.reset();
    GetGameData().Reset();
    play_test::NoteContainerTest::TearDown();
  }
  // `source` -1 is edit play's: no song record.
  void Run(int32_t playType, int32_t song, const std::vector<int32_t>& words, int32_t source = -2) {
    GetGameData().Reset();
    GetGameData().SetPlayType(playType);
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(song);
    scene->SetSongSource(source == -2 ? song : source);
    scene->SetMusicSource(-3);
    CPvScriptPlayer& player = scene->GetScriptPlayer();
    std::memset(player.GetScriptWords(), 0, kPvScriptBytes);
    std::copy(words.begin(), words.end(), player.GetScriptWords());
    player.Init(scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager());
    player.Update(0, 0.0f);
  }
  bool SlotShown(int32_t slot) {
    const PoolHandle handle = DecodePoolHandle(scene->GetScriptPlayer().GetEffectHandle(slot));
    return handle.valid && GetObjectPool().IsShown(handle.group, handle.slot);
  }

  std::unique_ptr<CPlayScene> scene;
};

// Effect group g is written g + 1, handle slots 1 to 6.
constexpr int32_t kFirstFixed = kPoolFirstFixedGroup + 1;

TEST_F(EffectModelsTest, TheDemoLeavesOutItsGroupAndTheNextHide) {
  PvScriptBuilder script;
  script.Time(0).Op(kOpEffectModel, {-1, kFirstFixed, 0, 1000, 0, 1});  // replace: into slot 1
  script.Op(kOpEffectModel, {0, 3, 0, 0, 0, 2});                        // show group 2 into slot 2
  script.Op(kOpEffectModel, {0, -1, 0, 0, 0, 1}).End();                 // hide slot 1
  struct Case {
    int32_t playType;
    int32_t song;
    bool slotOneShown;
  };
  // Song 22's demo group is 2; song 0's is 0; an extra song's is 0.
  const Case cases[] = {{kPlaySong, 22, false}, {kPlayDemo, 22, true}, {kPlayDemo, 0, false}, {kPlayDemo, 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playType * 100 + c.song);
    GetObjectPool().Hide(-1, nullptr);
    Run(c.playType, c.song, script.words);
    EXPECT_NE(scene->GetScriptPlayer().GetEffectHandle(0), -1);
    EXPECT_EQ(SlotShown(0), c.slotOneShown);
  }
}

TEST_F(EffectModelsTest, HandleSlotsKeepWhatTheyShowAndHideIt) {
  PvScriptBuilder script;
  script.Time(0).Op(kOpEffectModel, {-1, kFirstFixed, 0, 0, 0, 1});
  script.Op(kOpEffectModel, {0, kFirstFixed + 1, 2000, 0, 0, 6});
  script.Op(kOpEffectModel, {-1, kFirstFixed + 2, 0, 0, 0, 7});   // no such slot
  script.Op(kOpEffectModel, {-1, kFirstFixed + 2, 0, 0, 0, -1});  // replace needs a slot
  script.Time(1).Op(kOpEffectModelHide, {1}).Op(kOpEffectModelHide, {0}).End();
  Run(kPlaySong, 0, script.words);
  EXPECT_TRUE(SlotShown(0));
  EXPECT_TRUE(SlotShown(5));
  EXPECT_FALSE(GetObjectPool().IsShown(kPoolFirstFixedGroup + 2, 0));
  EXPECT_FLOAT_EQ(GetObjectPool().GetModel(scene->GetScriptPlayer().GetEffectHandle(5))->GetPosition().x, 2.0f);
  scene->GetScriptPlayer().Update(play_test::kNanoseconds, 0.0f);
  EXPECT_FALSE(SlotShown(0));
  EXPECT_TRUE(SlotShown(5)) << "hiding slot 0 (none) hides nothing else";
}

TEST_F(EffectModelsTest, ASongsRecordSetsTheBillboardModeOfItsGroups) {
  // Song 0's record turns group 17 in mode 3; song 2's names no group;
  // without a song record (edit play) the model keeps its mode.
  PvScriptBuilder script;
  script.Time(0).Op(kOpEffectModel, {0, kFirstFixed, 0, 0, 0, 1}).End();
  const struct {
    int32_t song;
    int32_t source;
    int32_t mode;
  } cases[] = {{0, 0, 3}, {2, 2, 1}, {0, -1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song * 10 + c.source);
    GetObjectPool().Hide(-1, nullptr);
    for (int32_t copy = 0; copy < kPoolGroupCopies; ++copy) {
      Gap::Sg::igBillboard* billboard = GetPoolModelBillboard(MakePoolHandle(kPoolFirstFixedGroup, copy));
      ASSERT_NE(billboard, nullptr) << "the fixed effects are built with a billboard";
      billboard->_mode = 1;
    }
    Run(kPlaySong, c.song, script.words, c.source);
    const int32_t handle = scene->GetScriptPlayer().GetEffectHandle(0);
    ASSERT_TRUE(SlotShown(0));
    EXPECT_EQ(GetPoolModelBillboard(handle)->_mode, c.mode);
  }
  EXPECT_EQ(GetPoolModelBillboard(-1), nullptr);
  EXPECT_EQ(GetPoolModelBillboard(MakePoolHandle(0, 0)), nullptr) << "group 0 holds no model here";
}

}  // namespace
}  // namespace play::test
