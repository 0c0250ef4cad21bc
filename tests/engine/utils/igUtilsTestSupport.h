// What the Utils tests share: the Core started as the game starts it, with
// the Utils classes registered, and an IGB round trip of one object.
#pragma once

#include <cstring>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igObject.h"

namespace Gap::Utils::testing {

// Starts the Core (once per process) and registers the Utils classes.
void startUtils();
// Starts the Core only (once per process), for tests of registration itself.
void startCore();

// An object written alone into an IGB file (in the other byte order when
// `swap` is set) and read back: the read directory owns the object.
class igRoundTrip {
 public:
  igRoundTrip(Core::igObject* object, bool swap);
  ~igRoundTrip();
  igRoundTrip(const igRoundTrip&) = delete;
  igRoundTrip& operator=(const igRoundTrip&) = delete;

  // The first object of the class read back, or null.
  template <class T>
  T* get() const {
    return static_cast<T*>(find(T::getClassMeta()));
  }
  int written = 0;
  int read = 0;

 private:
  Core::igObject* find(Core::igMetaObject* meta) const;
  Core::igIGBFile* _directory = nullptr;
};

}  // namespace Gap::Utils::testing
