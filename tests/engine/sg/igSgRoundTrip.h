// An object written alone into an IGB file and read back, for the
// scene-graph tests.
#pragma once

#include <string>

#include "engine/core/io/igObjectDirEntry.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg::testing {

class igSgRoundTrip {
 public:
  // Writes `object` (in the other byte order when `swap`) and reads it back.
  igSgRoundTrip(Core::igObject* object, bool swap) {
    const std::string bytes = Core::igbgen::writeObjectBytes(object, "object", swap, &written);
    _directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "sg-roundtrip.igb", &read);
  }
  ~igSgRoundTrip() { Core::igbgen::releaseReadDirectory(_directory); }
  igSgRoundTrip(const igSgRoundTrip&) = delete;
  igSgRoundTrip& operator=(const igSgRoundTrip&) = delete;

  // The first object of exactly the class read back, or null.
  template <class T>
  T* get() const {
    return static_cast<T*>(find(T::getClassMeta()));
  }
  Core::igObject* find(Core::igMetaObject* meta) const {
    if (!_directory || read <= 0) return nullptr;
    for (int i = 0; i < _directory->getEntryCount(); ++i) {
      if (!_directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
      auto* object = static_cast<Core::igObject*>(_directory->getRef(i));
      if (object && object->getMeta() == meta) return object;
    }
    return nullptr;
  }

  // The writer's and the reader's results (the reader's -1: the read failed).
  int written = 0;
  int read = 0;

 private:
  Core::igIGBFile* _directory = nullptr;
};

}  // namespace Gap::Sg::testing
