// The Utils library's start-up and its accessors of the settings registry.
#pragma once

namespace Gap::Core {
class igRegistry;
}  // namespace Gap::Core

namespace Gap::Utils {

// Registers every Utils class. It has no guard of its own: each class's
// registration does nothing once complete, so a second call changes nothing.
void igRegisterUtilsClasses();

// The registry's typed getters (section, key, out value, default,
// add-if-missing), called on `registry` and answered unchanged.
bool igGetRegistryIntValue(Core::igRegistry* registry, int section, const char* key, int& value, int defaultValue,
                           bool addIfMissing);
bool igGetRegistryBoolValue(Core::igRegistry* registry, int section, const char* key, bool& value, bool defaultValue,
                            bool addIfMissing);

}  // namespace Gap::Utils
