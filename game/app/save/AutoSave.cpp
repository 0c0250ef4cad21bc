/*
 * Saves the player's data without a menu, as a state machine that moves at most one step per call
 * of AutoSave. It loads the current slot's data into a buffer and compares its card with the live
 * one, asks for the space needed, writes the live data and frees its work. Data whose owner
 * differs is overwritten only after the player agrees. Trouble leads to a message step and from
 * there mostly to the question whether to try again. The sequence is a single global, so one save
 * runs at a time, and its result stays readable after the end until the next start.
 */
#include "game/app/save/AutoSave.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/system/CTovPspDialog.h"

namespace {

// The gaps belong to the message steps: each shows its dialog at its own number and waits for it
// at the next, so 3 shows the missing stick and 4 waits. A new step must not take such a number.
enum AutoSaveStep : int32_t {
  kStepStart = 0,
  kStepLoad = 1,
  kStepLoading = 2,
  kStepNoStick = 3,
  kStepNoData = 5,
  kStepOverwrite = 7,
  kStepRetry = 9,
  kStepProtected = 11,
  kStepLoaded = 13,
  kStepCompare = 14,
  kStepSize = 15,
  kStepSizing = 16,
  kStepSized = 17,
  kStepNoSpace = 18,
  kStepWrite = 20,
  kStepWriting = 21,
  kStepOptionOff = 22,
  kStepDelete = 24,
  kStepEnd = 25,
};

// The messages (game text).
constexpr const char* kStickMissingLines[] = {"No Memory Stick", "is inserted."};
constexpr const char* kNoDataLines[] = {"There is no system", "data in this slot."};
constexpr const char* kOverwriteLines[] = {"The system data belongs", "to another player. Overwrite?"};
constexpr const char* kRetryLines[] = {"Autosave failed. Try again?"};
constexpr const char* kProtectedLines[] = {"The Memory Stick", "is write-protected."};
constexpr const char* kNoSpaceLines[] = {"There is not enough", "free space on the", "Memory Stick to save.",
                                         "Free at least"};
constexpr char kNoSpaceBefore[] = "";
constexpr char kNoSpaceAfter[] = " KB.";
constexpr const char* kOptionOffLines[] = {"Autosave is now off.", "Turn it on in the options."};

constexpr int32_t kButtonFirst = 1;
constexpr int32_t kButtonSecond = 2;

// Lives in the game pool from the start step until DeleteWork. It owns the save and the dialog,
// but live points at the game's own data and must not be deleted. The loaded data goes to stick,
// so a load does not touch the live data.
struct Work {
  CKruSystemSave* save = nullptr;
  CKruSaveData* live = nullptr;
  CKruSaveData stick;
  CKruDialog* dialog = nullptr;
  int32_t missingKilobytes = 0;
  // Restarts since the player last chose to try again.
  int32_t restarts = 0;
};

struct Sequence {
  int32_t step = kStepStart;
  int32_t result = 0;
  Work* work = nullptr;
};

Sequence gSequence;

void DeleteWork(Sequence& s) {
  // Makes a second call harmless, and lets End run before anything was allocated.
  if (!s.work) return;
  delete s.work->save;
  delete s.work->dialog;
  // The block came from the pool through placement new, so the destructor is called by hand and
  // the memory goes back to the pool.
  s.work->~Work();
  FreeToGamePool(s.work);
  s.work = nullptr;
}

// Ends the sequence with `result`.
int32_t End(Sequence& s, int32_t result) {
  DeleteWork(s);
  s.result = result;
  // The next call of AutoSave begins a new save; the 1 returned here tells the caller that this
  // one is over.
  s.step = kStepStart;
  return 1;
}

bool Allocate(Sequence& s) {
  void* block = AllocateFromGamePool(sizeof(Work));
  if (!block) return false;
  s.work = ::new (block) Work;
  s.work->live = &GetGameData().GetSaveData();
  s.work->save = new CKruSystemSave;
  s.work->dialog = new CKruDialog;
  return s.work->save && s.work->dialog;
}

// Starts operation `operation` on the current slot with `data`.
void StartRun(Work& work, int32_t operation, void* data) {
  work.save->SetSlot(CKruSystemSave::GetCurrentSlot());
  // A size query passes no data, and its size is then 0.
  work.save->SetData(data, data ? static_cast<int32_t>(sizeof(CKruSaveData)) : 0);
  work.save->Start(operation);
  // Cleared once the run has started, so that a flag RunFinished sees was raised during this run.
  work.save->SetRetryFlag(0);
}

// A restart from step 1 after a retryable result, until the limit: then
// the player is asked.
int32_t Restart(Work& work) { return ++work.restarts > kAutoSaveRestartLimit ? kStepRetry : kStepLoad; }

// One frame of the running save: true once it has finished with a result
// that is not retried (with `recordResult`, its success becomes the
// sequence's result); after a retryable one the step is the restart's.
bool RunFinished(Sequence& s, bool recordResult) {
  CKruSystemSave& save = *s.work->save;
  if (!save.Update()) return false;
  if (recordResult) s.result = save.IsSucceeded();
  if (!save.GetRetryFlag()) return true;
  // A restart goes back to the load, even when the size query or the write failed. With a limit of
  // 3, the first three restarts load again and the fourth asks the player. The false below keeps
  // the caller from choosing another step over this one.
  s.step = Restart(*s.work);
  return false;
}

template <size_t N>
void ShowLines(CKruDialog& dialog, int32_t buttons, const char* const (&lines)[N]) {
  dialog.Configure(buttons);
  dialog.SetMessageLines(lines, static_cast<int32_t>(N));
}

// The no-space message: its four lines and the kilobytes missing.
void ShowNoSpace(Work& work) {
  char last[64];
  std::snprintf(last, sizeof last, "%s%d%s", kNoSpaceBefore, static_cast<int>(work.missingKilobytes), kNoSpaceAfter);
  // One entry more than the fixed lines: four texts at 0 to 3 and the line with the number at 4.
  const char* lines[std::size(kNoSpaceLines) + 1];
  std::copy(std::begin(kNoSpaceLines), std::end(kNoSpaceLines), lines);
  lines[std::size(kNoSpaceLines)] = last;
  work.dialog->Configure(0);
  work.dialog->SetMessageLines(lines, static_cast<int32_t>(std::size(lines)));
}

// The step after a message's dialog has closed: `show` again when it was
// not accepted, else `next(button)`.
template <class Next>
void AwaitDialog(Sequence& s, int32_t show, Next next) {
  CKruDialog& dialog = *s.work->dialog;
  // While the dialog is open the step stays as it is, so the next call comes back here.
  if (!dialog.Run()) return;
  s.step = dialog.IsOk() ? next(dialog.GetButton()) : show;
}

}  // namespace

int32_t GetAutoSaveResult() { return gSequence.result; }

int32_t GetAutoSaveStep() { return gSequence.step; }

int32_t AutoSave() {
  Sequence& s = gSequence;
  // Null in the start step, since it is read before Allocate runs; the later steps can rely on it.
  Work* work = s.work;
  switch (s.step) {
    case kStepStart:
      s.result = 0;
      // Flag byte 3 is the autosave option. Switched off, the save counts as a success and nothing
      // is allocated.
      if (GetGameData().GetSaveData().GetFlagByte(3) == 0) return End(s, 1);
      if (!Allocate(s)) return End(s, 0);
      s.step = kStepLoad;
      return 0;
    case kStepLoad:
      // A negative slot means there is none to work on. The size and write steps check again,
      // because calls have passed since and the slot is not held in the work.
      if (CKruSystemSave::GetCurrentSlot() < 0) return End(s, 0);
      StartRun(*work, CTovPspSave::kAutoLoad, &work->stick);
      s.step = kStepLoading;
      return 0;
    case kStepLoading:
      // False means either still running or already sent to a restart; in both cases the step must
      // be left alone.
      if (!RunFinished(s, true)) return 0;
      switch (work->save->GetResultClass()) {
        case CTovPspSave::kClassOk:
          s.step = kStepLoaded;
          break;
        case CTovPspSave::kClassNoStick:
        case CTovPspSave::kClassStickRemoved:
          s.step = kStepNoStick;
          break;
        case CTovPspSave::kClassNoData:
          s.step = kStepNoData;
          break;
        // The load gave no data to compare, so the player decides before the slot is written.
        default:
          s.step = kStepOverwrite;
          break;
      }
      return 0;
    case kStepNoStick:
      ShowLines(*work->dialog, 0, kStickMissingLines);
      s.step = kStepNoStick + 1;
      return 0;
    case kStepNoStick + 1:
      AwaitDialog(s, kStepNoStick, [](int32_t) { return kStepRetry; });
      return 0;
    case kStepNoData:
      ShowLines(*work->dialog, 0, kNoDataLines);
      s.step = kStepNoData + 1;
      return 0;
    case kStepNoData + 1:
      AwaitDialog(s, kStepNoData, [](int32_t) { return kStepRetry; });
      return 0;
    case kStepOverwrite:
      ShowLines(*work->dialog, 1, kOverwriteLines);
      s.step = kStepOverwrite + 1;
      return 0;
    case kStepOverwrite + 1:
      AwaitDialog(s, kStepOverwrite, [](int32_t button) { return button == kButtonFirst ? kStepSize : kStepRetry; });
      return 0;
    case kStepRetry:
      ShowLines(*work->dialog, 1, kRetryLines);
      s.step = kStepRetry + 1;
      return 0;
    case kStepRetry + 1:
      AwaitDialog(s, kStepRetry, [work](int32_t button) {
        if (button != kButtonSecond) return kStepOptionOff;
        // Gives the new attempt its full number of restarts; otherwise the next retryable result
        // would bring the question straight back.
        work->restarts = 0;
        return kStepLoad;
      });
      return 0;
    case kStepProtected:
      ShowLines(*work->dialog, 0, kProtectedLines);
      s.step = kStepProtected + 1;
      return 0;
    case kStepProtected + 1:
      AwaitDialog(s, kStepProtected, [](int32_t) { return kStepRetry; });
      return 0;
    case kStepLoaded:
      s.step = kStepCompare;
      return 0;
    case kStepCompare:
      s.step = work->stick.GetOwnCard().HasSameIdentity(work->live->GetOwnCard()) ? kStepSize : kStepOverwrite;
      return 0;
    case kStepSize:
      if (CKruSystemSave::GetCurrentSlot() < 0) return End(s, 0);
      StartRun(*work, CTovPspSave::kGetSize, nullptr);
      s.step = kStepSizing;
      return 0;
    case kStepSizing:
      // The result is not recorded here; the sized step does that once the query has ended well.
      if (!RunFinished(s, false)) return 0;
      switch (work->save->GetResultClass()) {
        case CTovPspSave::kClassOk:
          s.step = kStepSized;
          break;
        case CTovPspSave::kClassNoStick:
        case CTovPspSave::kClassStickRemoved:
          s.step = kStepNoStick;
          break;
        case CTovPspSave::kClassNoData:
          s.step = kStepNoData;
          break;
        // Here this class is tried again, whereas after a load it falls to the overwrite question.
        case CTovPspSave::kClassOther:
          s.step = Restart(*work);
          break;
        default:
          s.step = kStepOverwrite;
          break;
      }
      return 0;
    case kStepSized:
      s.result = work->save->IsSucceeded();
      work->missingKilobytes = work->save->GetMissingKilobytes();
      // 0 kilobytes missing goes on to the write; 320 missing shows the message with that number.
      s.step = work->missingKilobytes == 0 ? kStepWrite : kStepNoSpace;
      return 0;
    case kStepNoSpace:
      ShowNoSpace(*work);
      s.step = kStepNoSpace + 1;
      return 0;
    case kStepNoSpace + 1:
      AwaitDialog(s, kStepNoSpace, [](int32_t) { return kStepRetry; });
      return 0;
    case kStepWrite:
      if (CKruSystemSave::GetCurrentSlot() < 0) return End(s, 0);
      StartRun(*work, CTovPspSave::kAutoSave, work->live);
      s.step = kStepWriting;
      return 0;
    case kStepWriting:
      if (!RunFinished(s, true)) return 0;
      switch (work->save->GetResultClass()) {
        // Write protection has a case of its own only here, as this is the step that writes to the
        // stick.
        case CTovPspSave::kClassProtected:
          s.step = kStepProtected;
          break;
        case CTovPspSave::kClassNoStick:
        case CTovPspSave::kClassStickRemoved:
          s.step = kStepNoStick;
          break;
        case CTovPspSave::kClassOk:
          s.step = kStepDelete;
          break;
        default:
          s.step = Restart(*work);
          break;
      }
      return 0;
    case kStepOptionOff:
      ShowLines(*work->dialog, 0, kOptionOffLines);
      s.step = kStepOptionOff + 1;
      return 0;
    case kStepOptionOff + 1:
      AwaitDialog(s, kStepOptionOff, [work](int32_t) {
        // Changes the live data only, for this path ends without a write. The next AutoSave then
        // finishes in its start step.
        work->live->SetFlagByte(3, 0);
        return kStepDelete;
      });
      return 0;
    case kStepDelete:
      // The local work pointer dangles from here on, so nothing may use it before the return.
      DeleteWork(s);
      s.step = kStepEnd;
      return 0;
    default:
      // Ends a finished save one call after its work was freed, leaving the result as it stands. A
      // step number without a case also lands here and starts afresh.
      s.step = kStepStart;
      return 1;
  }
}
