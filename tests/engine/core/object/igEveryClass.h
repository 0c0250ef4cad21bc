// Every engine class, listed by library, for the tests that check the
// registry as a whole (the catalogue, the sweep, the IGB file of every
// class). A new engine class gets a line in its library's list; a class that
// registers without one fails the catalogue test.
//
// These tests run in a fresh process (a death test of the "threadsafe" style
// runs the test binary anew): the Core started as the game starts it and
// every listed class registered, with no test class of other tests around
// and in the same order every time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core::testing {

struct igLibraryClasses {
  const char* name;  // "core", "gfx": the catalogue file's name
  const igMetaGetter* classes;
  int count;
};

// The libraries, in link order, the attribute and scene-graph libraries last
// (each registers after the libraries it stands on).
const std::vector<igLibraryClasses>& igEveryLibrary();

// The lists of the libraries above the core, each in a file of its own
// beside this one (igEveryAttrsClass.cpp, igEveryGfxClass.cpp,
// igEveryMathClass.cpp, igEverySgClass.cpp, igEveryUtilsClass.cpp).
igLibraryClasses igAttrsLibraryClasses();
igLibraryClasses igGfxLibraryClasses();
igLibraryClasses igMathLibraryClasses();
igLibraryClasses igSgLibraryClasses();
igLibraryClasses igUtilsLibraryClasses();

// The registered classes, in the order of the Core's list of meta objects.
std::vector<igMetaObject*> igRegisteredClasses();

// The library whose list names the class; null when none does.
const char* igLibraryOf(igMetaObject* meta);

// Runs `body` in a fresh process once the Core runs and every listed class
// is registered. The test fails, showing the text, when `body` answers a
// non-empty text (or the process ends otherwise).
void igRunWithEveryClass(const std::function<std::string()>& body);

}  // namespace Gap::Core::testing
