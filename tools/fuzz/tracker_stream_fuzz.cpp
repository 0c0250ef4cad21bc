// libFuzzer harness of the event tracker's reading side: each input is a
// record stream with the tables a file might give it and the formats
// settings text might give (trackerStreamHarness.h), decoded, formatted,
// recorded again and reported on in the engine core started as the game
// starts it. After every input the pools must hold what they held before and
// their heaps must be sound.
//
// With TRACKER_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// inputs (streams recorded by a tracker) into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/seedFile.h"
#include "tools/fuzz/trackerStreamHarness.h"

namespace {

using namespace Gap::Core;

// The stream, annotations and call stacks of a tracker that recorded a few
// events of every kind.
trackerharness::Input recorded(const char* format, const char* location, bool symbols) {
  trackerharness::Input input;
  input.symbols = symbols;
  input.eventFormat = format;
  input.locationFormat = location;
  igEventTracker* t = igEventTracker::instantiateFromPool(nullptr);
  t->setCapacity(8);
  t->allocate();
  t->setEventTag("tag");
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x08800100, 64, 16, "group", "igClass", "_m", "note", "src/a.c", 12,
                                  "Default");
  e.setCustomString(0, "text");
  e.setCustomUnsigned(1, 4000000000u);
  e.setCustomInt(2, -5);
  t->addEvent(&e, 0);
  igTrackerEvent::makeMemoryEvent(&e, 6, 0x08800200, 32, 8, nullptr, "igClass", nullptr, nullptr, nullptr, 0, nullptr);
  t->addEvent(&e, -1);
  igTrackerEvent::makeMemoryEvent(&e, 3, 0x08800100, 0, 16, nullptr, nullptr, nullptr, nullptr, nullptr, 7, nullptr);
  t->addEvent(&e, -1);
  igTrackerEvent::makeMarkerEvent(&e, 1, -70, "frame", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  t->addEvent(&e, -1);
  e.clear();
  e.type = 14;
  e.notificationType = 3;
  e.notificationCode = 45;
  e.notificationText = "failed";
  t->addEvent(&e, -1);
  e.clear();
  e.type = 22;
  const unsigned int words[3] = {1, 2, 3};
  e.setCustomTriple(0, words);
  t->addEvent(&e, -1);
  auto bytes = [](igDataList* list, int elementSize) {
    return std::string(static_cast<const char*>(list->getData()),
                       static_cast<size_t>(list->getCount()) * static_cast<size_t>(elementSize));
  };
  input.stream = bytes(t->_eventRecords, 1);
  input.annotations = bytes(t->_annotations->_strings, 1);
  input.stackWords =
      std::string("\x44\x01\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00", 12) + bytes(t->_callStacks->_callStacks, 4);
  input.hashSlots = bytes(t->_hashIndex, 4);
  t->release();
  return input;
}

int writeSeeds(const char* folder) {
  const trackerharness::Input seeds[] = {
      recorded("", "", false),
      recorded("ka(s)[i]: p(l)r', %s'", "s+o'0x%x'", true),
      recorded("k[i] u v w j d e f g m n o q t x y z c^a s o f p l^'\\n%s'", "a'%x' \"at\" f:l\\t", true),
      recorded("i'%5d' a'%n' d0'%s' d1'%x' s'%*d'", "o'%n' s'%d'", false),
  };
  return fuzzseed::writeFiles("tracker_stream_fuzz", folder, fuzzseed::numbered(seeds, trackerharness::join, ".bin"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzharness::startEngine("tracker_stream_fuzz");
  fuzzharness::writeSeedsWhenAsked("TRACKER_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzharness::runInput("tracker_stream_fuzz", [&] { return trackerharness::run(data, size); });
  return 0;
}
