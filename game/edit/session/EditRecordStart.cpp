// The start of a real-time recording: the play of the edit with exitCode 5,
// the recorder's sprites and state, and the hook through which the play
// scene runs it.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kSetSlot = 1;
// Sprites: the flying marks, the lane's background and frame, its
// segments and the hit line; everything from 32 to 102 goes with the
// recording.
constexpr int32_t kFirstMark = 32;
constexpr int32_t kLaneBackground = 50;
constexpr int32_t kLaneFrame = 51;
constexpr int32_t kFirstSegment = 52;
constexpr int32_t kHitLine = 70;
constexpr int32_t kLastRecordSprite = 102;
constexpr float kLaneScaleX = 1.01f;
constexpr float kSegmentStartX = 460.0f;
constexpr float kSegmentY = 160.0f;
// Frames of set slot 1.
constexpr int32_t kLaneFrameFrame = 26;
constexpr int32_t kLaneBackgroundFrame = 27;
constexpr int32_t kHitLineFrame = 28;
constexpr int32_t kSegmentFrames[2] = {29, 30};
constexpr int32_t kNoteMarkFrame = 0;
constexpr int32_t kColourMarkFrame = 12;
constexpr int32_t kSlotsPerMeasure = 8;

// `owner` is the session that StartRecordPlay registered, so it has to stay alive as long as the
// recorder is in use. The measure returned is the one that `musicTime` falls in.
int32_t RecordFrame(void* owner, float musicTime, float frameTime) {
  auto* session = static_cast<CKruEditSession*>(owner);
  int32_t measure = 0;
  if (session->recordKind == CKruEditSession::kRecordMarks) {
    session->RecordMarksFrame(&measure, musicTime, frameTime);
  } else {
    session->RecordNotesFrame(&measure, musicTime, frameTime);
  }
  return measure;
}

void FreeSprites(void* /*owner*/) { CKruEditSession::FreeRecordSprites(); }

const char* PauseLine(void* owner, int32_t line) {
  const auto* session = static_cast<const CKruEditSession*>(owner);
  if (line != 0) return edit::GetEditText(edit::kEditTextRecordPauseLine);
  return edit::GetEditText(session->recordKind == CKruEditSession::kRecordMarks ? edit::kEditTextRecordPauseMarks
                                                                                : edit::kEditTextRecordPauseNotes);
}

// A default record has lane -1, which is how TakeRecord recognises a free one.
void FreeRecords(CKruEditSession::RecordMark (&records)[CKruEditSession::kRecordLanes]) {
  for (CKruEditSession::RecordMark& record : records) record = CKruEditSession::RecordMark{};
}

}  // namespace

// Only prepares the recording: the play itself begins once edit mode leaves with kExitRecording.
// `recordKind` must be set before the call, as it picks the preparation, the sprites and the pause
// text.
void CKruEditSession::StartRecordPlay(int32_t resume, int32_t fromCursor) {
  resumeMenu = resume;
  recordFromCursor = fromCursor != 0 ? 1 : 0;
  const int32_t cursor = edit->GetCursorMeasure();
  // Playing from the cursor starts one measure early as a lead-in: with the cursor at 5, play
  // starts at measure 4 while input counts from 5. A cursor at 0 has no measure before it.
  edit->SetPlayStartSlot(fromCursor == 0 || cursor == 0 ? edit->MeasureStartSlot(0)
                                                        : edit->MeasureStartSlot(cursor - 1));
  SetHelpText(nullptr, nullptr, nullptr);
  std::memset(playTitle, 0, sizeof(playTitle));
  std::memcpy(playTitle, edit->GetTitle(), kEditNameBytes);
  if (songSource == kSongUserMp3) FitMp3Title(playTitle);
  // The play scene's edit loader builds the script from the edit.
  HideNoticeBanner();
  screenStep = 0;
  exitCode = kExitRecording;
  ui::GetLoadingIndicator().Show(1);
  if (recordKind == kRecordMarks) {
    PrepareMarkRecording();
  } else {
    PrepareNoteRecording();
  }
  edit->StopStageEffects();
  CKruEditData::Recorder recorder;
  recorder.frame = &RecordFrame;
  recorder.freeSprites = &FreeSprites;
  recorder.pauseLine = &PauseLine;
  recorder.owner = this;
  edit->SetRecorder(recorder);
}

// Old notes go before the play starts, not as new ones replace them. With the cursor at 5, the
// notes from measure 5 on are removed and those of the lead-in measure stay.
void CKruEditSession::PrepareNoteRecording() {
  CreateRecordSprites();
  SetHelpText(edit::GetEditText(edit::kEditTextRecordLabel), edit::GetEditText(edit::kEditTextRecordNotesLabel),
              nullptr);
  helpCounterMode = kCounterEvents;
  // Measure 0 holds no notes: a recording from the start clears from 1.
  const int32_t first = recordFromCursor != 0 ? edit->GetCursorMeasure() : 1;
  edit->RemoveKindFromMeasure(kEventNote, first);
  ShowNoticeBanner({42, 78, 79, 59});
  ResetRecording();
}

void CKruEditSession::PrepareMarkRecording() {
  SetHelpText(edit::GetEditText(edit::kEditTextRecordLabel), edit::GetEditText(edit::kEditTextMeasureLabel),
              edit::GetEditText(edit::kEditTextRecordMarksLabel));
  CreateRecordSprites();
  const int32_t first = recordFromCursor != 0 ? edit->GetCursorMeasure() : 0;
  for (int32_t measure = first; measure < kEditMeasures; ++measure) {
    // RecordMarkInput begins a run only on a slot whose flag is 0, so colours left here would
    // block new ones.
    for (int32_t slot = 0; slot < kSlotsPerMeasure; ++slot) edit->SetMeasureSlotFlag(measure, slot, 0);
  }
  // ResetRecording frees just the note records, so the mark records are freed here. Type 0 is also
  // what MoveColourMarks gives a record that has left the lane.
  FreeRecords(markRecords);
  for (RecordMark& record : markRecords) record.type = 0;
  ShowNoticeBanner({77, 59});
  ResetRecording();
  helpCounterMode = kCounterNone;
}

// Needs `recordFromCursor` and the cursor as they are to be for this recording. With `lanePending`
// 0, the first UpdateLane shows segment 0 and starts the scrolling.
void CKruEditSession::ResetRecording() {
  laneNext = 0;
  lanePending = 0;
  SetRecordingInput(false);
  heldButton = kNoRecordButton;
  currentType = kNoRecordType;
  holdStartSlot = 0;
  owesRecord = 0;
  // The first frame at a slot other than 0 counts as a new slot and snaps to the grid: a segment
  // at 460 goes to 48 * 9 + 14 = 446, less the part of the slot already played.
  recordLastSlot = 0;
  laneLastSlot = 0;
  holdLength = 0;
  FreeRecords(noteRecords);
  // Presses in measures below this one are ignored, which keeps the lead-in unrecorded.
  firstRecordMeasure = recordFromCursor != 0 ? edit->GetCursorMeasure() : 0;
  // Also the least free event space with which a press is accepted as a note.
  noteWords = CKruEditEventList::KindLength(kEventNote);
  pendingCost[0] = -1;
  pendingCost[1] = noteWords;
  for (int32_t lane = 0; lane < kRecordLanes; ++lane) {
    laneActive[lane] = 0;
    laneX[lane] = kSegmentStartX;
  }
}

// Sprite ids follow from the index: mark i is 32 + i and segment i is 52 + i, and the lane code
// computes the same ids. More than 18 lanes would run the marks into the background at 50 and the
// segments into the hit line at 70.
void CKruEditSession::CreateRecordSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.CreateSprite(kGroup, kSetSlot, kLaneBackground, kLaneBackgroundFrame, 1, 12.0f, 123.0f, 95.0f);
  sprites.SetScaleXY(kGroup, kLaneBackground, kLaneScaleX, 1.0f);
  sprites.CreateSprite(kGroup, kSetSlot, kLaneFrame, kLaneFrameFrame, 1, 12.0f, 123.0f, 100.0f);
  sprites.SetScaleXY(kGroup, kLaneFrame, kLaneScaleX, 1.0f);
  for (int32_t lane = 0; lane < kRecordLanes; ++lane) {
    const int32_t id = kFirstSegment + lane;
    // Even lanes take frame 29 and odd ones 30, so neighbouring segments differ. They stay hidden
    // until UpdateLane activates them.
    sprites.CreateSprite(kGroup, kSetSlot, id, kSegmentFrames[lane & 1], 0, kSegmentStartX, kSegmentY, 90.0f);
    sprites.SetVisible(kGroup, id, 0);
  }
  const int32_t markFrame = recordKind == kRecordMarks ? kColourMarkFrame : kNoteMarkFrame;
  for (int32_t mark = 0; mark < kRecordLanes; ++mark) {
    const int32_t id = kFirstMark + mark;
    sprites.CreateSprite(kGroup, kSetSlot, id, markFrame, 0, 242.0f, 140.0f, 85.0f);
    sprites.SetVisible(kGroup, id, 0);
  }
  sprites.CreateSprite(kGroup, kSetSlot, kHitLine, kHitLineFrame, 1, 240.0f, 123.0f, 80.0f);
}

// Covers the whole range from 32 to 102, including ids that CreateRecordSprites doesn't create.
// Being static, it needs no session.
void CKruEditSession::FreeRecordSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = kFirstMark; id <= kLastRecordSprite; ++id) sprites.DeleteSprite(kGroup, id);
}

// Does nothing without a play scene, so ResetRecording can call it before one exists.
void CKruEditSession::SetRecordingInput(bool on) {
  if (playScene != nullptr) playScene->GetScriptPlayer().SetRecordingInput(on);
}
