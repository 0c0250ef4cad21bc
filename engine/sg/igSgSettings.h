// The scene graph's settings: keys of the engine registry's section "SG".
#pragma once

namespace Gap::Core {
class igMetaObject;
class igRegistry;
}  // namespace Gap::Core

namespace Gap::Sg {

// The registry's predefined section "SG".
constexpr int kSgRegistrySection = 7;

// The Core's registry; null before the Core runs.
Core::igRegistry* igSgRegistry();

// Reads the key of section "SG" into `value`, whose current value is the
// default; a missing key is added with it when `addIfMissing`. Without a
// registry `value` is left as it is. Answers whether the key was found.
bool igReadSgSetting(const char* key, int& value, bool addIfMissing);
bool igReadSgSetting(const char* key, bool& value, bool addIfMissing);
bool igReadSgSetting(const char* key, float& value, bool addIfMissing);

// The most lights given a light-state stack in one pass: "maxLightStateCount"
// (16, added when missing), read at the first call and kept.
int getMaxLightStateCount();
// Stacks an attribute stack manager keeps for an attribute class: 1 for
// lights, getMaxLightStateCount for light states, 0 for every other class
// (whose default attribute tells its unit count).
int getAttrStackCount(Core::igMetaObject* attrClass);

}  // namespace Gap::Sg
