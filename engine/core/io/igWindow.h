// A window that input events refer to and that owns a rendering context.
// Abstract: creating one through its meta object yields the console's
// class (igPSPWindow), which is the full screen.
#pragma once

#include "engine/core/io/igEventProducer.h"

namespace Gap::Gfx {
class igVisualContext;
}

namespace Gap::Core {

class igWindow : public igEventProducer {
  IG_DECLARE_META(igWindow)

 public:
  // --- Virtual operations after igEventProducer::update -------------------
  // Opens the window with its rendering context: 1, or 0 when no context
  // could be made. The title is not used on the console.
  virtual int open(const char* title, int width, int height) = 0;
  // open with no title and the stored size.
  virtual int reopen() = 0;
  // Releases the rendering context and marks the window closed.
  virtual void close() = 0;
  // Reserved: do nothing, or answer a constant, on the console.
  virtual void reservedWindowOperationA();
  virtual int reservedWindowQueryA();
  virtual void reservedWindowOperationB();
  virtual void getOrigin(int* x, int* y) = 0;
  virtual void reservedWindowOperationC();
  virtual void getSize(int* width, int* height) = 0;
  virtual void getClientSize(int* width, int* height) = 0;
  // Stores the size (limited to the screen): 1.
  virtual int setSize(int ignored, int width, int height) = 0;
  // Writes whether the window is full screen and, to the size pointers
  // that are not null, its size.
  virtual void getFullScreen(bool* fullScreen, int* width, int* height) = 0;
  virtual Gfx::igVisualContext* getVisualContext() = 0;
  // Keeps (retains) the context: 1; 0 for null.
  virtual int setVisualContext(Gfx::igVisualContext* context) = 0;
  virtual int reservedWindowQueryB();
  virtual int reservedWindowQueryC();
  virtual int reservedWindowQueryD();
  virtual bool isOpen() = 0;
};

static_assert(sizeof(igWindow) == 8, "no fields");

}  // namespace Gap::Core
