// The note menu: the component of the edit session in which the player
// writes the chart, one measure at a time, on a bar of up to eight
// eighth-note slots at the bottom of the screen. The main edit screen calls
// Update once a frame while the player is in it and takes control back on
// the frame it answers 1.
//
// The menu is a polled state machine (NoteMenuState). This file's own
// states are the opening, the top page with its copy/paste mode and the
// closing; the pages behind the top items (entry and presets, positions,
// recording and bonus section) are member functions the state machine
// calls, each declared in its own block below. Every note goes through the
// edit data's note operations at the cursor, never into the event list
// directly. Main thread only.
#pragma once

#include <cstdint>

#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditMeasurePatterns.h"

class CKruEditData;
class CKruEditSession;
namespace play {
class CPlayScene;
}  // namespace play

// The menu's states: -3 .. -1 are not used by this menu; 0 to 20 below.
enum NoteMenuState : int32_t {
  kNoteMenuOpen = 0,            // open afresh, top choice 0
  kNoteMenuWait = 1,            // nothing; a refused opening's message
  kNoteMenuTopOpen = 2,         // top page, open
  kNoteMenuTop = 3,             // top page, per frame
  kNoteMenuReopen = 4,          // open again after a test play or recording
  kNoteMenuPresetOpen = 5,      // button presets
  kNoteMenuPreset = 6,          //
  kNoteMenuEntryOpen = 7,       // note entry
  kNoteMenuEntry = 8,           //
  kNoteMenuPositionOpen = 9,    // position list
  kNoteMenuPosition = 10,       //
  kNoteMenuPositionEdit = 11,   // position (step 2) or angle after it (step 3)
  kNoteMenuAngleEdit = 12,      // angle, from the list
  kNoteMenuArrangement = 13,    //
  kNoteMenuRecordOpen = 14,     // recording list
  kNoteMenuRecord = 15,         //
  kNoteMenuRecordConfirm = 16,  //
  kNoteMenuBonusOpen = 17,      // bonus section
  kNoteMenuBonus = 18,          //
  kNoteMenuBonusClear = 19,     // clear-bonus confirmation (from copy mode)
  kNoteMenuClose = 20,          // Update answers 1
  kNoteMenuStates = 21,
};

// Note type codes: the button to press; 4 to 7 with a direction (double),
// 8 to 11 held.
enum NoteType : int32_t {
  kNoteTriangle = 0,
  kNoteCircle = 1,
  kNoteCross = 2,
  kNoteSquare = 3,
  kNoteTriangleUp = 4,
  kNoteCircleRight = 5,
  kNoteCrossDown = 6,
  kNoteSquareLeft = 7,
  kNoteTriangleHeld = 8,
  kNoteCircleHeld = 9,
  kNoteCrossHeld = 10,
  kNoteSquareHeld = 11,
  kNoteTypes = 12,
};
// The icon of a note type (set slot 1 of the edit screens' sprite sets).
inline constexpr int32_t kNoteIconFrames[kNoteTypes] = {17, 14, 15, 16, 25, 22, 23, 24, 21, 18, 19, 20};
inline constexpr bool IsHoldNoteType(int32_t type) { return type >= kNoteTriangleHeld && type <= kNoteSquareHeld; }

class CEditNoteMenu {
 public:
  static constexpr int32_t kSlots = 8;  // cells of the bar
  static constexpr int32_t kNoteRecords = 32;
  // The first absolute slot a note may be hit at: its event starts 8 slots
  // earlier.
  static constexpr int32_t kFirstNoteSlot = 8;
  static constexpr int32_t kLastMeasure = 599;
  static constexpr int32_t kMaxHoldSpan = 80;
  // Sprites of the edit screens' group this menu owns.
  static constexpr int32_t kFirstSprite = 32;
  static constexpr int32_t kLastSprite = 80;
  enum Sprite : int32_t {
    kPanelSprite = 32,
    kLabelSprite = 33,
    kSlotCursorSprite = 34,
    kTargetMarkerSprite = 35,
    kFlightArrowSprite = 36,
    kPositionGridSprite = 37,
    kArrangementLeftSprite = 38,
    kArrangementRightSprite = 39,
    kBarFrameSprite = 40,
    kColourMarkSprites = 41,  // + slot
    kCellSprites = 49,        // + slot
    kLockMarkSprites = 57,    // + slot
    kIconSprites = 65,        // + slot
    kSpanMarkSprites = 73,    // + slot
  };
  // Frames of set slot 0 the span marks take.
  static constexpr int32_t kSpanFrame = 43;
  static constexpr int32_t kBonusStartFrame = 35;
  static constexpr int32_t kCopiedFrame = 37;

  // --- Rules every page shares (no sprites, no sound) ---------------------
  // Whether the main edit screen's notes row marks the measure: never
  // measure 0; otherwise a slot of the measure holds an event of the note
  // plane (a note or a bonus-section marker) or starts the bonus section.
  static bool HasNotesInMeasure(const CKruEditData& edit, int32_t measure);
  // A slot no note may be put on: its absolute slot is below 8, or it lies
  // past the measure's slot count.
  static bool IsLockedSlot(const CKruEditData& edit, int32_t measure, int32_t slot);
  // The locked slots at the measure's start (absolute slot below 8).
  static int32_t LockedSlotCount(const CKruEditData& edit, int32_t measure);
  // The slots from absolute slot `slot` to the next slot that holds a note,
  // or to the end of the song's 600 measures (at least 1).
  static int32_t FreeRunFrom(const CKruEditData& edit, int32_t slot);
  // Paste's tests, in order: a note copied, the cursor not inside another
  // hold (a note starting there is replaced), a free run of at least the
  // copied span; then the clipboard's note put at the cursor. True when
  // pasted.
  static bool PasteNote(CKruEditData& edit, bool picked, int32_t pickedSpan);
  // One slot on (+1) or back (-1) from (measure, slot) by the slot
  // cursor's rules, the hold being entered taken into account (span, or 0
  // when none): false when the cursor does not move.
  struct SlotStep {
    int32_t measure;
    int32_t slot;
    int32_t holdSpan;
  };
  static bool StepSlot(const CKruEditData& edit, int32_t direction, SlotStep* step);

  // --- Life ---------------------------------------------------------------
  // The session constructs the menu in place and calls Init once when it
  // loads: both pointers stored, state 0.
  void Init(CKruEditSession* owner, CKruEditData* editData, play::CPlayScene* scene);
  // Once a frame while the menu is open: 1 on the frame it closes, else 0.
  int32_t Update(float frameTimeNow);
  int32_t GetState() const { return state; }

  // --- What the pages share (CEditNoteMenu*.cpp) --------------------------
  // The opening of states 0 and 4: false (sound 5 and a message, nothing
  // kept) when the game pool cannot hold the list and the note records.
  bool Open();
  // Sprites, measure bar, list and records freed; the help panel hidden.
  void CloseStorage();
  // The list and the note records back to the game pool.
  void FreeStorage();
  // The six bonus fields from the edit's range.
  void ReadBonusRange();
  // Set B from the cursor measure: icons, has-note flags and span marks
  // (white where a hold covers the slot, unless a hold is being entered);
  // the cursor slot comes back to `slot`.
  void RefreshMeasure();
  // The cursor measure's cells and lock marks: a cell past the measure's
  // slot count is hidden under its lock mark; a slot below absolute slot 8
  // shows its lock mark (not in bonus mode).
  void ShowLockedSlots();
  // The slot cursor sprite at the slot.
  void PlaceSlotCursor();
  // Every span mark's frame.
  void SetSpanFrames(int32_t frame);
  // The icons of the slots with a note (set B), or none.
  void ShowNoteIcons(bool on);
  // The stored bonus range on the cursor measure: the start slot's mark
  // frame 35, the others inside frame 43, the rest hidden.
  void ShowStoredBonusRange();
  // LEFT and RIGHT by the slot cursor's rules, then the refund preview;
  // true when the cursor moved.
  bool HandleSlotCursor();
  // The refund preview of the note at or over the cursor.
  void PreviewRefund();
  // L and R (not while the play menu is pending): true when the cursor
  // measure changed. The preset page's refusals and painting are its own.
  bool HandleMeasureStep();
  // SQUARE's music toggle from the cursor's absolute slot to the end; a
  // preview that has ended or was lost counts as stopped.
  void ToggleMusic();
  void StopMusic();
  // Every note target out of the note container.
  static void RemoveNoteTargets();
  // The slot colour marks, measure number and time display of the frame.
  void DrawBar();

  // --- Top page and copy/paste mode (CEditNoteMenuTop.cpp, ...Copy.cpp) -----
  void OpenTopPage();
  // The top page's title path and notice banner.
  void ShowTopHelp();
  // The title path of a page: the menu's title, its second line and the
  // page's name (a text id).
  void ShowPagePath(int32_t pageName);
  void UpdateTopPage();
  void ApplyTopSelection();
  void HandleTopInput();
  void EnterCopyMode();
  void HandleCopyInput();
  void LeaveCopyMode();
  // The play menu while pending: a choice closes the menu for a test play.
  void PollPlayMenu();
  // SQUARE in copy mode: sound 3 when copied, 5 when nothing to copy.
  int32_t CopyNoteAtCursor();
  void ForgetCopy();

  // --- Note entry and button presets (states 5 to 8) ----------------------
  void OpenPresetPage();
  void UpdatePresetPage();
  void OpenEntryPage();
  void UpdateEntryPage();

  // --- Note position pages (states 9 to 13) ------------------------------
  void OpenPositionList();
  void UpdatePositionList();
  void UpdatePositionEdit();
  void UpdateAngleEdit();
  void UpdateArrangement();

  // --- The note entry, preset and position pages' steps -------------------
  // (EditNoteEntryPage.cpp, EditNotePresetPage.cpp, EditNotePosition*.cpp)
  // Set D and the restore flags from the cursor measure.
  void BackUpEntryMeasure();
  // A face button (pad index) on the entry page's selected item.
  void HandleEntryButton(int32_t button);
  // The span marks of the note at the cursor hidden (it is replaced).
  void HideCoveredSpanMarks();
  void BeginEntryHold(int32_t type);
  void FinishEntryHold();
  // L or R while a hold is entered moved the cursor from `endBefore`
  // (absolute slot): the end follows within its limits.
  void MoveHoldEndByMeasure(int32_t endBefore);
  // The hold information line over UI rectangle 0.
  void DrawHoldLine();
  void BlinkHoldSpan();
  // L and R on the preset page: refused without room or over a hold; a
  // step paints the preset into the measure left.
  void StepPresetMeasure();
  // Icons and pending cost of the selection (0 no preset, 1 to 10).
  void PreviewPreset(int32_t preset);
  void HandlePositionListInput(int32_t item, bool noteHere);
  // Arrow white (or grey with its flight starting on the screen), placed.
  void BeginAngleEdit();
  // States 11 (step 3) and 12; `fromPosition` for 11.
  void RunAngleEdit(bool fromPosition);
  void PlaceFlightArrow();
  void AnimateFlightArrow();
  // The target marker on the cursor's note, blinking, or hidden.
  void PointMarkerAtNote();
  // The measure's notes as note targets in the 3D view; the note being
  // edited at the edited place.
  void ShowNoteTargets();
  void HandleArrangementInput();
  // The arrangement (or set B's places for -1) into the measure's notes.
  void WriteMeasureArrangement();
  void LeaveArrangement();

  // --- Real-time recording list (states 14 to 16) -----------------------
  void OpenRecordList();
  void UpdateRecordList();
  void UpdateRecordConfirm();

  // --- Bonus section (states 17 to 19) --------------------------------------
  void OpenBonusPage();
  void UpdateBonusPage();
  void UpdateBonusClear();
  // LEFT and RIGHT on the bonus item and page: never before the start once
  // it is chosen; true when the cursor moved.
  bool HandleBonusCursor();
  // L and R on the bonus page: a step back before the chosen start is
  // undone; measure 0 is never shown.
  void StepBonusMeasure();
  // The information line: the chosen start to the cursor, the stored range,
  // or the cursor alone, with the length in beats.
  void PrintBonusInfo();
  // The span marks: the stored range, or (start chosen) from the start to
  // the cursor, blinking.
  void ShowBonusMarks();

  // --- The record ----------------------------------------------------------
  CKruEditSession* session = nullptr;
  CKruEditData* edit = nullptr;
  play::CPlayScene* playScene = nullptr;  // kept, not used
  CEditScrollList* scrollList = nullptr;
  int32_t state = kNoteMenuOpen;
  // Four sets of eight, one record per slot: A a pattern to apply, B the
  // cursor measure's notes as last read, C the hold being entered, D the
  // measure as the entry page found it.
  NoteRecord* notes[kNoteRecords] = {};
  NoteRecord* SetA(int32_t slot) const { return notes[slot]; }
  NoteRecord* SetB(int32_t slot) const { return notes[kSlots + slot]; }
  NoteRecord* SetC(int32_t slot) const { return notes[2 * kSlots + slot]; }
  NoteRecord* SetD(int32_t slot) const { return notes[3 * kSlots + slot]; }
  float frameTime = 0.0f;
  char textBuffer[32] = {};
  uint8_t hasNote[kSlots] = {};
  uint8_t copyMode = 0;
  int32_t presetShown = -1;
  int32_t slot = 0;
  int32_t measureOffset = 0;
  int32_t noteCost = 8;
  uint8_t playMenuPending = 0;
  // The top item in effect (0 to 3 notes, 4 bonus section); the pages keep
  // their own choice here too.
  int32_t topChoice = 0;
  uint8_t picked = 0;
  int32_t pickedSpan = 0;
  int32_t pickedMeasure = 0;
  int32_t pickedSlot = 0;
  int32_t windowStep = 0;
  uint8_t musicPlaying = 0;
  uint8_t bonusMode = 0;
  int32_t entrySelection = 0;
  uint8_t holdActive = 0;
  int32_t holdSpan = 0;  // 2..80
  int32_t holdStartMeasure = 0;
  int32_t holdStartSlot = 0;
  int32_t holdType = 0;  // 8..11
  uint8_t restoreFlags[kSlots] = {};
  int32_t blinkAlpha = 255;
  uint8_t blinkRising = 0;
  int32_t positionStep = 2;  // 2 position, 3 angle
  int32_t arrangement = -1;  // -1 or 0..31
  uint8_t mirrorLeftRight = 0;
  uint8_t mirrorTopBottom = 0;
  float editedX = 0.0f;
  float editedY = 0.0f;
  float editedAngle = 0.0f;
  uint8_t startOffScreen = 0;
  int32_t arrowFrame = 2;  // 2..6
  int32_t arrowTimer = 0;
  int32_t recordWindowStep = 0;
  uint8_t recordFromCursor = 0;
  uint8_t bonusStartChosen = 0;
  // The bonus range mirrored (-1 unset), and its copy while the bonus page
  // is open.
  struct BonusRange {
    int32_t startMeasure = -1;
    int32_t startSlot = -1;
    int32_t endMeasure = -1;
    int32_t endSlot = -1;
    int32_t start = -1;
    int32_t end = -1;
  };
  BonusRange bonus;
  BonusRange savedBonus;
  // Host: a refused opening shows its message in state 1 until answered.
  uint8_t openRefused = 0;
};
