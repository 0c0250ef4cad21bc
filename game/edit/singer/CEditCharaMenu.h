// The singer action menu: the edit screen's component in which the player
// decides what the two singers do at the cursor: where they stand and walk,
// their motion, hand items, expression, extra model, mouth shape, eye
// preset, automatic face, whether they are on and whether they are shown.
// Each of its ten groups edits one pair of event kinds (one per singer
// slot). The session owns one; the main edit screen calls Update once a
// frame while it is open and takes the screen back on the frame it answers
// 1.
//
// A polled state machine: -3 open the top page (once), -2 close, -1 the
// top page, 0..9 the group of the item with that number. Groups 0 (move),
// 1 (motion) and 6 (eye preset) are groups of pages with a sub-state of
// their own (-3 open, -1 the group's list, 0 and up its pages, -2 leave);
// the others are one list each. A page keeps a page step: 0 build, 1
// settle, 2 run, 4 tear down (back to 0 in the same frame).
//
// The record is one plain structure: every group's working fields live
// here, in the order the groups are listed, so the pages of one group can
// be built in files of their own. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/app/scene/CModelObject.h"

class CKruEditData;
class CKruEditSession;
class CEditScrollList;
class CEditMovePanel;
namespace play {
class CPlayScene;
}  // namespace play
namespace stage {
class CStageManager;
}  // namespace stage

class CEditCharaMenu {
 public:
  static constexpr int32_t kItems = 10;
  // The items (and states) of the top list.
  enum Item : int32_t {
    kItemMove = 0,
    kItemMotion = 1,
    kItemHandItems = 2,
    kItemExpression = 3,
    kItemExtraModel = 4,
    kItemMouthShape = 5,
    kItemEyePreset = 6,
    kItemAutoFace = 7,
    kItemOnOff = 8,
    kItemShown = 9,
  };
  enum State : int32_t { kStateOpen = -3, kStateClose = -2, kStateTop = -1 };
  // The kind that item 0..9 edits for singer slot 0 and 1: move, motion,
  // hand items, expression, extra model, mouth shape, eye preset,
  // automatic face, on/off, shown.
  static constexpr int32_t kItemKinds[2][kItems] = {{12, 2, 20, 4, 24, 7, 18, 16, 1, 14},
                                                    {13, 9, 21, 10, 25, 11, 19, 17, 8, 15}};
  static constexpr int32_t kMotionListSize = 30;
  static constexpr int32_t kHandItemListSize = 10;
  static constexpr int32_t kHelpTextBytes = 64;
  static constexpr int32_t kTextLineBytes = 41;
  // Sprites of the edit screens' group the menu owns, 32..71 (its pages
  // use more from 72 on and delete them themselves).
  enum Sprite : int32_t {
    kPanelSprite = 32,
    kSingerFrameSprite = 33,
    kSingerMarkerSprite = 34,
    kRowLabelSprites = 35,  // + singer
    kValueSprite = 37,
    kColumnCursorSprite = 38,
    kColumnHeadSprites = 39,  // + column
    kSlotNumberSprites = 47,  // + column
    kGridSprite = 55,
    kEventMarkSprites = 56,  // + 8 x singer + column
    kLastMenuSprite = 71,
  };
  // Frames of set slot 0 the event marks take.
  static constexpr int32_t kMarkBlankFrame = 42;
  static constexpr int32_t kMarkEventFrame = 38;
  static constexpr int32_t kMarkCopiedFrame = 39;
  static constexpr int32_t kMarkCoveredFrame = 40;
  static constexpr int32_t kMarkNoSpanFrame = 41;

  // --- Per-measure operations the main edit screen's singer row uses -------
  // Whether a slot of the measure holds an event of a singer kind of a
  // singer slot that holds a singer (slot 1 only with a second singer).
  static bool HasSingerEventsInMeasure(const CKruEditData& edit, int32_t measure);
  // Removes every singer event of both singer slots at every slot of the
  // measure, as RemoveItemEvent does at the cursor; the cursor goes back to
  // the measure it was on, slot 0. Answers 1.
  static int32_t ClearSingerEventsInMeasure(CKruEditData& edit, int32_t measure);

  // --- Rules on the event list at the cursor (no sprites, no sound) --------
  // The kind of `item` for `singer` (0 or 1); -1 outside the tables.
  static int32_t GetItemKind(int32_t singer, int32_t item);
  // Whether the item's kind has an event exactly at the cursor.
  static bool HasItemEvent(const CKruEditData& edit, int32_t singer, int32_t item);
  // The event of `item` of `singer` at the cursor: 0 when there is none; at
  // measure 0, slot 0 the kind's default is written back instead (1).
  static int32_t RemoveItemEvent(CKruEditData& edit, int32_t singer, int32_t item);
  // The record length (words) of the item's kind.
  static int32_t GetItemLength(int32_t singer, int32_t item);
  // Whether the free words (the 50-word reserve already kept back) hold one
  // more record of the item's kind; an event that would only be replaced
  // is not taken into account.
  static bool HasRoomForItem(const CKruEditData& edit, int32_t singer, int32_t item);
  // Whether the item is a span group (move, eye preset) and the cursor lies
  // inside the span of an earlier event of its kind without an event of
  // its own there.
  static bool IsInsideOtherSpan(const CKruEditData& edit, int32_t singer, int32_t item);
  // The slots of a measure and of the cursor measure (the edit's time
  // signature rule).
  static int32_t SlotsInMeasure(const CKruEditData& edit, int32_t measure);
  static int32_t SlotsInCursorMeasure(const CKruEditData& edit);
  // The first position of `key` in a 600-word table, -1 when absent.
  static int32_t FindIndex600(const int32_t* table, int32_t key);

  // --- Life ----------------------------------------------------------------
  // The menu from the game pool for the session (null when the pool is
  // full); Release gives it back, closing it first when open.
  static CEditCharaMenu* Create(CKruEditSession& session);
  static void Release(CEditCharaMenu* menu);
  // The main edit screen's step: the session's menu (made on first use)
  // for one frame; 1 once it has closed. Without memory for the menu the
  // player is refused (sound 5) and it answers 1 at once.
  static int32_t RunInSession(CKruEditSession& session, float frameTime, int64_t absoluteTime);
  // Both pointers stored, the stage manager taken, no list or map panel,
  // singer 0, then Reset.
  void Init(CKruEditSession* owner, CKruEditData* editData, play::CPlayScene* scene);
  // Once a frame while the menu is open: 1 in the frame it closes.
  int32_t Update(float frameTimeNow, int64_t absoluteTimeNow);
  // The record back to its start (groups included); nothing is drawn.
  void Reset();
  // Reset, help panel hidden, sprites 32..71 and rectangles 0..2 gone, the
  // scroll list destroyed, the session's proximity check on, the measure
  // bar freed.
  void Close();
  // The setup screen's new edit starts on singer slot 0.
  void ResetSinger() { currentSinger = 0; }
  // The session lost the preview music.
  void ClearPreviewFlag() { previewPlaying = 0; }
  // The group resets (part of Reset and of leaving each group). They touch
  // only the record, so they live with it (CEditCharaMenu.cpp); a group's
  // own files release what its pages made before calling them.
  void ResetMoveGroup();
  void ResetMotionGroup();
  void ResetSettingGroup();

  // --- Operations the top page and the pages share (CEditCharaMenuOps.cpp)
  bool HasSecondSinger() const;
  // SetSingerEnabled when the slot holds a singer: 1, else 0.
  int32_t EnableSinger(int32_t singer, bool on);
  // The singer's motion of motion slot `slot` from the menu's time.
  void PlayMotion(int32_t singer, int32_t slot, bool blend, bool restart, float speed, float start);
  void SwitchSinger() { currentSinger = 1 - currentSinger; }
  // The camera view of the state on the current singer (full, face or top).
  void FrameSinger();
  void ShowMenuSprites(bool on);
  // The grid marks, the values at the cursor, the camera and the measure
  // bar, each by its flag, for the highlighted item.
  void Refresh(int32_t item, bool marks, bool values, bool camera, bool bar);
  void DrawEventMarks(int32_t singer, int32_t kind);
  // SQUARE and CIRCLE of the top page's edit mode: true when copied or
  // pasted; a refusal changes nothing (a failed copy empties the
  // clipboard).
  bool CopyItemEvent(int32_t item);
  bool PasteItemEvent(int32_t item);
  void ClearMenuClipboard();
  // The yes/no window of `confirmQuestion`, polled: true while it runs.
  void StartConfirmDialog(int32_t question);
  bool RunConfirmDialog();
  // The position of a slot index in the motion slot or hand-item list (0
  // when absent).
  int32_t FindMotionPosition(int32_t motionSlot) const;
  int32_t FindHandItemPosition(int32_t itemSlot) const;
  // The text line of item 5 read from the text event covering the cursor.
  void ReadTextLine();
  // The events in effect at the cursor applied to each present singer.
  void ApplySingersAtCursor();
  // The value the top page prints for the current singer's event of the
  // item exactly at the cursor; null when none is printed.
  const char* ValueName(int32_t item);

  // --- Opening and the top page (CEditCharaMenu.cpp, CEditCharaMenuTop.cpp)
  void OpenTop();
  void UpdateTop();
  void HandleTopInput();
  // The first pressed button of the top page decides; true when the cursor
  // moved (or the singer switched).
  bool HandleTopButtons(int32_t item);
  // The top page's title path, help panel and notice banner, in or out of
  // edit mode.
  void ShowTopHelp();
  void ShowItemHelp(int32_t item);
  // Title paths (text ids): a group's page (caption, heading, the group's
  // label) and a page of a group's row (heading, group label, row label).
  void SetGroupPath(int32_t item);
  void SetRowPath(int32_t item, int32_t rowLabel);
  void LeaveEditMode();
  void DrawTextLine();
  void PollPlayMenu();
  void CreateTopSprites();

  // --- The one-list pages (EditSingerListPages.cpp) ------------------------
  void UpdateHandItemPage();
  void UpdateExpressionPage();
  void UpdateExtraModelPage();
  void UpdateMouthShapePage();
  void UpdateAutoFacePage();
  void UpdateOnOffPage();
  void UpdateShownPage();

  // The three page groups below are built in files of their own, which
  // add their members to their group's block; until then
  // EditSingerGroupStubs.cpp stands in for each dispatcher.
  // --- Move group (item 0) ---------------------------------------------------
  // The dispatcher of state 0.
  void UpdateMoveGroup();
  // The name of target preset `row` (game text); null for none.
  static const char* TargetPresetName(int32_t row);

  // --- Motion group (item 1) ---------------------------------------------------
  void UpdateMotionGroup();

  // --- Eye preset group (item 6) ----------------------------------------------
  void UpdateSettingGroup();

  // --- Eye preset group, span pages and move path editors
  // (EditEyePresetPages*.cpp, EditSpanPage*.cpp, EditMovePathEditors*.cpp)
  // The eye preset group's handlers by sub-state: -3 open, -1 the group
  // list, 0 the preset pages (type, fixed, change), 1 the span page, 2 the
  // preview, -2 leave.
  void OpenSettingGroup();
  void UpdateSettingList();
  void UpdateSettingPresetPages();
  void UpdateSettingTypePage();
  void UpdateFixedSettingPage();
  void UpdateChangeSettingPage();
  void UpdateSettingSpanPage();
  void UpdateSettingPreviewPage();
  void LeaveSettingGroup();
  void RunSettingList();
  // The fixed (rows 0 to 9) or change (10 to 33) preset page.
  void RunPresetPage(bool changes);
  // The group's end: at the event's start, each visited singer's working
  // pair written (`working`), or the event each singer had at the open
  // put back (or the one there removed); then the group leaves.
  void WriteSettingPairs(bool working);
  // The current singer in the fixed preset whose first shape is the
  // preset's first shape (row 0 when none is), at full weight.
  void ShowSettingStart(int32_t preset);
  // The value line of the move and eye preset groups: a span from the saved
  // measure and slot over rectangle 0, or the rectangle hidden.
  void DrawValueLine(int32_t span, bool shown);
  // (measure, slot) stepped on `count` slots through the measures' slot
  // counts: past the last slot of a measure to slot 0 of the next; past
  // measure 599 measure 600, slot 0.
  static void AdvanceSlots(const CKruEditData& edit, int32_t count, int32_t measure, int32_t slot, int32_t* outMeasure,
                           int32_t* outSlot);
  // One frame of the blink of the current singer's marks the span covers
  // in the cursor measure (the span's end); the others opaque white.
  void BlinkSpanMarks(int32_t span);
  // The span pages' shared steps: the absolute slot of the saved measure
  // and slot (the event's start); the cursor and column on an absolute
  // slot; this frame's span key applied (the new span, or `span` when no
  // key changed it); SQUARE's preview music from the cursor; the marks back
  // to opaque white.
  int32_t SavedStartSlot() const;
  void PutCursorAt(int32_t absoluteSlot);
  int32_t StepSpanByPad(int32_t span, int32_t maxSpan) const;
  void TogglePreviewMusic();
  void StopPreviewMusicIfPlaying();
  void ResetSpanMarks();
  // A span page's leave (step 4) for every span editor: the preview music
  // off, the cursor back on the event's start `start`, the marks plain, the
  // menu's sprites hidden, step 0.
  void LeaveSpanPage(int32_t start);
  // The move group's editors by sub-state: 2 start point, 3 end point, 4
  // span, 5 walk preview.
  void UpdateStartPointEditor();
  void UpdateEndPointEditor();
  void UpdateMoveSpanEditor();
  void UpdateWalkPreview();
  // The point editors' tab (0 move, 1 turn): its notice banner and
  // highlight.
  void SetViewTab(int32_t tab);
  // The point editors' common steps (`end`: the end point editor).
  void UpdatePointEditor(bool end);
  void BuildPointEditor(bool end);
  void RunPointEditor(bool end);
  void PlacePointEditorSinger(bool end, bool update);
  void LeavePointEditor();

  // --- The record, in order ----------------------------------------------------
  // A move event's values as the move group edits them.
  struct PlacementRecord {
    Gap::Math::igVec3f start{};
    Gap::Math::igVec3f end{};
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    int32_t span = 0;
    int32_t target = 0xffff;  // target preset row, 0xffff none
  };
  static_assert(sizeof(PlacementRecord) == 40, "the placement record");
  // A motion event's values as the motion group edits them (whole percent).
  struct MotionRecord {
    int32_t motionSlot = 0;
    int32_t speed = 0;  // percent, 0..300
    int32_t start = 0;  // percent of the motion's length, 0..100
    uint8_t blend = 0;
  };
  // An eye preset event's values.
  struct SettingPair {
    int32_t preset = 0;
    int32_t span = 0;
  };

  CKruEditSession* session = nullptr;  // host: the owner, for its screen parts
  play::CPlayScene* playScene = nullptr;
  CKruEditData* edit = nullptr;
  stage::CStageManager* stageManager = nullptr;
  CEditScrollList* scrollList = nullptr;
  CEditMovePanel* mapPanel = nullptr;
  float frameTime = 0.0f;    // s
  int64_t absoluteTime = 0;  // ns
  int32_t column = 0;        // 0..7
  int32_t state = kStateOpen;
  int32_t previousState = kStateOpen;
  int32_t pageStep = 0;
  int32_t topPosition = 0;
  int32_t savedMeasure = 0;
  int32_t savedSlot = 0;
  int32_t currentSinger = 0;
  int32_t spareWord = 0;
  float blinkTimers[2] = {};  // the placement editor's, s
  uint8_t editMode = 0;       // the top page's copy, paste and delete mode
  uint8_t previewPlaying = 0;
  uint8_t playMenuOpen = 0;
  uint8_t valueLineShown = 0;
  int32_t listPosition[2] = {};
  uint8_t moveEventPresent[2] = {};
  int32_t blinkAlpha = 255;
  uint8_t blinkDirection = 0;
  uint8_t refreshBoth = 0;
  char helpText[kHelpTextBytes] = {};
  // The confirm dialog.
  uint8_t confirmRunning = 0;
  int32_t confirmQuestion = 3;
  int32_t confirmStep = 0;
  uint8_t confirmAnswer = 0;  // 1 yes, 0 no
  // What the top page copied.
  uint8_t clipFilled = 0;
  int32_t clipSpan = 0;
  int32_t clipKind = 0;
  int32_t clipItem = 0;
  int32_t clipMeasure = 0;
  int32_t clipSlot = 0;
  // The text line shown with item 5.
  int32_t textLine = 0;
  int32_t textSpan = 1;
  int32_t textColour = 0;
  uint8_t textFlag = 0;
  char text[kTextLineBytes] = {};

  // Move group fields.
  int32_t moveSubState = -3;
  int32_t movePreviousSubState = -3;
  int32_t moveListPosition = 0;
  int32_t viewTab = 0;     // 0 move, 1 turn
  int32_t editorMode = 0;  // 0 start, 1 end, 2 span
  // Per singer slot: the working record (what the editors change), record
  // A (as the current page was entered) and record B (the event at the
  // cursor when the group opened).
  PlacementRecord moveWorking[2];
  PlacementRecord moveEntered[2];
  PlacementRecord moveAtOpen[2];
  int32_t moveMaxSpan[2] = {};
  uint8_t motionPreview[2] = {};
  uint8_t moveChanged[2] = {};
  // The scene camera's eye and target the refresh saved.
  Gap::Math::igVec3f savedEye{};
  Gap::Math::igVec3f savedTarget{};
  int32_t targetSubState = -1;
  int32_t targetPreviousSubState = -1;
  Gap::Math::igVec3f otherSingerPosition{};
  stage::CModelObject markerModel;
  stage::CModelObject markerClone;
  float topViewHeight = 31.0f;   // 9..31
  float walkPreviewTime = 0.0f;  // s

  // The edit's motion slots that hold a motion (filled as the top opens).
  int32_t motionSlotCount = 0;
  int32_t motionSlots[kMotionListSize] = {};

  // Motion group fields.
  int32_t motionSubState = -3;
  int32_t motionPreviousSubState = -3;
  int32_t motionListPosition = 0;
  MotionRecord motionWorking[2];
  MotionRecord motionSaved[2];
  int32_t motionStartDrawn[2] = {};
  uint8_t motionVisited[2] = {};
  uint8_t motionPreviewRunning = 0;
  int32_t motionPreviewStep = 0;
  int64_t motionPreviewEnd = 0;  // in the animation clock's units

  // The edit's hand-item slots that hold an item (filled as the top opens).
  int32_t handItemCount = 0;
  int32_t handItemSlots[kHandItemListSize] = {};
  // Per singer slot: the one-list pages' values.
  int32_t handItem[2] = {-1, -1};  // -1 none
  int32_t expression[2] = {};
  uint8_t extraModel[2] = {};
  int32_t mouthShape[2] = {};

  // Eye preset group fields.
  int32_t settingSubState = -3;
  int32_t settingPreviousSubState = -3;
  int32_t settingListPosition = 0;
  SettingPair settingWorking[2];
  SettingPair settingSaved[2];
  SettingPair settingOpening[2];
  int32_t settingMaxSpan[2] = {};
  int32_t presetPageSubState = -1;
  int32_t presetPagePreviousSubState = -1;
  uint8_t settingVisited[2] = {};

  // Per singer slot: the one-list pages' values.
  int32_t autoFace[2] = {};
  uint8_t onOff[2] = {};
  uint8_t shown[2] = {};
  // --- Motion and move pages, placement editor (EditMotionPages*.cpp,
  // EditMovePages*.cpp, EditPlacementEditor*.cpp) -----------------------------
  // Motion group (item 1): its sub-states' handlers.
  void OpenMotionGroup();
  void UpdateMotionList();
  void HandleMotionListInput(bool atFirstSlot);
  void ShowMotionRowHelp(int32_t row);
  void UpdateMotionChoicePage();
  void UpdateMotionStartPage();
  void UpdateMotionBlendPage();
  void LeaveMotionGroup();
  // The working motion of `singer` from its start, at `speed` (fraction).
  void PlayWorkingMotion(int32_t singer, float speed);
  // The working records of the singers that were current in the group
  // written as motion events at the cursor.
  void WriteMotionRecords();
  // The start page's bar at `fraction` (and, with `arrows`, the marker and
  // arrows at the working start); the singer frozen at its start.
  void DrawMotionStart(float fraction, bool arrows);
  void FreezeAtMotionStart();
  void RunMotionStartPreview();
  // The move group's sub-states: its list, the target presets, the
  // placement editor, the point and span editors and the walk preview.
  enum MoveSubState : int32_t {
    kMoveOpen = -3,
    kMoveClose = -2,
    kMoveList = -1,
    kMoveTargets = 0,
    kMovePlacement = 1,
    kMoveStartPoint = 2,
    kMoveEndPoint = 3,
    kMoveSpan = 4,
    kMoveWalkPreview = 5,
  };
  // The move list's rows: rows 0..5 open the sub-state of their number.
  static constexpr int32_t kMoveRowTargets = 0;
  static constexpr int32_t kMoveRowApply = 6;
  static constexpr int32_t kMoveRows = 7;
  // Move group (item 0): opening (polled until the marker model has
  // loaded or failed; without memory for the map panel the group does not
  // open), closing and the move list.
  void OpenMoveGroup();
  void CloseMoveGroup();
  void ReleaseMoveMarkers();
  void UpdateMoveList();
  void HandleMoveListInput();
  void ShowMoveRowHelp(int32_t row);
  void LeaveMoveList();
  // The working records of the changed singers written at the saved cursor
  // (applied), or the events found at the group's opening put back (no).
  void ApplyMoveGroup();
  void RestoreMoveGroup();
  // The working record of `singer` as its move event at absolute slot
  // `slot` (-1 the cursor).
  void WriteMoveEvent(int32_t singer, int32_t slot);
  // The current singer where its working record puts it (the start with a
  // span, else the end), updated at once, with the marker.
  void PlaceAtWorkingRecord();
  // Target presets (sub-state 0): the category list and the standing and
  // walking preset lists.
  void UpdateTargetPresets();
  void UpdateTargetCategory();
  void UpdateStandingPresets();
  void UpdateWalkPresets();
  void UpdatePresetList(int32_t category);
  // The placement editor (sub-state 1): start point, end point, span.
  void UpdatePlacementEditor();
  void ShowPlacementMode(int32_t mode);
  void HandlePlacementPoint();
  void HandlePlacementSpan();
  // The move event written from the working record at the saved cursor;
  // the cursor and column then on the span's last slot.
  void WritePlacementSpan();
  // The speed page's hold time of RIGHT or LEFT (s).
  float motionHoldTime = 0.0f;
};
