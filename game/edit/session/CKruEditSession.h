// The edit session: everything edit mode keeps while the player stays in it
// beside the edit itself (CKruEditData): the screens' handler list, the play
// scene the loader creates and the play mode borrows, screen ids and steps,
// the exit choice the mode function reads, help lines, song-preview state,
// projections, the message windows and the stage cameras. It lives in the
// game pool from the edit mode's entry to its return to the hub
// (CGameData::AllocEditObjects / FreeEditObjects) and survives every play in
// between. Main thread only.
//
// Every screen is a member function of the session run as a handler once a
// frame, and a polled state machine on `screenStep` (with `screenTarget` and
// `pageStep` as its sub-steps). A screen hands over by clearing the list,
// adding the next screen and the window-input handler, and stopping the
// handler loop for that frame (StopHandlers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/math/igMatrix44f.h"
#include "game/app/CKruEditData.h"
#include "game/app/EditChart.h"
#include "game/app/sound/EditMusicPreparation.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/EditTopStrip.h"
#include "game/edit/setup/EditSetupPageStates.h"
#include "game/ui/CMusicSelector.h"

class CKruEditSave;
class CKr1EditSave;
class CTovPspOsk;
struct EditCheckReport;
struct Kr1EditRecord;
namespace play {
class CPlayScene;
}  // namespace play
namespace stage {
class CPropManager;
}  // namespace stage
// The four submenus (note, tempo and measure, camera, singer action) are
// built with their own screens; until then the pointers stay null.
class CEditMeasureMenu;
class CEditCameraMenu;
class CEditCharaMenu;

class CKruEditSession {
 public:
  using Handler = void (CKruEditSession::*)();
  using CameraKey = CKruEditData::CameraKey;

  static constexpr int32_t kMaxHandlers = 16;
  static constexpr int32_t kHelpLines = 3;
  static constexpr int32_t kHelpLineBytes = 40;
  static constexpr int32_t kCaptionBytes = 40;
  static constexpr int32_t kMessageLines = 7;
  static constexpr int32_t kMessageLineBytes = 65;  // 64 bytes of text and the zero
  // Sprite group 13 belongs to the edit screens; its four sprite sets are
  // 2275, 2277, 2279 and 2281 in set slots 0 to 3.
  static constexpr int32_t kSpriteGroup = 13;
  static constexpr int32_t kFirstSpriteSet = 2275;
  static constexpr int32_t kSpriteSets = 4;
  static constexpr int32_t kSpriteIds = 230;  // ids 0..229 of the group
  // Song sources of the preview (songSource).
  enum SongSource : int32_t { kSongUserMp3 = 0, kSongGame = 1, kSongExtra = 2 };
  // Footer counter of the help panel (helpCounterMode).
  enum HelpCounter : int32_t { kCounterNone = 0, kCounterBudget = 1, kCounterEvents = 2 };
  // The exit choice a screen leaves for the mode function (exitCode).
  enum ExitCode : int32_t {
    kExitNone = 0,
    kExitToHub = 1,
    kExitPlaySetup = 2,     // the setup screen's first play entry
    kExitPreviewSetup = 3,  // the setup screen's second play entry
    kExitTestPlay = 4,
    kExitRecording = 5,
  };

  // Everything cleared, the projections built; the game data constructs it
  // (AllocEditObjects) and EditSessionLoad sets it up.
  CKruEditSession();
  ~CKruEditSession();
  CKruEditSession(const CKruEditSession&) = delete;
  CKruEditSession& operator=(const CKruEditSession&) = delete;

  // --- Handlers ------------------------------------------------------------
  // Appends at position count (at most kMaxHandlers; further ones are
  // dropped).
  void AddHandler(Handler handler);
  // Empties the list.
  void ClearHandlers();
  void SetHandlerObject(CKruEditSession* object) { handlerObject = object; }
  CKruEditSession* GetHandlerObject() const { return handlerObject; }
  // Calls each non-empty handler in order on the handler object; once a
  // handler has set the stop byte, the byte is cleared and no further
  // handler runs this frame.
  void RunHandlers();
  // The handler loop ends after the running handler.
  void StopHandlers() { stopHandlers = 1; }

  // --- Screens ---------------------------------------------------------------
  // parameter := parameter, previous := current, current := id.
  void SetScreen(int32_t id, int32_t parameter);
  // The session's own state back to its start (see the fields).
  void ResetState();
  // Once a frame: stores the times, runs the handlers and the stage work;
  // answers exitCode (0 while the player stays).
  int32_t Update(float frameTime, int64_t absoluteTime);

  // --- Leaving ---------------------------------------------------------------
  // Tears edit mode down and books the play time; FreeEditObjects calls it.
  void Leave();
  // Releases the play scene and the singers; the session forgets the edit.
  void Teardown();

  // --- Accessors the screens use ----------------------------------------------
  play::CPlayScene* GetPlayScene() const { return playScene; }
  CKruEditData* GetEdit() const { return edit; }
  // The play scene's prop manager; null without a scene.
  stage::CPropManager* GetPropManager() const;
  // The play scene has loaded its resources.
  bool IsSceneLoaded() const;
  // Copies `n` bytes (at most kCaptionBytes) of `text` into the caption.
  void SetCaption(const char* text, int32_t n);
  // The render layers take the session's near projection.
  void RestoreProjection();

  // --- Window input (a handler) -------------------------------------------------
  // A window never takes input in the frame it appears: while the armed
  // byte is 0 this only arms it; otherwise the UI windows take the pad and
  // each existing window slot's selected item is kept.
  void HandleWindowInput();

  // --- The edit setup screen, its new-edit wizard, the song page and the
  // shared setup page routines (game/edit/setup) ---------------------------
  // The first screen of edit mode, a handler: a polled state machine on
  // screenStep -1..9 (EditSetupStep, game/edit/setup/EditSetupSteps.h): the
  // first-visit notice, a new empty edit behind a white fade, the top menu,
  // the quit question and the new-edit wizard.
  void EditSetupScreen();
  // Step 3 and step 6, on screenTarget.
  void EditTopMenu();
  void NewEditWizard();
  // The setup screen's quit question (step 4), on screenTarget from 0: yes
  // fades to white and ends edit mode (exitCode 1), no goes back to the top
  // menu.
  void ConfirmQuit();
  // The song choice page, on pageStep: 0 while it runs, -1 after a cancel;
  // after a decision 0 from the setup screen (it has set the wizard's next
  // page itself), in modify mode 2 for an MP3 file and 1 for another song.
  int32_t UpdateSongPage();
  // What the song page decided, apart from the windows that showed it.
  struct SongChoice {
    int32_t source;              // SongSource
    int32_t song;                // a game song's id
    const char* name;            // the song's or file's name (game text)
    const char* mp3Title;        // the MP3 file's title, at most 40 bytes read
    const EditExtraSong* extra;  // an extra song's record; null: not found
  };
  // Writes the choice into the edit: source, song, tempo map, length and,
  // for a new edit, the title. False (nothing changed) for an extra song
  // without a record.
  bool ApplySongChoice(const SongChoice& choice);
  // The song page's preview key on the highlighted row of the base list.
  void ToggleSongPreview(int32_t column, int32_t row);
  // Why the resource loader runs: 0 a new edit, 1 edit a saved edit, 2 play
  // it, 3 play it the second way.
  int32_t loadPurpose = 0;
  // --- Stored edits and the predecessor's edits (game/edit/setup/EditLoadPage*,
  // EditCheckPage*, EditImportPage*) -------------------------------------------
  // Step 8 for editing or playing a stored edit (loadPurpose 1 to 3): loads
  // a stored edit over the working edit, kept in chartBackup until the
  // stored chart has passed its check (a failed or cancelled load leaves the
  // edit as it was, a failure is told), then the song page (step 7) with
  // loadPurpose kept. Answers the save utility's last result class.
  int32_t UpdateEditLoadPage();
  // Step 9: loads a stored edit, lists the extra-content items it uses that
  // the stick no longer holds, then the top menu.
  void UpdateExtraCheckPage();
  // Step 5: imports an edit of the predecessor title into the working edit
  // and offers to save it, then the song page (step 7).
  void EditImportPage();
  // The save object of the page that runs (load, check, the import's save).
  CKruEditSave* setupSave = nullptr;
  // The import's predecessor save object and record, while they live.
  CKr1EditSave* kr1Save = nullptr;
  Kr1EditRecord* kr1Record = nullptr;
  // The check's report (EditCheckReport.h) and its count of missing items.
  EditCheckReport* checkReport = nullptr;
  int32_t checkMissing = 0;
  // The message a page shows before it goes on (a text id, -1 none).
  int32_t pageNotice = -1;
  // The setup pages' step word, cleared at every hand-over.
  int32_t pageResult = 0;
  // The top menu: the choice carried out once its window closed, the cursor
  // row and the row selected when it opens again.
  int32_t topMenuChoice = 0;
  int32_t topMenuRow = 0;
  int32_t topMenuMemory = 0;
  // The song page: the row whose preview plays (-1 none), which notice
  // banner is up (0 the page's, 1 id 3, 2 id 13, -1 the folder's), whether
  // the folder banner was shown since the folder was entered, and the
  // banner set the tempo page shows last (-1: anew).
  int32_t songPreviewRow = -1;
  int32_t songNoticeState = 0;
  uint8_t folderBannerShown = 0;
  int32_t bannerMemo = -1;
  // --- Shared setup page routines ---
  // Extra-content kinds of the setup pages (ExtraKind, EditSetupShared.h).
  // One frame of the extra-content scan dialog of a page in its scan step:
  // 0 while it runs, 1 in the frame the page opens its extra-content list
  // (the banner is up, the dim gone). A scan that finds nothing leads
  // through the failure message to RemoveExtraEntries, which sends the page
  // back to pageStep 1.
  int32_t RunExtraScan(int32_t kind);
  // One frame of the failure message after a page found an entry missing.
  void ShowExtraFailure(int32_t kind);
  // On CIRCLE: every extra-content entry of the kind leaves the edit (the
  // slots compacted, their events renumbered); the page rebuilds.
  void RemoveExtraEntries(int32_t kind);
  void ShowExtraListBanner(int32_t kind);
  // The camera of the setup pages: the session's far projection, a fixed
  // eye and target.
  void SetupCameraView();
  // The scan dialog's sub-step (0 while none runs), the resource pages'
  // per-singer preview-loaded bytes, their last row, and the singer page's
  // module on entry.
  int32_t extraSubStep = 0;
  uint8_t previewLoaded[2] = {};
  int32_t lastRow = 0;
  int32_t moduleOnEntry = 0;

  // --- The setup pages: tempo, singer modules, resource slots and hit
  // sounds (game/edit/setup/EditTempoPage*, EditModulePage*, EditSlotPage*,
  // EditHitSoundPage*) --------------------------------------------------------
  // Each page is a polled state machine on pageStep that answers 0 while it
  // runs, 1 when the player finished it and a negative count after a cancel
  // (the wizard adds the answer to its page; the tool menu ends the page on
  // any answer but 0).
  int32_t UpdateTempoPage();
  // Singer slot 0 or 1; a cancel answers slot - 2 after a game or
  // extra-content song, -1 after an MP3 file.
  int32_t UpdateSingerPage(int32_t slot);
  int32_t UpdateMotionPage();
  int32_t UpdateHandItemPage();
  int32_t UpdateStagePage();
  int32_t UpdateEffectPage();
  // The four resource slot pages are one family: page EditSlotPage.
  int32_t RunSlotPage(int32_t page);
  int32_t UpdateHitSoundPage();
  // The pages run from the tool menu (modify mode) rather than the wizard.
  bool IsModifyMode() const { return currentScreen != 0; }
  // The title path of setup page `label` (a text id): from the tool menu
  // its label after the tool menu's and the setup pages', in the wizard
  // after the new edit's.
  void SetSetupPagePath(int32_t label);
  // The stick turns the previewed singer (SELECT faces it forward again).
  void TurnSinger();
  EditTempoPageState tempoPage;
  EditModulePageState modulePage;
  EditSlotPageState slotPage;
  EditHitSoundPageState hitSoundPage;

  // --- Shared screen parts ------------------------------------------------------
  // Empties the notice banner, starts it, queues every id but -1 in order
  // and slides the first in.
  void ShowNoticeBanner(std::initializer_list<int32_t> ids);
  void HideNoticeBanner();
  // Window `window` as a type-0 side list at x 7, 12 columns: with a title
  // at y 86 with 6 rows, without at y 61 with 7 rows; item 0 selected. The
  // caller adds the items and shows it.
  void OpenSideList(int32_t window, const char* title);
  // Modal windows in UI window slot 0, called once a frame with the same
  // arguments until they answer: 0 while open; ShowMessage then 1, the
  // questions 1 (CIRCLE) or -1 (CROSS). At most 7 lines of 64 bytes.
  int32_t ShowMessage(std::initializer_list<const char*> lines);
  int32_t AskYesNo(int32_t windowType, std::initializer_list<const char*> lines);
  int32_t AskYesNoWith(int32_t windowType, int32_t bannerA, int32_t bannerB, std::initializer_list<const char*> lines);
  // Both pending-cost words -1.
  void ClearCapacityPreview() { pendingCost[0] = pendingCost[1] = -1; }
  void SetPendingCostFreed(int32_t cost) { pendingCost[0] = cost; }
  void SetPendingCostUsed(int32_t cost) { pendingCost[1] = cost; }
  // The camera of the current stage, or the edit's own view.
  void ShowStageCamera();
  // The scene camera between two keys, t from 0 to 1.
  void BlendCameraKeys(const CameraKey& a, const CameraKey& b, float t);
  // The stage behind the edit screens, once a frame.
  void UpdateStage();
  // The title path and the footer counter of the help panel.
  void DrawFooter();
  // The title path shown or hidden.
  void DrawTitlePath(bool on);
  // Where the title path's tabs stand for the labels set now.
  edit::TitlePathLayout LayOutTitlePath() const;
  // The title path's three labels, each at most 40 bytes (a null second or
  // third label is an empty one).
  void SetHelpText(const char* label1, const char* label2, const char* label3);
  // The help line's text with the help panel's frame (sprite 14), or
  // neither.
  void ShowHelpPanel(const char* text);
  void HideHelpPanel();
  void SetHelpCounterMode(int32_t mode) { helpCounterMode = mode; }
  // The pulsing loading text at x; its timer runs on by the frame time and
  // the request byte (loadingText) is cleared.
  void DrawLoadingText(float x, float frameTimeNow);
  // The per-frame work after the handlers.
  void FrameUpdate();

  // --- The edit's stage at the cursor (EditSessionStage.cpp) ---------------
  // The singers' root attachments (CKruEditData::ApplySingerRoots): with
  // `takeGiven` 0 the edit's module-proportions flag decides.
  void ApplySingerRoots(bool proportions, bool takeGiven);
  // Brings the stage up to the events in effect at the cursor: singer 0,
  // singer 1, stage set, camera, stage effect and singer moves, each by its
  // flag. Values the cache already holds are not applied again; the
  // singers' on/off state, the camera and the moves always are. The camera
  // goes through the edit's camera placer, the session's BlendCameraKeys
  // unless the edit has one.
  void ApplyEventsAtCursor(bool singer0, bool singer1, bool stageSet, bool camera, bool effect, bool moves);
  // The applied-value cache emptied (nothing applied yet), motions blend,
  // the proximity check on.
  void ResetPlayback();
  // What ApplyEventsAtCursor applied last; -1 (-1.0) for nothing yet.
  struct AppliedSinger {
    int32_t on = -1;
    int32_t motionSlot = -1;
    float motionSpeed = -1.0f;
    float motionStart = -1.0f;
    int32_t expression = -1;
    int32_t mouth = -1;
    int32_t handItem = -1;
    int32_t shown = -1;
    int32_t autoFace = -1;
    int32_t eyePreset = -1;
    int32_t extraModel = -1;
  };
  struct AppliedCache {
    uint8_t blendMotions = 1;
    AppliedSinger singers[2];
    int32_t stageSet = -1;
    int32_t effectSlot = -1;
    int32_t effectSpeed = -1;  // thousandths
  };
  AppliedCache applied;
  // Whether the singers hide when the camera comes close.
  uint8_t proximityCheck = 1;
  // --- The singer action menu (game/edit/singer): it switches the check
  // off while it is open, because its own update runs the proximity.
  void SetSingerProximityCheck(bool on) { proximityCheck = on ? 1 : 0; }

  // --- The record ------------------------------------------------------------
  // 1. Handler list.
  int32_t handlerCount = 0;
  CKruEditSession* handlerObject = nullptr;
  Handler handlers[kMaxHandlers] = {};
  uint8_t stopHandlers = 0;
  // 2-4. Play scene, edit, submenus.
  play::CPlayScene* playScene = nullptr;
  CKruEditData* edit = nullptr;
  CEditNoteMenu* noteMenu = nullptr;
  CEditMeasureMenu* measureMenu = nullptr;
  CEditCameraMenu* cameraMenu = nullptr;
  CEditCharaMenu* charaMenu = nullptr;
  // 5. The edit's extra-content song as loaded.
  EditExtraSong musicRecord{};
  // 6. The chart held while another edit is loaded over it.
  EditChart* chartBackup = nullptr;
  // 7. This frame's times.
  float frameTime = 0.0f;
  int64_t absoluteTime = 0;  // ns
  // 8. Screen ids.
  int32_t currentScreen = -1;
  int32_t previousScreen = -1;
  int32_t screenParameter = -1;
  // 9. The exit choice (ExitCode).
  int32_t exitCode = kExitNone;
  // 10. Help lines (double-byte text) and the caption.
  char helpLines[kHelpLines][kHelpLineBytes] = {};
  char caption[kCaptionBytes] = {};
  // 11. The music selector.
  CMusicSelector musicSelector;
  // 12. Song choice and preview.
  int32_t songOnEntry = 0;
  int32_t songSoundId = 0;
  int32_t songSource = kSongUserMp3;
  uint8_t previewPlaying = 0;
  float previewMarkTime = 0.0f;  // the song page's refresh mark (s)
  struct DeferredStart {
    uint8_t pending = 0;
    float startTime = 0.0f;  // s, negative while waiting
    int32_t soundId = 0;
    uint8_t flag = 0;
    float length = -1.0f;  // s, -1 to the end
  } deferredStart;
  // 13. Near and far projections.
  Gap::Math::igMatrix44f nearProjection;
  Gap::Math::igMatrix44f farProjection;
  // 14. Pending event cost {freed, used} (-1 none) and the footer counter.
  int32_t pendingCost[2] = {-1, -1};
  int32_t helpCounterMode = kCounterNone;
  // 15. Screen steps. EditSessionLoad runs its steps 0..11 in screenStep and
  // leaves there the step the setup screen starts at (-1 or 1).
  int32_t screenWord = 0;
  int32_t screenStep = 0;
  int32_t screenWords[2] = {};
  int32_t spriteSetIndex = 0;
  int32_t screenTarget = 0;
  int32_t pageStep = 0;
  // 16.
  uint8_t inputArmed = 1;
  uint8_t loadingText = 0;
  float loadingTimer = 0.0f;  // s, wraps by 10 above 10
  // 17. Message window.
  int32_t messageStep = 0;
  char messageLines[kMessageLines][kMessageLineBytes] = {};
  int32_t messageResult = 0;
  // 18.
  uint8_t musicError = 0;
  int32_t windowSelection[2] = {};
  // 19. Microseconds of local time when the session was loaded afresh.
  int64_t startStamp = 0;
  // 20. Camera records.
  CameraKey cameras[3] = {};

  // --- The main edit screen, its grid and the measure bar (game/edit/screens)
  // Submenus the screen reopens after a test play (resumeMenu).
  enum ResumeMenu : int32_t {
    kResumeGrid = 0,
    kResumeMeasure = 1,
    kResumeNotes = 2,
    kResumeCamera = 3,
    kResumeSinger = 4
  };
  // The rows of the clipboard (clipboardRow): grid rows 1 to 3.
  enum ClipboardRow : int32_t { kCopiedNotes = 0, kCopiedSinger = 1, kCopiedStage = 2 };
  // The screen, a handler: a polled state machine on screenStep.
  void EditMainScreen();
  // The play menu: -1 while it runs, then once the choice: 0 from the
  // start, 1 from one measure before the cursor, 2 cancelled.
  int32_t ShowPlayMenu();
  // The play menu's decision on item `item` in row `row`: remembers them for
  // the cursor's case (measure 0 or not), turns notes off for the watch
  // items, and answers the choice.
  int32_t DecidePlayMenu(int32_t item, int32_t row);
  // An MP3 song's title longer than 37 bytes ends after the whole
  // characters up to byte 34 with an ellipsis.
  static void FitMp3Title(char* title);
  // Prepares a test play and ends the screen loop with exitCode 4.
  void StartTestPlay(int32_t resume, int32_t fromBeforeCursor);
  // The song's last measure: m capped by a game or extra-content song's
  // length, at most 599.
  void SetEndMeasure(int32_t measure);
  // The edit's song length in measures: its last measure.
  int32_t GetSongLength() const;
  // The last measure the edit's song allows an end at: a game song's length
  // from the game-song table, an extra-content song's from the edit's
  // extra-song record; 599 for the player's MP3 file.
  int32_t SongMeasureLimit() const;
  // The cursor measure one back with L or on with R (auto-repeat), within
  // measureFloor..599; sound 2 by the flags. 1 when it moved.
  int32_t StepCursorMeasure(int32_t backSound, int32_t forwardSound);
  // Copies the cursor measure's events of a row (1 notes, 2 singer, 3
  // stage) into the clipboard records, emptied first; true when any.
  bool CopyMeasureRow(int32_t row);
  // Pastes the clipboard records into the cursor measure, slot by slot;
  // true when anything was put.
  bool PasteMeasureRow(int32_t row);
  // Whether the cursor measure's row may be cleared (sets clearsBonusStart
  // for a notes row in which the bonus section begins), and the clear.
  bool CanClearMeasureRow(int32_t row);
  void ClearMeasureRow(int32_t row);
  // The grid's movement keys of this frame (first match wins): LEFT and
  // RIGHT move the column, UP and DOWN the row (through the end line 4, or
  // within rows 0..3 in copy mode), L and R the view by ten; else the face
  // button pressed (GridKey). kGridMoved after a movement key.
  enum GridKey : int32_t {
    kGridNoKey = 0,
    kGridMoved,
    kGridStart,
    kGridSelect,
    kGridCircle,
    kGridTriangle,
    kGridSquare,
    kGridCross
  };
  int32_t ReadGridInput(bool copyMode);
  // CIRCLE on the end line: the song ends at the cursor measure. Answers the
  // sound: 5 refused (measure 0, or after a song's last measure), else 3.
  int32_t SetEndMeasureAtCursor();
  // Copy mode's SQUARE, CIRCLE and TRIANGLE on the cursor row; each answers
  // its sound (5 refused, 3 done). The clear only opens its confirmation.
  int32_t CopyGridRow();
  int32_t PasteGridRow();
  int32_t AskClearGridRow();
  // The steps of the screen that read the pad each frame.
  void RunGridStep();
  void RunCopyStep();
  void RunOverviewStep();
  // Grid display.
  void CreateGridSprites();
  static void FreeGridSprites();
  int32_t OpenGrid(bool withEndLine);
  int32_t CloseGrid(bool withEndLine);
  static bool IsGridIdle();
  void UpdateGrid();
  void PrintMeasureNumbers();
  void DrawGridCells();
  void ColourMeasureNumbers(int32_t mode);
  void DrawSongLengthBars(int32_t mode);
  void DrawSongOverview();
  bool IsChangePointMeasure(int32_t measure) const;
  // The screen's record.
  int32_t gridColumn = 0;
  int32_t gridFirstMeasure = 0;
  int32_t gridRow = 0;
  int32_t shownColumn = 0;
  int32_t shownFirstMeasure = 0;
  int32_t shownRow = 0;
  int32_t gridAnimStep = 0;
  uint8_t clipboardFull = 0;
  int32_t clipboardRow = 0;
  int32_t clipboardMeasure = 0;
  uint8_t clearsBonusStart = 0;
  int32_t resumeMenu = kResumeGrid;
  int32_t playMenuStep = 0;
  int32_t playMenuChoice = 0;
  // {selected item, cursor row}: [0] while the cursor is measure 0, [1]
  // for any other measure.
  int32_t playMenuMemory[2][2] = {};
  uint8_t gridShownOnce = 0;
  // The lowest measure the measure bar steps back to (0 or 1).
  uint8_t measureFloor = 0;
  // The session's title buffer a test play shows.
  char playTitle[kEditNameBytes + 1] = {};
  // The note pattern page's choice (0..31) and its request that the
  // resource loader write it (ApplyNotePattern, which clears it).
  int32_t notePattern = 0;
  uint8_t reloadPending = 0;
  // Replaces every note of the edit by the chosen pattern's two notes in
  // each measure from 1 to the last, none before slot 8; the cursor goes
  // back to the pattern page's entry measure (or stays, without a page).
  void ApplyNotePattern();

  // --- The event deletion page and the note pattern page of the tool menu
  // (game/edit/screens/EditDeletePage*.cpp, game/edit/setup/EditNotePatternPage*.cpp)
  // The deletion page, run by the tool menu with screenTarget -2: deletes
  // whole families of events from the edit (everything, notes, chosen
  // singer or stage kinds, colour marks) after a confirmation; 1 once the
  // player leaves it.
  int32_t RunEventDeletionPage();
  // The page's delete step: the flagged kinds out of the edit (slot 0 keeps
  // their defaults), the colour marks too after "everything" or "colour
  // marks".
  void DeleteChosenEvents();
  // What the deletion page deletes: the first list's choice (DeleteChoice,
  // EditDeletePage.h), one flag per event kind, the singer choice (-1 both,
  // 0 first, 1 second) and the step a declined confirmation returns to.
  int32_t deleteChoice = 0;
  uint8_t deleteKinds[kEditEventKinds] = {};
  int32_t deleteSinger = -1;
  int32_t deleteBackStep = -2;
  // Item and row of the singer-choice or stage list and of the singer-kind
  // list.
  int32_t subMemory = 0;
  int32_t subMemoryRow = 0;
  int32_t singerKindMemory = 0;
  int32_t singerKindMemoryRow = 0;
  // The note pattern page, on pageStep from 0: 0 while the player chooses,
  // 1 after a decision (notePattern holds the pattern, reloadPending is
  // set), -1 after a cancel (the edit untouched).
  int32_t UpdateNotePatternPage();
  // The pattern's mirrors (left to right, top to bottom), the cursor
  // measure when the page opened (-1: no page since), and the two notes of
  // the pattern shown.
  uint8_t patternMirrorX = 0;
  uint8_t patternMirrorY = 0;
  int32_t patternEntryMeasure = -1;
  NoteRecord patternNotes[2] = {};

  // --- Song preview and the extra song's record (CKruEditSessionPreview.cpp,
  // CKruEditSessionMusicRecord.cpp) -------------------------------------------
  // What a preview from absolute slot `startSlot` for `span` slots (to the
  // end when negative) plays, by songSource: the music kind and sound id,
  // start and length in seconds (length -1 to the end), whether the sound
  // id addresses the extra-content archive, and whether the start must
  // wait (an MP3 file whose negative preroll puts the start before the
  // file's beginning; startTime is then the negative wait).
  struct PreviewStart {
    int32_t kind;
    int32_t soundId;
    float startTime;
    float length;
    bool extraArchive;
    bool deferred;
  };
  PreviewStart PlanPreviewMusic(int32_t startSlot, int32_t span) const;
  // Plays the edit's music at full music volume as planned above; a
  // deferred start is left to the per-frame update (deferredStart).
  void PlayPreviewMusic(int32_t startSlot, uint8_t flag, int32_t span);
  // Both preview flags cleared (playing, deferred start) and the music
  // stopped.
  void StopPreviewMusic();
  // The session's copy of an extra song's record: item number, the 37 bytes
  // of its name, its length and its tempo and signature pairs.
  void CopyMusicRecord(const EditExtraSong& record);
  // The extra song of `record` becomes the edit's song (id -2, no tempo or
  // signature changes, 120 BPM and 4/4 from measure 0). Mode 0 also takes
  // its name as caption and title and its length; mode 1 keeps the edit's
  // title and length (capped by the song).
  void UseMusicRecord(const EditExtraSong& record, int32_t mode);
  // One step a frame of making the player's MP3 file ready for the edit's
  // tempo map: 1 once done (the MP3 player's status then tells how it went).
  int32_t PrepareEditMusic();
  EditMusicPreparation musicPreparation;

  // --- Save, load and naming page (game/edit/screens/EditSave*.cpp) ---------
  // The page, run by the tool menu with screenTarget -2: 1 once the player
  // leaves it. Its actions, each on pageStep: 1 when finished. A save or
  // load that fails (not a cancel) leaves actionFailure for the page, which
  // tells the player before the list opens again.
  int32_t RunSavePage();
  int32_t SaveEdit();
  int32_t LoadEdit();
  int32_t RunDeleteList();
  int32_t EnterTitle();
  int32_t EnterSecondText();
  enum ActionFailure : int32_t {
    kActionOk = 0,
    kSaveFailed = 1,
    kLoadFailed = 2,       // the edit is as it was
    kLoadNoBackup = 3,     // refused: no memory to keep the edit while loading
    kLoadBrokenChart = 4,  // the stored chart failed its check
  };
  int32_t actionFailure = kActionOk;
  // Values the stored chart's check reset on the last load.
  int32_t loadRepairs = 0;
  CKruEditSave* saveObject = nullptr;
  CTovPspOsk* keyboard = nullptr;
  // Shared with the tool menu: the action chosen last (and its list's
  // cursor row) and the tool item taken.
  int32_t pageMemory = 0;
  int32_t pageMemoryRow = 0;
  int32_t toolChoice = 0;

  // --- The edit tool menu and its own pages: setup pages, singer
  // proportions, MP3 timing, mouth movement (game/edit/screens/EditToolMenu*,
  // EditMp3TimingPage*, EditMouthPage*) ------------------------------------
  // The menu START opens on the grid, a handler on screenStep (ToolStep,
  // EditToolMenu.h). It leaves to the main screen (through the resource
  // loader when the stage must be refreshed), to the setup screen, or out
  // of edit mode (exitCode 1).
  void EditToolMenu();
  void OpenToolMenu();
  void UpdateToolMenu();
  void StartToolAction();
  // The main screen's hand-over once its grid has closed: the stage hidden,
  // the menu installed at its first item.
  void InstallToolMenu();
  // The two yes/no confirmations on screenTarget (-2 to start): 0 while
  // open, 1 yes, -1 no.
  int32_t ConfirmLeave();
  int32_t ConfirmBackToSetup();
  // The tool pages, each 1 once closed (the menu opens again).
  int32_t RunSetupPagesPage();
  int32_t RunProportionsPage();
  void RunNotePatternStep();
  int32_t RunMp3TimingPage();
  int32_t RunMouthMovementPage();
  // Mouth shapes along the first text line at or after `slot`; the slot
  // after it, or -1 once the search passed the last slot.
  int32_t GenerateMouthForNextLine(int32_t slot);
  int32_t toolMemory = -1;
  int32_t toolMemoryRow = 0;
  int32_t toolHighlight = 0;
  // The setup pages' list: its step, the page chosen, the MP3 tempo choice.
  int32_t setupPageStep = 0;
  int32_t setupPage = 0;
  // The note pattern warning answered yes: the pattern page runs.
  uint8_t patternPageActive = 0;
  uint8_t patternAnswer = 0;
  // The MP3 timing page: its step (-2 set-up, 0 editing, 1 confirm, 2 and 3
  // storing, -1 cancelled), the digit, the offset (ms), the music heard.
  int32_t mp3PageStep = 0;
  int32_t offsetDigit = 0;
  int32_t offsetMs = 0;
  uint8_t mp3Playing = 0;
  float mp3Time = 0.0f;  // s
  uint8_t mp3PageFirstFrame = 0;
  // The mouth movement page: 0 first singer, 1 second, 2 both; the slot the
  // next text line is searched from (-1 done).
  int32_t mouthTarget = 0;
  int32_t mouthScanSlot = -1;

  // --- The edit resource loader (game/edit/screens/EditResourceLoader.cpp) --
  // A handler installed alone with screenTarget -5 (its step): checks a
  // player's MP3 song, loads what the edit names, repairs the edit when
  // extra content has gone (and says so), warms the stage sets up and
  // installs the next screen by loadPurpose.
  void EditResourceLoader();
  // One stage slot a frame: 1 after the twentieth.
  int32_t WarmUpStageSlots();
  // The handler list becomes `screen` and the window input; the loop stops.
  void InstallScreen(Handler screen);
  void LeaveResourceLoader(bool toWizard);
  uint8_t resourcesRepaired = 0;
  // The step a load goes on with when a repair found nothing to take out.
  int32_t repairResume = 0;
  int32_t stageWarmSlot = 0;
  uint8_t fromToolMenu = 0;
  // What the edit's kept camera gets once loaded.
  CameraKey savedCamera{{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

  // --- Real-time recording (game/edit/session/EditRecord*.cpp) --------------
  // A recording plays the edit as play type 9 while the player presses
  // along: note recording puts notes at the slots played, mark recording
  // colours them. A menu starts one with SetRecordingKind, then
  // StartRecordPlay; the play scene runs the recorder through the edit's
  // recorder hook (CKruEditData::SetRecorder) every frame.
  enum RecordKind : int32_t { kRecordNotes = 0, kRecordMarks = 1 };
  static constexpr int32_t kRecordLanes = 18;
  static constexpr int32_t kNoRecordButton = 13;
  static constexpr int32_t kNoRecordType = 12;
  // A flying mark: lane -1 when free, x -1 when placed nowhere.
  struct RecordMark {
    int32_t lane = -1;
    int32_t sprite = -1;
    int32_t slot = -1;
    float x = -1.0f;
    int32_t type = kNoRecordType;  // note type, or mark colour
  };
  void SetRecordingKind(int32_t kind) { recordKind = kind; }
  // Like StartTestPlay with exitCode 5: the play starts at measure 0, or
  // one measure before the cursor with `fromCursor` (not on measure 0), and
  // the recording of recordKind is prepared.
  void StartRecordPlay(int32_t resume, int32_t fromCursor);
  // Sprites, title path, help counter; note recording removes the notes
  // from the first recorded measure on (at least measure 1), mark recording
  // the colour marks (from the cursor measure, or all).
  void PrepareNoteRecording();
  void PrepareMarkRecording();
  // The recorder's state back to its start, the first measure that takes
  // input, the note size and the capacity preview.
  void ResetRecording();
  void CreateRecordSprites();
  // Deletes sprites 32 to 102 of the group.
  static void FreeRecordSprites();
  // One frame at `musicTime` (s): the measure being played into `measure`.
  void RecordNotesFrame(int32_t* measure, float musicTime, float frameTimeNow);
  void RecordMarksFrame(int32_t* measure, float musicTime, float frameTimeNow);
  // The frame's parts, with tempo `tempo` (BPM), the music time, measure m,
  // slot s within it and absolute slot a.
  void UpdateLane(int32_t tempo, float musicTime, float frameTimeNow, int32_t a);
  void MoveNoteMarks(int32_t tempo, float musicTime, float frameTimeNow, int32_t a);
  void MoveColourMarks(int32_t tempo, float musicTime, float frameTimeNow, int32_t a);
  // Both: the records in use fly on; one past the lane's end is freed (its
  // type word `freeType`) and hidden.
  void MoveRecordMarks(RecordMark (&records)[kRecordLanes], int32_t freeType, int32_t tempo, float musicTime,
                       float frameTimeNow, int32_t a);
  // The sound the frame's presses make (hit sound, 5 refused), played and
  // answered; -1 for none.
  int32_t RecordNoteSounds();
  void RecordNoteInput(int32_t m, int32_t s, int32_t a);
  void RecordMarkInput(int32_t m, int32_t s, int32_t a);
  // The first free record placed on the lane nearest the hit line (or the
  // next lane when another record holds it) at slot a: its index, -1 when
  // all are in use.
  int32_t FindFreeNoteRecord(int32_t a);
  int32_t FindFreeMarkRecord(int32_t a);
  // Whether a used record lies at slot a or later, or right of the hit
  // line: one record a slot.
  static bool RecordsBlockSlot(const RecordMark (&records)[kRecordLanes], int32_t a);
  // The recording-input flag of the play scene's script player.
  void SetRecordingInput(bool on);
  int32_t recordKind = kRecordNotes;
  uint8_t recordFromCursor = 0;
  int32_t firstRecordMeasure = 0;
  int32_t laneNext = 0;
  uint8_t lanePending = 0;
  uint8_t laneActive[kRecordLanes] = {};
  float laneX[kRecordLanes] = {};
  int32_t laneLastSlot = 0;
  int32_t recordLastSlot = 0;
  int32_t heldButton = kNoRecordButton;
  int32_t currentType = kNoRecordType;
  int32_t holdStartSlot = 0;
  int32_t holdLength = 0;
  uint8_t owesRecord = 0;
  int32_t noteWords = 0;
  RecordMark noteRecords[kRecordLanes] = {};
  RecordMark markRecords[kRecordLanes] = {};

  // --- The note menu (game/edit/menus) ------------------------------------
  // The note menu's record lives in the session; the loader points
  // noteMenu at it and sets it up.
  CEditNoteMenu noteMenuRecord;

 private:
  // The message windows' common steps; `question` for the two questions.
  int32_t RunMessageWindow(int32_t windowType, bool question, int32_t bannerA, int32_t bannerB,
                           std::initializer_list<const char*> lines);
};

// The staged loader of a fresh session, one step per call in the session's
// screenStep (twelve steps, 0 to 11): 0 while loading, 1 once done, with the
// setup screen's first step (-1 on the first visit, else 1) in screenStep.
// -1 when the game pool cannot hold the play scene: the session cannot be
// used and the caller frees it.
int32_t EditSessionLoad(CKruEditSession* session, CKruEditData* edit);
