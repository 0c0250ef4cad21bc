// The tempo and measure settings menu: the edit screen's component that
// edits what belongs to a measure rather than to its events: the tempo and
// time signature from the cursor measure on, the slot colour marks, and
// the start of a mark recording. It lives in the session for the whole of
// edit mode (made the first time the player opens it); the main edit
// screen calls Update once a frame while it is open and takes the screen
// back when it answers 1.
//
// Tempo and signature belong to the player's own MP3 song only: a game or
// extra-content song fixes both, so they show greyed and are refused.
// Signatures offered are indices 1..3 (2/4 to 4/4).
#pragma once

#include <cstdint>

class CEditNoteMenu;
class CEditScrollList;
class CKruEditData;
class CKruEditSession;
namespace play {
class CPlayScene;
}  // namespace play

class CEditMeasureMenu {
 public:
  enum State : int32_t {
    kOpenFresh = 0,  // open on the top page's first item
    kOpenKept = 1,   // open with the top page's item kept (after a recording)
    kTopOpen = 2,
    kTop = 3,
    kTempoOpen = 4,
    kTempo = 5,
    kTempoQuestion = 6,
    kMarksOpen = 7,
    kMarks = 8,
    kRecordListOpen = 9,
    kRecordList = 10,
    kRecordQuestion = 11,
    kRetime = 12,
    kClose = 13,
    // The scroll list found no memory: the player is told, and the menu
    // closes without having opened.
    kRefused = 14,
  };
  // Top page items.
  enum TopItem : int32_t { kItemTempo = 0, kItemMarks = 1, kItemRecord = 2 };
  // Tempo page items.
  enum TempoItem : int32_t { kItemBpm = 0, kItemSignature = 1, kItemOk = 2 };

  static constexpr int32_t kMinTempo = 60;
  static constexpr int32_t kMaxTempo = 300;
  static constexpr int32_t kMinSignature = 1;  // 2/4
  static constexpr int32_t kMaxSignature = 3;  // 4/4
  static constexpr int32_t kMarkColours = 7;
  static constexpr int32_t kMetronomeBank = 2273;
  static constexpr int32_t kTextBytes = 32;

  // The menu from the game pool, set up for the session (null when the
  // pool is full); Release gives it back, closing it first when open.
  static CEditMeasureMenu* Create(CKruEditSession& session);
  static void Release(CEditMeasureMenu* menu);
  // The main edit screen's step: the session's menu (made on first use)
  // for one frame; 1 once it has closed. Without memory for the menu
  // itself the player is refused (sound 5) and told, and it answers 1 once
  // the message is read.
  static int32_t RunInSession(CKruEditSession& session, float frameTime);

  void Init(CKruEditSession* session, CKruEditData* edit, play::CPlayScene* scene, CEditNoteMenu* noteMenu);
  // Once a frame: 1 in the frame the menu closes.
  int32_t Update(float frameTime);

  // --- Rules (no sprites, sound or pad) ----------------------------------
  // A key on the tempo page's BPM or signature item: the values after it
  // and the sound it plays (-1 none). LEFT and RIGHT step within the
  // limits (sound 2 on a change, none at a limit); CIRCLE on either item
  // of a song that fixes its tempo is refused (5). Only the player's MP3
  // song may change anything.
  enum TempoKey : int32_t { kKeyNone = 0, kKeyLeft, kKeyRight, kKeyCircle };
  struct TempoEdit {
    int32_t tempo;
    int32_t signature;
    int32_t sound;
  };
  static TempoEdit DecideTempoKey(int32_t item, int32_t key, bool userSong, int32_t tempo, int32_t signature);
  // The arrows' frames: 47 on the side at its limit, else 46.
  struct ArrowFrames {
    int32_t tempoDown, tempoUp, signatureDown, signatureUp;
  };
  static ArrowFrames ArrowFramesFor(int32_t tempo, int32_t signature);
  // The slot cells shown and the crosses over the cells past the end, by a
  // signature index (0..3; others as 4/4): bit i of cells for slot i, bit
  // i of crosses for slot 4 + i.
  struct CellMask {
    uint8_t cells;
    uint8_t crosses;
  };
  static CellMask CellsFor(int32_t signature);
  // The marks page's slot cursor one slot back (-1) or on (+1), across
  // measures within 0..599; unchanged at either end.
  struct SlotPlace {
    int32_t measure;
    int32_t slot;
  };
  static SlotPlace StepMarkSlot(const CKruEditData& edit, SlotPlace from, int32_t direction);
  // The next colour of a slot mark: 0, 1, ..., 6, 0.
  static int32_t NextMark(int32_t mark) { return mark >= 0 && mark < kMarkColours - 1 ? mark + 1 : 0; }
  // Writes the edited values for measure `m` (tempo and signature from it
  // on; later change points of each list are dropped). Nothing for a song
  // that fixes its tempo.
  static void WriteTempo(CKruEditData& edit, bool userSong, int32_t m, int32_t tempo, int32_t signature);

  // --- The record -----------------------------------------------------------
  CKruEditSession* session = nullptr;
  CKruEditData* edit = nullptr;
  play::CPlayScene* playScene = nullptr;
  CEditNoteMenu* noteMenu = nullptr;  // kept, not used
  CEditScrollList* scrollList = nullptr;
  int32_t state = kOpenFresh;
  int32_t windowStep = 0;
  float frameTime = 0.0f;
  char tempoText[kTextBytes] = {};
  char signatureText[kTextBytes] = {};
  uint8_t bannerOnOk = 0;
  float blinkPhase = 0.0f;
  int32_t topSelection = 0;
  int32_t tempoInEffect = 0;
  int32_t signatureInEffect = 0;
  int32_t editedTempo = 0;
  int32_t editedSignature = 0;
  uint8_t askedFromOk = 0;
  uint8_t answerYes = 0;
  uint8_t stepForward = 0;  // the measure step that asked: 0 L, 1 R
  uint8_t musicPlaying = 0;
  int32_t reprimeStep = 0;
  float preroll = 0.0f;
  int32_t recordWindowStep = 0;
  uint8_t recordFromCursor = 0;
  uint8_t metronomeOn = 0;
  float metronomeTimer = 0.0f;
  float metronomePeriod = 0.0f;
  // The help panel's item last shown (-1: none yet), so the text and the
  // banner change only with the selection.
  int32_t shownItem = -1;
  // The marks page's slot cursor sprite's place last drawn (-1: none).
  int32_t shownSlot = -1;

 private:
  bool UserSong() const;
  // Opening and closing.
  void Open(bool keepSelection);
  void Close();
  void CreateSprites();
  static void DeleteSprites();
  void ShowCells(int32_t signature);
  void ShowMarks();
  void ReadTempoAtCursor();
  void FormatTexts();
  void ToggleMusic(int32_t fromSlot);
  void StopMusic();
  void ApplyStage();
  // L and R on the pages that show the measure bar: true when the frame
  // is handled (a question opened, or L refused on the recording list).
  bool StepMeasure();
  // Pages.
  // The title path of a page: the menu's title, its second line and the
  // page's name (a text id).
  void ShowPagePath(int32_t pageName);
  void OpenTopPage();
  void RunTopPage();
  void OpenTempoPage();
  void RunTempoPage();
  void RunMetronome();
  void AskTempo();
  void Retime();
  void OpenMarksPage();
  void RunMarksPage();
  void OpenRecordList();
  void RunRecordList();
  void AskRecording();
  void RunRefusal();
  void ShowTempoArrows(bool on);
  void ShowTopHelp(int32_t item);
  void ShowTempoHelp(int32_t item);
};
