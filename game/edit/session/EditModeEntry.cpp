/*
 * Runs edit mode as a state machine over the mode record, one phase of enter, run and leave per
 * call. Entering has steps of its own, so that the loader can return and be called again until it
 * reports success or failure. When the session's update returns nonzero, the leave phase looks up
 * its exit code in a table that gives the play type, the successor and whether the edit objects
 * are freed. Those objects belong to the game data, which lets an edit outlast a trip to play
 * mode.
 */
#include "game/edit/session/EditModeEntry.h"

#include <cstdio>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/ClearColor.h"
#include "game/app/RunFrame.h"
#include "game/app/system/MessageDialog.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

enum EntryStep : int32_t {
  kEntryStart = 0,
  kEntryLoad = 1,
  kEntryReady = 2,
  // The edit objects or the play scene did not fit in the game pool: a
  // message, then the hub.
  kEntryRefused = 3,
};

constexpr EditExitRow kEditExits[] = {
    {CKruEditSession::kExitToHub, 0, true, ModeId::kHub},
    {CKruEditSession::kExitPlaySetup, kPlayEditTest, false, ModeId::kPlay},
    {CKruEditSession::kExitPreviewSetup, kPlayEditPreview, false, ModeId::kPlay},
    {CKruEditSession::kExitTestPlay, kPlayEditNoIntro, false, ModeId::kPlay},
    {CKruEditSession::kExitRecording, kPlayEditToEnd, false, ModeId::kPlay},
};
static_assert(std::size(kEditExits) == 5, "exit choices 1 to 5");

// Phase and step go back to their start because the successor uses the same record. `active` is
// set again here after LeaveEditMode cleared it.
void HandOver(ModeRecord& record, ModeId successor) {
  record.function = GetModeFunction(successor);
  record.phase = kModeEnter;
  record.step = 0;
  record.active = 1;
}

// The phase stays at enter, so the next call reaches the message dialog and repeats it until it
// returns nonzero.
void Refuse(ModeRecord& record, const char* why) {
  std::fprintf(stderr, "koru2: edit mode cannot start: %s; back to the hub\n", why);
  record.step = kEntryRefused;
}

void EnterEditMode(ModeRecord& record) {
  CGameData& game = GetGameData();
  switch (record.step) {
    case kEntryStart: {
      game.SetPlayType(kPlayEditTest);
      SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      const int32_t created = game.AllocEditObjects();
      CKruEditSession* session = game.GetEditSession();
      CKruEditData* edit = game.GetEditData();
      // Tested before `created`, so that 0 from the allocation can be read as "both objects were
      // already there".
      if (session == nullptr || edit == nullptr) {
        Refuse(record, "no room for the edit objects");
        return;
      }
      if (created == 0) {
        // Back from an edit play: the screens go on as they were.
        record.step = kEntryReady;
        break;
      }
      // A new edit, with the stage state of one: singer 0 the program's.
      edit->Reset(edit::GetEditText(edit::kEditTextDefaultSubtitle));
      edit->ResetStage();
      session->screenStep = 0;
      record.step = kEntryLoad;
      return;
    }
    case kEntryLoad: {
      CKruEditSession* session = game.GetEditSession();
      session->frameTime = record.frameTime;
      session->absoluteTime = static_cast<int64_t>(record.absoluteTime);
      // Negative is a failure, 0 means call again next frame, and a positive value means loaded.
      const int32_t loaded = EditSessionLoad(session, game.GetEditData());
      if (loaded < 0) {
        // Objects left behind here would make the next entry take them for a finished edit and
        // skip the loader.
        game.FreeEditObjects();
        Refuse(record, "no room for the play scene");
        return;
      }
      if (loaded == 0) return;
      record.step = kEntryReady;
      break;
    }
    case kEntryRefused:
      if (ShowMessageDialog(kMessageEditUnavailable) != 0) HandOver(record, ModeId::kHub);
      return;
    default:
      break;
  }
  // kEntryRefused is above kEntryReady but has already returned in the switch, so it can't pass as
  // ready.
  if (record.step < kEntryReady) return;
  record.phase = kModeRun;
  // For the tools that plan a headless run's presses: the frame whose
  // update is the screens' first.
  std::printf("koru2: edit mode is ready at frame %u\n", GetRunFrame() + 1);
  std::fflush(stdout);
}

void LeaveEditMode(ModeRecord& record) {
  CGameData& game = GetGameData();
  record.active = 0;
  CKruEditSession* session = game.GetEditSession();
  const EditExitRow* row = session != nullptr ? FindEditExit(session->exitCode) : nullptr;
  if (row == nullptr) {
    // Without a session or a known choice nothing can go on here.
    game.FreeEditObjects();
    HandOver(record, ModeId::kHub);
    return;
  }
  // The row lies in the static table and not in the session, so it is still valid after the
  // objects are freed.
  if (row->freeEditObjects) game.FreeEditObjects();
  if (row->playType != 0) game.SetPlayType(row->playType);
  HandOver(record, row->successor);
}

}  // namespace

const EditExitRow* FindEditExit(int32_t exitCode) {
  for (const EditExitRow& row : kEditExits) {
    if (row.exitCode == exitCode) return &row;
  }
  return nullptr;
}

void EditModeEntry(ModeRecord* record) {
  switch (record->phase) {
    case kModeEnter:
      EnterEditMode(*record);
      break;
    case kModeRun: {
      CKruEditSession* session = GetGameData().GetEditSession();
      if (session == nullptr || session->Update(record->frameTime, static_cast<int64_t>(record->absoluteTime)) != 0) {
        record->phase = kModeLeave;
      }
      break;
    }
    case kModeLeave:
      LeaveEditMode(*record);
      break;
    default:
      break;
  }
}
