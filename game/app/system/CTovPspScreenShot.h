// The screenshot utility's wrapper: fills the utility's record, runs the
// utility as a polled step sequence and asks virtual operations for the
// game's texts and pictures and for what to do after each shot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/utility/screenshot.h"

class CTovPspScreenShot {
 public:
  // Picture path fields, terminator included.
  static constexpr int32_t kPathBytes = 64;
  static constexpr int32_t kTitleBytes = 128;

  // Steps of Run.
  enum Step : int32_t { kBegin = 0, kStart = 1, kPoll = 2, kEvaluate = 3, kAfterShot = 4, kEnd = 10 };
  // Answers of AfterShot.
  enum AfterShotAnswer : int32_t { kShootAgain = 0, kEndShots = 2, kUndecided = 3 };

  // Mode 1 writes image format 2, mode 0 format 1; a disabled object ends at once.
  CTovPspScreenShot(int32_t mode, bool enabled);
  virtual ~CTovPspScreenShot();
  CTovPspScreenShot(const CTovPspScreenShot&) = delete;
  CTovPspScreenShot& operator=(const CTovPspScreenShot&) = delete;

  // From the game pool "User0": null when that pool does not exist.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  virtual void Begin();
  // After a shot of class 2 or 3, one call a frame: 0 shoot again, 1 or 2
  // end, 3 not decided yet.
  virtual int32_t AfterShot();
  virtual void End();
  // The title, UTF-8, within kTitleBytes with the terminator.
  virtual void GetTitle(char* title);
  virtual const char* GetGameId();
  virtual const char* GetFileName();
  virtual int32_t GetNumber();
  // A picture's path (within kPathBytes with the terminator), the path's
  // length and the file's size in bytes.
  virtual void GetIcon(char* path, int32_t* length, int32_t* size);
  virtual void GetBackground(char* path, int32_t* length, int32_t* size);

  // One call a frame: 1 when the sequence has ended, else 0.
  int32_t Run();

  // The utility has been started and its result not yet taken, program-wide.
  static bool IsRunning() { return _running; }

  int32_t GetStep() const { return _step; }
  int32_t GetResultClass() const { return _resultClass; }
  const SceUtilityScreenshotParams& GetParams() const { return _params; }

 protected:
  int32_t _step = kBegin;
  int32_t _menuStep = 0;
  int32_t _mode;
  int32_t _enabled;
  int32_t _resultClass = 0;
  SceUtilityScreenshotParams _params = {};

 private:
  void FillParams();
  // 1 once the utility has finished (its result taken), else 0.
  int32_t Poll();
  void TakeResult();

  static bool _running;
};

// After the frame's drawing: steps the screenshot utility by `count`
// vertical blanks while it is visible.
void ScreenShotUtilityStep(int32_t count);
