// The catalogue: a shop in which the player spends the save record's points
// on the goods of fifteen categories, chosen through a menu of four groups.
// A 3D backdrop (the hub's stage), the picture of the item under the
// cursor, list windows on UI window 0 and an information panel printed with
// the screen print.
//
// The object comes from the game pool on each entry. Its states are
// handlers run in list order once a frame; each state keeps its own steps
// 0 to 4 in `step`, and PumpInput runs behind each of them. A handler that
// replaces the list sets the break flag, which ends the frame's round.
#pragma once

#include <cstdint>

#include "game/app/CatalogueItems.h"
#include "game/app/ModeSlots.h"
#include "game/hub/scenes/CatalogueItem.h"
#include "game/hub/scenes/CatalogueLists.h"
#include "game/stage/CStageManager.h"

class CGameData;
class CKruSaveData;

namespace hub {

// The scene's sprites: group 18, set slots 0 to 6.
inline constexpr int32_t kCatalogueSpriteGroup = 18;
inline constexpr int32_t kCatalogueSpriteSets[] = {2289, 2291, 2293, 704, 706, 708, 2287};
inline constexpr int32_t kCatalogueSetSlots = 7;
enum CatalogueSprite : int32_t { kCataloguePicture = 0, kCataloguePlate = 1, kCatalogueTitlePlate = 2 };
inline constexpr int32_t kCatalogueSpriteCount = 3;
inline constexpr int32_t kCataloguePanel = 9;
inline constexpr int32_t kCatalogueStage = 81;
inline constexpr int32_t kCatalogueMusic = 61;
// Sound-effect banks, each holding its one effect.
inline constexpr int32_t kSeBought = 2685;
inline constexpr int32_t kSeRefused = 2686;
inline constexpr int32_t kSeDecide = 3;
inline constexpr int32_t kSeCancel = 4;
inline constexpr int32_t kSeNotDecidable = 5;

inline constexpr int32_t kCatalogueWindow = 0;
inline constexpr int32_t kCatalogueLineCount = 200;
inline constexpr int32_t kCatalogueLineBytes = 41;
inline constexpr int32_t kCatalogueHandlerLimit = 16;
// Seconds a refusal's message stays.
inline constexpr float kCatalogueMessageSeconds = 1.0f;
// The colour of the refusals and of a sold-out owned line.
inline constexpr float kCatalogueAlertColour[4] = {1.0f, 0.1098f, 0.4039f, 1.0f};

class CCatalogueScene {
 public:
  using Handler = void (CCatalogueScene::*)();

  // The load steps, one a frame.
  enum LoadStep : int32_t {
    kLoadStart = 0,
    kLoadPanel = 1,
    kLoadSprites = 2,
    kLoadCreateSprites = 3,
    kLoadStage = 4,
    kLoadSounds = 5,
    kLoadWaitFade = 6,
  };
  // The steps every window state goes through.
  enum WindowStep : int32_t { kOpen = 0, kWaitOpen = 1, kRun = 2, kWaitClosed = 3, kLeave = 4 };
  enum QuitDecision : int32_t { kQuitLeave = 0, kQuitStay = 1 };

  CCatalogueScene();
  ~CCatalogueScene();
  CCatalogueScene(const CCatalogueScene&) = delete;
  CCatalogueScene& operator=(const CCatalogueScene&) = delete;

  // One load step a call: true once the scene can run.
  bool Load(const ModeRecord& record);
  // The frame's times stored, the handler list run, the stage and the
  // scene camera updated: the finished flag.
  bool Update(float frameTime, int64_t absoluteTime);
  // When loaded, everything the load took is given back.
  void Release();

  // Every category's listed goods and their states, then the entry
  // snapshot refilled.
  void BuildLists();

  // --- The states ---
  void Intro();
  void GroupMenu();
  void ItemList();
  void QuitConfirm();
  // Behind every state: the focused window's input, once the input is
  // armed (a cleared flag skips one frame and arms it again).
  void PumpInput();

  // Row `row` of `category`'s list added to `column` of window 0, its text
  // in line buffer `line`: an offered good's name and price (with the new
  // mark while it is new), else the placeholder, not decidable. The rows
  // play no sound for CIRCLE and CROSS: the scene answers them itself.
  void AddListItem(int32_t category, int32_t column, int32_t row, int32_t line);
  // The information panel of row `row` of `category`'s list, from the item
  // record: by the row's entry state the description lines and the owned
  // count (in the alert colour once sold out), or the placeholders.
  void DrawInfo(int32_t category, int32_t row) const;
  // The good given (the points are the caller's) and the changed flag set.
  void Buy(int32_t category, int32_t candidate);

  // The handler list becomes `first` and then PumpInput, from step 0; the
  // round breaks.
  void SetHandlers(Handler first);
  bool IsLoaded() const { return loaded != 0; }
  bool IsFinished() const { return finished != 0; }

  // --- Fields, in the scene's order ---
  int32_t handlerCount = 0;
  Handler handlers[kCatalogueHandlerLimit] = {};
  uint8_t breakFlag = 0;
  CKruSaveData* save = nullptr;
  CGameData* game = nullptr;
  stage::CStageManager stages;
  uint8_t loaded = 0;
  float messageTimer = 0.0f;
  int32_t step = 0;
  int32_t subIndex = 0;
  uint8_t finished = 0;
  int32_t purchaseMode = kCatalogueBrowsing;
  uint8_t changed = 0;
  float frameTime = 0.0f;
  int64_t absoluteTime = 0;
  uint8_t inputArmed = 1;
  int32_t selected = 0;
  int32_t quitDecision = kQuitLeave;
  int32_t groupCursor = 0;
  int32_t currentGroup = 0;
  int32_t lastColumn = -1;
  int32_t lastItem = -1;
  char lines[kCatalogueLineCount][kCatalogueLineBytes] = {};
  CatalogueLists lists = {};
  CatalogueItem item = {};

 private:
  // The steps every window state shares, on window 0. Show: the state's
  // notices set, step 1 next. Waits: steps 1 (until open, then 2) and 3
  // (until closed, then the window deleted and 4); true when `step` was one
  // of them. Close: the window hidden, step 3 next. CloseOnAnswer: the
  // window's result, the window closed on CIRCLE or CROSS.
  void ShowStateWindow(const int32_t* notices, int32_t count);
  bool RunWindowWaits();
  void CloseStateWindow();
  int32_t CloseOnAnswer();
  // The categories of the current group, in category order; their count.
  int32_t GroupCategories(int32_t (&categories)[app::kCatalogueCategories]) const;
  // CIRCLE on the row under the cursor while browsing.
  void DecideRow(int32_t category, int32_t row);
  // The refusal's message while its second lasts.
  void DrawMessage();
  // The question and its answer.
  void RunConfirmation(int32_t category, int32_t candidate);
  // The picture, the item record and the purchase mode of the row under
  // the cursor (step 2 of the item list).
  void RunItemRow();
};

// The running scene object (null outside the scene).
CCatalogueScene* GetCatalogueScene();

}  // namespace hub
