// The theater's visit: its staged set-up, which after a music video decides
// whether the next one follows at once; the start of a music video (state
// 15); the way back to the room (state 16).
#include "game/app/CGameData.h"
#include "game/app/FillFromCatalogue.h"
#include "game/app/ModeId.h"
#include "game/app/Random.h"
#include "game/app/save/ContentTables.h"
#include "game/room/activities/CKruVRPvTheater.h"
#include "game/room/activities/PvSequence.h"
#include "game/room/activities/PvTheaterMode.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/support/RoomSpriteGroup.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiPanelSet.h"

namespace LumisongRoom {
namespace {

// Init keeps its place in these steps between calls. A step moves initStep on before falling
// through, so a call that returned 0 resumes at the load it waited for.
enum InitStep : int32_t {
  kInitAfterPlay = 0,
  kInitQueue = 1,
  kInitExtra = 2,
  kInitSingers = 3,
  kInitSprites = 4,
  kInitPanel = 5,
  kInitStage = 6,
};

// A module id read from the save record: one outside the built-in and
// extra-content ranges becomes module 0.
int32_t ValidModule(int32_t module) { return module >= 0 && module <= kLastExtraModule ? module : 0; }

}  // namespace

// Returns 0 while a load is still running and expects to be called again; 1 means the set-up is
// done and initialized is set.
int32_t CKruVRPvTheater::Init() {
  if (roomStub != 0) {
    initialized = 1;
    return 1;
  }
  PvSequence& sequence = GetPvSequence();
  CGameData& game = GetGameData();
  CKruSaveData& save = game.GetSaveData();
  switch (initStep) {
    case kInitAfterPlay:
    case kInitQueue: {
      // Remembered for kInitSprites, which skips loading the sprite set when the visit continues a
      // running sequence.
      if (sequence.running != 0) fromPlay = 1;
      int32_t playIndex = game.GetTheaterPlayIndex();
      // The theater result was stored by StartPv before the play. Without a running sequence it
      // says nothing, so kPvPlayEnd is passed instead.
      const int32_t instruction = sequence.running != 0 ? game.GetTheaterResult() : kPvPlayEnd;
      if (AdvancePvSequence(sequence, instruction, playIndex, GetRandom())) state = kStateStartPv;
      game.SetTheaterPlayIndex(playIndex);
      initStep = kInitExtra;
      [[fallthrough]];
    }
    case kInitExtra:
      if (sequence.running != 0) {
        // Ids from kFirstExtraPv up are extra content, whose list must be loaded before StartPv
        // can fill in the song. The state becomes kStateLoadExtra, with kStateStartPv to return
        // to.
        sequence.nextIsExtra = sequence.queue.GetEntryId(game.GetTheaterPlayIndex()) >= kFirstExtraPv ? 1 : 0;
        if (sequence.nextIsExtra != 0) {
          state = kStateLoadExtra;
          returnState = kStateStartPv;
        }
      }
      initStep = kInitSingers;
      [[fallthrough]];
    case kInitSingers:
      // Kept once only: StartPv overwrites these two selections with the theater's singers, so
      // keeping them again after a play would lose the room's own, which LeaveToRoom puts back.
      if (sequence.roomSelectionsSaved == 0) {
        sequence.savedModules[0] = save.GetFirstSelectionId();
        sequence.savedModules[1] = save.GetSecondSelectionId();
        sequence.savedEntries[0] = save.GetFirstSelectionEntry();
        sequence.savedEntries[1] = save.GetSecondSelectionEntry();
        sequence.roomSelectionsSaved = 1;
      }
      singerModules[0] = ValidModule(save.GetTheaterFirstId());
      singerModules[1] = ValidModule(save.GetTheaterSecondId());
      singerEntries[0] = save.GetTheaterFirstEntry();
      singerEntries[1] = save.GetTheaterSecondEntry();
      // The rule runs on corrected ids, and its outcome goes back into the save because StartPv
      // reads the singers from there.
      singerModules[1] = ApplyTwoSingerRule(singerModules[0], singerModules[1]);
      save.SetTheaterFirst(singerModules[0], singerEntries[0]);
      save.SetTheaterSecond(singerModules[1], singerEntries[1]);
      LoadSavedLists();
      initStep = kInitSprites;
      // A built-in music video that follows at once needs no menus, so sprites, panel and stage
      // are left out. An extra one goes on through the remaining steps.
      if (sequence.running != 0 && sequence.nextIsExtra == 0) {
        initialized = 1;
        return 1;
      }
      [[fallthrough]];
    case kInitSprites:
      if (fromPlay == 0 && ui::GetSpriteManager().LoadSpriteSet(kRoomSpriteGroup, 0, kSpriteSet) == 0) return 0;
      initStep = kInitPanel;
      [[fallthrough]];
    case kInitPanel:
      if (ui::GetWidgetPanels().Load(kPanel) == 0) return 0;
      stageManager.Init();
      initStep = kInitStage;
      [[fallthrough]];
    default:
      // -1 is a load still running; -2 a stage manager that cannot load,
      // which leaves the theater without its stage rather than waiting.
      if (stageManager.Load(kStageFile, 0) == -1) return 0;
      initialized = 1;
      return 1;
  }
}

// Reads from slot 0 up and stops at the first slot that gives nothing. With slots 0 and 1 filled
// and 2 empty, listCount ends at 2.
int32_t CKruVRPvTheater::LoadSavedLists() {
  CKruSaveData& save = GetGameData().GetSaveData();
  listCount = 0;
  for (CVRPlayList& list : playLists) list.Clear();
  while (listCount < kMaxLists && playLists[listCount].ReadMusicVideoList(save, listCount) != 0) ++listCount;
  return listCount;
}

void CKruVRPvTheater::StartPv() {
  PvSequence& sequence = GetPvSequence();
  CGameData& game = GetGameData();
  CKruSaveData& save = game.GetSaveData();
  const int32_t playIndex = game.GetTheaterPlayIndex();
  const int32_t id = sequence.queue.GetEntryId(playIndex);
  if (id < 0) {
    // No entry there (a queue changed under the sequence): the menus.
    sequence.running = 0;
    Close(kStateTop);
    return;
  }
  // The number in the list is the id less kFirstExtraPv. Category 1 must be loaded for the lookup;
  // if it is not, kStateLoadExtra loads it and comes back here.
  if (id >= kFirstExtraPv) {
    if (itemList.GetCategory() != 1 || !itemList.IsListLoaded()) {
      returnState = kStateStartPv;
      Close(kStateLoadExtra);
      return;
    }
    FillExtraSong(game.GetSelectedExtraSong(), itemList.IndexOfNumber(id - kFirstExtraPv));
  }
  sequence.running = 1;
  save.SetFirstSelection(save.GetTheaterFirstId(), save.GetTheaterFirstEntry());
  save.SetSecondSelection(save.GetTheaterSecondId(), save.GetTheaterSecondEntry());
  game.SetPlayType(GetPvPlayType(sequence.queue));
  game.songId = id;
  // Decided before the play and left in CGameData, where Init picks it up as the instruction once
  // the play is over.
  const PvNextPlay next = DecidePvNextPlay(sequence.queue, playIndex, sequence.repeat != 0);
  game.SetTheaterResult(next.instruction);
  game.SetTheaterNeighbours(playIndex > 0, next.hasNext);
  SetPvTheaterSuccessor(GetModeFunction(ModeId::kPlay));
  SetKeepRoomState(true);
  leaving = 1;
}

// The kept selections are read after the flags are cleared, so ClearPvSequenceFlags must leave
// savedModules and savedEntries alone.
void CKruVRPvTheater::LeaveToRoom() {
  PvSequence& sequence = GetPvSequence();
  ClearPvSequenceFlags(sequence);
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetFirstSelection(sequence.savedModules[0], sequence.savedEntries[0]);
  save.SetSecondSelection(sequence.savedModules[1], sequence.savedEntries[1]);
  SetPvTheaterSuccessor(GetModeFunction(ModeId::kRoom));
  leaving = 1;
}

}  // namespace LumisongRoom
