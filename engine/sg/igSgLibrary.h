// The scene-graph library's registration: nodes, transforms, cameras, infos,
// graph utilities, animation, traversal, attribute-stack, render-package,
// sorter and shader classes.
#pragma once

namespace Gap::Sg {

// Every scene-graph class's registration calls this first; the first call
// marks the library as registered.
void igSgLibraryGuard();

// True once a scene-graph class has started registering.
bool igIsSgLibraryRegistered();

// Registers the library's classes in catalogue order; a class already
// registered is left as it is, so a second call changes nothing. Called at
// start-up after the graphics and attribute classes are registered.
void igRegisterSgClasses();

// The scene graph's start-up: the graphics libraries (Core, math, graphics),
// the attribute, scene-graph and utility classes, in that order, each library
// once; a second call registers nothing.
void igSgLibraryInit();

}  // namespace Gap::Sg
