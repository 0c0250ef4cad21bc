// Event-tracker tests: the object-list model with the tracker's classes
// registered before a test counts live objects, and trackers made ready to
// record.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igStringTable.h"
#include "tests/engine/core/services/igPooledStringTestBase.h"

namespace Gap::Core::testing {

inline void igRegisterEventTrackerClasses() {
  igStringTable::registerClass();
  igCallStackTable::registerClass();
  igLocationTable::registerClass();
  igCallStackTracer::registerClass();
  igEventTracker::registerClass();
  // The trackers' locks.
  igPSPSemaphore::registerClass();
}

// A symbol provider for the tests: addresses from 0x1000 on lie in symbols
// of 0x100 bytes named in `names` (index (address - 0x1000) / 0x100), each
// in the file "src/<name>.c" at line 10 + its offset.
class igTestSymbolProvider : public igSymbolProvider {
 public:
  const char* const* names = nullptr;
  int count = 0;

  bool accept(unsigned int, char*, int, int*, char*, int, int*) override { return true; }
  int lookup(unsigned int address, char* symbol, int symbolSize, unsigned int* start, unsigned int*, char* file,
             int fileSize, int* line) override {
    if (address < 0x1000 || (address - 0x1000) / 0x100 >= static_cast<unsigned int>(count)) return 1;
    const int i = static_cast<int>((address - 0x1000) / 0x100);
    if (symbol && symbolSize > 0) std::snprintf(symbol, static_cast<size_t>(symbolSize), "%s", names[i]);
    if (file && fileSize > 0) std::snprintf(file, static_cast<size_t>(fileSize), "src/%s.c", names[i]);
    *start = 0x1000 + 0x100 * static_cast<unsigned int>(i);
    if (line) *line = 10 + static_cast<int>(address - *start);
    return 0;
  }
};

class EventTrackerTestBase : public PooledStringTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    igRegisterEventTrackerClasses();
    PooledStringTestBase::SetUp();
  }
  void TearDown() override {
    igCoreState::getInstance()->_callStackData = nullptr;
    PooledStringTestBase::TearDown();
  }

  // A tracker sized for `capacity` events, recording.
  igEventTracker* tracker(int capacity = 64) {
    auto* made = make<igEventTracker>();
    made->setCapacity(capacity);
    made->allocate();
    return made;
  }
  static std::string stream(igEventTracker* t) {
    return std::string(static_cast<const char*>(t->_eventRecords->getData()), t->_eventRecords->getCount());
  }
  static std::string record(igEventTracker* t, int offset) {
    const std::string all = stream(t);
    return all.substr(offset, static_cast<unsigned char>(all[offset + 1]) + 2);
  }
};

}  // namespace Gap::Core::testing
