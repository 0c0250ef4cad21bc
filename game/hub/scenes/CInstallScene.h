// The title scene: a 3D background with the title sprites and a
// press-start prompt, an attract loop while the player is idle (the opening
// movie or a demo play), and a three-item menu (start without loading, load
// the system save, install the game data).
//
// The object comes from the game pool and lives across a demo play; the
// mode function (InstallScene) runs its staged Load in phase 0, its update
// handler in phase 1 until it has finished, and in phase 2 either starts
// the demo or destroys it and installs the successor. A handler is one
// state; it returns 0 while a screen fade runs, 1 otherwise.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "game/app/ModeSlots.h"
#include "game/app/scene/CModelObject.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CShuffleBag.h"

class CKruInstall;
class CKruSystemSave;

// The title's sprites: group 1, set slot 0 from set 43 and set slot 1 from
// set 45.
inline constexpr int32_t kTitleSpriteGroup = 1;
inline constexpr int32_t kTitleSpriteSets[] = {43, 45};
enum TitleSprite : int32_t {
  kTitlePicture = 0,  // full screen behind the install windows
  kTitleMark = 1,
  kTitlePrompt = 2,
  kTitleFirstItem = 3,  // menu items 0 to 2 are sprites 3 to 5
  kTitleSpriteCount = 6,
};
// The prompt's frames: press start, and while the menu is open.
inline constexpr int32_t kPromptPressStart = 6;
inline constexpr int32_t kPromptMenu = 7;
enum TitleMenuItem : int32_t { kItemNewGame = 0, kItemLoad = 1, kItemInstall = 2, kTitleItemCount = 3 };
// Menu item frames: normal and selected.
inline constexpr int32_t kItemFrames[kTitleItemCount][2] = {{1, 0}, {3, 2}, {5, 4}};

// Sounds and music of the title.
inline constexpr int32_t kTitleSeBank = 46;
inline constexpr int32_t kSeTitleDecide = 46;
inline constexpr int32_t kSeCursor = 2;
inline constexpr int32_t kSeWindowDecide = 3;
inline constexpr int32_t kSeWindowCancel = 4;
inline constexpr int32_t kTitleMusic = 56;

// The install offer window and its result window.
inline constexpr int32_t kTitleWindow = 0;
inline constexpr int32_t kTitleLineCount = 9;
inline constexpr int32_t kTitleLineBytes = 65;
// The megabytes the offer window names.
inline constexpr int32_t kInstallMegabytes = 460;

class CInstallScene {
 public:
  using Handler = int32_t (CInstallScene::*)(ModeRecord& record);

  // Load steps; the numbers leave room between the set-up and the start.
  enum LoadStep : int32_t {
    kLoadReset = 0,
    kLoadSprites = 1,
    kLoadSounds = 2,
    kLoadModelA = 3,
    kLoadModelB = 4,
    kLoadStageInit = 5,
    kLoadStage = 6,
    kLoadChooseNext = 7,
    kLoadDeck = 8,
    kLoadStart = 20,
    kLoadWaitFrame = 21,
  };
  // Sub-steps of PlayMovie.
  enum MovieStep : int32_t {
    kMovieOpen = 0,
    kMoviePlay = 1,
    kMovieEnded = 2,
    kMovieModelA = 3,
    kMovieModelB = 4,
    kMovieStageInit = 5,
    kMovieStage = 6,
    kMovieShow = 7,
    kMovieWaitFrame = 8,
  };
  // Sub-steps of LoadSystemSave.
  enum SaveStep : int32_t {
    kSaveStart = 0,
    kSavePoll = 1,
    kSaveFailed = 2,
    kSaveLoaded = 3,
    kSaveRecovery = 4,
    kSaveDone = 5,
  };
  // Sub-steps of InstallWindow.
  enum InstallStep : int32_t {
    kOfferOpen = 0,
    kOfferInput = 1,
    kOfferAccepted = 2,
    kOfferDeclined = 3,
    kInstallRun = 4,
    kOfferDelete = 5,
    kDeleteRun = 6,
    kInstallEnd = 7,
    kResultInput = 8,
    kResultClosed = 9,
    kBackShow = 10,
    kBackFadeIn = 11,
    kBackFaded = 12,
    kBackWaitFrame = 13,
  };

  // The models and the stage manager constructed, then Reset.
  CInstallScene();
  // The wrappers still held are destroyed.
  ~CInstallScene();
  CInstallScene(const CInstallScene&) = delete;
  CInstallScene& operator=(const CInstallScene&) = delete;

  // Every field to its start value (models and stages untouched).
  void Reset();
  // One load step a call: true once the title is ready (update handler
  // StartFadeIn, load step 0).
  bool Load(ModeRecord& record);
  // Everything the scene loaded goes: sprites, sets, sound bank, camera
  // binding, projection override, stages, models; CPU clock 333 MHz; the
  // fields reset.
  void ReleaseAll();

  // The states.
  int32_t StartFadeIn(ModeRecord& record);
  int32_t WaitFadeIn(ModeRecord& record);
  int32_t PressStart(ModeRecord& record);
  int32_t CountIdle(ModeRecord& record);
  int32_t TitleMenu(ModeRecord& record);
  int32_t PrepareDemo(ModeRecord& record);
  int32_t FinishDemo(ModeRecord& record);
  int32_t PlayMovie(ModeRecord& record);
  int32_t LoadSystemSave(ModeRecord& record);
  int32_t PrepareInstall(ModeRecord& record);
  int32_t InstallWindow(ModeRecord& record);
  int32_t LeaveScene(ModeRecord& record);

  // The six title sprites of the table, hidden (the load's step once the
  // sets are in).
  void CreateSprites();
  // Menu item sprites shown or hidden, and with them the title mark when
  // `withMark`.
  void ShowMenuItems(bool visible, bool withMark);
  // Show: both models under layer target 0 with animation 0 from time 0,
  // stage slot 0 selected at `time`. Hide: both models detached, every
  // stage hidden.
  void ShowBackground(bool show, int64_t time);
  // The notice banner emptied, started, given the ids that are not -1 and
  // slid in.
  static void SetNotices(int32_t count, const int32_t* ids);
  static void ClearNotices();

  // --- Fields, in the scene's order ---
  uint8_t finished;
  ModeFunction successor;
  int32_t loadStep;
  int32_t loadIndex;
  Handler update;
  Handler draw;  // always empty
  int32_t cursor;
  CKruSystemSave* systemSave;
  CKruInstall* install;
  int32_t subStep;
  uint8_t goToHub;
  int32_t attract;  // -1 none, 1..5 the demo
  float idleTimer;
  uint8_t movieSkipped;
  char lines[kTitleLineCount][kTitleLineBytes];
  stage::CModelObject modelA;
  stage::CModelObject modelB;
  stage::CStageManager stages;
  char sizeLine[kTitleLineBytes];
  // The stage camera's projection, identity unless a camera was bound.
  Gap::Math::igMatrix44f projection;
  uint8_t cameraBound;
  uint8_t backgroundShown;

 private:
  // One step of loading the current background (model A, model B, stage
  // manager, stage, as Load steps 3 to 6): true when that step is done.
  bool LoadBackgroundStep(int32_t step, int64_t time);
  // Binds the stage camera of stage slot 0 when that slot holds a scene.
  void BindStageCamera(int64_t time);
  // Stages, camera binding and both models given back.
  void ReleaseBackground();
  void DeleteSprites();
  void SetItemSelected(int32_t item, bool selected);
  // The title as the menu left it: items, mark, prompt and background.
  void RestoreTitle(int64_t time);
  void StartOfferWindow();
  void StartResultWindow();
  void DestroySystemSave();
  void DestroyInstall();
};

// What the title keeps for the whole run.
struct TitleState {
  // Made on the first entry; kept while a demo plays.
  CInstallScene* scene = nullptr;
  // The background the next load shows (0 at program start).
  int32_t background = 0;
  // The next attract plays the movie.
  uint8_t movieNext = 1;
  uint8_t deckUninitialised = 1;
  ui::CShuffleBag deck;
};
TitleState& GetTitleState();
