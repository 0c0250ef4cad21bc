/*
 * Holds one shared copy of the file layer's functions and checks directory, function and range
 * before calling them. stringAt relies on stringCount for its guards.
 */
#include "engine/core/object/igStringFileServices.h"

#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

namespace {

igStringFileServices installed{};

}  // namespace

void igStringFileServices::install(const igStringFileServices* services) {
  // Null leaves all pointers null, which the queries below treat as no strings and an unknown end.
  installed = services ? *services : igStringFileServices{};
}

bool igStringFileServices::isInlineMode(igDirectory* directory) {
  return directory && installed.getStringRefCompatibilityMode &&
         installed.getStringRefCompatibilityMode(directory) == 1;
}

int igStringFileServices::stringCount(igDirectory* directory) {
  if (!directory || !installed.getStringCount) return 0;
  const int count = installed.getStringCount(directory);
  return count > 0 ? count : 0;
}

bool igStringFileServices::stringAt(igDirectory* directory, int index, igStringRef* out) {
  // A null directory counts 0 strings, so every index fails here before getString is reached.
  if (index < 0 || index >= stringCount(directory) || !installed.getString) return false;
  *out = installed.getString(directory, index);
  return true;
}

long igStringFileServices::bytesLeft(igDirectory* directory, const void* position) {
  const void* end = directory && installed.getReadEnd ? installed.getReadEnd(directory) : nullptr;
  if (!end) return -1;
  // A position past the end gives 0, keeping -1 for an unknown end.
  const long left = static_cast<const char*>(end) - static_cast<const char*>(position);
  return left > 0 ? left : 0;
}

}  // namespace Gap::Core
