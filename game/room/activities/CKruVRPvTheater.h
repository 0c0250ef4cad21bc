// The music-video theater. As menu task 3 of the room it is a stub that
// leaves the room, its state kept, for the theater mode. Inside that mode
// it is the theater itself: its own stage, menus over UI window 0 (pick a
// music video, play, edit, create and delete one of three named play
// lists, choose the two singers) and the start of every music video, which
// the play mode shows. The mode builds the theater anew around every music
// video; what outlives it is the play sequence (PvSequence.h).
#pragma once

#include <cstdint>

#include "game/app/save/SaveRecords.h"
#include "game/room/activities/CPvTheaterWindow.h"
#include "game/room/activities/CVRPlayList.h"
#include "game/room/activities/PlayListEditing.h"
#include "game/room/core/IVRTask.h"
#include "game/room/support/CVRMessageWindow.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {

class CKruVRPvTheater : public IVRTask {
 public:
  enum State : int32_t {
    kStateTop = 0,
    kStatePickGame = 1,
    kStatePickExtra = 2,
    kStatePlayList = 3,
    kStateEditList = 4,
    kStateDeleteList = 5,
    kStateAddGame = 6,
    kStateAddExtra = 7,
    kStateSinger = 8,
    kStateModule = 9,
    kStateExtraModule = 10,
    kStateLoadExtra = 11,
    kStateMessage = 12,
    kStateNone = 13,
    kStateNameList = 14,
    kStateStartPv = 15,
    kStateToRoom = 16,
  };
  enum SubStep : int32_t { kOpening = 0, kRunning = 1, kClosing = 2 };
  // UI window 0 holds every state's window.
  static constexpr int32_t kWindowId = 0;
  static constexpr int32_t kMaxLists = 3;
  static constexpr int32_t kStageFile = 2305;
  static constexpr int32_t kSpriteSet = 2489;
  static constexpr int32_t kPanel = 7;

  explicit CKruVRPvTheater(bool roomStub);
  ~CKruVRPvTheater() override;

  int32_t Init() override;
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // Once before the first Update of a visit: the stage shown, the sprites
  // made (not after play), the current state's window opened.
  int32_t ShowStage();
  void SetTime(float frameTime, int64_t time);

  // State 15: the music video at the play index handed to the play mode.
  void StartPv();
  // State 16: the room's singer selection given back, the room next.
  void LeaveToRoom();

  // The list-window columns of the current state.
  const char* ColumnTitle(int32_t column);
  void ColumnInfo(int32_t column, Window::tagColumnInfo& info);
  const char* ItemText(int32_t column, int32_t source);
  bool ItemReacts(int32_t button) const;

  // Read by tests and the mode.
  bool IsLeaving() const { return leaving != 0; }
  int32_t GetState() const { return state; }
  int32_t GetSubStep() const { return subStep; }
  int32_t GetMessage() const { return message; }
  int32_t GetListCount() const { return listCount; }
  const CVRPlayList& GetList(int32_t n) const { return playLists[n < 0 || n >= kMaxLists ? 0 : n]; }
  int32_t GetSingerModule(int32_t slot) const { return singerModules[slot == 0 ? 0 : 1]; }

  // Going to `next`: the window closes, ChangeState opens the next one.
  void Close(int32_t next);
  // Message `number` (state 12), remembering the state that asked.
  void ShowMessage(int32_t number);
  // The saved music-video lists into the working lists, in order while a
  // read succeeds: the list count.
  int32_t LoadSavedLists();
  // The first of the three default names that no named list uses.
  const char* GetDefaultListName() const;

  // The working lists; state 14 names list [list count] when creating.
  PlayListSet playLists;

 private:
  void ChangeState();
  void OpenStateWindow();
  bool IsStateWindowBusy() const;
  void CloseStateWindow();
  int32_t GetWindowResult();
  int32_t GetSelectedRow() const;
  int32_t GetColumn() const;
  void SetTitle(const char* text);
  void DrawTitle();
  // The window for the current state's column count.
  CPvTheaterWindow& ListWindow();

  void RunTop(int32_t result);
  void RunPickGame(int32_t result);
  void RunPlayList(int32_t result);
  void RunEditList(int32_t result);
  void RunDeleteList(int32_t result);
  void RunAddGame(int32_t result);
  void RunSinger(int32_t result);
  void RunModule(int32_t result);
  void RunPickExtra(int32_t result);
  void RunAddExtra(int32_t result);
  void RunExtraModule(int32_t result);
  void RunLoadExtra();
  void RunMessage(int32_t answer);
  void RunNameList();
  // The singer preview of states 8 to 10: SQUARE loads a module's singer,
  // SELECT and the stick turn it. Kind 0 previews the slot's module, kind 1
  // one of a module list. UpdatePreview runs every frame of those states.
  void StartPreview(int32_t module, int32_t kind);
  void UpdatePreview();
  // SELECT turns the shown singer back to the front, the stick turns it.
  void TurnPreview();
  // The staged load of the preview module: 0 busy, 1 loaded, 2 failed.
  int32_t LoadPreview(int32_t kind);
  void AddEntry(int32_t id, const char* text);
  void CopySingersFromSave();

  stage::CStageManager stageManager;
  // The keyboard while naming a list (state 14).
  CVRListNaming naming;
  uint8_t namingOpen = 0;
  float frameTime = 0.0f;
  int64_t time = 0;
  int32_t state = kStateTop;
  int32_t nextState = kStateTop;
  int32_t returnState = kStateTop;
  int32_t subStep = kOpening;
  int32_t message = 0;
  int32_t listIndex = 0;
  int32_t initStep = 0;
  int32_t singerSlot = 0;
  uint8_t fast = 0;
  uint8_t fromPlay = 0;
  int32_t topMenuItem = 0;
  int32_t entryCursor = 0;
  // The extra-content music videos (category 1) or modules (category 2).
  CDlcList itemList;
  SaveEntry singerEntries[2];
  int32_t singerModules[2] = {};
  uint8_t twoSingers = 1;
  int32_t previewModule = 0;
  int32_t loadStep = 0;
  // 0 none, 1 loading, 2 shown.
  int32_t previewState = 0;
  uint8_t previewShown = 0;
  float turnAngle = 0.0f;
  int32_t previewKind = 0;
  uint8_t showTitle = 0;
  char title[64] = {};
  char messageName[65] = {};
  CVRPlayList backupList;
  int32_t listCount = 0;
  uint8_t creating = 0;
  // SQUARE's pick and swap in the editor.
  CVREntrySwap entrySwap;
  uint8_t leaving = 0;
  uint8_t roomStub = 0;
  // 0 none, 1 a list window (windows[openedList]), 2 the message window.
  uint8_t windowOpen = 0;
  int32_t openedList = 0;
  CVRMessageWindow messageWindow;
  CPvTheaterWindow windows[kMaxLists];
};

}  // namespace LumisongRoom
