// The play scene's staged loader: one step a call, from the note container
// through the singers, stages, camera, HUD and script to the music.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/math/igVec3f.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/ContentTables.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlaySceneLoadSteps.h"
#include "game/play/PvScript.h"
#include "game/play/SongTable.h"
#include "game/stage/CExtraContentLoader.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"
#include "game/ui/AnimContextPool.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// Drives play setup as a state machine: Load runs the step in loadStep_ and returns 0 while work
// remains, 1 once FinishLoad has marked the scene ready, and -1 after a failure has been cleaned
// up. A busy resource leaves loadStep_ unchanged, so the same step is tried again on the next
// call. Built-in singers get their files here, package singers go through LoadSinger, and edit
// play jumps past the song's singers, stages, cameras and script. Steps share loadCounter_ and
// loadSubStep_, so these are reset before a step that counts with them.
constexpr int32_t kNoSinger = kNoModule;
constexpr int32_t kResultStageFile = 1354;
constexpr int32_t kResultStageSlot = 25;
constexpr int32_t kResultStageCount = 2;
constexpr int32_t kPlaceholderTargets = 15;
constexpr int32_t kFirstSoundBank = 1534;
constexpr int32_t kFirstEyeTargetSong = 16;
constexpr int32_t kSecondEyelessSong = 42;
constexpr int32_t kFinalSong = 46;
constexpr int32_t kDemoSeconds = 30;
// The HUD's song sprite sets: two per built-in song from the first, one
// for edit play.
constexpr int32_t kFirstSongHudSet = 1551;
constexpr int32_t kEditHudSet = 1645;
// The body type whose singers keep their size.
constexpr int32_t kUnscaledBody = 1;

// The result stages' pump selections: none chosen.
const stage::PumpSelection kResultStagePumps[kResultStageCount] = {};

// For these two songs the second singer follows from the first one's character instead of the
// player's selection, and neither singer is passed to ScaleSinger.
bool IsDuetTableSong(int32_t song) { return song == 30 || song == 42; }

// The camera table's index of the singers' body-type pair.
int32_t CameraTableIndex(int32_t first, int32_t second) {
  // Gives 0 to 8, a row for the first singer and a column for the second. Body types 0 and 1 give
  // 2 * 3 + 1 = 7.
  return MotionTableIndex(first) * 3 + MotionTableIndex(second);
}

// The face file of a built-in motion set: from motion set 0 on, where a
// package's motion sets have one from 1 on (ExtraFaceFile).
int32_t BuiltInFaceFile(int32_t module, int32_t motionSet) {
  // A result of -1 means no face file. Otherwise the module's base is offset by one more than the
  // motion set, so base 100 with motion set 0 gives file 101.
  const int32_t face = stage::GetSongTableValueB(module);
  return face == stage::kNoModuleFace || motionSet < 0 ? -1 : motionSet + face + 1;
}

}  // namespace

// Body and head come from the built-in file ranges whatever packageMotions says; that flag changes
// just the face file rule and the archive the motions are marked for.
void GiveModuleSingerFiles(CKruPvChara& singer, int32_t module, int32_t motionSet, bool packageMotions) {
  const int32_t faceFile = packageMotions ? ExtraFaceFile(module, motionSet) : BuiltInFaceFile(module, motionSet);
  singer.SetFiles(module + stage::kModuleBodyFileBase, motionSet, module + stage::kModuleHeadFileBase, faceFile);
  // After the files: a singer that held another body is released by them,
  // and the release clears its archive flags.
  singer.SetActorFilesExtra(false);
  singer.SetMotionFilesExtra(packageMotions);
}

// Reverses the body type order, as the tables are laid out: 0 becomes 2, 1 stays 1 and 2 becomes
// 0. Any other type falls back to 0, so the result is a valid index into a row of three.
int32_t MotionTableIndex(int32_t bodyType) { return bodyType >= 0 && bodyType <= 2 ? 2 - bodyType : 0; }

// A motion set stored in the record wins, with the second singer's set four further on. Otherwise
// a table of six is read, three entries for each singer: the second singer with body type 0 takes
// entry 3 + 2 = 5. With neither source the result is -1.
int32_t MotionSetFor(const int32_t* record, int32_t bodyType, bool second) {
  const int32_t word = record[kSongMotionSet];
  if (word != -1) return second ? word + 4 : word;
  const int32_t* table = SongRecordPointer<int32_t>(record, kSongMotionTable);
  if (table == nullptr) return -1;
  return table[(second ? 3 : 0) + MotionTableIndex(bodyType)];
}

// Body type 1 returns before anything is touched. For the others the old attachments are removed
// first, then one scale goes on the root bone for all three axes.
void ScaleSinger(CKruPvChara& singer, int32_t character) {
  if (stage::GetCharaTableValue(character) == kUnscaledBody) return;
  const float scale = stage::GetCharaTableFloat(character);
  singer.RemoveAllBoneAttachments();
  singer.CreateBoneAttachment("root");
  singer.SetBoneAttachmentScale("root", scale, scale, scale);
}

int32_t CPlayScene::Load(int64_t now) {
  CGameData& game = GetGameData();
  const int32_t playType = game.GetPlayType();
  const bool edit = playType >= kPlayEditTest && playType <= kPlayEditToEnd;
  const bool noteFree = IsNoteFreePlay(playType);
  // Read before the switch, so it belongs to the songId_ this call started with. A step that
  // changes songId_ must return before the record is used.
  const int32_t* record = GetSongRecord(songId_);
  CKruPvChara& first = stage::GetPvCharacter();

  if (songId_ >= kBuiltInSongs && !edit && IsExtraSongStep(loadStep_)) return LoadExtraSongStep(now);
  switch (loadStep_) {
    case kLoadNotes:
      // Any answer but 1 keeps the step, and Init is called again next time. Note-free play has no
      // use for the container and goes straight on.
      if (!noteFree && GetNoteContainer().Init() != 1) return 0;
      loadStep_ = kLoadSong;
      [[fallthrough]];
    case kLoadSong:
      // A songSource_ of -1 is the lasting mark of edit play, which FinishLoad and the query
      // methods test later. songId_ becomes 0 then, so it cannot tell an edit from song 0.
      songSource_ = edit ? -1 : game.songId;
      songId_ = edit ? 0 : game.songId;
      if (edit) game.songId = 0;
      spriteManager_ = &ui::GetSpriteManager();
      loadStep_ = kLoadFirstFiles;
      return 0;

    case kLoadFirstFiles: {
      if (edit) {
        // The edit's singers arrive with the edit data; the program-wide
        // singer keeps the files it holds.
        if (first.HasMotionSet(0)) ResetSinger(first, 0);
        loadCounter_ = 0;
        loadStep_ = kLoadResultStages;
        return 0;
      }
      firstModule_ = kNoSinger;
      ui::CreateAnimContextPool();
      firstModule_ = game.GetSaveData().GetFirstSelectionId();
      // The direct path below needs a built-in module, a built-in song and a record; if one is
      // lacking, LoadSinger takes over.
      if (firstModule_ >= kBuiltInModules || songId_ >= kBuiltInSongs || record == nullptr) {
        loadStep_ = kLoadFirstExtra;
        return 0;
      }
      characterIndexes_[0] = stage::GetSongTableValue(firstModule_);
      bodyTypes_[0] = stage::GetCharaTableValue(characterIndexes_[0]);
      GiveModuleSingerFiles(first, firstModule_, MotionSetFor(record, bodyTypes_[0], false), false);
      loadStep_ = kLoadFirstSinger;
      return 0;
    }

    case kLoadFirstSinger:
      // A null result means the singer is still loading, so pose and scale wait until it is there.
      if (first.Load(false) == nullptr) return 0;
      ResetSinger(first, now);
      // Singers are scaled just for songs with two of them, where their sizes show against each
      // other; songs 30 and 42 are left out.
      if (record[kSongSecondModule] != kNoSinger && !IsDuetTableSong(songId_)) {
        ScaleSinger(first, characterIndexes_[0]);
      }
      loadStep_ = record[kSongSecondModule] == kNoSinger ? kLoadHandItems : kLoadSecondFiles;
      return 0;

    case kLoadSecondFiles: {
      // In song 30 a first singer with character index 1 gets module 61 as partner. This relies on
      // characterIndexes_[0], so the first singer's step has to come before.
      secondModule_ = IsDuetTableSong(songId_) ? GetDuetPartnerModule(songId_, characterIndexes_[0])
                                               : game.GetSaveData().GetSecondSelectionId();
      if (secondModule_ >= kBuiltInModules || secondModule_ < 0) {
        loadStep_ = kLoadSecondExtra;
        return 0;
      }
      characterIndexes_[1] = stage::GetSongTableValue(secondModule_);
      bodyTypes_[1] = stage::GetCharaTableValue(characterIndexes_[1]);
      // The scene owns the second singer, so the one from an earlier load is deleted before its
      // pointer is replaced.
      delete secondSinger_;
      secondSinger_ = new CKruPvChara();
      GiveModuleSingerFiles(*secondSinger_, secondModule_, MotionSetFor(record, bodyTypes_[1], true), false);
      loadStep_ = kLoadSecondSinger;
      return 0;
    }

    case kLoadSecondSinger:
      if (secondSinger_->Load(false) == nullptr) return 0;
      ResetSinger(*secondSinger_, now);
      if (!IsDuetTableSong(songId_)) ScaleSinger(*secondSinger_, characterIndexes_[1]);
      loadStep_ = kLoadHandItems;
      return 0;

    case kLoadHandItems: {
      // An entry of -1 means the song has no hand items. Edit play and a null record are ruled out
      // before the entry is read.
      const bool hands = !edit && record != nullptr && record[kSongHandItems] != -1;
      if (hands && !LoadHandItemStep(record)) return 0;
      handItemIndex_ = 0;
      // The second singer's items are cloned from loaded ones, so that step follows this one and
      // is skipped when there is no second singer.
      loadStep_ = hands && secondSinger_ != nullptr ? kLoadSecondHands : kLoadStageInit;
      return 0;
    }

    case kLoadSecondHands:
      CloneHandItems(now);
      loadStep_ = kLoadStageInit;
      return 0;

    case kLoadStageInit:
      stages_.Init();
      props_.Init(&stage::GetRenderLayers());
      loadCounter_ = 0;
      loadStep_ = kLoadStageGroup;
      return 0;

    case kLoadStageGroup:
      if (record[kSongStageGroupFile] != -1) {
        // The group's parameters lie inside the song record itself, and its words are read in
        // place as an array of PumpSelection.
        const auto* params = reinterpret_cast<const stage::PumpSelection*>(&record[kSongStageGroupParams]);
        if (stages_.LoadGroup(record[kSongStageGroupFile], 0, record[kSongStageGroupCount], params) == 0) return 0;
        loadCounter_ += record[kSongStageGroupCount];
      }
      loadSubStep_ = 0;
      loadStep_ = kLoadStageModels;
      return 0;

    case kLoadStageModels: {
      // Loads one model a call, with loadSubStep_ as both the record entry and the stage slot. The
      // first -1 ends the list, and entries after it are not looked at.
      if (loadSubStep_ < kMaxStageModels && record[kSongStageModels + loadSubStep_] != -1) {
        if (stages_.Load(record[kSongStageModels + loadSubStep_], loadSubStep_) == -1) return 0;
        ++loadSubStep_;
        return 0;
      }
      loadStep_ = kLoadPropStart;
      return 0;
    }

    case kLoadPropStart:
      // The stage steps counted in loadCounter_ too. LoadPropStep uses it as list index and prop
      // slot, so it has to start again from 0 or the first props would be passed over.
      loadCounter_ = 0;
      loadStep_ = kLoadProps;
      return 0;

    case kLoadProps:
      if (!LoadPropStep(record)) return 0;
      // Note-free play leaves out the result stages and targets and rejoins the others at
      // kLoadPoolStart.
      loadStep_ = noteFree ? kLoadPoolStart : kLoadResultStages;
      return 0;

    case kLoadResultStages:
      if (stages_.LoadGroup(kResultStageFile, kResultStageSlot, kResultStageCount, kResultStagePumps) == 0) return 0;
      loadStep_ = kLoadTargets;
      return 0;

    case kLoadTargets: {
      const Gap::Math::igVec3f origin(0.0f, 0.0f, 0.0f);
      const Gap::Math::igVec3f unit(1.0f, 1.0f, 1.0f);
      for (int32_t i = 0; i < kPlaceholderTargets; ++i) GetNoteContainer().AddTarget(0, origin, unit, now, false, 0.0f);
      loadStep_ = kLoadNoteReset;
      return 0;
    }

    case kLoadNoteReset:
      if (!noteFree) GetNoteContainer().Reset();
      // Edit play leaves the common path here. It resets the HUD's load step itself because it
      // does not pass the camera step, which does so for other play.
      if (edit) {
        hudRecord_.ResetLoadStep();
        loadStep_ = kLoadHud;
        return 0;
      }
      loadStep_ = kLoadPoolStart;
      [[fallthrough]];
    case kLoadPoolStart:
      GetObjectPool().ResetLoadState();
      loadCounter_ = 0;
      loadStep_ = kLoadEffects;
      return 0;

    case kLoadEffects:
      if (!noteFree && LoadEffectGroups(record) == 0) return 0;
      stage::GetSceneCamera().ResetLoadStep();
      loadSubStep_ = 0;
      loadStep_ = kLoadCameras;
      return 0;

    case kLoadCameras: {
      stage::CSceneCamera& camera = stage::GetSceneCamera();
      const int32_t* table = SongRecordPointer<int32_t>(record, kSongCameraTable);
      // A missing second singer counts as body type 1. A lone singer of body type 0 therefore has
      // pair 7 and takes table entries 7 and 16, one for each camera scene.
      const int32_t pair = CameraTableIndex(bodyTypes_[0], secondSinger_ != nullptr ? bodyTypes_[1] : 1);
      int32_t files[2] = {record[kSongCameraScenes], record[kSongCameraScenes + 1]};
      // The table is a fallback for records whose first camera scene is -1; a scene named in the
      // record itself takes precedence.
      if (files[0] == -1 && table != nullptr) {
        files[0] = table[pair];
        files[1] = table[9 + pair];
      }
      if (loadSubStep_ < 2 && files[loadSubStep_] != -1) {
        if (!camera.LoadScene(loadSubStep_, files[loadSubStep_])) return 0;
        // Both scenes load through the same camera, so its load step is cleared before the second
        // one starts.
        camera.ResetLoadStep();
        ++loadSubStep_;
        return 0;
      }
      hudRecord_.ResetLoadStep();
      loadStep_ = kLoadHud;
      return 0;
    }

    case kLoadHud:
      hud_ = &hudRecord_;
      // Song 3 uses set 1551 + 2 * 3 = 1557.
      if (hudRecord_.Load(noteFree, edit ? kEditHudSet : kFirstSongHudSet + 2 * songId_) == 0) return 0;
      // A nonzero result from Load can still be a failure, which is flagged apart. The flag is
      // cleared so that it does not outlast this attempt.
      if (hudRecord_.GetLoadFailed()) {
        hudRecord_.ClearLoadFailed();
        loadStep_ = kLoadFailed;
        return 0;
      }
      if (edit) {
        loadStep_ = kLoadEyeReset;
        return 0;
      }
      loadStep_ = kLoadScript;
      return 0;

    case kLoadScript:
      // The difficulties have consecutive script files, so difficulty 2 adds 2 to the base. The
      // player is handed the singers, stages and props, which is why this step comes after theirs.
      if (player_.Load(record[kSongScriptBase] + game.difficulty, this, &first, secondSinger_, &stages_, &props_,
                       false) == 0)
        return 0;
      scriptInitWord_ = 7;
      loadStep_ = playType == kPlayDemo ? kLoadDemoBanner : kLoadEyeReset;
      return 0;

    case kLoadDemoBanner:
      if (LoadDemoBanner() == 0) return 0;
      loadStep_ = kLoadEyeReset;
      return 0;

    case kLoadEyeReset:
      if (playType < kPlayEditTest) first.ResetEyeTargetLoad();
      loadStep_ = kLoadFirstEyes;
      return 0;

    case kLoadFirstEyes:
      // Songs 0 to 15 load no eye targets for the first singer; FinishLoad turns on automatic
      // blinking for them instead.
      if (!edit && songId_ >= kFirstEyeTargetSong && record[kSongEyeTargets] != -1 &&
          !first.LoadEyeTargets(record[kSongEyeTargets]))
        return 0;
      loadStep_ = secondSinger_ != nullptr ? kLoadSecondEyeReset : kLoadFinish;
      return 0;

    case kLoadSecondEyeReset:
      secondSinger_->ResetEyeTargetLoad();
      loadStep_ = kLoadSecondEyes;
      return 0;

    case kLoadSecondEyes:
      if (!edit && songId_ != kSecondEyelessSong && record[kSongEyeTargets + 1] != -1 &&
          !secondSinger_->LoadEyeTargets(record[kSongEyeTargets + 1]))
        return 0;
      loadStep_ = kLoadFinish;
      return 0;

    case kLoadFinish:
      return FinishLoad(now);

    case kLoadFirstExtra:
    case kLoadSecondExtra: {
      // LoadSinger takes 1 for the first singer and 0 for the second. It keeps its own step in
      // singerLoadStep_, so loadStep_ still tells below which of the two has finished.
      const int32_t result = LoadSinger(loadStep_ == kLoadFirstExtra ? 1 : 0, now);
      if (result == 0) return 0;
      if (result < 0) {
        loadStep_ = kLoadFailed;
        return 0;
      }
      if (loadStep_ == kLoadSecondExtra || record == nullptr || record[kSongSecondModule] == kNoSinger) {
        loadStep_ = kLoadHandItems;
      } else {
        loadStep_ = kLoadSecondFiles;
      }
      return 0;
    }

    // Runs again on each call until the error display for a package song is done, so the clearing
    // above that test has to bear repeating. After it the archive flags are dropped, the step
    // returns to 0 and the caller gets -1. An unknown step value ends here as well.
    case kLoadFailed:
    default:
      first.ClearMotionSet(0);
      if (secondSinger_ != nullptr) secondSinger_->ClearMotionSet(0);
      stages_.HideAll();
      if (extraLoader_ != nullptr && !stage::ShowExtraSongError(*extraLoader_, playType == kPlaySong)) return 0;
      if (playType == kPlayTheaterList || playType == kPlayTheaterSingle) game.SetTheaterResult(2);
      GetKruFile().SetLoaderExtraArchive(false);
      first.SetActorFilesExtra(false);
      first.SetMotionFilesExtra(false);
      loadStep_ = 0;
      return -1;
  }
}

// Runs once all resources are loaded: starts the music, derives values from the loaded script and
// resets the play state. Setting ready_ comes after the one step that can fail, the package music.
int32_t CPlayScene::FinishLoad(int64_t now) {
  CGameData& game = GetGameData();
  const int32_t playType = game.GetPlayType();
  const bool edit = songSource_ == -1;
  const int32_t* record = GetSongRecord(songId_);
  CSoundManager& sound = GetSoundManager();
  CKruPvChara& first = stage::GetPvCharacter();

  musicSource_ = edit || record == nullptr ? -1 : record[kSongMusic];
  std::memset(songText_, 0, sizeof(songText_));
  if (!edit && record != nullptr) {
    const char* text = SongRecordPointer<char>(record, kSongText);
    // Copies at most kSongTextBytes - 1 bytes into the zeroed buffer, so the text stays terminated
    // even when it is cut.
    if (text != nullptr) std::memcpy(songText_, text, strnlen(text, kSongTextBytes - 1));
  }
  if (musicSource_ >= 0) sound.PlayBgmWait(1, musicSource_, 1, 0, 0.0f);
  if (!edit && songId_ >= kBuiltInSongs) {
    // An extra song plays its own music from the package, and shows its
    // catalogue name.
    musicSource_ = -2;
    const SongSelection& selection = game.GetSelectedExtraSong();
    std::memcpy(songText_, selection.name, strnlen(selection.name, kSongTextBytes - 1));
    // Returning 0 with the failed step set lets the next Load call do the cleanup and report -1.
    if (!StartExtraMusic()) {
      loadStep_ = kLoadFailed;
      return 0;
    }
  }

  if (playType < kPlayEditTest) {
    for (int32_t i = 0; i < kPlaySoundBanks; ++i) {
      soundBanks_[i] = kFirstSoundBank + i;
      sound.LoadSeBank(soundBanks_[i]);
    }
  }
  stage::GetSceneCamera().SetUp(0.0f, 1.0f, 0.0f);
  noteCount_ = player_.CountNotes(edit);

  if (playType < kPlayEditTest) {
    first.SetEyeTargetsShown(true);
    if (secondSinger_ != nullptr) secondSinger_->SetEyeTargetsShown(true);
    // Has to follow the singer's reset, since SetNeutralPose stops blinking.
    if (songId_ >= 0 && songId_ < kFirstEyeTargetSong) first.SetAutoBlink(true);
    GetNoteContainer().SetHitSounds(soundBanks_);
    if (hud_ != nullptr) {
      // The HUD keeps two rows of five sample ids; the tenth, that of the
      // "off" choice, names none.
      static_assert(kPlaySoundBanks < CPlayHud::kHitSoundIds, "the banks fit the HUD's ids");
      int32_t ids[CPlayHud::kHitSoundIds];
      std::fill(std::begin(ids), std::end(ids), -1);
      std::copy(std::begin(soundBanks_), std::end(soundBanks_), ids);
      hud_->SetHitSoundIds(ids);
    }
    if (songId_ == kFinalSong) finalSong_ = 1;
    // Scans the words the player holds, so the script must be loaded by now.
    songEndTime_ = GetScriptEndTime(player_.GetScriptWords(), kPvScriptWords);
  }

  ResetPlayCounters();
  paused_ = 0;
  systemPaused_ = 0;
  ending_ = 0;
  screenshotRunning_ = 0;
  demoTimeLeft_ = playType == kPlayDemo ? static_cast<float>(kDemoSeconds) : 0.0f;
  startOffsetPresent_ = 0;
  startOffsetApplied_ = 0;
  startOffset_ = 0.0f;
  game.SetPlayVariant(0);
  ready_ = 1;
  loadStep_ = 0;
  // A played song takes the play condition chosen for it; the final song
  // never has one.
  if (playType == kPlaySong && songId_ != kFinalSong) {
    SetPlayCondition(game.GetPlayCondition());
    if (condition_.active != 0 && hud_ != nullptr) hud_->CreateConditionMarkers(condition_.kind, condition_.usesLeft);
  }
  SetLyricLine(-1);
  first.SetActorFilesExtra(false);
  first.SetMotionFilesExtra(false);
  (void)now;
  return 1;
}

// Called after a singer has loaded, here and at the end of LoadSinger, so both kinds of module
// start visible and in the same pose.
void CPlayScene::ResetSinger(CKruPvChara& singer, int64_t now) {
  singer.SetVisible(true, true);
  singer.SetShownFlag(1);
  singer.StopLookAtCamera();
  SetNeutralPose(singer);
  singer.SetEyeTargetsShown(true);
  (void)now;
}

void CPlayScene::SetNeutralPose(CKruPvChara& singer) {
  singer.ResetTransform();
  singer.SetHeight(kGroundHeight);
  // Blinking stopped, mouth 8, both hands' part groups shape 2, eye shape 8,
  // expression 21 (every expression weight 0).
  singer.Blink(0, -1.0f);
  singer.SetMouthShape(8, 0.0f);
  singer.SelectPartShape(0, 2);
  singer.SelectPartShape(1, 2);
  singer.SetEyeShape(8, 0.0f, 1.0f);
  singer.SetExpression(21);
}

}  // namespace play
