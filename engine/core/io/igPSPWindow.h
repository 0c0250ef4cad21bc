// The console's window: the whole 480 x 272 screen. It produces no events;
// its work is to own the rendering context that draws into it.
#pragma once

#include "engine/core/io/igWindow.h"

namespace Gap::Core {

class igPSPWindow : public igWindow {
  IG_DECLARE_META(igPSPWindow)

 public:
  // The screen's size, the most a window may have.
  static constexpr int kScreenWidth = 480;
  static constexpr int kScreenHeight = 272;

  igPSPWindow() = default;

  // The console window produces no events.
  void update(igInterfaceManager* manager) override;

  // Limits the size to the screen. A window that already has a context
  // gets a render destination when the context has none, and takes its
  // size from the context's current destination; otherwise a new context
  // (in the window's pool) gets a double-buffered destination of the size.
  // Then the context is configured and the window is open: 1. 0 when no
  // context can be made (the window stays closed).
  int open(const char* title, int width, int height) override;
  int reopen() override;
  void close() override;
  void getOrigin(int* x, int* y) override;
  void getSize(int* width, int* height) override;
  void getClientSize(int* width, int* height) override;
  int setSize(int ignored, int width, int height) override;
  void getFullScreen(bool* fullScreen, int* width, int* height) override;
  Gfx::igVisualContext* getVisualContext() override;
  int setVisualContext(Gfx::igVisualContext* context) override;
  bool isOpen() override;

  // Reflected fields, in registration order.
  int _width = kScreenWidth;
  int _height = kScreenHeight;
  int _originX = 0;
  int _originY = 0;
  // The context that draws into the window (counted).
  Gfx::igVisualContext* _vc = nullptr;
  bool _open = false;
};

static_assert(sizeof(igPSPWindow) == 32, "header and six fields");

}  // namespace Gap::Core
