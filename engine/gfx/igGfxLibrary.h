// The graphics library's registration: every graphics class and, through
// their getters (igGfxEnums.h), the graphics enumerations.
#pragma once

namespace Gap::Gfx {

// Registers the early group (the context extensions and igExternalImageEntry)
// on its first call; later calls return at once. Every graphics class's
// registration calls it first, so the early group registers before any other
// graphics class.
void igGfxLibraryGuard();

// Registers the library's classes in catalogue order, the platform classes
// first; a class already registered is left as it is, so it may run any
// number of times.
void igGfxLibraryRegister();

// The library's start-up entry: the Core's classes, the math types, then the
// graphics classes.
void igRegisterGfxLibraries();

}  // namespace Gap::Gfx
