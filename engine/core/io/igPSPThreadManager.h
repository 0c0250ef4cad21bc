// The console's thread manager: finds the calling thread by its kernel id and
// ends threads.
#pragma once

#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

class igPSPThread;

class igPSPThreadManager : public igThreadManager {
  IG_DECLARE_META(igPSPThreadManager)

 public:
  // Creates the kernel semaphore of `_sema`.
  void userInitialize(bool fromFile) override;

  igThread* getCurrentThread() override;

  // Ends a running thread. The calling thread itself is forgotten (the
  // manager's reference released, which may destroy the object) and exits
  // at once. Another thread cannot be ended safely where it stands on this
  // host: it is asked to stop (`_stopRequested`, and the kernel's
  // termination request, which ends its sleeps) and finishes itself at its
  // next stopping point (a sleep or yield of its own) or when its function
  // returns. A thread that is not running is left alone.
  void endThread(igPSPThread* thread);
};

static_assert(sizeof(igPSPThreadManager) == 16, "no fields of its own");

}  // namespace Gap::Core
