// Edit play through the play scene over a disc generated from data/: the
// loader turns the edit into the scene's script with its music and hit
// sounds, and the frames then show the edit's notes, text lines and singer
// actions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/app/HitSoundSets.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "platform/audio/vorbis_memory.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tests/platform/kit/kit_audio_setup.h"

namespace play {
namespace {

class PlaySceneEditTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    if (HasFatalFailure()) return;
    GetGameData().SetEditData(edit.get());
    GetGameData().SetPlayType(kPlayEditTest);
    scene = std::make_unique<CPlayScene>();
    scene->ResetLoadStep();
    int32_t result = 0;
    for (int32_t call = 0; call < play_test::kMaxLoadCalls && result == 0; ++call) {
      now += play_test::kFrameNs;
      result = scene->Load(now);
      loader->Pump();
    }
    ASSERT_EQ(result, 1);
  }
  void TearDown() override {
    GetGameData().SetEditData(nullptr);
    PlaySceneLoadFixture::TearDown();
  }
  // Runs the edit play loader to its end.
  void LoadEditPlay() {
    int32_t result = 0;
    for (int32_t call = 0; call < play_test::kMaxLoadCalls && result == 0; ++call) {
      now += play_test::kFrameNs;
      result = scene->LoadEditPlay(now);
      loader->Pump();
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(scene->GetEditLoadStep(), 0);
  }
  // The fixture's sound manager has no effect area (its start stops at the
  // kit's players, not set up there): a second start, with the kit's audio
  // up, gives it one, so that the banks it loads are held.
  void StartSound() {
    kit_test::startKitAudio();
    ASSERT_EQ(GetSoundManager().Init(), 0);
  }
  // Frames until the script has run to `seconds`.
  void RunTo(float seconds) {
    for (int32_t frame = 0; frame < 30 * 30 && scene->GetScriptPlayer().GetCurrentTime() < seconds; ++frame)
      ASSERT_EQ(Frame(), 0);
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

// Song 0 at 120 BPM (a slot lasts 0.25 s; the song's music starts at slot
// 8), a note hit at slot 24 (entering at slot 16, 4 s), a text line at
// slot 12 (3 s) for 4 slots, singer 0's expression 7 at slot 10 (2.5 s).
TEST_F(PlaySceneEditTest, AnEditPlayShowsTheEditsNotesLyricAndSingers) {
  edit->SetSong(0);
  edit->SetTempo(0, 120);
  edit->SetSongLength(20);
  edit->SetHitSoundSet(0, 1);  // bank 1534
  CKruEditEventList& events = *edit->GetEventList();
  events.ResetWithDefaults(false);
  ASSERT_EQ(edit->PutNote(0, 0, 24, 0.0f, 0.0f, 0.0f), 1);
  ASSERT_EQ(edit->PutExpression(0, 7, 10), 1);
  edit->SetCursorMeasure(1);
  edit->SetCursorSlot(4);
  ASSERT_EQ(edit->PutTextLine("LINE A", 4, 3, 0), 1);

  LoadEditPlay();
  const stage::GameSongRow* song = GetGameSongEntry(0);
  EXPECT_EQ(scene->GetMusicSource(), song->soundId);
  EXPECT_EQ(scene->GetSoundBanks()[0], 1534);
  EXPECT_EQ(scene->GetNoteCount(), 1);
  EXPECT_EQ(edit->GetNoteCount(), 1);
  EXPECT_STREQ(scene->GetSongText(), "");
  const int32_t* words = scene->GetScriptPlayer().GetScriptWords();
  const int32_t header[] = {1, 0, 28, 120, 3};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(words[i], header[i]) << i;

  scene->Restart(now);
  RunTo(2.6f);
  EXPECT_EQ(edit->GetSingerValues(0).expression, 7);
  EXPECT_FALSE(GetNoteContainer().HasNotes());
  EXPECT_FALSE(scene->IsLyricShown());
  RunTo(3.1f);
  ASSERT_TRUE(scene->IsLyricShown());
  EXPECT_STREQ(scene->GetLyricText(), "LINE A");
  EXPECT_EQ(scene->GetLyricColourIndex(), 3);
  RunTo(4.1f);
  EXPECT_FALSE(scene->IsLyricShown()) << "the line's 4 slots (1 s) are over";
  EXPECT_TRUE(GetNoteContainer().HasNotes());
  // Leaving: the bank goes, the music is back at full volume, the
  // background plain.
  GetSoundManager().SetVolume(0, 40);
  GetGameData().SetColoredBackground(true);
  scene->Restart(0);
  scene->StopEditPlay();
  EXPECT_EQ(scene->GetSoundBanks()[0], -1);
  EXPECT_EQ(GetSoundManager().GetVolume(0), 100);
  EXPECT_FALSE(GetGameData().GetColoredBackground());
}

// The edit's hit-sound set 0 has no bank: hit sounds stay off; a song
// without a row (the player's file) plays from the MP3 player, an
// extra-content song from its stream.
TEST_F(PlaySceneEditTest, MusicAndHitSoundsFollowTheEditsSettings) {
  const struct {
    int32_t song;
    int32_t source;
  } cases[] = {{CKruEditData::kUserSong, -1}, {CKruEditData::kExtraSong, -2}, {3, GetGameSongEntry(3)->soundId}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song);
    edit->SetSong(c.song);
    edit->SetMusicFileIndex(7);
    LoadEditPlay();
    EXPECT_EQ(scene->GetMusicSource(), c.source);
    EXPECT_EQ(scene->GetSoundBanks()[0], -1);
    if (c.song == CKruEditData::kExtraSong) { EXPECT_EQ(scene->GetExtraMusicId(), 7); }
    scene->StopEditPlay();
  }
}

// Every set but the default names a bank the disc holds, read as the play
// reads it: a short sound (under half a second) of its own.
TEST_F(PlaySceneEditTest, EveryHitSoundSetsBankIsAShortSoundOnTheDisc) {
  CSoundManager& sound = GetSoundManager();
  StartSound();
  std::set<int32_t> ids;
  std::set<std::vector<float>> sounds;
  for (int32_t set = 1; set < kHitSoundSetCount; ++set) {
    SCOPED_TRACE(set);
    const int32_t id = GetHitSoundSetEntry(set)->soundId;
    // The play's own banks are already in (1).
    const int32_t loaded = sound.LoadSeBank(id);
    ASSERT_TRUE(loaded == 0 || loaded == 1) << "bank " << id << ": " << loaded;
    const int32_t slot = sound.FindSlot(id);
    ASSERT_GE(slot, 0);
    const CSoundManager::SeSlot& bytes = sound.GetSlot(slot);
    const uint8_t* file = sound.GetSeArea() + bytes.offset;
    platform::audio::VorbisMemory decoder;
    ASSERT_TRUE(decoder.open(file, static_cast<size_t>(bytes.size))) << "bank " << id << ": " << decoder.error();
    float block[2 * 512];
    std::vector<float> left;
    for (int got; (got = decoder.read(block, 512)) > 0;)
      for (int i = 0; i < got; ++i) left.push_back(block[2 * i]);
    EXPECT_FALSE(left.empty()) << "bank " << id;
    EXPECT_LT(left.size(), 44100u / 2) << "bank " << id;
    if (ids.insert(id).second) sounds.insert(left);
    if (loaded == 0) sound.UnloadSeBank(id, 0);
  }
  EXPECT_EQ(sounds.size(), ids.size()) << "each bank sounds its own";
}

// Sets past the play's own banks load theirs for the edit play, and
// leaving lets them go.
TEST_F(PlaySceneEditTest, AnEditPlayLoadsItsSetsBank) {
  StartSound();
  for (const int32_t set : {2, 33, 42}) {
    SCOPED_TRACE(set);
    const int32_t id = GetHitSoundSetEntry(set)->soundId;
    edit->SetHitSoundSet(0, set);
    LoadEditPlay();
    EXPECT_EQ(scene->GetSoundBanks()[0], id);
    EXPECT_GE(GetSoundManager().FindSlot(id), 0) << "bank " << id;
    scene->StopEditPlay();
    EXPECT_EQ(GetSoundManager().FindSlot(id), -1) << "bank " << id;
  }
}

// A text line is the lyric by its key; a key no line has shows line 0.
TEST_F(PlaySceneEditTest, EditLyricsComeFromTheEditsLinesByKey) {
  CKruEditEventList& events = *edit->GetEventList();
  std::strcpy(events.texts[0], "ZERO");
  events.textColours[0] = 5;
  events.textIds[0] = 0;
  std::memset(events.texts[9], 'x', sizeof(events.texts[9]));  // no terminator
  events.textColours[9] = 2;
  events.textIds[9] = 9;
  LoadEditPlay();
  scene->SetLyricLine(9);
  EXPECT_EQ(std::strlen(scene->GetLyricText()), 40u);
  EXPECT_EQ(scene->GetLyricColourIndex(), 2);
  scene->SetLyricLine(300);
  EXPECT_STREQ(scene->GetLyricText(), "ZERO");
  EXPECT_EQ(scene->GetLyricColourIndex(), 5);
  scene->SetLyricLine(-1);
  EXPECT_FALSE(scene->IsLyricShown());
  scene->StopEditPlay();
}

}  // namespace
}  // namespace play
