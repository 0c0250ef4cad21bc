/*
 * Backs the registry tests with in-memory files: one class logs each requested name before
 * delegating the open, the other owns the texts and keeps their registrations in step with its
 * map.
 */
#include "tests/engine/core/services/igRegistryTestSupport.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core::testing {

IG_DEFINE_META(igRecordingMemoryFile, igMemoryFile)

igFile* igRecordingMemoryFile::openNamed(const char* name, const char* mode) {
  tries().push_back(name ? name : "<null>");
  return igMemoryFile::openNamed(name, mode);
}

std::vector<std::string>& igRecordingMemoryFile::tries() {
  static std::vector<std::string> names;
  return names;
}

void igRegistryTestFiles::add(const std::string& name, const std::string& text) {
  // A name given twice keeps one registration, of the latest text.
  if (_texts.count(name)) igMemoryFile::unregisterMemoryFile(name.c_str());
  std::string& stored = _texts[name] = text;
  // The registration refers to the map entry's own characters, so the entry has to outlive it.
  igMemoryFile::registerMemoryFile(name.c_str(), stored.data(), static_cast<unsigned int>(stored.size()));
}

void igRegistryTestFiles::clear() {
  for (const auto& [name, text] : _texts) igMemoryFile::unregisterMemoryFile(name.c_str());
  _texts.clear();
}

}  // namespace Gap::Core::testing
