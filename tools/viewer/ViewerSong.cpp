#include "tools/viewer/ViewerSong.h"

#include <cstdio>

#include "engine/math/igVec3f.h"
#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/main/StartupPicture.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/play/SongTable.h"
#include "game/stage/CKruPvChara.h"
#include "platform/display/display.h"
#include "tools/viewer/ViewerLoads.h"

namespace viewer {
namespace {

// Content ids of data/contents.tsv: singer module 0 (body 157, head 564,
// motion set 1656 and its face motions 1657), the song's stage and picture
// in the slots its script names, its camera scene and its background music.
constexpr int32_t kBodyFile = 157;
constexpr int32_t kMotionFile = 1656;
constexpr int32_t kHeadFile = 564;
constexpr int32_t kFaceMotionFile = 1657;
constexpr int32_t kStageFile = 714;
constexpr int32_t kStageSlot = 0;
constexpr int32_t kPictureFile = 937;
constexpr int32_t kPictureSlot = 1;
constexpr int32_t kCameraSceneFile = 2308;
constexpr int32_t kCameraSlot = 0;
constexpr int32_t kSong = 0;
constexpr int32_t kMusic = 0;
// Song 0's script of difficulty 0: its first hold note is due at 14 s,
// under the fixed camera that shows the singer from 12 s to 16 s.
constexpr int32_t kScriptFile = 0;

struct State {
  int32_t load = 0;
  int32_t call = 0;
  int32_t named = 0;
  play::CPlayScene scene;
};

State& GetState() {
  static State state;
  return state;
}

// The starting pose the play gives a loaded singer: shown, facing ahead,
// blinking by itself.
void StartingPose(stage::CKruPvChara& singer) {
  singer.SetVisible(true, true);
  singer.SetShownFlag(1);
  singer.StopLookAtCamera();
  singer.ResetTransform();
  singer.SetAutoBlink(true);
}

// In order, one poll a frame, as the play scene's loader runs them.
const LoadStep kLoads[] = {
    {"the note container",
     [] {
       if (play::GetNoteContainer().Init() != 1) return Poll::kBusy;
       play::GetNoteContainer().Reset();
       return Poll::kDone;
     }},
    {"the hit effects",
     [] {
       if (GetObjectPool().LoadFixedGroups() != 1) return Poll::kBusy;
       return Finished(GetObjectPool().GetCount(kPoolFirstFixedGroup) > 0);
     }},
    {"the song's effects",
     [] {
       if (play::LoadSongEffectGroups(0, play::GetSongRecord(0)) == 0) return Poll::kBusy;
       return Finished(GetObjectPool().GetCount(0) > 0);
     }},
    {"the singer",
     [] {
       stage::CKruPvChara& singer = stage::GetPvCharacter();
       if (singer.Load(false) == nullptr) return Poll::kBusy;
       StartingPose(singer);
       return Finished(singer.GetBodyActor() != nullptr);
     }},
    {"the stage",
     [] {
       stage::CStageManager& stages = GetState().scene.GetStageManager();
       if (stages.Load(kStageFile, kStageSlot) == -1) return Poll::kBusy;
       return Finished(stages.IsUsed(kStageSlot));
     }},
    {"the picture",
     [] {
       stage::CStageManager& stages = GetState().scene.GetStageManager();
       if (stages.Load(kPictureFile, kPictureSlot) == -1) return Poll::kBusy;
       return Finished(stages.IsPicture(kPictureSlot));
     }},
    {"the camera scene",
     [] {
       if (!stage::GetSceneCamera().LoadScene(kCameraSlot, kCameraSceneFile)) return Poll::kBusy;
       return Finished(stage::GetSceneCamera().GetScene(kCameraSlot) != nullptr);
     }},
    {"the script",
     [] {
       play::CPlayScene& scene = GetState().scene;
       play::CPvScriptPlayer& player = scene.GetScriptPlayer();
       if (player.Load(kScriptFile, &scene, &stage::GetPvCharacter(), nullptr, &scene.GetStageManager(),
                       &scene.GetPropManager(), false) == 0)
         return Poll::kBusy;
       scene.SetNoteCount(player.CountNotes(false));
       return Finished(player.IsInitialized());
     }},
};

void Enter(State& s) {
  // As the boot leaves its loading phase: the start-up picture goes, the
  // application clock runs.
  RemoveStartupPicture();
  ResumeAppClock();
  GetGameData().SetPlayType(kPlaySong);
  GetObjectPool().Init(&stage::GetRenderLayers());
  GetObjectPool().ResetLoadState();
  s.scene.SetSongId(kSong);
  s.scene.SetSongSource(kSong);
  s.scene.SetMusicSource(kMusic);
  s.scene.GetStageManager().Init();
  s.scene.GetPropManager().Init(&stage::GetRenderLayers());
  stage::GetSceneCamera().ResetLoadStep();
  stage::GetSceneCamera().SetUp(0.0f, 1.0f, 0.0f);
  stage::GetPvCharacter().SetFiles(kBodyFile, kMotionFile, kHeadFile, kFaceMotionFile);
}

// The captured moments, by script time (s).
struct NamedTime {
  float seconds;
  const char* name;
};
const NamedTime kNamedTimes[] = {
    // The circle note due at 10 s was hit a few frames ago.
    {10.1f, "hit_effect"},
    // The fixed camera over the singer's shoulder of 12 s, and the hit of
    // the up-and-triangle note due then.
    {12.1f, "camera_change"},
    // The hold note and its end in flight with their waves and trails.
    {13.5f, "notes_waves_trails"},
    // Lyric line 5 with its mouth at 14 s, expression 3 since 4 s.
    {14.2f, "singer_singing"},
    // The hold note pressed at 14 s drains into its target until 15 s.
    {14.6f, "hold_draining"},
};
constexpr int32_t kNamedCount = sizeof(kNamedTimes) / sizeof(kNamedTimes[0]);

// One play frame in the play scene's order.
void PlayFrame(State& s, int64_t now, float frameTime) {
  play::CPvScriptPlayer& player = s.scene.GetScriptPlayer();
  player.Update(now, frameTime);
  int32_t result[2] = {play::kGradeNone, play::kGradeNone};
  Gap::Math::igVec3f position(0.0f, 0.0f, 0.0f);
  uint8_t input = 1;
  play::GetNoteContainer().Judge(now, result, position, input, frameTime);
  if (result[0] != play::kGradeNone) std::printf("grade %d at %.3f\n", result[0], player.GetCurrentTime());
  stage::GetPvCharacter().Update(frameTime, now);
  s.scene.GetStageManager().Update(now);
  s.scene.GetPropManager().Update(now);
  if (s.named < kNamedCount && player.GetCurrentTime() >= kNamedTimes[s.named].seconds) {
    std::printf("%s frame %d blank %u\n", kNamedTimes[s.named].name, s.call,
                static_cast<unsigned>(sceDisplayGetVcount()));
    ++s.named;
  }
}

}  // namespace

void SongMode(ModeRecord* record) {
  State& s = GetState();
  switch (record->phase) {
    case kModeEnter:
      Enter(s);
      record->phase = kModeRun;
      break;
    case kModeRun:
      if (PollLoads(kLoads, s.load) && s.call >= kSongStartCall)
        PlayFrame(s, static_cast<int64_t>(record->absoluteTime), record->frameTime);
      else if (s.call == kSongStartCall)
        std::fprintf(stderr, "stage_viewer: the loads run past the play's start; the pad script is early\n");
      ++s.call;
      break;
    default:
      record->active = 0;
      break;
  }
}

}  // namespace viewer
