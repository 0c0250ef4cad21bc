#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/ctrl/ctrl.h"
#include "platform/ctrl/host_input.h"
#include "platform/display/display.h"
#include "platform/display/frame_scaler.h"
#include "platform/display/presenter.h"
#include "platform/power/exit.h"

namespace platform::display {
namespace {

std::atomic<bool> gUnseen{false};

// Xlib's answer to a broken connection: it would print why and end the
// process with exit() from whichever thread met it, in the middle of a
// frame, and the program's end would then wait for that very thread.
int onXConnectionBroken(void*) { windowSystemLost(); }

// Makes a broken connection to the X server the display's loss. Xlib is
// SDL's, loaded by SDL when it chose the X driver.
void watchXConnection() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using Handler = int (*)(void*);
  auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler) setHandler(&onXConnectionBroken);
  dlclose(xlib);
}

class Window : public Presenter {
 public:
  ~Window() override {
    // Its controllers close before their subsystem.
    _input.reset();
    if (_staging) SDL_FreeSurface(_staging);
    if (_window) SDL_DestroyWindow(_window);
    if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // False, with the reason on stderr, when SDL cannot show a window.
  bool open(int scale) {
    // The program reads keys, never text: X's input method, which SDL opens
    // with the video, would otherwise parse the locale's whole compose table
    // (half a megabyte for a UTF-8 locale) at every start. A table the user
    // names stays theirs.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
    SDL_StopTextInput();
    _initialised = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) watchXConnection();
    // The window's own pixels, not a GL surface behind them: without a GPU
    // (a virtual X server, SDL's off-screen window) a software GL stack would
    // cost many times the copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    _window = SDL_CreateWindow("koru2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth * scale,
                               kScreenHeight * scale, 0);
    if (!_window) return fail("window");
    const bool offscreen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    gUnseen = offscreen && !(asked && std::strcmp(asked, driver) == 0);
    if (!SDL_GetWindowSurface(_window)) return fail("window surface");
    // Without controllers the keyboard still plays.
    _controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
  }

  void show(const Frame& frame, unsigned int, bool newFrame) override {
    // A blank without a new frame leaves the window's picture as it is,
    // unless the window lost it (it was covered, say).
    if (newFrame || _exposed) present(frame, _exposed);
    _exposed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      _input->handle(event);
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) _exposed = true;
      const bool closed =
          event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
      // One request: the program's exit callback decides what follows.
      if (closed && !_exitRequested) {
        _exitRequested = true;
        power::requestExit();
      }
    }
    // The window's input is the controller's sample from this frame on.
    ctrl::setSample(_input->buttons(), _input->stickX(), _input->stickY());
  }

 private:
  // The frame goes straight into the window's pixels, scaled and converted
  // in one pass, and only its changed rows go to the window system. SDL's
  // renderer would copy it into a texture and then stretch it pixel by
  // pixel through its general converting blit, which was most of a windowed
  // run's time.
  void present(const Frame& frame, bool whole) {
    SDL_Surface* window = SDL_GetWindowSurface(_window);
    if (!window) return;
    SDL_Surface* target = writableDirectly(window->format) ? window : staging(window);
    if (!target) return;
    // A new window surface has none of the picture.
    if (whole || window != _surface) _scaler.forget();
    _surface = window;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    const SDL_PixelFormat& format = *target->format;
    const WindowLayout layout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
    const WindowRows rows = _scaler.draw(frame, layout, target->pixels, target->pitch, target->w, target->h);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (rows.empty()) return;
    SDL_Rect changed{0, rows.first, target->w, rows.end - rows.first};
    if (target != window && SDL_BlitSurface(target, &changed, window, &changed) != 0) return;
    SDL_UpdateWindowSurfaceRects(_window, &changed, 1);
  }

  // 32 bits a pixel, 8 bits a colour.
  static bool writableDirectly(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0;
  }

  // A window of another depth gets the picture through a surface of the
  // window's size that SDL then converts once.
  SDL_Surface* staging(const SDL_Surface* window) {
    if (_staging && (_staging->w != window->w || _staging->h != window->h)) {
      SDL_FreeSurface(_staging);
      _staging = nullptr;
    }
    if (!_staging) _staging = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
    return _staging;
  }

  static bool fail(const char* what) {
    std::fprintf(stderr, "koru2: no window (SDL %s: %s)\n", what, SDL_GetError());
    return false;
  }

  bool _initialised = false;
  bool _controllers = false;
  std::optional<ctrl::HostInput> _input{std::in_place};
  SDL_Window* _window = nullptr;
  SDL_Surface* _staging = nullptr;
  FrameScaler _scaler;
  // The window surface of the last present.
  const SDL_Surface* _surface = nullptr;
  // The window asked to be drawn again.
  bool _exposed = false;
  bool _exitRequested = false;
};

}  // namespace

std::unique_ptr<Presenter> openWindow(int scale) {
  auto window = std::make_unique<Window>();
  if (!window->open(scale < 1 ? 1 : scale)) return nullptr;
  return window;
}

bool openedWindowUnseen() { return gUnseen; }

void closeWindowSystem() { SDL_Quit(); }

void releaseWindowThread() { SDL_TLSCleanup(); }

}  // namespace platform::display
