// The main window with its rendering context, and the input manager that
// polls the controller and calls the pad callbacks. Main thread only.
#pragma once

namespace Gap::Core {
class igDefaultInterfaceManager;
}
namespace Gap::Gfx {
class igVisualContext;
}

// Creates the rendering context with a double-buffered screen of the size
// (24 colour, 8 alpha, 16 depth, 8 stencil bits) at 30 frames a second (a
// swap every second vertical blank), the window that draws through it, the
// input manager with the window and a controller manager on it, and, only
// when a controller is listed, the pad callbacks. The window's context
// becomes the program's, cleared to opaque black. 1; 0 when the window or
// its context cannot be made (then the program has no context).
int CreateMainWindow(const char* name, int width, int height);

// The window's event pump: 1 while the main window is open; 0 when it is
// closed or was never made.
int PumpMainWindow();

// The program's rendering context; null before CreateMainWindow succeeds.
Gap::Gfx::igVisualContext* GetVisualContext();
// The input manager; null before CreateMainWindow.
Gap::Core::igDefaultInterfaceManager* GetInputManager();
