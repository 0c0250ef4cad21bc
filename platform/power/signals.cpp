#include "platform/power/signals.h"

#include <semaphore.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <thread>

#include "platform/power/exit.h"

namespace platform::power {
namespace {

// The handler only posts: the request itself takes locks, so a thread of
// its own makes it.
sem_t gSignalled;
std::atomic<int> gSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");

void onSignal(int signal) {
  gSignal.store(signal);
  sem_post(&gSignalled);
}

void answerSignals() {
  for (;;) {
    if (sem_wait(&gSignalled) != 0) continue;
    setExitStatus(128 + gSignal.load());
    // Before the program has registered its exit callback it is still
    // starting, its threads and the display's locks in mid-step: the request
    // waits for the callback.
    while (requestExit() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

void endOnSignals() {
  static std::once_flag started;
  std::call_once(started, [] {
    sem_init(&gSignalled, 0, 0);
    std::thread(answerSignals).detach();
  });
  struct sigaction action {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  // One delivery each: the handler is then the default again.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int number : {SIGTERM, SIGINT}) {
    // One the program was started to ignore (a background job's SIGINT)
    // stays ignored.
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

}  // namespace platform::power
