// The console's display: shows the frame buffer set last (a window, or PNG
// files of chosen frames when headless) and raises the vertical-blank
// interrupt (PSP_VBLANK_INT, platform/kernel/interrupts.h) once per frame.
//
// At each vertical blank, in this order: a buffer set for the next frame
// becomes the shown one; the count goes up; the enabled sub-interrupt
// handlers run (interrupts masked); threads waiting for the blank wake; the
// shown buffer goes to the capture, or to the window when it is new there (a
// buffer was set, or the overlay set, since the last blank): a window never
// draws one frame twice.
//
// Pacing, chosen at start:
// - Real time: 59.94 blanks a second on an absolute schedule, from a thread
//   of the display's own.
// - Lock-step (tests, headless runs): a blank comes only when a thread waits
//   for one (sceDisplayWaitVblankStart...), when stepVblank raises one, or
//   when a thread that paces the display (one that has set a frame buffer or
//   waited for a blank) is about to block in a kernel wait while the GE has
//   nothing left to run, as when the list it waits for is held back until
//   the next flip. Before each blank the GE finishes what is queued, so a
//   run repeats exactly, frame by frame.
#pragma once

#include <string>
#include <vector>

#include "platform/display/frame.h"
#include "platform/psptypes.h"

// Pixel formats of frame buffers.
enum : int {
  PSP_DISPLAY_PIXEL_FORMAT_565 = 0,
  PSP_DISPLAY_PIXEL_FORMAT_5551 = 1,
  PSP_DISPLAY_PIXEL_FORMAT_4444 = 2,
  PSP_DISPLAY_PIXEL_FORMAT_8888 = 3,
};

// When sceDisplaySetFrameBuf takes effect.
enum : int {
  PSP_DISPLAY_SETBUF_IMMEDIATE = 0,
  PSP_DISPLAY_SETBUF_NEXTFRAME = 1,
};

// Errors of the display stand-in; negative as 32-bit signed values.
enum : int32_t {
  SCE_DISPLAY_ERROR_ADDRESS = static_cast<int32_t>(0x80000103),
  SCE_DISPLAY_ERROR_ARGUMENT = static_cast<int32_t>(0x80000107),
};

// Mode 0 at 480 x 272, the only one: 0, else SCE_DISPLAY_ERROR_ARGUMENT.
int sceDisplaySetMode(int mode, int width, int height);
int sceDisplayGetMode(int* mode, int* width, int* height);
// Shows the buffer at `address` (null: nothing, a black screen), rows
// `bufferWidth` pixels apart (a multiple of 64 from 512 to 1024), in a
// PSP_DISPLAY_PIXEL_FORMAT_..., now or from the next vertical blank (sync
// PSP_DISPLAY_SETBUF_...). SCE_DISPLAY_ERROR_ARGUMENT for a bad width, format
// or sync; SCE_DISPLAY_ERROR_ADDRESS for a buffer not 16-byte aligned or not
// wholly inside console memory.
int sceDisplaySetFrameBuf(const void* address, int bufferWidth, int pixelFormat, int sync);
// The buffer shown (sync 0), or the one to be shown from the next blank
// (sync 1: the shown one unless another is set for the next frame). Null
// pointers are skipped. SCE_DISPLAY_ERROR_ARGUMENT for another sync.
int sceDisplayGetFrameBuf(void** address, int* bufferWidth, int* pixelFormat, int sync);
// Waits for the start of the next vertical blank; the CB form runs the
// caller's notified callbacks meanwhile. Answers 0.
int sceDisplayWaitVblankStart();
int sceDisplayWaitVblankStartCB();
// The number of vertical blanks since the display started.
unsigned int sceDisplayGetVcount();

namespace platform::display {

enum class Pacing { kRealTime, kLockStep };

struct Settings {
  Pacing pacing = Pacing::kRealTime;
  // Show frames in a window when one can be opened.
  bool window = true;
  // Window pixels per screen pixel.
  int windowScale = 2;
  // Without a window: the frames to write as PNG files, by the number of the
  // vertical blank after which they are shown, into captureDirectory.
  std::vector<unsigned int> captureFrames;
  std::string captureDirectory = ".";
  // Lock-step only: the GE covers pixels only from kDrawLeadBlanks blanks
  // before each captured blank up to it (none at all without captures); the
  // other frames' lists run without drawing. Many times faster. A captured
  // frame that shows pixels drawn before that lead (a screen not cleared, a
  // texture drawn once) would differ from a run that draws every frame. A
  // window then shows the frames as the GE left them: a run that tests only
  // the window's input can skip the drawing.
  bool drawOnlyCaptured = false;
};

// The blanks before a captured one whose frames are drawn when only captured
// frames are: four frames of two blanks, so that the frames in both buffers
// and a texture drawn a frame or two earlier are whole.
constexpr unsigned int kDrawLeadBlanks = 8;
// True when the frame drawn after blank `blank` is drawn: some blank of
// `capturesSorted` (ascending) lies in (blank, blank + kDrawLeadBlanks].
bool drawsBeforeCapture(const std::vector<unsigned int>& capturesSorted, unsigned int blank);

// Starts the display afresh (stopping a running one): no buffer shown, the
// count at 0. The display starts by itself at the first sceDisplay... call
// while it is stopped: with the settings of the last start, or in real time
// with a window when possible before any start.
void start(const Settings& settings);
// Stops the vertical blanks (the display's thread has ended when this
// returns) and closes the window. The program's end (exit, or
// sceKernelExitGame) stops the display and releases SDL before anything
// the display's thread uses is destroyed.
void stop();
// Raises one vertical blank on the calling thread, after the GE has finished
// what is queued; answers its number. Also in real time (an extra blank).
unsigned int stepVblank();
// True while frames go to a window.
bool hasWindow();
// True while frames go to a window that no screen shows: SDL's off-screen
// window, which SDL falls back to without a display (no X server, no
// Wayland) unless SDL_VIDEODRIVER asks for it.
bool windowUnseen();
// Draws over each frame just before it goes to the window or the capture,
// on the thread that raises the blank, for the system's own screens; null:
// nothing. Only frames inside console memory are passed. Drawing it again
// over the same frame must change nothing: a frame the overlay has drawn
// over is new to the window once, at the blank after the overlay was set.
using Overlay = void (*)(const Frame& frame);
void setOverlay(Overlay overlay);

}  // namespace platform::display
