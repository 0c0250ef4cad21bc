// The camera menu: the edit screen's component in which the player directs
// the music video at the cursor: the camera shot, the stage set, the stage
// effect and the text lines shown on screen, one category each, with copy,
// paste and delete of single events. The session makes it on first use (in
// the game pool); the main edit screen calls Update once a frame while it
// is open and takes the screen back on the frame it answers 1.
//
// A polled state machine: state -3 opens, -2 closes, -1 is the top page
// (the four categories over a one-measure strip of event marks), 0 the
// camera page, 1 the stage page, 2 the effect page, 3 the text-line page;
// each page runs on the page step (0 build, 1 settle, 2 run, 4 tear down).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/app/CKruEditEventList.h"
#include "game/stage/CCameraController.h"

class CCameraInfoPanel;
class CEditScrollList;
class CKruEditData;
class CKruEditSession;
class CTovPspOsk;
namespace play {
class CPlayScene;
}  // namespace play
namespace stage {
class CStageManager;
}  // namespace stage

class CEditCameraMenu {
 public:
  using CameraKey = CKruEditEventList::CameraKey;

  // The menu's states.
  enum State : int32_t {
    kStateOpen = -3,
    kStateClose = -2,
    kStateTop = -1,
    kStateCamera = 0,
    kStateStage = 1,
    kStateEffect = 2,
    kStateText = 3,
  };
  // Page steps.
  enum PageStep : int32_t { kStepEnter = 0, kStepSettle = 1, kStepRun = 2, kStepLeave = 4 };
  // Top-list items.
  enum Item : int32_t { kItemCamera = 0, kItemStage = 1, kItemEffect = 2, kItemText = 3, kItems = 4 };
  // The kinds of the four categories: camera, stage set, stage effect,
  // text line.
  static constexpr int32_t kCategoryKinds[kItems] = {3, 0, 22, 6};
  // Questions of the confirm dialog: 0 keep a page's changes, 1 delete the
  // event at the cursor, 2 the same at measure 0, slot 0 (the default comes
  // back); 3 none.
  enum Question : int32_t { kAskKeep = 0, kAskDelete = 1, kAskDeleteFirst = 2, kAskNone = 3 };
  static constexpr int32_t kLastMeasure = 599;
  static constexpr int32_t kColumns = 8;
  static constexpr int32_t kStageListSize = 20;
  static constexpr int32_t kEffectListSize = 10;
  static constexpr int32_t kMaxEffectSpeed = 300;  // percent
  static constexpr int32_t kTextBytes = kEditTextLineBytes;
  static constexpr int32_t kTextColours = 8;
  // Seconds a value button is held before the speed steps by 5.
  static constexpr float kFastStepSeconds = 3.0f;
  // Sprites of the edit screens' group the menu owns.
  enum Sprite : int32_t {
    kPanelSprite = 32,
    kColumnCursorSprite = 33,
    kLabelSprite = 34,
    kHeadSprites = 35,        // + column
    kSlotNumberSprites = 43,  // + column
    kGridSprite = 51,
    kMarkSprites = 52,  // + column
    kNamePlateSprite = 60,
    kSpeedPanelSprite = 61,  // the effect page's
    kSpeedLeftSprite = 62,
    kSpeedRightSprite = 63,
  };
  static constexpr int32_t kFirstSprite = 32;
  static constexpr int32_t kLastSprite = 60;
  // UI rectangles.
  static constexpr int32_t kScreenRect = 0;  // the top page's copy mode dims the screen
  static constexpr int32_t kLineRect = 1;    // behind the text line and the span line

  // --- Making and freeing (the measure menu's way) ------------------------
  // The menu from the game pool, set up for the session (null when the
  // pool is full); Release gives it back, closing it first when open.
  static CEditCameraMenu* Create(CKruEditSession& session);
  static void Release(CEditCameraMenu* menu);
  // The main edit screen's step: the session's menu (made on first use)
  // for one frame; 1 once it has closed. Without memory for the menu or its
  // list the player is refused (sound 5) and told, and it answers 1 once
  // the message is read.
  static int32_t RunInSession(CKruEditSession& session, float frameTime, int64_t absoluteTime);

  // Stores the session, edit and play scene, takes the scene's stage
  // manager, clears the list, panel and keyboard references and the times,
  // and resets the record.
  void Init(CKruEditSession* owner, CKruEditData* data, play::CPlayScene* scene);
  // Once a frame while the menu is open: 1 in the frame it closes.
  int32_t Update(float frameTimeNow, int64_t absoluteTimeNow);
  // The session stopped the preview music.
  void ClearPreviewFlag() { previewPlaying = 0; }

  // --- Per-measure operations of the main edit screen's camera row --------
  // Whether a slot of the measure holds an event of the four kinds (they
  // share one occupancy plane).
  static bool HasEventsInMeasure(const CKruEditData& edit, int32_t measure);
  // Removes the four categories' events at every slot of the measure, as
  // RemoveCategoryEvent does at the cursor; the cursor goes back to the
  // measure it was on, slot 0. Answers 1.
  static int32_t ClearEventsInMeasure(CKruEditData& edit, int32_t measure);
  // The event of category `item` at the cursor: 0 when there is none. At
  // measure 0, slot 0 the camera, stage set and effect are put back to
  // their defaults instead (1); a text line is removed with its line.
  static int32_t RemoveCategoryEvent(CKruEditData& edit, int32_t item);

  // --- Rules the pages share (no sprites, sound or pad) -------------------
  static int32_t GetCategoryKind(int32_t item) { return item >= 0 && item < kItems ? kCategoryKinds[item] : -1; }
  static bool HasCategoryEvent(const CKruEditData& edit, int32_t item);
  // Words of the item's record.
  static int32_t GetCategoryLength(int32_t item);
  // The event list's free words (less its reserve) hold the item's record;
  // whether the event would only be replaced is not asked.
  static bool HasRoomForCategory(const CKruEditData& edit, int32_t item);
  // Whether a span of the item's kind (camera move, text line) started
  // before the cursor still covers it. A camera event of duration 0 covers
  // nothing.
  static bool IsCoveredBySpan(const CKruEditData& edit, int32_t item);
  // Whether the top page may open the item's page at the cursor.
  static bool CanOpenCategory(const CKruEditData& edit, int32_t item);
  // Text lines in use of the 600.
  static int32_t TextLinesInUse(const CKruEditData& edit);
  // The first free line of the 600 (-1 when none).
  static int32_t FirstFreeTextLine(const CKruEditData& edit);
  // The place `count` slots after (measure, slot).
  struct SlotPlace {
    int32_t measure;
    int32_t slot;
  };
  static SlotPlace SpanEnd(const CKruEditData& edit, int32_t count, int32_t measure, int32_t slot);
  // The length editors' keys.
  enum LengthKey : int32_t { kLengthRight = 0, kLengthLeft, kLengthR, kLengthL };
  // A length of a span starting at absolute slot `start` after one key,
  // within minimum..maximum: RIGHT and LEFT by a slot, R and L move the
  // span's end a measure on or back (same column, or the other measure's
  // last slot when it is shorter).
  static int32_t StepLengthValue(const CKruEditData& edit, int32_t start, int32_t length, int32_t key, int32_t minimum,
                                 int32_t maximum);
  // Paste's refusals at the cursor for a clipboard of the item's kind with
  // `extent` slots copied from item `copiedItem` (`filled` 0: empty).
  static bool MayPaste(const CKruEditData& edit, bool filled, int32_t copiedItem, int32_t extent, int32_t item);
  // The covered-slot blink one frame on: down by 25 to 0, then up to 255.
  static void StepBlink(int32_t* alpha, int32_t* direction);
  // The effect page's speed after LEFT (-1) or RIGHT (+1) held `held`
  // seconds: by 1, by 5 from 3 seconds on, within 0..300.
  static int32_t StepEffectSpeed(int32_t percent, int32_t direction, float held);
  // The span line's blanks before the length: 3 below 20 slots, 2 below
  // 200, 1 below 2,000, else none.
  static const char* SpanLinePad(int32_t length);

  // --- What the pages share (CEditCameraMenu*.cpp) ------------------------
  int32_t SlotsInCursorMeasure() const;
  // Slots from the cursor to the next event of `kind` (the edit's rule).
  int32_t SlotsToNextEvent(int32_t kind) const;
  void ShowMenuSprites(bool on);
  // The strip, values and measure bar after a change (see Refresh's parts).
  void Refresh(int32_t item, bool marks, bool values, bool bar);
  void DrawEventMarks(int32_t kind);
  // 1 when copied (edit mode SQUARE); a failed copy empties the clipboard.
  int32_t CopyCategoryEvent(int32_t item);
  // 1 when pasted (edit mode CIRCLE).
  int32_t PasteCategoryEvent(int32_t item);
  // Starts the confirm dialog with `question` (the page dims the screen).
  void StartConfirmDialog(int32_t question);
  // Polled every frame while it runs: whether it still runs.
  bool RunConfirmDialog();
  // The span line over rectangle 1 for a span of `length` slots from the
  // start measure and slot; hidden when off.
  void DrawSpanLine(int32_t length, bool on);
  // The marks of the edited span blink (the strip shows its end measure).
  void BlinkSpan(int32_t length);
  // R, L, RIGHT and LEFT (with repeat) on a length editor, and SQUARE's
  // music: when the length changed, sound 2, the cursor at the start, the
  // page's writer runs, then the cursor goes to the span's end and the
  // column follows. True when it changed.
  using LengthWriter = void (CEditCameraMenu::*)();
  bool StepLength(int32_t* length, int32_t minimum, int32_t maximum, LengthWriter write);
  // The cursor at (start measure, start slot) + length - 1 (start for
  // lengths 0 and 1), the column with it.
  void MoveCursorToSpanEnd(int32_t length);
  void ToggleMusic();
  void StopMusic();
  void Close();
  void Reset();
  // The position of a slot in the stage or effect list; 0 when absent.
  int32_t FindStagePosition(int32_t stageSlot) const;
  int32_t FindEffectPosition(int32_t effectSlot) const;

  // --- The top page (CEditCameraMenuTop.cpp, CEditCameraMenuCopy.cpp) ------
  void Open();
  void UpdateTopPage();
  void EnterTopPage();
  // The top page's tear-down: music stopped, rectangles removed, step 0.
  void LeaveTopPage();
  // What a frame's input changed (bits): the cursor, the list, an event.
  enum Change : int32_t { kChangedCursor = 1, kChangedList = 2, kChangedEvent = 4 };
  int32_t HandleTopInput();
  int32_t HandleEditModeInput();
  void EnterEditMode();
  void LeaveEditMode();
  // The confirm dialog's end on the top page: a yes deletes.
  void FinishDelete();
  void PollPlayMenu();
  // RIGHT, LEFT (with repeat), L and R on the strip: true when the cursor
  // moved.
  bool HandleColumnInput();
  void ShowTopHelp(int32_t item);
  void DrawTopTextLine();

  // --- Stage and effect pages (EditStagePage.cpp, EditEffectPage.cpp) -------
  void UpdateStagePage();
  void UpdateEffectPage();
  void ShowStageAtCursor();
  void SingersForStage();
  // The effect in effect at the cursor: slot and speed percent; played
  // when it is one.
  void PlayEffectAtCursor();

  // --- Text line page (EditTextLinePage*.cpp) ---------------------------------
  void UpdateTextPage();
  void ResetTextPage();
  void OpenTextPage();
  void UpdateTextList();
  void UpdateTextKeyboard();
  void UpdateTextColour();
  void UpdateTextLength();
  // The working text line written at the cursor (start) by the edit's
  // text-line writer.
  void WriteWorkingText();

  // --- Camera page (the camera event editor, camera controls and info
  // panel; their own files: EditCameraPage*.cpp, EditCameraControls*.cpp,
  // EditCameraInfoPanel*.cpp) ------------------------------------------------
  // The state-0 handler; its state goes back to -1 when the page closes.
  void UpdateCameraPage();
  // The camera part of Reset, also run when the camera page closes.
  void ResetCameraPage();
  // The controller from the edit's kept camera (the menu and the page open).
  void SetupController();
  // The name of preset shot `preset` (0 to 62) as game text.
  static const char* CameraPresetName(int32_t preset);

  // --- The record --------------------------------------------------------------
  // A camera event being edited.
  struct KeyRecord {
    CameraKey start;
    CameraKey end;
    int32_t easePoint;     // percent, 0..99
    int32_t easeStrength;  // percent, 0..200 (100 constant speed)
    int32_t word;
    int32_t duration;  // slots, 0 a still shot
    int32_t preset;    // 0..62, 65535 framed by the player
  };
  // A text line being edited.
  struct TextRecord {
    char text[kTextBytes];
    int32_t line;
    int32_t length;  // slots, at least 1
    int32_t colour;  // 0..7
    uint8_t flag;
  };
  static void ClearTextRecord(TextRecord* record);
  static void CopyTextRecord(TextRecord* destination, const TextRecord& source);
  // The colour of text colour index 0..7 (others white).
  struct TextColour {
    float r, g, b;
  };
  static TextColour TextColourOf(int32_t colour);

  // --- Camera controls, camera event editor (cam-edit: EditCameraControls.cpp,
  // EditCameraPage*.cpp) -------------------------------------------------------
  // The controller's orbit values that show a camera: pan (the target less
  // the orbit centre (0, 6, 0), in thousandths), pitch and yaw (radians) and
  // distance offset (from the base distance: the kept camera's distance to
  // the orbit centre, 15 for the edit's usual view from (0, 6, 15)).
  struct CameraOrbit {
    Gap::Math::igVec3f pan;
    float pitch;
    float yaw;
    float distance;
  };
  // The orbit values of `camera`, before any limit; false (and `orbit`
  // untouched) for a camera without a look-at matrix: its eye on its
  // target, or its up along its view.
  static bool CameraToOrbit(const CameraKey& camera, float baseDistance, CameraOrbit* orbit);
  // The controller's base for edit mode from the edit's kept camera: the
  // kept camera's camera-to-world matrix (left as it was for a camera
  // without a look-at matrix), orbit centre (0, 6, 0), field of view 54.43,
  // planes 0.2 and 500; and the five limits (pitch -89..12 degrees, yaw
  // free, the eye 3 to 30 from the centre: distance offsets -12..15 from
  // the usual view, pan length at most 12 at any height, roll 0).
  static void BuildControllerBase(const CameraKey& kept, stage::CameraSetup* base, stage::CameraLimits* limits);
  // The controller shows `camera`: its orbit values through the setters
  // (so the limits clip them), roll 0, then Apply. A camera without a
  // look-at matrix leaves the controller's view as it was.
  static void SetControllerFromCamera(stage::CCameraController& controller, const CameraKey& camera);
  // `destination` takes the pan, pitch, yaw and distance offset of
  // `source` through its setters, roll 0; Apply when `apply`.
  static void CopyControllerView(stage::CCameraController& destination, const stage::CCameraController& source,
                                 bool apply);
  // Speeds from the panel's speed value: rotation 0.5 + value, distance and
  // pan 7.5 x (0.5 + value).
  static void SetControllerSpeed(stage::CCameraController& controller, float value);
  // Mode 0: the stick pans; mode 1: it turns. The mode tabs follow.
  void SetControllerMode(int32_t mode);
  // The key-record operations.
  static void ResetKeyRecord(KeyRecord* key);
  static void CopyKeyRecord(KeyRecord* destination, const KeyRecord& source);
  static void StartFromEnd(KeyRecord* key);
  // The working event written at the cursor.
  void WriteWorkingCamera();
  // The live controller shows the start view for a move, the end view for a
  // still shot.
  void ShowViewForDuration();
  // The camera page's states.
  void OpenCameraPage();
  void CloseCameraPage();
  void UpdateCameraList();
  void UpdatePresetPages();
  void UpdatePresetGroups();
  void UpdatePresetList(int32_t group);
  void StartPresetPreview(int32_t row);
  void UpdateFramingPage();
  void UpdateCameraEditPage();
  void UpdateDurationPage();
  void UpdateCurvePage();
  void UpdatePreviewPage();
  // One frame of the running preview: the move, the singers and the camera
  // on by the frame time; false (nothing done) once the move has ended or
  // the shot's slots have passed.
  bool AdvancePreview();
  // What the framing and camera pages share.
  void EnterCapturePage(int32_t row, int32_t helpText, int32_t labelFrame);
  void LeaveCapturePage();
  void StepCapture();
  void ToggleSingerMotions();
  // The scene camera brought up to date and read: world eye, target, up.
  CameraKey ReadSceneCamera() const;
  // The camera page's title path for a row of its list (0 to 6).
  void SetCameraHelp(int32_t row);
  // Title paths (text ids): a category's page (caption, heading, the
  // category) and a page of a category's row (heading, category, row).
  void SetCategoryPath(int32_t category);
  void SetRowPath(int32_t category, int32_t row);
  void DrawCurve();

  CKruEditSession* session = nullptr;
  play::CPlayScene* playScene = nullptr;
  CKruEditData* edit = nullptr;
  stage::CStageManager* stageManager = nullptr;
  CEditScrollList* scrollList = nullptr;
  CCameraInfoPanel* infoPanel = nullptr;
  CTovPspOsk* keyboard = nullptr;
  float frameTime = 0.0f;
  int64_t absoluteTime = 0;  // ns
  int32_t column = 0;
  int32_t state = kStateOpen;
  int32_t previousState = kStateOpen;
  int32_t pageStep = kStepEnter;
  int32_t topPosition = 0;
  int32_t startMeasure = 0;
  int32_t startSlot = 0;
  float heldTime = 0.0f;
  float blinkTimers[2] = {};
  uint8_t editMode = 0;
  uint8_t previewPlaying = 0;
  uint8_t playMenuOpen = 0;
  uint8_t spanLineShown = 0;
  uint8_t eventExisted = 0;
  int32_t blinkAlpha = 255;
  int32_t blinkDirection = 0;
  char message[64] = {};
  struct ConfirmDialog {
    uint8_t running;
    int32_t question;
    int32_t step;
    uint8_t answer;  // 1 yes, 0 no
  };
  ConfirmDialog confirm{0, kAskNone, 0, 0};
  struct Clipboard {
    uint8_t filled;
    int32_t extent;
    int32_t kind;
    int32_t item;
    int32_t measure;
    int32_t slot;
  };
  Clipboard clipboard{};
  int32_t stageCount = 0;
  int32_t stageList[kStageListSize] = {};
  int32_t currentStage = 0;
  int32_t effectCount = 0;
  int32_t effectList[kEffectListSize] = {};
  int32_t currentEffect = 0;
  int32_t effectSpeed = 0;  // percent, 0..300
  uint8_t speedChanged = 0;
  uint8_t restartHeldBack = 0;

  // Camera page fields, in order.
  int32_t cameraPageState = -3;
  int32_t previousCameraPageState = -3;
  int32_t controllerMode = 0;
  int32_t captureStep = 0;
  int32_t cameraListPosition = 0;
  stage::CCameraController controller;
  // Snapshots of the controller's pan, pitch, yaw and distance.
  stage::CCameraController scratchView;
  stage::CCameraController initialEndView;
  stage::CCameraController startView;
  stage::CCameraController endView;
  stage::CameraSetup baseCamera{};
  stage::CameraLimits cameraLimits{};
  KeyRecord workingKey{};
  KeyRecord backupKey{};
  KeyRecord initialKey{};
  int32_t longestDuration = 0;
  uint8_t singerMotionOn[2] = {1, 1};
  Gap::Math::igVec3f savedSingerPositions[2] = {};
  float savedSingerAngles[2] = {};
  int32_t presetPageState = 0;
  int32_t previousPresetPageState = 0;
  float previewTime = 0.0f;

  // Text page fields, in order.
  int32_t textPageState = -3;
  int32_t previousTextPageState = -3;
  int32_t textListPosition = 0;
  int32_t longestLength = 0;
  TextRecord workingText{};
  TextRecord backupText{};
  TextRecord initialText{};

  // Host: the opening found no memory for the list; its message shows
  // until read.
  uint8_t openRefused = 0;
};
