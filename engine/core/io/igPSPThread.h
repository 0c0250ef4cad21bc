// The console's thread: an engine thread on a kernel thread.
//
// Ending: a thread ends itself when its function returns, or at once through
// exit, kill or an immediate stop called on itself. Asked of another thread,
// kill and an immediate stop (not deferred, or at a stopping point) cannot
// end it where it stands on this host; they record the request
// (`_stopRequested`) and the thread finishes at its next stopping point (its
// own sleep or yield) or when its function returns. Until then it stays
// running and registered; waitForEnd waits for the real end.
#pragma once

#include <atomic>

#include "engine/core/services/igThread.h"
#include "platform/psptypes.h"

namespace Gap::Core {

class igPSPThread : public igThread {
  IG_DECLARE_META(igPSPThread)

 public:
  igPSPThread() = default;

  bool isSameThread(igThread* other) override;
  // 0 at once when `thread` is not running.
  int waitForEnd(igThread* thread) override;
  // A delay of nanoseconds / 1000 microseconds. On a thread asked to end,
  // the thread's own sleep ends it.
  int sleep(uint64_t nanoseconds) override;
  // Nothing for the master thread; else the result is stored and the thread
  // ended.
  void exit(void* result) override;
  // A delay of 100 microseconds (a stopping point, as sleep).
  int yield() override;
  int start() override;
  // 1 for the master thread or one that does not run.
  int kill() override;
  bool isRunning() override;
  int getResult(void** result) override;
  int getStackAlignment() override;
  int platformFlag1() override;
  // 1 for the master thread. A deferred stop that is not at a stopping point
  // only sets `_stopRequested`; otherwise the thread is ended.
  int stop() override;
  int setPriority(int priority) override;
  void attachToCurrent() override;
  int platformFlag2() override;
  bool allocatesStack() override;

  // Ends the thread through the current manager (igPSPThreadManager::endThread).
  void finish();
  void finishWithResult(void* result);

  // The kernel priority of an engine priority: 111 + (-95 * p) / 255.
  static int mapPriority(int priority);
  // The body of every console thread: runs `_function`, keeps its value as
  // the result and finishes.
  static int threadEntry(SceSize args, void* argp);

  // `_threadID` and `_stopRequested` are read by other threads.
  int loadThreadID() const { return std::atomic_ref<int>(const_cast<int&>(_threadID)).load(); }
  void storeThreadID(int id) { std::atomic_ref<int>(_threadID).store(id); }
  bool isStopRequested() const { return std::atomic_ref<bool>(const_cast<bool&>(_stopRequested)).load(); }
  void requestStop() { std::atomic_ref<bool>(_stopRequested).store(true); }

  // Reflected fields, in memory order (the registration lists `_threadID`
  // first).
  void* _result = nullptr;
  // The kernel thread gets the vector-unit attribute.
  bool _useVFPU = true;
  // stop only records the request.
  bool _isDeferred = true;
  bool _stopRequested = false;
  // stop ends the thread even when deferred.
  bool _atStoppingPoint = false;
  // The object's own address while the kernel thread starts.
  void* _threadArg = nullptr;
  // The kernel thread's id; -1 while there is none.
  int _threadID = -1;

 private:
  // Whether the calling thread is this object's thread.
  bool isCaller() const;
};

static_assert(sizeof(igPSPThread) == 52, "igThread and seven fields");

}  // namespace Gap::Core
