#include <SDL.h>
#include <dlfcn.h>
#include <emmintrin.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/ctrl/ctrl.h"
#include "platform/ctrl/host_input.h"
#include "platform/display/display.h"
#include "platform/display/presenter.h"
#include "platform/ge/raster/pixel_format.h"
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
    if (newFrame || _exposed) present(frame);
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
  // The frame goes straight into the window's pixels, each screen pixel
  // converted once and repeated across the window's columns and rows (black
  // where nothing is shown). SDL's renderer would copy it into a texture and
  // then stretch it pixel by pixel through its general converting blit,
  // which was most of a windowed run's time.
  void present(const Frame& frame) {
    SDL_Surface* window = SDL_GetWindowSurface(_window);
    if (!window) return;
    SDL_Surface* target = writableDirectly(window->format) ? window : staging(window);
    if (!target) return;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    drawScaled(frame, target);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (target != window && SDL_BlitSurface(target, nullptr, window, nullptr) != 0) return;
    SDL_UpdateWindowSurface(_window);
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

  void drawScaled(const Frame& frame, SDL_Surface* target) {
    const int width = target->w;
    const int height = target->h;
    auto* base = static_cast<uint8_t*>(target->pixels);
    const void* pixels = framePixels(frame);
    if (!pixels) {
      for (int y = 0; y < height; ++y) std::memset(base + static_cast<size_t>(y) * target->pitch, 0, width * 4u);
      return;
    }
    if (_columns.size() != static_cast<size_t>(width)) {
      _columns.resize(width);
      for (int x = 0; x < width; ++x) _columns[x] = static_cast<uint16_t>(x * kScreenWidth / width);
    }
    // In locals: the stores below could otherwise alias them.
    const __m128i red = _mm_cvtsi32_si128(target->format->Rshift);
    const __m128i green = _mm_cvtsi32_si128(target->format->Gshift);
    const __m128i blue = _mm_cvtsi32_si128(target->format->Bshift);
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(target->format->Amask));
    const uint16_t* columns = _columns.data();
    const bool doubled = width == 2 * kScreenWidth;
    const int bytes = frame.format == PSP_DISPLAY_PIXEL_FORMAT_8888 ? 4 : 2;
    uint32_t row[kScreenWidth];
    int shownRow = -1;
    const uint32_t* shown = nullptr;
    for (int y = 0; y < height; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * target->pitch);
      const int source = y * kScreenHeight / height;
      if (source == shownRow) {
        std::memcpy(out, shown, width * 4u);
        continue;
      }
      const uint8_t* in = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(source) * frame.width * bytes;
      const uint32_t* colours = row;
      if (bytes == 4)
        colours = reinterpret_cast<const uint32_t*>(in);
      else
        for (int x = 0; x < kScreenWidth; ++x)
          row[x] = ge::decodeColor16(reinterpret_cast<const uint16_t*>(in)[x], frame.format);
      // The GE's colours have red in the low byte; four at a time (the
      // screen's width is a multiple of four).
      for (int x = 0; x < kScreenWidth; x += 4) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + x));
        __m128i v = _mm_or_si128(_mm_sll_epi32(_mm_and_si128(c, low), red),
                                 _mm_sll_epi32(_mm_and_si128(_mm_srli_epi32(c, 8), low), green));
        v = _mm_or_si128(v, _mm_or_si128(_mm_sll_epi32(_mm_and_si128(_mm_srli_epi32(c, 16), low), blue), alpha));
        if (doubled) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(v, v));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(v, v));
        } else {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), v);
        }
      }
      if (!doubled)
        for (int x = 0; x < width; ++x) out[x] = row[columns[x]];
      shownRow = source;
      shown = out;
    }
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
  // The screen column each window column shows.
  std::vector<uint16_t> _columns;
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
