// Scene-graph tests: the engine started as the game starts it, with the
// graphics, attribute and scene-graph libraries registered.
#pragma once

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/sg/igSgLibrary.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Sg::testing {

// Starts the Core (with `settings` as the registry's text) and registers the
// libraries the scene graph stands on, then the scene graph.
inline void startSgCore(const char* settings = "") {
  Math::testing::igStartMathTestCore(settings);
  Gfx::igRegisterGfxLibraries();
  Attrs::igRegisterAttrsClasses();
  igRegisterSgClasses();
}

// A new object of the class named, created through its meta object as a
// scene file's reader creates it; null for an unknown or abstract class.
template <class T = Core::igObject>
T* createByName(const char* name) {
  Core::igMetaObject* meta = Core::igMetaObject::findMetaObject(name);
  return meta ? static_cast<T*>(Core::igMetaObject::createInstance(meta)) : nullptr;
}

}  // namespace Gap::Sg::testing
