/*
 * Plays a song's script: it holds the command words, keeps the script clock and runs the commands
 * that are due each frame. The words come either from Load, which is called repeatedly until it
 * returns 1, or from InitFromMemory for edits; both end in Init, which binds the shared managers.
 * Update then derives the script time from the caller's clock and calls Execute until it reports
 * nothing more to do. Rewind starts the same words again and keeps the bindings, while Stop drops
 * them, after which an Init is needed before Update does anything.
 */
#include "game/play/CPvScriptPlayer.h"

#include <algorithm>
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CUiContext.h"

namespace play {

// The colour row the player gives the lyric at every start.
static constexpr int32_t kLyricColourAtStart = 7;
// The overlay rectangles lie in front of the 2D layer.
static constexpr float kOverlayDepth = 1.0f;

CPvScriptPlayer::CPvScriptPlayer() {
  // -1 marks a slot without an effect, since 0 could be a valid handle.
  std::fill(std::begin(effectHandles_), std::end(effectHandles_), -1);
  ClearMotionAnchors();
  ResetEditNote();
}

void CPvScriptPlayer::ClearMotionAnchors() {
  for (MotionAnchor& anchor : motionAnchors_) anchor = {0, -1, 0};
}

void CPvScriptPlayer::ResetEditNote() { editNote_ = {-1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 300.0f, 0.5f, 2, 0, 0}; }

// Call this every frame until it returns 1. Step 0 waits for the shared loader and makes the
// request, step 1 copies the data, and the next call runs Init. A failed load also returns 1, but
// without Init; scriptMissing_ records it for extra songs only.
int32_t CPvScriptPlayer::Load(int32_t fileId, CPlayScene* scene, CKruPvChara* first, CKruPvChara* second,
                              stage::CStageManager* stages, stage::CPropManager* props, bool extra) {
  File::CKruFile& loader = GetKruFile();
  switch (loadStep_) {
    case 0:
      // The loader is shared, so a request waits until its earlier work is finished.
      if (!loader.IsIdle()) return 0;
      loader.SetLoaderExtraArchive(extra);
      if (extra) {
        loader.RequestAlt(fileId);
      } else {
        loader.RequestScript(fileId);
      }
      loadStep_ = 1;
      return 0;
    case 1: {
      if (!loader.IsDone()) return 0;
      if (!loader.IsLoadOk() || loader.GetData() == nullptr) {
        if (extra) scriptMissing_ = 1;
        loadStep_ = 0;
        return 1;
      }
      // A shorter script leaves no words of an earlier one behind it.
      const int32_t size = std::clamp(loader.GetSize(), 0, kPvScriptBytes);
      std::memset(words_, 0, sizeof(words_));
      std::memcpy(words_, loader.GetData(), static_cast<size_t>(size));
      loadStep_ = 2;
      return 0;
    }
    default:
      Init(scene, first, second, stages, props);
      return 1;
  }
}

// Binds the managers and resets the playback state. It also sets loadStep_ back to 0, which
// readies Load for the next script, and clears editData_, so an edit must set that afterwards.
void CPvScriptPlayer::Init(CPlayScene* scene, CKruPvChara* first, CKruPvChara* second, stage::CStageManager* stages,
                           stage::CPropManager* props) {
  layers_ = &stage::GetRenderLayers();
  camera_ = &stage::GetSceneCamera();
  objectPool_ = &GetObjectPool();
  BindNoteContainer();
  gameData_ = &GetGameData();
  sound_ = &GetSoundManager();
  scene_ = scene;
  singers_[0] = first;
  singers_[1] = second;
  stages_ = stages;
  props_ = props;
  editData_ = nullptr;
  currentTime_ = 0.0f;
  // -1 means not started: the first Update takes its own time as the start, so time spent loading
  // does not count.
  startTime_ = -1;
  seekOffset_ = 0;
  musicTime_ = 0.0f;
  currentSinger_ = 0;
  std::fill(std::begin(mouthLocks_), std::end(mouthLocks_), uint8_t{0});
  std::fill(std::begin(effectHandles_), std::end(effectHandles_), -1);
  pc_ = 0;
  playing_ = 1;
  cameraAnchor_ = 0;
  ClearMotionAnchors();
  if (scene_ != nullptr) scene_->SetLyricColourIndex(kLyricColourAtStart);
  initialized_ = 1;
  loadStep_ = 0;
  scriptMissing_ = 0;
  bonusState_ = -1;
}

// Sets up an edit, which has no second singer here. Passing null or words_ itself keeps the words
// already held; any other pointer must cover the full size of words_, because all of it is copied.
void CPvScriptPlayer::InitFromMemory(const int32_t* words, CPlayScene* scene, CKruPvChara* first,
                                     stage::CStageManager* stages, stage::CPropManager* props) {
  if (words != nullptr && words != words_) std::memcpy(words_, words, sizeof(words_));
  Init(scene, first, nullptr, stages, props);
  // This has to follow Init, which clears editData_ and sets the gameData_ used here.
  editData_ = gameData_->GetEditData();
  if (editData_ != nullptr) editData_->ResetPlayback(1);
  ResetEditNote();
  if (gameData_->GetPlayType() > kPlayEditPreview) {
    ui::CUiContext::FillRect(0, 0, 0, 0, 128, 257.0f, 20.0f, 223.0f, 112.0f, kOverlayDepth);
    ui::CUiContext::FillRect(1, 0, 0, 0, 128, 396.0f, 210.0f, 84.0f, 34.0f, kOverlayDepth);
    ui::CUiContext::ShowRect(0, 0);
    ui::CUiContext::ShowRect(1, 0);
    std::fill(std::begin(editInfo_), std::end(editInfo_), -1);
  }
}

void CPvScriptPlayer::Update(int64_t now, float /*frameTime*/) {
  if (initialized_ == 0 || playing_ == 0) return;
  if (startTime_ == -1) startTime_ = now;
  // Times are in nanoseconds. With a start at 5,000,000,000, now at 7,500,000,000 and no seek
  // offset, the script time is 2,500,000,000 and currentTime_ becomes 2.5 s.
  const int64_t scriptTime = now + seekOffset_ - startTime_;
  const float previous = currentTime_;
  currentTime_ = static_cast<float>(static_cast<double>(scriptTime) * 1e-9);
  // The step comes from the script clock, not from the frame time passed in, so a seek shows up in
  // it.
  timeStep_ = currentTime_ - previous;
  if (gameData_->GetPlayType() == kPlayEditNoIntro) {
    if (editData_ != nullptr) DrawEditInfo();
  } else {
    UpdateInfoOverlay();
  }
  float lateness = 0.0f;
  uint8_t musicStarted = 0;
  int32_t more = 1;
  // Several commands can fall due in one frame, so Execute is repeated until it returns 0.
  while (more != 0) {
    more = Execute(now, scriptTime, &lateness, &musicStarted);
    if (musicStarted != 0) {
      // The script time at which the music started is kept; the play scene adds it to the stream
      // position to resynchronise.
      musicTime_ = currentTime_;
      musicStarted = 0;
    }
  }
  if (editData_ != nullptr) {
    editData_->SeekPlayback(0, 1, timeStep_);
    editData_->SeekPlayback(1, 0, timeStep_);
    editData_->SeekPlayback(2, 0, timeStep_);
  }
}

// Returns to the first command with the words and bindings untouched. Some pointers are tested
// because a rewind may come before Init or after Stop.
void CPvScriptPlayer::Rewind() {
  std::fill(std::begin(effectHandles_), std::end(effectHandles_), -1);
  RewindSingers();
  pc_ = 0;
  currentTime_ = 0.0f;
  // The next Update takes a new start time, so a seek after a rewind must come after this.
  startTime_ = -1;
  seekOffset_ = 0;
  musicTime_ = 0.0f;
  lyricTimeOut_ = 0;
  lastTimeWord_ = 0.0f;
  if (editData_ != nullptr) editData_->ResetPlayback(1);
  if (scene_ != nullptr) scene_->SetLyricColourIndex(kLyricColourAtStart);
  playing_ = 1;
  if (stages_ != nullptr) stages_->HideAll();
  if (gameData_ != nullptr) gameData_->SetPlayVariant(0);
  cameraAnchor_ = 0;
  ClearMotionAnchors();
  if (gameData_ != nullptr && gameData_->GetPlayType() > kPlayEditPreview) {
    std::fill(std::begin(editInfo_), std::end(editInfo_), -1);
    SetInfoOverlay(false);
  }
  ResetEditNote();
  ResetNoteContainer();
  lastFlyTime_ = 0.0f;
  holdWriteIndex_ = 0;
  std::fill(std::begin(mouthLocks_), std::end(mouthLocks_), uint8_t{0});
  scriptMissing_ = 0;
  bonusState_ = -1;
}

// Drops the pointers without deleting their objects, as the player does not own them. gameData_ is
// cleared last because the play type decides whether the overlay rectangles are removed.
void CPvScriptPlayer::Stop() {
  layers_ = nullptr;
  scene_ = nullptr;
  camera_ = nullptr;
  singers_[0] = singers_[1] = nullptr;
  objectPool_ = nullptr;
  notes_ = nullptr;
  stages_ = nullptr;
  props_ = nullptr;
  sound_ = nullptr;
  editData_ = nullptr;
  playing_ = 0;
  if (gameData_ != nullptr && gameData_->GetPlayType() > kPlayEditPreview) {
    ui::CUiContext::RemoveAllRects();
    SetInfoOverlay(false);
  }
  gameData_ = nullptr;
  initialized_ = 0;
}

// Counts from the edit data or from the script words and remembers the result; an edit without
// data counts 0.
int32_t CPvScriptPlayer::CountNotes(bool edit) {
  if (edit) {
    noteCount_ = editData_ != nullptr ? editData_->GetNoteCount() : 0;
  } else {
    noteCount_ = CountPvNotes(words_, kPvScriptWords);
  }
  return noteCount_;
}

float CPvScriptPlayer::GetMusicTime() const {
  const float preroll = editData_ != nullptr ? editData_->GetPreroll() : 0.0f;
  return preroll > 0.0f ? musicTime_ - preroll : musicTime_;
}

bool CPvScriptPlayer::IsEditPlay() const { return scene_ != nullptr && scene_->GetSongSource() == -1; }

// Without game data, as after Stop, the play counts as free of notes.
bool CPvScriptPlayer::IsNoteFree() const { return gameData_ == nullptr || IsNoteFreePlay(gameData_->GetPlayType()); }

// Outside an edit the marker is on; an edit follows its own setting for notes.
bool CPvScriptPlayer::CornerMarkerOn() const { return editData_ == nullptr || editData_->GetNotesEnabled(); }

}  // namespace play
