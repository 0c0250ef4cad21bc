// The profile-card scene: the player's statistics, song and user-song
// records, the singers, the editing of the own profile card and the list
// of up to 50 received cards, each viewed, annotated, protected or deleted.
// A 3D backdrop (stage 81), background panel 6, list windows on UI window 0
// and the card drawn with sprite group 17.
//
// The object comes from the game pool on each entry. Its pages are
// handlers run in list order once a frame, always [page, input, header];
// each page keeps its steps 0 to 4 in `step` (build and show its window,
// wait for it to open, act, wait for it to close, install the next page).
// A page that replaces the list sets the stop byte, which ends the frame's
// round.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/cards/ProfileCardView.h"
#include "game/stage/CStageManager.h"

class CGameData;
class CTovPspOsk;

namespace ui {
class CUiListMenu;
}

namespace hub {

inline constexpr int32_t kProfilePanel = 6;
inline constexpr int32_t kProfileStage = 81;
inline constexpr int32_t kProfileMusic = 62;
inline constexpr int32_t kProfileWindow = 0;
inline constexpr int32_t kProfileHandlerLimit = 16;
inline constexpr int32_t kProfileRowBytes = 41;
inline constexpr int32_t kProfileRowCount = 103;  // the titles; 100 user songs
inline constexpr int32_t kProfileHeaderBytes = 40;
inline constexpr int32_t kProfileLabelBytes = 36;
inline constexpr int32_t kProfileMessageLines = 2;
inline constexpr int32_t kProfileMessageBytes = 65;
// The singers page: six cells in two columns 221 px apart, rows 69 px
// apart; sub-page 0 holds singers 0 to 5, sub-page 1 singers 6 to 8.
inline constexpr int32_t kSingerCells = 6;
inline constexpr float kRankX = 132.0f;
inline constexpr float kRankY = 36.0f;
inline constexpr float SingerCellX(int32_t cell) { return 20.0f + 221.0f * static_cast<float>(cell % 2); }
inline constexpr float SingerCellY(int32_t cell) { return 64.0f + 69.0f * static_cast<float>(cell / 2); }

class CProfileScene {
 public:
  using Handler = void (CProfileScene::*)();

  enum LoadStep : int32_t {
    kLoadStart = 0,
    kLoadPanel = 1,
    kLoadSprites = 2,
    kLoadPrint = 3,
    kLoadStage = 4,
    kLoadTitles = 5,
    kLoadWaitFade = 6,
  };
  enum PageStep : int32_t { kOpen = 0, kWaitOpen = 1, kRun = 2, kWaitClosed = 3, kLeave = 4 };
  // What a keyboard page writes.
  enum TextTarget : int32_t { kTargetName, kTargetSongText, kTargetComment, kTargetMemo };

  CProfileScene();
  ~CProfileScene();
  CProfileScene(const CProfileScene&) = delete;
  CProfileScene& operator=(const CProfileScene&) = delete;

  // One load step a call: true once the scene can run.
  bool Load(const ModeRecord& record);
  // The frame's times stored, the music kept going, the page list run,
  // the stage updated: the finished flag.
  bool Update(float frameTime, int64_t absoluteTime);
  // When loaded, everything the load took is given back.
  void Release();
  bool IsLoaded() const { return loaded != 0; }
  bool IsFinished() const { return finished != 0; }

  // --- The card view embedded in another scene (the sharing scene shows a
  // card that has just arrived). The caller has the card sets in group 17
  // and the card's sprites (CreateProfileCardSprites), and sets `save`.
  // Step 0 counts the cards, shows the slot set last and installs the card
  // view (no protect, delete or memo there); step 1 runs it until CROSS:
  // then 1 (step 2), else 0.
  enum EmbeddedStep : int32_t { kEmbeddedStart = 0, kEmbeddedRunning = 1, kEmbeddedDone = 2 };
  int32_t RunEmbedded(float frameTime, int64_t absoluteTime);
  void ResetEmbedded() { embeddedStep = kEmbeddedStart; }
  void SetEmbeddedSlot(int32_t slot) { embeddedSlot = slot; }

  // --- The pages ---
  void TopMenu();
  void Statistics();
  void SongList();
  void UserSongList();
  void SongRecord();
  void Singers();
  void EditMenu();
  void EditPreview();
  void EditFirstChoice();
  void EditSongText();
  void EditSongList();
  void EditTitle();
  void EditSinger();
  void TextEntry();
  void ReceivedList();
  void CardView();
  void CardDetail();
  void ProtectPage();
  void DeletePage();
  void Message();
  void LeaveConfirm();
  // Leaving: the music stopped, the banner cleared, the save requested
  // after an edit, the header hidden, the loading indicator shown.
  void Leave();
  // Behind every page: the focused window's input and selection, except
  // on the frame after a page cleared the ready byte.
  void Input();
  // The header text at (31, 23) and its underline, 6 px a byte.
  void Header();

  // The page list becomes [page, Input, Header] from step 0; the round
  // stops.
  void SetPage(Handler page);
  // The keyboard page for `target`, returning to `back`.
  void OpenTextEntry(TextTarget target, Handler back);
  // A message without choices, returning to `back`.
  void OpenMessage(int32_t text, Handler back);

  // The received card shown: the next (direction 1) or previous (-1)
  // non-empty slot from `cardSlot`, wrapping; unchanged with fewer than two
  // cards.
  int32_t StepCard(int32_t direction) const;
  // Song list entries: the built-in order without the separator, and the
  // available entry `direction` steps from `song` (wrapping).
  int32_t StepSong(int32_t direction) const;

  // --- Fields ---
  int32_t handlerCount = 0;
  Handler handlers[kProfileHandlerLimit] = {};
  uint8_t stopByte = 0;
  CTovPspOsk* keyboard = nullptr;
  CKruSaveData* save = nullptr;
  CGameData* game = nullptr;
  stage::CStageManager stages;
  uint8_t loaded = 0;
  int32_t loadStep = 0;
  int32_t subIndex = 0;
  uint8_t finished = 0;
  float frameTime = 0.0f;
  int64_t absoluteTime = 0;
  int32_t step = 0;
  int32_t selected = 0;
  uint8_t ready = 1;
  uint8_t musicPlaying = 0;
  int32_t singersPage = 0;
  // Remembered selections.
  int32_t topCursor = 0;
  int32_t songCursor = 0;
  int32_t userCursor = 0;
  int32_t editCursor = 0;
  int32_t songTextCursor = 0;
  int32_t receivedCursor = 0;
  int32_t titleCursor = 0;
  // The singer list's row whose portrait is shown (-1 none yet).
  int32_t portraitRow = -1;
  // The record page's song (a save slot) and whether it is a user song.
  int32_t recordSong = 0;
  uint8_t recordUser = 0;
  // The received list: the card shown and the number of cards.
  int32_t cardSlot = 0;
  int32_t cardCount = 0;
  Handler memoReturn = nullptr;
  Handler nextPage = nullptr;
  Handler messageReturn = nullptr;
  int32_t messageText = 0;
  TextTarget textTarget = kTargetName;
  uint8_t edited = 0;
  uint8_t embedded = 0;
  int32_t embeddedStep = kEmbeddedStart;
  int32_t embeddedSlot = 0;
  char header[kProfileHeaderBytes] = {};
  char labels[kReceivedCards][kProfileLabelBytes] = {};
  char rows[kProfileRowCount][kProfileRowBytes] = {};
  char messageLines[kProfileMessageLines][kProfileMessageBytes] = {};
  char titleHelp[3][61] = {};

 private:
  // Step 1 and 3 of the window pages, and step 4's change of page; true
  // when `step` was one of them.
  bool RunWaits();
  // Window 0 shown, step 1 next.
  void ShowPage();
  // Window 0 hidden; `next` opens once it has closed.
  void ClosePage(Handler next);
  // A list window of one column; null when it cannot be made.
  ui::CUiListMenu* OpenList(float x, float y, float columns, float rows, const char* title);
  // A centred message window of the first `count` message lines, with the
  // yes/no hints when `question`; false when it cannot be made.
  bool OpenMessageWindow(int32_t count, bool question);
  // The header text.
  void SetHeader(int32_t text);
  // The singers page's cells of the current sub-page, fading in.
  void FadeSingerCells();
  // The song record rows and marks of `recordSong`.
  void DrawSongRecord();
  // The received list's counter, portrait and memo of the row under the cursor.
  void DrawReceivedRow();
  // The card view (`detail` false) or its detail page: the card drawn, the
  // buttons decided by DecideCardKeys and applied.
  void RunCard(bool detail);
};

// The running scene object (null outside the scene).
CProfileScene* GetProfileScene();

}  // namespace hub
