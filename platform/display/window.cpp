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
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // False, with the reason on stderr, when SDL cannot show a window.
  bool open(int scale) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
    _initialised = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) watchXConnection();
    _window = SDL_CreateWindow("koru2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth * scale,
                               kScreenHeight * scale, 0);
    if (!_window) return fail("window");
    // One scaled copy of a small picture a frame: SDL's own software renderer
    // into the window's pixels. A GPU renderer, or one behind the window's
    // pixels, would bring up a whole GL stack for it, and without a GPU
    // (a virtual X server, SDL's off-screen window) a software GL stack that
    // costs many times the copy.
    const bool offscreen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    gUnseen = offscreen && !(asked && std::strcmp(asked, driver) == 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) return fail("renderer");
    // The layout of the GE's 8888 frames (bytes R, G, B, A; the alpha byte
    // unused): such a frame goes into the texture as it lies in memory.
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (!_texture) return fail("texture");
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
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
  // One upload of the frame (8888 as it lies, the 16-bit formats converted
  // once into the texture) and one copy scaled to the whole window; black
  // where nothing is shown.
  void present(const Frame& frame) {
    const void* pixels = framePixels(frame);
    if (!pixels) {
      SDL_RenderClear(_renderer);
    } else {
      if (frame.format == PSP_DISPLAY_PIXEL_FORMAT_8888) {
        SDL_UpdateTexture(_texture, nullptr, pixels, frame.width * 4);
      } else {
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(_texture, nullptr, &texels, &pitch) != 0) return;
        for (int y = 0; y < kScreenHeight; ++y) {
          const uint16_t* in = static_cast<const uint16_t*>(pixels) + static_cast<size_t>(y) * frame.width;
          auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + static_cast<size_t>(y) * pitch);
          for (int x = 0; x < kScreenWidth; ++x) out[x] = ge::decodeColor16(in[x], frame.format);
        }
        SDL_UnlockTexture(_texture);
      }
      SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    }
    SDL_RenderPresent(_renderer);
  }

  static bool fail(const char* what) {
    std::fprintf(stderr, "koru2: no window (SDL %s: %s)\n", what, SDL_GetError());
    return false;
  }

  bool _initialised = false;
  bool _controllers = false;
  std::optional<ctrl::HostInput> _input{std::in_place};
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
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
