#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

namespace {

bool registered = false;

}  // namespace

void igSgLibraryGuard() { registered = true; }

bool igIsSgLibraryRegistered() { return registered; }

void igRegisterSgClasses() {
  // The catalogue: the console's environment-map shader first, then the
  // classes grouped by the unit that defines them, the units in ascending
  // ASCII order of their names, a unit's classes in the reverse of their
  // order of definition.
}

}  // namespace Gap::Sg
