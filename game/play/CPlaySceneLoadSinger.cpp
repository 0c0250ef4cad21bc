// The singer sub-loader of extra-content modules: the module's body and
// head from its package, then, for an extra song, the song's motion sets
// from the song's package (read again, as the module's read bound the
// module's package).
#include "game/app/CGameData.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlaySceneLoadSteps.h"
#include "game/play/SongTable.h"
#include "game/stage/CExtraContentLoader.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"

namespace play {
namespace {

// Loads one singer from a package in steps kept in singerLoadStep_, apart from the scene's own
// loadStep_. LoadSinger returns 0 while busy, 1 when the singer is posed and ready, and -1 on
// failure. Module files come first; a built-in song then goes straight to the finish, while an
// extra song swaps motion set 0 for its own. Finishing or failing a read puts the step back to the
// start, so the same variable can serve the other singer next.
enum SingerStep : int32_t {
  kSingerStart = 0,
  kSingerNew = 1,
  kSingerModule = 2,
  kSingerModuleDone = 3,
  kSingerFiles = 4,
  kSingerLoad = 5,
  kSingerSongKind = 6,
  kSingerSong = 7,
  kSingerSongDone = 8,
  kSingerMotions = 9,
  kSingerMotionLoad = 10,
  kSingerFinish = 11,
};

// The motion set an extra song's singer starts with, replaced by its own.
constexpr int32_t kStartMotionSet = 1656;

// Called on success and after a failed read, so that flags set for a package do not carry over
// into later loads.
void ClearExtraFlags(CKruPvChara& singer) {
  GetKruFile().SetLoaderExtraArchive(false);
  singer.SetActorFilesExtra(false);
  singer.SetMotionFilesExtra(false);
}

}  // namespace

// The numbering is reversed between callers and arrays: which is 1 for the first singer and 0 for
// the second, but the loader slots and the scene's arrays use 0 for the first and 1 for the
// second.
int32_t CPlayScene::LoadSinger(int32_t which, int64_t now) {
  CGameData& game = GetGameData();
  const bool second = which == 0;
  const bool extraSong = game.songId >= kBuiltInSongs;
  const int32_t* record = GetSongRecord(songId_);
  CKruPvChara* singer = second ? secondSinger_ : &stage::GetPvCharacter();
  int32_t& module = second ? secondModule_ : firstModule_;

  switch (singerLoadStep_) {
    case kSingerStart:
      if (extraLoader_ == nullptr) return -1;
      extraLoader_->ResetLoader();
      singerLoadStep_ = second ? kSingerNew : kSingerModule;
      return 0;
    case kSingerNew:
      delete secondSinger_;
      // The local singer pointer was taken before this replacement and is now stale. Returning at
      // once makes the next call read the new one.
      secondSinger_ = new CKruPvChara();
      singerLoadStep_ = kSingerModule;
      return 0;
    case kSingerModule:
      module = second ? game.GetSaveData().GetSecondSelectionId() : game.GetSaveData().GetFirstSelectionId();
      // Package modules are numbered from 0, so the first one past the built-in modules is passed
      // as 0.
      if (!extraLoader_->LoadExtraModule(module - kBuiltInModules, second ? 1 : 0)) return 0;
      singerLoadStep_ = kSingerModuleDone;
      return 0;
    case kSingerModuleDone:
      // The load step ending does not mean it succeeded; a failure is asked for separately and
      // leaves the switch for the cleanup at the bottom.
      if (extraLoader_->IsFailed()) break;
      singerLoadStep_ = kSingerFiles;
      return 0;
    case kSingerFiles: {
      const int32_t slot = second ? 1 : 0;
      characterIndexes_[slot] = stage::GetSongTableValue(module);
      bodyTypes_[slot] = stage::GetCharaTableValue(characterIndexes_[slot]);
      // A built-in song's motion set is known now and loads with the body. An extra song's is
      // chosen after its package has been read.
      const int32_t motionSet =
          !extraSong && record != nullptr ? MotionSetFor(record, bodyTypes_[slot], second) : kStartMotionSet;
      // The flags after the files, which clear them when they release
      // another body.
      singer->SetFiles(extraLoader_->GetBodyFile(slot), motionSet, extraLoader_->GetHeadFile(slot),
                       ExtraFaceFile(module, motionSet));
      singer->SetActorFilesExtra(true);
      singer->SetMotionFilesExtra(false);
      singerLoadStep_ = kSingerLoad;
      return 0;
    }
    case kSingerLoad:
      if (singer->Load(false) == nullptr) return 0;
      // A loaded singer can still rest on a failed read, so the file loader's status decides.
      if (!GetKruFile().IsLoadOk()) break;
      singerLoadStep_ = kSingerSongKind;
      return 0;
    case kSingerSongKind:
      singerLoadStep_ = extraSong ? kSingerSong : kSingerFinish;
      return 0;
    case kSingerSong:
      if (!extraLoader_->LoadExtraSong(game.GetSelectedExtraSong().firstId)) return 0;
      singerLoadStep_ = kSingerSongDone;
      return 0;
    case kSingerSongDone:
      if (extraLoader_->IsFailed()) break;
      // Empties set 0 before the song's own motions are assigned to it.
      singer->ClearMotionSet(0);
      singerLoadStep_ = kSingerMotions;
      return 0;
    case kSingerMotions: {
      const int32_t motionSet = ExtraSongMotionSet(extraLoader_->GetRecord(), bodyTypes_[second ? 1 : 0], second);
      singer->SetMotionFilesExtra(true);
      // Replaces the motion files alone; body and head stay as loaded from the module's package.
      singer->SetMotionFiles(0, motionSet, ExtraFaceFile(module, motionSet));
      singerLoadStep_ = kSingerMotionLoad;
      return 0;
    }
    case kSingerMotionLoad:
      // Set again on each call while the motions are still loading, and cleared once they are in.
      GetKruFile().SetLoaderExtraArchive(true);
      if (!singer->LoadMotionSet(0)) return 0;
      if (!GetKruFile().IsLoadOk()) break;
      ClearExtraFlags(*singer);
      singerLoadStep_ = kSingerFinish;
      return 0;
    default: {
      ResetSinger(*singer, now);
      const bool twoSingers =
          extraSong ? HasExtraSecondSinger()
                    : record != nullptr && record[kSongSecondModule] != kNoModule && songId_ != 30 && songId_ != 42;
      // Follows the main loader's rule: scale for two singers, except in songs 30 and 42.
      if (twoSingers) ScaleSinger(*singer, characterIndexes_[second ? 1 : 0]);
      ClearExtraFlags(*singer);
      singerLoadStep_ = kSingerStart;
      return 1;
    }
  }
  // A failed module, read or song.
  ClearExtraFlags(*singer);
  singerLoadStep_ = kSingerStart;
  return -1;
}

}  // namespace play
