// The loader's steps for an extra-content song: the same stages as a
// built-in song, with the files taken from the song's record and read from
// the bound package (archive 3). Every read of the package is checked; a
// failed one leads to the failure step.
#include <algorithm>
#include <cstring>
#include <new>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlaySceneLoadSteps.h"
#include "game/stage/CExtraContentLoader.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"
#include "game/ui/AnimContextPool.h"

namespace play {
namespace {

// Distance in words from one body type's motion entry to the next, so table index 2 reads 8 words
// past the base word.
constexpr int32_t kMotionSetWords = 4;
constexpr int32_t kStreamKind = 1;

File::CKruFile& Files() { return GetKruFile(); }

// Before each request of the extra song's files.
void ReadFromPackage() { Files().SetLoaderExtraArchive(true); }

}  // namespace

// Adds the module's face offset plus one to the motion set: set 500 with offset 3 gives 504. It
// returns -1 when the module has no face of its own or the motion set is zero or negative.
int32_t ExtraFaceFile(int32_t module, int32_t motionSet) {
  const int32_t face = stage::GetSongTableValueB(module);
  return face == stage::kNoModuleFace || motionSet <= 0 ? -1 : motionSet + face + 1;
}

// The word at the second singer's base also marks a duet when it is above zero. In a duet both
// singers pick their entry by body type; in a solo song the first singer takes entry 0 whatever
// the body type is.
int32_t ExtraSongMotionSet(const stage::ExtraSongRecord& record, int32_t bodyType, bool second) {
  const bool duet = stage::GetExtraMotionWord(record, stage::kExtraSecondMotionWord) > 0;
  const int32_t base = second ? stage::kExtraSecondMotionWord : stage::kExtraMotionWord;
  const int32_t index = second || duet ? MotionTableIndex(bodyType) : 0;
  return stage::GetExtraMotionWord(record, base + kMotionSetWords * index);
}

// A failed allocation leaves the pointer null, which GetExtraRecord reports as no record.
// LoadExtraSongStep and its helper steps read the loader directly, so it must exist before they
// run.
void CPlayScene::CreateExtraLoader() {
  if (extraLoader_ == nullptr) extraLoader_ = new (std::nothrow) stage::CExtraContentLoader();
}

// Clearing the pointer makes GetExtraRecord return null again and lets a later CreateExtraLoader
// allocate a new loader.
void CPlayScene::FreeExtraLoader() {
  delete extraLoader_;
  extraLoader_ = nullptr;
}

// Null tells callers that the scene is not playing an extra song. A negative songId_ falls back to
// the game data's song, and ids below kBuiltInSongs have no record here even while a loader
// exists.
const stage::ExtraSongRecord* CPlayScene::GetExtraRecord() const {
  if (extraLoader_ == nullptr || songSource_ == -1) return nullptr;
  const int32_t song = songId_ >= 0 ? songId_ : GetGameData().songId;
  return song >= kBuiltInSongs ? &extraLoader_->GetRecord() : nullptr;
}

// Uses the same word and test as the duet check in ExtraSongMotionSet, so the choice of load steps
// and the choice of motion sets agree.
bool CPlayScene::HasExtraSecondSinger() const {
  const stage::ExtraSongRecord* record = GetExtraRecord();
  return record != nullptr && stage::GetExtraMotionWord(*record, stage::kExtraSecondMotionWord) > 0;
}

// Gives -1 outside an extra song, so the singer steps can pass the result on without a check of
// their own.
int32_t CPlayScene::ExtraMotionSet(int32_t bodyType, bool second) const {
  const stage::ExtraSongRecord* record = GetExtraRecord();
  return record != nullptr ? ExtraSongMotionSet(*record, bodyType, second) : -1;
}

// Ask this after a load reports that it has ended: the steps below treat the end of a load and its
// success as two separate questions.
bool CPlayScene::ExtraReadFailed() { return !Files().IsLoadOk(); }

// The archive switch goes back off before the result is looked at, so a failed start does not
// leave later requests reading from the package. A negative result from the sound manager counts
// as failure.
bool CPlayScene::StartExtraMusic() {
  const stage::ExtraSongRecord* record = GetExtraRecord();
  if (record == nullptr) return false;
  extraMp3_ = record->songFile;
  ReadFromPackage();
  const int32_t started = GetSoundManager().PlayBgmWait(kStreamKind, extraMp3_, 1, 0, 0.0f);
  Files().SetLoaderExtraArchive(false);
  return started >= 0;
}

// Runs one step a call and returns 0 on every path; progress and failure show only in loadStep_. A
// load that is still running leaves the step unchanged, so the next call polls it again. Steps set
// here without a case of their own, such as kLoadStageInit, must be run by the caller, since the
// default case turns them into kLoadFailed.
int32_t CPlayScene::LoadExtraSongStep(int64_t now) {
  CGameData& game = GetGameData();
  const stage::ExtraSongRecord& record = extraLoader_->GetRecord();
  CKruPvChara& first = stage::GetPvCharacter();
  const int32_t next = loadStep_;

  switch (next) {
    case kLoadFirstFiles: {
      firstModule_ = kNoModule;
      ui::CreateAnimContextPool();
      firstModule_ = game.GetSaveData().GetFirstSelectionId();
      // A selection outside the built-in range, negative ids included, cannot index the module
      // table and goes through LoadSinger instead.
      if (firstModule_ >= kBuiltInModules || firstModule_ < 0) {
        loadStep_ = kLoadFirstExtra;
        return 0;
      }
      characterIndexes_[0] = stage::GetSongTableValue(firstModule_);
      bodyTypes_[0] = stage::GetCharaTableValue(characterIndexes_[0]);
      // The body type must be known by now, because in a duet it decides which motion set the
      // singer gets.
      GiveModuleSingerFiles(first, firstModule_, ExtraMotionSet(bodyTypes_[0], false), true);
      loadStep_ = kLoadFirstSinger;
      return 0;
    }

    case kLoadFirstSinger:
      // Null means the singer is still loading, so the read check below has to wait until this
      // passes.
      if (first.Load(false) == nullptr) return 0;
      if (ExtraReadFailed()) {
        loadStep_ = kLoadFailed;
        return 0;
      }
      ResetSinger(first, now);
      // The first singer is scaled only in a duet; a solo singer keeps the size that ResetSinger
      // leaves.
      if (HasExtraSecondSinger()) ScaleSinger(first, characterIndexes_[0]);
      loadStep_ = HasExtraSecondSinger() ? kLoadSecondFiles : kLoadHandItems;
      return 0;

    case kLoadSecondFiles: {
      secondModule_ = game.GetSaveData().GetSecondSelectionId();
      if (secondModule_ >= kBuiltInModules || secondModule_ < 0) {
        loadStep_ = kLoadSecondExtra;
        return 0;
      }
      characterIndexes_[1] = stage::GetSongTableValue(secondModule_);
      bodyTypes_[1] = stage::GetCharaTableValue(characterIndexes_[1]);
      // The scene owns the second singer, so one left from an earlier load is deleted before its
      // pointer is replaced.
      delete secondSinger_;
      secondSinger_ = new CKruPvChara();
      GiveModuleSingerFiles(*secondSinger_, secondModule_, ExtraMotionSet(bodyTypes_[1], true), true);
      loadStep_ = kLoadSecondSinger;
      return 0;
    }

    case kLoadSecondSinger:
      if (secondSinger_->Load(false) == nullptr) return 0;
      if (ExtraReadFailed()) {
        loadStep_ = kLoadFailed;
        return 0;
      }
      ResetSinger(*secondSinger_, now);
      ScaleSinger(*secondSinger_, characterIndexes_[1]);
      loadStep_ = kLoadHandItems;
      return 0;

    case kLoadFirstExtra:
    case kLoadSecondExtra: {
      // LoadSinger gives 0 while running, a negative value on failure and a positive one when
      // done. The step held in next tells which singer this is, as both share the case.
      const int32_t result = LoadSinger(next == kLoadFirstExtra ? 1 : 0, now);
      if (result == 0) return 0;
      if (result < 0) {
        loadStep_ = kLoadFailed;
      } else {
        // Only the first singer of a duet leads on to the second singer's files; a solo singer or
        // a finished second singer goes to the hand items.
        loadStep_ = next == kLoadFirstExtra && HasExtraSecondSinger() ? kLoadSecondFiles : kLoadHandItems;
      }
      return 0;
    }

    case kLoadHandItems: {
      const bool hands = record.handItemFlag != 0 && record.handItemFiles[0] > 0;
      if (hands && !LoadExtraHandItemStep()) return 0;
      // The hand item step also returns true when it fails, so the failure must be caught here
      // before loadStep_ is overwritten.
      if (loadStep_ == kLoadFailed) return 0;
      handItemIndex_ = 0;
      // The second singer's hands need a step only when there are items to copy and a second
      // singer to hold them.
      loadStep_ = hands && secondSinger_ != nullptr ? kLoadSecondHands : kLoadStageInit;
      return 0;
    }

    case kLoadStageGroup:
      // Two or more stages load together here and the next step then skips its own load. With a
      // count of 0 or 1 this block is passed over and kLoadStageModels loads the single file.
      if (record.stageCount >= 2) {
        ReadFromPackage();
        if (stages_.LoadGroup(record.stageFile, 0, record.stageCount, record.stagePumps) == 0) return 0;
        if (ExtraReadFailed()) {
          loadStep_ = kLoadFailed;
          return 0;
        }
        loadCounter_ += record.stageCount;
      }
      loadSubStep_ = 0;
      loadStep_ = kLoadStageModels;
      return 0;

    case kLoadStageModels:
      if (record.stageCount < 2) {
        ReadFromPackage();
        // Here -1 means still loading, unlike the group load above, where 0 does.
        if (stages_.Load(record.stageFile, 0) == -1) return 0;
        if (ExtraReadFailed()) {
          loadStep_ = kLoadFailed;
          return 0;
        }
      }
      loadStep_ = kLoadPropStart;
      return 0;

    case kLoadProps:
      if (!LoadExtraPropStep()) return 0;
      // True from the prop step can mean failure as well as the end of the list, so this test
      // comes before the next step is chosen.
      if (loadStep_ == kLoadFailed) return 0;
      // Note-free play goes straight to the pool and skips the result stages, just as it skips the
      // effect groups later.
      loadStep_ = IsNoteFreePlay(game.GetPlayType()) ? kLoadPoolStart : kLoadResultStages;
      Files().SetLoaderExtraArchive(false);
      return 0;

    case kLoadEffects:
      if (!IsNoteFreePlay(game.GetPlayType()) && LoadExtraEffectGroups() == 0) return 0;
      Files().SetLoaderExtraArchive(false);
      stage::GetSceneCamera().ResetLoadStep();
      loadSubStep_ = 0;
      loadStep_ = kLoadCameras;
      return 0;

    case kLoadCameras: {
      stage::CSceneCamera& camera = stage::GetSceneCamera();
      // loadSubStep_ is both the camera slot and the index of its file. The list ends at the first
      // file that is not positive: files 900, 901, 0 fill slots 0 and 1, and the third pass moves
      // on to the HUD. The bound is tested first so that a full list is not read past its end.
      if (loadSubStep_ < stage::kExtraCameraFiles && record.cameraFiles[loadSubStep_] > 0) {
        ReadFromPackage();
        if (!camera.LoadScene(loadSubStep_, record.cameraFiles[loadSubStep_])) return 0;
        if (ExtraReadFailed()) {
          loadStep_ = kLoadFailed;
          return 0;
        }
        // The camera keeps its own load step, which must go back to the start before the next
        // slot's file is loaded.
        camera.ResetLoadStep();
        ++loadSubStep_;
        return 0;
      }
      Files().SetLoaderExtraArchive(false);
      hudRecord_.ResetLoadStep();
      loadStep_ = kLoadHud;
      return 0;
    }

    case kLoadHud:
      hud_ = &hudRecord_;
      if (hudRecord_.Load(IsNoteFreePlay(game.GetPlayType()), record.hudFiles[1]) == 0) return 0;
      Files().SetLoaderExtraArchive(false);
      if (hudRecord_.GetLoadFailed()) {
        // The HUD record holds its own failure flag; clearing it keeps this failure from being
        // seen by the next load.
        hudRecord_.ClearLoadFailed();
        loadStep_ = kLoadFailed;
        return 0;
      }
      loadStep_ = kLoadScript;
      return 0;

    case kLoadScript: {
      // A difficulty outside the script list takes the nearest entry, so -1 reads script 0.
      const int32_t difficulty = std::clamp<int32_t>(game.difficulty, 0, stage::kExtraScriptFiles - 1);
      if (player_.Load(record.scriptFiles[difficulty], this, &first, secondSinger_, &stages_, &props_, true) == 0)
        return 0;
      Files().SetLoaderExtraArchive(false);
      if (ExtraReadFailed()) {
        loadStep_ = kLoadFailed;
        return 0;
      }
      scriptInitWord_ = 7;
      loadStep_ = kLoadEyeReset;
      return 0;
    }

    case kLoadFirstEyes:
    case kLoadSecondEyes: {
      const bool second = next == kLoadSecondEyes;
      CKruPvChara& singer = second ? *secondSinger_ : first;
      const int32_t file = record.eyeTargetFiles[second ? 1 : 0];
      // A singer without an eye target file needs no load and goes straight to the next step.
      if (file > 0) {
        ReadFromPackage();
        if (!singer.LoadEyeTargets(file)) return 0;
        Files().SetLoaderExtraArchive(false);
        if (ExtraReadFailed()) {
          loadStep_ = kLoadFailed;
          return 0;
        }
      }
      loadStep_ = !second && secondSinger_ != nullptr ? kLoadSecondEyeReset : kLoadFinish;
      return 0;
    }

    default:
      loadStep_ = kLoadFailed;
      return 0;
  }
}

// Loads one item over as many calls as it needs. False asks for another call; true means the list
// has ended or a read has failed, and the caller tells them apart by loadStep_.
bool CPlayScene::LoadExtraHandItemStep() {
  const stage::ExtraSongRecord& record = extraLoader_->GetRecord();
  BindFirstHandBones();
  // Read after the bones are bound, because the first binding sets handItemIndex_ back to 0.
  const int32_t item = handItemIndex_;
  const int32_t file = item < stage::kExtraHandItems ? record.handItemFiles[item] : 0;
  if (file <= 0) {
    handItemIndex_ = 0;
    return true;
  }
  if (handModels_[item] == nullptr) handModels_[item] = new stage::CModelObject();
  ReadFromPackage();
  stage::CModelObject::Load(firstHandNodes_[item], handModels_[item], file, stage::kPlayNone, false, false);
  // The node stays null while the load runs, so the index holds and the next call continues with
  // the same item.
  if (firstHandNodes_[item] == nullptr) return false;
  if (ExtraReadFailed()) {
    loadStep_ = kLoadFailed;
    return true;
  }
  ++handItemIndex_;
  return false;
}

bool CPlayScene::LoadExtraPropStep() {
  const stage::ExtraSongRecord& record = extraLoader_->GetRecord();
  const int32_t slot = loadCounter_;
  // Both bounds are tested before the row is read. A stage slot of -1 ends the list early, even
  // when propCount is larger.
  if (slot >= record.propCount || slot >= stage::kPropSlotCount || record.props[slot].stageSlot == -1) return true;
  const stage::ExtraPropRow& row = record.props[slot];
  const SongPropEntry entry = {row.parentNode, row.fileId,        row.cloneSource, row.stageSlot,
                               row.billboard,  row.billboardMode, row.randomStart};
  ReadFromPackage();
  if (!LoadPropEntry(entry)) return false;
  // A row with a clone source of 0 or more takes its model from another prop, so the read result
  // is asked only for rows with a negative one.
  if (row.cloneSource < 0 && ExtraReadFailed()) {
    loadStep_ = kLoadFailed;
    return true;
  }
  return false;
}

// Returns 0 while the load runs. A song without effects returns 1 at once, so kLoadEffects moves
// on without touching the pool.
int32_t CPlayScene::LoadExtraEffectGroups() {
  const stage::ExtraSongRecord& record = extraLoader_->GetRecord();
  const int32_t groups = record.effectCount;
  if (groups <= 0 || record.effectFile <= 0) return 1;
  PoolLoadDescriptor descriptors[stage::kExtraEffectRows] = {};
  stage::PumpSelection motions[stage::kExtraEffectRows];
  uint8_t billboards[stage::kExtraEffectRows] = {};
  for (int32_t i = 0; i < groups; ++i) {
    descriptors[i].playMode = record.effectModes[i].playMode;
    descriptors[i].extra = record.effectModes[i].flagA;
    descriptors[i].layerOne = record.effectModes[i].flagB;
    billboards[i] = record.effectBillboards[i].flag;
    motions[i] = {record.effectTimings[i].a, record.effectTimings[i].b, record.effectTimings[i].c};
  }
  CObjectPool& pool = GetObjectPool();
  ReadFromPackage();
  if (groups == 1) return pool.LoadGroup(record.effectFile, 0, 1, descriptors[0], billboards[0], false);
  const int32_t done = pool.LoadGroupSpread(record.effectFile, 0, groups, motions, descriptors, billboards, 0, false);
  // The spread load's state is reset once it ends, so that a later load does not begin at its
  // finished step.
  if (done != 0) pool.ResetLoadState();
  return done;
}

}  // namespace play
