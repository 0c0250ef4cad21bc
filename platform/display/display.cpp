#include "platform/display/display.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/display/frame.h"
#include "platform/display/presenter.h"
#include "platform/display/vblank_schedule.h"
#include "platform/ge/ge.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/host_wait.h"
#include "platform/kernel/interrupts.h"
#include "platform/memory/console_memory.h"
#include "platform/power/exit.h"

namespace platform::display {
namespace {

using Clock = std::chrono::steady_clock;

struct Display {
  // Guarded by the interrupt lock.
  Frame shown;
  Frame next;
  bool hasNext = false;
  // A frame buffer was set since the last blank, or the display started.
  bool frameSet = false;
  int mode = 0;

  std::atomic<unsigned int> vcount{0};
  std::atomic<bool> started{false};
  std::atomic<Pacing> pacing{Pacing::kRealTime};
  kernel::WaitQueue blankWaiters;

  // Held by start and stop.
  std::mutex control;
  // Those of the last start: a display stopped since starts again by itself
  // with them.
  Settings settings;
  bool exitStopRegistered = false;

  std::mutex presenting;
  std::unique_ptr<Presenter> presenter;
  bool windowOpen = false;
  // The window's display has gone: the window is never touched again.
  std::atomic<bool> windowLost{false};
  Overlay overlay = nullptr;
  // The overlay was set since the last blank. Presenting lock.
  bool overlayChanged = false;
  // With drawOnlyCaptured: the captured blanks, ascending.
  std::vector<unsigned int> drawnCaptures;
  bool drawOnlyCaptured = false;

  // Real time: the thread that raises the blanks, and how it is stopped: a
  // thread ends once the number of stops differs from the one it started
  // with.
  std::thread ticker;
  std::mutex tickerMutex;
  std::condition_variable tickerWake;
  unsigned int stops = 0;
  // A ticker that met the window's loss inside the window's own calls can
  // never return through them: it goes on raising blanks, and once stopped
  // it waits for ever, which it tells through `tickerParked`. Ticker mutex.
  bool tickerLost = false;
  bool tickerParked = false;
};

Display& display() {
  // Lives until the process ends: its thread may run while statics are
  // destroyed at exit.
  static auto* instance = new Display;
  return *instance;
}

// Set on a thread that set a frame buffer or waited for a blank outside an
// interrupt: its kernel waits may raise blanks in lock-step.
thread_local bool tPacesDisplay = false;
// While this thread presents a frame: the lock on presenting it holds.
thread_local std::unique_lock<std::mutex>* tPresenting = nullptr;
// On a real-time ticker: the number of stops it started with.
thread_local bool tTicker = false;
thread_local unsigned int tTickerStops = 0;
// While this thread opens a window, holding the control lock.
thread_local bool tOpening = false;

void notePacing() {
  if (!kernel::interruptsMaskedByCaller()) tPacesDisplay = true;
}

unsigned int raiseVblank(Display& d) {
  Frame frame;
  unsigned int count;
  bool newFrame;
  // The pacing thread raises lock-step blanks (the only ones that draw only
  // some frames) with the GE settled: chosen before the handlers of the
  // blank run, the choice holds for every list of the next frame, also one
  // they release, which the GE may start at once.
  if (d.drawOnlyCaptured) ge::setDrawing(drawsBeforeCapture(d.drawnCaptures, d.vcount.load() + 1));
  {
    kernel::InterruptsMasked masked;
    if (d.hasNext) {
      d.shown = d.next;
      d.hasNext = false;
    }
    count = d.vcount.load() + 1;
    d.vcount.store(count);
    kernel::raiseInterrupt(PSP_VBLANK_INT);
    frame = d.shown;
    newFrame = d.frameSet;
    d.frameSet = false;
  }
  d.blankWaiters.wakeAll();
  std::unique_lock<std::mutex> lock(d.presenting);
  // The overlay draws over every frame shown (again over the same one,
  // which changes nothing) and makes the picture new only when it was set
  // since the last blank: a window never shows the same frame twice for it.
  if (d.overlay && frame.address != 0) d.overlay(frame);
  newFrame = newFrame || d.overlayChanged;
  d.overlayChanged = false;
  if (d.presenter) {
    tPresenting = &lock;
    d.presenter->show(frame, count, newFrame);
    tPresenting = nullptr;
  }
  return count;
}

// Lock-step: a pacing thread about to block lets the GE finish first, then
// lets a blank come; it goes on raising blanks while they give the GE lists.
bool onBlock() {
  if (!tPacesDisplay || kernel::interruptsMaskedByCaller()) return false;
  if (!ge::settled()) {
    ge::waitSettled();
    return true;
  }
  const unsigned int before = ge::listsQueued();
  raiseVblank(display());
  return ge::listsQueued() != before;
}

void tick(Display& d, unsigned int stops) {
  tTicker = true;
  tTickerStops = stops;
  const Clock::time_point start = Clock::now();
  uint64_t last = 0;
  std::unique_lock<std::mutex> lock(d.tickerMutex);
  for (;;) {
    const uint64_t n = nextVblank(last, Clock::now() - start);
    if (d.tickerWake.wait_until(lock, start + vblankDue(n), [&] { return d.stops != stops; })) {
      releaseWindowThread();
      return;
    }
    last = n;
    lock.unlock();
    raiseVblank(d);
    lock.lock();
  }
}

// Control lock held.
void stopLocked(Display& d) {
  if (d.drawOnlyCaptured) ge::setDrawing(true);
  d.drawOnlyCaptured = false;
  if (d.ticker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(d.tickerMutex);
      ++d.stops;
    }
    d.tickerWake.notify_all();
    // A handler of the blank that stops the display cannot wait for itself:
    // its thread ends after the handler.
    if (d.ticker.get_id() == std::this_thread::get_id()) {
      d.ticker.detach();
    } else if (std::unique_lock<std::mutex> lock(d.tickerMutex); d.tickerLost) {
      d.tickerWake.wait(lock, [&] { return d.tickerParked; });
      d.ticker.detach();
      d.tickerLost = d.tickerParked = false;
    } else {
      lock.unlock();
      d.ticker.join();
    }
  }
  kernel::setBlockHook(nullptr);
  std::lock_guard<std::mutex> lock(d.presenting);
  d.presenter.reset();
  d.windowOpen = false;
  d.started = false;
}

void stopAtExit() {
  stop();
  // SDL would close the window through the connection that is gone.
  if (!display().windowLost) closeWindowSystem();
}

// Control lock held. Makes the program's end stop the display first.
//
// exit() runs the functions registered with atexit and the destructors of
// static objects, the program's and every library's, in the reverse order
// of their registration; a library's are registered as it is loaded, and
// SDL loads the video and rendering drivers it tries when it opens a
// window. A handler registered before that load would run after those
// destructors, while the display's thread still shows frames through them.
// So the handler is registered after each start that tried a window (and
// after the first start otherwise), and then runs before the destruction
// of everything the thread reaches; the host layer's own state that it uses
// is never destroyed. sceKernelExitGame ends through quick_exit, which runs
// only the at_quick_exit functions.
void registerExitStop(Display& d, bool triedWindow) {
  if (d.exitStopRegistered && !triedWindow) return;
  std::atexit(&stopAtExit);
  if (!d.exitStopRegistered) std::at_quick_exit(&stopAtExit);
  d.exitStopRegistered = true;
}

// Control lock held.
void startLocked(Display& d, const Settings& settings) {
  stopLocked(d);
  d.settings = settings;
  mapConsoleMemory();
  {
    kernel::InterruptsMasked masked;
    d.shown = {};
    d.next = {};
    d.hasNext = false;
    d.frameSet = true;
    d.vcount = 0;
  }
  {
    std::lock_guard<std::mutex> lock(d.presenting);
    tOpening = true;
    if (settings.window) d.presenter = openWindow(settings.windowScale);
    tOpening = false;
    d.windowOpen = d.presenter != nullptr;
    if (!d.presenter && !settings.captureFrames.empty())
      d.presenter = captureFrames(settings.captureDirectory, settings.captureFrames);
  }
  registerExitStop(d, settings.window);
  d.drawOnlyCaptured = settings.drawOnlyCaptured && settings.pacing == Pacing::kLockStep;
  d.drawnCaptures = settings.captureFrames;
  std::sort(d.drawnCaptures.begin(), d.drawnCaptures.end());
  ge::setDrawing(!d.drawOnlyCaptured || drawsBeforeCapture(d.drawnCaptures, 0));
  d.pacing = settings.pacing;
  if (settings.pacing == Pacing::kLockStep)
    kernel::setBlockHook(&onBlock);
  else
    d.ticker = std::thread(tick, std::ref(d), d.stops);
  d.started = true;
}

Display& started() {
  Display& d = display();
  if (!d.started.load()) {
    std::lock_guard<std::mutex> lock(d.control);
    if (!d.started.load()) {
      const Settings last = d.settings;
      startLocked(d, last);
    }
  }
  return d;
}

int waitVblank(bool callbacks) {
  Display& d = started();
  notePacing();
  if (d.pacing.load() == Pacing::kLockStep) {
    ge::waitSettled();
    raiseVblank(d);
    if (callbacks) sceKernelCheckCallback();
    return 0;
  }
  const unsigned int before = d.vcount.load();
  return d.blankWaiters.wait([&] { return d.vcount.load() != before; }, callbacks);
}

}  // namespace

bool drawsBeforeCapture(const std::vector<unsigned int>& capturesSorted, unsigned int blank) {
  const auto next = std::upper_bound(capturesSorted.begin(), capturesSorted.end(), blank);
  return next != capturesSorted.end() && *next - blank <= kDrawLeadBlanks;
}

void start(const Settings& settings) {
  Display& d = display();
  std::lock_guard<std::mutex> lock(d.control);
  startLocked(d, settings);
}

void stop() {
  Display& d = display();
  std::lock_guard<std::mutex> lock(d.control);
  stopLocked(d);
}

unsigned int stepVblank() {
  Display& d = started();
  ge::waitSettled();
  return raiseVblank(d);
}

bool hasWindow() {
  Display& d = display();
  std::lock_guard<std::mutex> lock(d.presenting);
  return d.windowOpen;
}

bool windowUnseen() { return hasWindow() && openedWindowUnseen(); }

void windowSystemLost() {
  Display& d = display();
  d.windowLost = true;
  std::fprintf(stderr, "display: the window's display has gone; the program is asked to end\n");
  // Opening the window, this thread holds the display's locks: nothing of
  // the program has run yet, so it ends here.
  if (tOpening) {
    std::fflush(nullptr);
    _exit(1);
  }
  if (tPresenting && tPresenting->owns_lock()) tPresenting->unlock();
  {
    std::lock_guard<std::mutex> lock(d.presenting);
    // Its destructor would call the connection that is gone.
    static_cast<void>(d.presenter.release());
    d.windowOpen = false;
  }
  power::setExitStatus(1);
  if (!tTicker) sceKernelExitGame();
  {
    std::lock_guard<std::mutex> lock(d.tickerMutex);
    d.tickerLost = true;
  }
  if (power::requestExit() < 0) sceKernelExitGame();
  // The blanks go on without the window until the exit callback, run by the
  // program's thread, ends the program; a stop then parks this thread.
  tick(d, tTickerStops);
  {
    std::lock_guard<std::mutex> lock(d.tickerMutex);
    d.tickerParked = true;
  }
  d.tickerWake.notify_all();
  for (;;) pause();
}

void setOverlay(Overlay overlay) {
  Display& d = display();
  std::lock_guard<std::mutex> lock(d.presenting);
  d.overlayChanged = true;
  d.overlay = overlay;
}

}  // namespace platform::display

namespace display = platform::display;

int sceDisplaySetMode(int mode, int width, int height) {
  if (mode != 0 || width != display::kScreenWidth || height != display::kScreenHeight)
    return SCE_DISPLAY_ERROR_ARGUMENT;
  display::Display& d = display::started();
  platform::kernel::InterruptsMasked masked;
  d.mode = mode;
  return 0;
}

int sceDisplayGetMode(int* mode, int* width, int* height) {
  display::Display& d = display::started();
  platform::kernel::InterruptsMasked masked;
  if (mode) *mode = d.mode;
  if (width) *width = display::kScreenWidth;
  if (height) *height = display::kScreenHeight;
  return 0;
}

int sceDisplaySetFrameBuf(const void* address, int bufferWidth, int pixelFormat, int sync) {
  if (bufferWidth < 512 || bufferWidth > 1024 || bufferWidth % 64 != 0) return SCE_DISPLAY_ERROR_ARGUMENT;
  if (pixelFormat < PSP_DISPLAY_PIXEL_FORMAT_565 || pixelFormat > PSP_DISPLAY_PIXEL_FORMAT_8888)
    return SCE_DISPLAY_ERROR_ARGUMENT;
  if (sync != PSP_DISPLAY_SETBUF_IMMEDIATE && sync != PSP_DISPLAY_SETBUF_NEXTFRAME) return SCE_DISPLAY_ERROR_ARGUMENT;
  const auto at = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
  if (at != 0 && (at % 16 != 0 || !platform::inConsoleMemory(at, display::frameBytes(bufferWidth, pixelFormat))))
    return SCE_DISPLAY_ERROR_ADDRESS;
  display::Display& d = display::started();
  display::notePacing();
  platform::kernel::InterruptsMasked masked;
  const display::Frame frame{at, bufferWidth, pixelFormat};
  d.frameSet = true;
  if (sync == PSP_DISPLAY_SETBUF_IMMEDIATE) {
    // The latest call wins: a buffer set earlier for the next frame is dropped.
    d.shown = frame;
    d.hasNext = false;
  } else {
    d.next = frame;
    d.hasNext = true;
  }
  return 0;
}

int sceDisplayGetFrameBuf(void** address, int* bufferWidth, int* pixelFormat, int sync) {
  if (sync != PSP_DISPLAY_SETBUF_IMMEDIATE && sync != PSP_DISPLAY_SETBUF_NEXTFRAME) return SCE_DISPLAY_ERROR_ARGUMENT;
  display::Display& d = display::started();
  platform::kernel::InterruptsMasked masked;
  const display::Frame& frame = sync == PSP_DISPLAY_SETBUF_NEXTFRAME && d.hasNext ? d.next : d.shown;
  if (address) *address = reinterpret_cast<void*>(static_cast<uintptr_t>(frame.address));
  if (bufferWidth) *bufferWidth = frame.width;
  if (pixelFormat) *pixelFormat = frame.format;
  return 0;
}

int sceDisplayWaitVblankStart() { return display::waitVblank(false); }

int sceDisplayWaitVblankStartCB() { return display::waitVblank(true); }

unsigned int sceDisplayGetVcount() { return display::started().vcount.load(); }
