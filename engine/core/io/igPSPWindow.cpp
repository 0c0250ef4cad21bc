/*
 * Keeps the window's size within the screen and holds one counted reference to the context that
 * draws into it. Opening uses the context already held or makes one; with a held context the final
 * size comes from its render destination. Closing drops the reference, so a later reopen makes a
 * new context at the last stored size.
 */
#include "engine/core/io/igPSPWindow.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Core {

namespace {

// The caller's block for createRenderDestination: the description and the
// five words the window passes after it.
struct WindowDestinationBlock {
  Gfx::RenderDestinationDesc description;
  int32_t trailing[5];
};

// The bit counts are named only for a context the window makes itself; for one it already holds,
// open passes -1 for all four.
WindowDestinationBlock destinationBlock(int width, int height, int32_t colorBits, int32_t alphaBits, int32_t depthBits,
                                        int32_t stencilBits) {
  return {{1, width, height, colorBits, alphaBits, depthBits, stencilBits, 1.0f}, {-1, -1, -1, 0, 0}};
}

}  // namespace

IG_FIELDS(igPSPWindow) = {
    IG_FIELD(igIntMetaField, _width).value(igPSPWindow::kScreenWidth),
    IG_FIELD(igIntMetaField, _height).value(igPSPWindow::kScreenHeight),
    IG_FIELD(igIntMetaField, _originX),
    IG_FIELD(igIntMetaField, _originY),
    IG_FIELD(igObjectRefMetaField, _vc),
    IG_FIELD(igBoolMetaField, _open),
};

IG_DEFINE_META(igPSPWindow, igWindow, .fields = &igPSPWindow::_fields, .libraryGuard = &igCoreLibraryGuard)

void igPSPWindow::update(igInterfaceManager*) {}

int igPSPWindow::open(const char*, int width, int height) {
  // Each side is cut on its own: a request for 800 x 200 becomes 480 x 200.
  _width = std::min(width, kScreenWidth);
  _height = std::min(height, kScreenHeight);
  if (_vc) {
    int handle = _vc->getRenderDestination();
    if (handle == -1) {
      const WindowDestinationBlock block = destinationBlock(_width, _height, -1, -1, -1, -1);
      handle = _vc->createRenderDestination(&block.description);
    }
    // The destination's own size replaces the one asked for, which matters when the context
    // already had a destination.
    _vc->getRenderDestinationSize(handle, &_width, &_height);
  } else {
    auto* context = static_cast<Gfx::igVisualContext*>(
        igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta(), getMemoryPool()));
    if (!context) return 0;
    // The window holds the only reference.
    _vc = context;
    const WindowDestinationBlock block = destinationBlock(_width, _height, 24, 8, 16, 0);
    _vc->createRenderDestination(&block.description);
  }
  _vc->configure(nullptr);
  _open = true;
  return 1;
}

int igPSPWindow::reopen() { return open(nullptr, _width, _height); }

void igPSPWindow::close() {
  Gfx::igVisualContext* context = _vc;
  // The field is emptied before the release, so the window no longer points at the context if that
  // release destroys it.
  _vc = nullptr;
  igObject::releaseIfSet(context);
  _open = false;
}

void igPSPWindow::getOrigin(int* x, int* y) {
  *x = _originX;
  *y = _originY;
}

void igPSPWindow::getSize(int* width, int* height) {
  *width = _width;
  *height = _height;
}

void igPSPWindow::getClientSize(int* width, int* height) { getSize(width, height); }

// Only the stored size changes; the context's destination is not touched.
int igPSPWindow::setSize(int, int width, int height) {
  _width = std::min(width, kScreenWidth);
  _height = std::min(height, kScreenHeight);
  return 1;
}

void igPSPWindow::getFullScreen(bool* fullScreen, int* width, int* height) {
  if (fullScreen) *fullScreen = true;
  if (width) *width = _width;
  if (height) *height = _height;
}

Gfx::igVisualContext* igPSPWindow::getVisualContext() { return _vc; }

int igPSPWindow::setVisualContext(Gfx::igVisualContext* context) {
  if (!context) return 0;
  // Taking the new reference first keeps the context alive when it is the one already held.
  context->addRef();
  igObject::releaseIfSet(_vc);
  _vc = context;
  return 1;
}

bool igPSPWindow::isOpen() { return _open; }

}  // namespace Gap::Core
