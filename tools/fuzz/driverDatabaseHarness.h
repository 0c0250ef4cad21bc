// What the driver-database fuzz harness and its regression test share: one
// input read as a flag byte (bits 0-3: the default section, taken modulo
// the ten predefined sections; bit 4: overwrite; bit 5: blocks without a
// section are ignored), then the platform's properties up to a zero byte
// (line n sets property n; a line "name=value" sets a sub-property of
// property n instead), then the rule text (cut to its bound), which is read
// and applied to a fresh registry. Everything made is released again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igRegistry.h"

namespace Gap::Core::driverdbharness {

inline constexpr std::size_t kMaxRules = 16384;

struct Input {
  int section = 0;
  bool overwrite = false;
  bool ignoreUnmapped = false;
  std::string properties;
  std::string rules;
};

inline Input split(const uint8_t* data, std::size_t size) {
  Input input;
  std::size_t at = 0;
  if (size > 0) {
    const uint8_t flags = data[at++];
    input.section = (flags & 0x0F) % igRegistry::kPredefinedSectionCount;
    input.overwrite = (flags & 0x10) != 0;
    input.ignoreUnmapped = (flags & 0x20) != 0;
  }
  const std::size_t start = at;
  while (at < size && data[at] != 0) ++at;
  input.properties.assign(reinterpret_cast<const char*>(data) + start, at - start);
  if (at < size) ++at;
  input.rules.assign(reinterpret_cast<const char*>(data) + at, size - at);
  // The rule text is read up to its first zero, as a file's text would be.
  input.rules = input.rules.substr(0, input.rules.find('\0')).substr(0, kMaxRules);
  return input;
}

// The bytes of an input.
inline std::string join(const Input& input) {
  const int flags = input.section | (input.overwrite ? 0x10 : 0) | (input.ignoreUnmapped ? 0x20 : 0);
  return std::string(1, static_cast<char>(flags)) + input.properties + '\0' + input.rules;
}

// Line n of the text sets property n, or a sub-property of it.
inline void setProperties(igDriverDatabase* database, const std::string& text) {
  std::size_t at = 0;
  for (int type = 0; type < igDriverDatabase::NUM_PROPERTY_TYPES && at <= text.size(); ++type) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
      database->setProperty(type, line.c_str());
    else
      database->setSubProperty(type, line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
    at = end + 1;
  }
}

inline void run(const uint8_t* data, std::size_t size) {
  const Input input = split(data, size);
  igDriverDatabase* database = igDriverDatabase::instantiateFromPool(nullptr);
  igRegistry* registry = igRegistry::instantiateFromPool(nullptr);
  if (database && registry) {
    setProperties(database, input.properties);
    if (input.ignoreUnmapped) database->_overrideMode = igDriverDatabase::IGNORE_SETTING;
    database->loadFromText(input.rules.c_str(), igDriverDatabase::kDefaultFileName);
    database->apply(registry, input.section, input.overwrite);
  }
  igObject::releaseIfSet(registry);
  igObject::releaseIfSet(database);
}

}  // namespace Gap::Core::driverdbharness
