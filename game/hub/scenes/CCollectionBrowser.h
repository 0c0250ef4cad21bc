// The collection browser: the picture gallery's thumbnails on ten pages, a
// cursor, a picture opened full screen and paged through, screenshots of
// it, the opening movie (picture 0) and the staff roll (picture 1). Which
// pictures are collected and which are new is the save record's.
//
// The object comes from the game pool on each entry. Its update handler is
// one member function a frame, replaced as the browser moves from state to
// state; DrawPage prints the header and the caption every frame.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/hub/scenes/CollectionPages.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CScreenShotTask.h"

class CKruSaveData;

namespace hub {

// The browser's sprites: group 3; set slots 0 to 5 hold its sets, 6 and 7
// the two full pictures.
inline constexpr int32_t kBrowserSpriteGroup = 3;
inline constexpr int32_t kBrowserSpriteSets[] = {2295, 2489, 2297, 2299, 2301, 2303};
inline constexpr int32_t kBrowserSetSlots = 6;
inline constexpr int32_t kFullPictureSlots[2] = {6, 7};
enum BrowserSprite : int32_t {
  kBrowserBackdrop = 0,
  kBankA = 1,     // to 24: the shown page's thumbnails
  kBankB = 25,    // to 48: the page that slides out
  kBadgesA = 49,  // to 72: the new badges of bank A
  kBadgesB = 73,  // to 96: those of bank B
  kBrowserCursor = 97,
  kArrowLeft = 98,
  kArrowRight = 99,
  kPlateLeft = 100,
  kPlateMiddle = 101,
  kPlateRight = 102,
  kFullPictureA = 103,  // set slot 6
  kFullPictureB = 104,  // set slot 7
};
inline constexpr int32_t kBrowserSpriteCount = 105;
inline constexpr int32_t kBadgeOffset = kBadgesA - kBankA;
// A new badge's place from its cell's centre.
inline constexpr float kBadgeDx = -24.5f;
inline constexpr float kBadgeDy = -19.5f;
inline constexpr int32_t kBrowserPanel = 1;
inline constexpr int32_t kBrowserStage = 2305;
inline constexpr int32_t kBrowserMusic = 59;
inline constexpr int32_t kBrowserWindow = 0;
// The cursor's tint: the thumbnails' own frames are light.
inline constexpr int32_t kCursorColour[3] = {96, 255, 64};

// The centre of a cell.
inline constexpr float CellX(int32_t column) { return 65.0f + 70.0f * static_cast<float>(column); }
inline constexpr float CellY(int32_t row) { return 74.0f + 41.0f * static_cast<float>(row); }

class CCollectionBrowser {
 public:
  using Handler = void (CCollectionBrowser::*)();

  enum LoadStep : int32_t {
    kLoadReset = 0,
    kLoadSets = 1,
    kLoadPanel = 2,
    kLoadStage = 3,
    kLoadSprites = 4,
    kLoadReady = 5,
  };
  // The steps of the states that run a window, a movie or a load.
  enum WindowStep : int32_t { kOpen = 0, kRun = 1, kWaitClosed = 2 };

  CCollectionBrowser() = default;
  ~CCollectionBrowser();
  CCollectionBrowser(const CCollectionBrowser&) = delete;
  CCollectionBrowser& operator=(const CCollectionBrowser&) = delete;

  // One load step a call: 1 once the browser can run, else 0.
  int32_t Load();
  // The frame's times stored, the update handler run; the finished flag.
  bool Update(float frameTime, int64_t absoluteTime);
  // The header (page and collected share) and the caption (the title and
  // credit of the picture under the cursor), by their alphas.
  void DrawPage() const;
  // When loaded, everything the load took is given back.
  void Release();

  // Bank A (first sprite kBankA) or B (kBankB) shows page `page`.
  void FillPage(int32_t page, int32_t firstSprite);

  // --- The states ---
  void Idle() {}
  void Browse();
  void WaitCursor();
  void WaitSlide();
  void OpenPicture();
  void ZoomIn();
  void WaitZoomIn();
  void FullView();
  void WaitZoomOut();
  void WaitScreenShot();
  void SlideFullPicture();
  void WaitSlideFull();
  void PlayMovie();
  void StaffRollQuestion();
  void ConfirmLeave();

  bool IsLoaded() const { return loaded != 0; }
  bool IsFinished() const { return finished != 0; }
  ModeFunction GetSuccessor() const { return successor; }
  CollectionPlace Place() const { return {page, column, row}; }

  // --- Fields, in the scene's order ---
  CScreenShotTask screenshot;
  stage::CStageManager stages;
  Handler update = &CCollectionBrowser::Idle;
  uint8_t loaded = 0;
  int32_t loadStep = kLoadReset;
  uint8_t finished = 0;
  int32_t subIndex = 0;
  int32_t page = 0;
  int32_t column = 0;
  int32_t row = 0;
  float slideDirection = 1.0f;
  int32_t moviePicture = 0;
  int32_t fullSet = -1;
  float waitTimer = 0.0f;
  float headerAlpha = 1.0f;
  float captionAlpha = 1.0f;
  int32_t lastResult = 0;
  uint8_t browseInFullView = 0;
  uint8_t doubleBuffer = 0;
  uint8_t slideRight = 0;
  // The state's own step (windows, the movie, the set's load).
  int32_t step = 0;
  float frameTime = 0.0f;
  int64_t absoluteTime = 0;
  ModeFunction successor = nullptr;
  CKruSaveData* save = nullptr;

 private:
  void SetUpdate(Handler handler);
  // Bank A brought in with the new page, bank B taken out with the old.
  void SlidePage();
  // The cursor to the cell of the current place: moved over `seconds`
  // (0 at once).
  void PlaceCursor(float seconds);
  // The full picture's sprite and set slot of buffer `buffer`.
  static int32_t FullSprite(int32_t buffer) { return buffer == 0 ? kFullPictureA : kFullPictureB; }
  // A one-line question on window 0 with the UI dimmed: the result once
  // answered and closed (decide or cancel), else 0.
  int32_t RunQuestion(int32_t textId, float columns);
  // The full picture of the current place loaded into buffer `buffer`'s
  // set slot, polled: true once done.
  bool LoadFullPicture(int32_t buffer);
  // The new bit of the picture under the cursor cleared, with its badge.
  void ClearNewMark();
};

// The running browser (null outside the mode).
CCollectionBrowser* GetCollectionBrowser();

}  // namespace hub
