// The room's music player (menu task 2 of the room's sequence): the player
// picks one piece (a game song, an extra-content song or one of the user's
// MP3 files) or one of three named play lists, and listens to it in the
// room with a transport bar. Play lists are created, named on the system
// keyboard, filled, reordered, trimmed and deleted here; they live in the
// system save record, read on every visit and written back on leaving.
//
// A menu of ten states over UI window 0 and the music selector; every
// state change goes through ChangeState, which waits for the window and the
// banner to close. State 8 is playback (CKruVRMp3TheaterPlayback.cpp).
#pragma once

#include <cstdint>

#include "game/app/sound/MusicBrowser.h"
#include "game/room/activities/CVRPlayList.h"
#include "game/room/activities/Mp3Transport.h"
#include "game/room/activities/PlayListEditing.h"
#include "game/room/core/IVRTask.h"
#include "game/room/support/CVRCameraRig.h"
#include "game/room/support/CVRMessageWindow.h"
#include "game/ui/CMusicSelector.h"

namespace LumisongRoom {

class CKruVRMp3Theater : public IVRTask {
 public:
  enum State : int32_t {
    kStateTopMenu = 0,
    kStatePickPiece = 1,
    kStatePlayList = 2,
    kStateEditList = 3,
    kStateDeleteList = 4,
    kStateAddPieces = 5,
    kStateMessage = 6,
    kStateNameList = 7,
    kStatePlayback = 8,
    kStateLeaving = 9,
  };
  enum SubStep : int32_t { kOpening = 0, kRunning = 1, kClosing = 2 };
  // The message window's questions and notices.
  enum Message : int32_t {
    kMessageLeaveEditor = 0,
    kMessageDiscardEdits = 1,
    kMessageDeleteList = 2,
    kMessageDropNewList = 3,
    kMessageLastEntry = 4,
    kMessageNoListCreate = 5,
    kMessageNoListToDelete = 6,
    kMessageLeave = 7,
    kMessageListFull = 8,
    kMessageTooManyLists = 9,
    kMessageCannotPlay = 10,
  };
  static constexpr int32_t kMessageCount = 11;
  static constexpr int32_t kWindowId = 0;
  static constexpr int32_t kPanel = 10;
  // Sprites of the room group: the repeat and shuffle marks, the bar, its
  // cursor and the six buttons.
  static constexpr int32_t kRepeatMark = 31;
  static constexpr int32_t kShuffleMark = 32;
  static constexpr int32_t kBarSprite = 33;
  static constexpr int32_t kCursorSprite = 34;
  static constexpr int32_t kFirstButtonSprite = 35;
  static constexpr int32_t kLastSprite = 40;
  // Bytes of an MP3 entry's shortened name and its terminator.
  static constexpr int32_t kDisplayNameBytes = 51;
  static constexpr int32_t kDisplaySlots = kPlayListSlots * kPlayListCapacity;
  static constexpr int32_t kTitleBytes = 64;

  CKruVRMp3Theater();
  ~CKruVRMp3Theater() override;

  // Step 0 reads the saved lists and sets the theater's camera; step 1
  // waits for panel 10, makes the sprites and opens the top menu.
  int32_t Init() override;
  // Everything the theater made is taken down, the music stops, and the
  // three lists go back into the save record.
  void Exit() override;
  // 0 once leaving, else 1.
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // --- Shared by the menu and playback ------------------------------------
  void SetTitle(const char* text);
  void ShowStateWindow();
  void CloseStateWindow();
  bool IsStateWindowBusy() const;
  // Sub-step 0 of a state: once its window and the banner are still,
  // sub-step 1 at normal speed. True while the state was opening.
  bool WaitOpening();
  // Decides a next state: closes the window, and the change waits for it.
  void GoTo(int32_t next);
  void GoToMessage(int32_t number);
  // The entry's shortened file name, from its path, into display slot
  // (slot x 70 + entry).
  void MakeDisplayName(const CVRPlayList& list, int32_t slot, int32_t entry);
  void MakeDisplayNames(const CVRPlayList& list, int32_t slot);
  // What a list shows for its entry: the MP3 entry's display name, the
  // extra-content song's name, the game song's name.
  const char* GetEntryText(const CVRPlayList& list, int32_t slot, int32_t entry) const;
  const char* GetDefaultListName() const;
  // The list being worked on (list index, kept within the three slots).
  CVRPlayList& WorkedList();
  void BackUpList(int32_t list);
  void RestoreList(int32_t list);
  void DeleteList(int32_t list);

  // --- Playback (state 8) ---------------------------------------------------
  void UpdatePlayback();
  // 0 busy (an extra-content song is prepared), 1 started, 2 failed.
  int32_t StartTrack(int32_t index);
  void StopPlayback();
  void SetPaused(bool paused);
  int32_t HandlePlayerInput();
  int32_t AdvanceTrack();
  void DrawPlayer(bool refresh);
  void ShowPlayerSprites(bool show);
  // Playback ends for the menus: the room music again, the room base
  // suspended, the screen to white; then `next`.
  void LeavePlayback(int32_t next, int32_t message);

  CMusicSelector selector;
  CVRListNaming naming;
  MusicBrowser browser;
  CVRMessageWindow message;
  int32_t state = kStateTopMenu;
  int32_t nextState = kStateTopMenu;
  int32_t subStep = kOpening;
  int32_t messageNumber = 0;
  int32_t listIndex = 0;
  int32_t topMenuItem = 0;
  int32_t entryCursor = 0;
  uint8_t fast = 0;
  uint8_t listStarted = 0;
  int32_t initStep = 0;
  int32_t lastResultCode = -1;
  int32_t lastNextAction = -1;
  uint8_t cameraPending = 0;
  int32_t roomBusyNotice = 0;
  uint8_t showTitle = 0;
  uint8_t playerShown = 0;
  char title[kTitleBytes] = {};
  char messageName[kPlayListNameBytes] = {};
  PlayListSet lists;
  CVRPlayList backup;
  int32_t listCount = 0;
  uint8_t creating = 0;
  CVREntrySwap swap;
  char displayNames[kDisplaySlots][kDisplayNameBytes] = {};
  CVRPlayList playing;
  // The theater's own view of the room (the room's rig stays as the room
  // script left it).
  CVRCameraRig camera;
  // Playback.
  Mp3TransportState transport;
  int32_t playStartStep = 0;
  int32_t extraStep = 0;
  uint8_t streamFailed = 0;
  int32_t nowPlayingSong = 0;
  uint8_t leaving = 0;

 private:
  void ChangeState();
  void OpenStateWindow();
  void OpenTopMenu();
  void OpenListWindow(bool editing, bool playing);
  void OpenMessageWindow();
  void DrawTitle();
  // The piece the selector decided on into `list` (appended): false for a
  // result that names none.
  bool TakeSelectedPiece(CVRPlayList& list, int32_t slot);
  void UpdateTopMenu();
  void UpdateSelector();
  void UpdatePlayList();
  void UpdateEditList();
  void UpdateDeleteList();
  void UpdateMessage();
  void UpdateNameList();
  void CreateSprites();
  void DeleteSprites();
  // The theater's rig set to its view and applied to the scene camera.
  void SetTheaterCamera();
  void RestartRoomMusic();
  // "( n / 70)" over the list window.
  void PrintListFill(int32_t count);
  // The window's input this frame and the focused window's result.
  static int32_t GetWindowResult();
};

// The room base and its subtree (the room script) suspended or running
// again; the extra-content sound checker keeps running.
void SetRoomBaseSuspended(bool suspended);

// The three default list names (game text).
DefaultListNames& GetMp3DefaultListNames();

}  // namespace LumisongRoom
