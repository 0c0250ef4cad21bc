// The attribute library's registration: every attribute class, its lists and
// its default managers.
#pragma once

namespace Gap::Attrs {

// Runs once, before the first attribute class registers: attribute classes
// stand on the graphics classes, so the graphics library's early group
// registers first. Later calls return at once.
void igAttrsLibraryGuard();

// Registers the library's classes in catalogue order; a class already
// registered is left as it is, so it may run any number of times. Called at
// engine start-up after the Core, math and graphics classes are registered.
void igRegisterAttrsClasses();

}  // namespace Gap::Attrs
