// What the event-tracker fuzz harness and its regression test share: one
// input is a tracker as a file might hold it, and formats as settings text
// might give them. Read as a flag byte (bit 0: a symbol provider answers),
// then five pieces, each a 16-bit little-endian length and its bytes, cut to
// their bounds: the event format used for every type, a location format,
// the characters of the annotation table (not necessarily ending with a
// zero byte), the words of the call-stack table and the slots of the hash
// index; the remaining bytes are the record stream. Every record is read,
// formatted and recorded again into a fresh tracker, and every report runs.
// Texts must stay inside their buffers and every record a fresh tracker
// wrote must read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core::trackerharness {

inline constexpr std::size_t kMaxFormat = 200;
inline constexpr std::size_t kMaxTable = 512;
inline constexpr std::size_t kMaxWords = 64;
inline constexpr std::size_t kMaxStream = 4096;

struct Input {
  bool symbols = false;
  std::string eventFormat;
  std::string locationFormat;
  std::string annotations;
  std::string stackWords;
  std::string hashSlots;
  std::string stream;
};

inline std::string piece(const uint8_t* data, std::size_t size, std::size_t& at, std::size_t bound) {
  std::size_t length = 0;
  if (at < size) length = data[at++];
  if (at < size) length |= static_cast<std::size_t>(data[at++]) << 8;
  if (length > size - at) length = size - at;
  std::string bytes(reinterpret_cast<const char*>(data) + at, length);
  at += length;
  return bytes.substr(0, bound);
}

inline Input split(const uint8_t* data, std::size_t size) {
  Input input;
  std::size_t at = 0;
  if (size > 0) input.symbols = (data[at++] & 1) != 0;
  input.eventFormat = piece(data, size, at, kMaxFormat);
  input.locationFormat = piece(data, size, at, kMaxFormat);
  input.annotations = piece(data, size, at, kMaxTable);
  input.stackWords = piece(data, size, at, kMaxWords * 4);
  input.hashSlots = piece(data, size, at, kMaxWords * 4);
  input.stream = std::string(reinterpret_cast<const char*>(data) + at, size - at).substr(0, kMaxStream);
  return input;
}

inline std::string join(const Input& input) {
  std::string bytes(1, input.symbols ? '\1' : '\0');
  for (const std::string* p :
       {&input.eventFormat, &input.locationFormat, &input.annotations, &input.stackWords, &input.hashSlots}) {
    bytes += static_cast<char>(p->size() & 0xFF);
    bytes += static_cast<char>(p->size() >> 8);
    bytes += *p;
  }
  return bytes + input.stream;
}

// Symbols for every address: "f<address / 64>" in "dir/f.c" at line 64 +
// the offset, and "main" for addresses below 64.
class Symbols : public igSymbolProvider {
 public:
  bool accept(unsigned int, char*, int, int*, char*, int, int*) override { return true; }
  int lookup(unsigned int address, char* symbol, int symbolSize, unsigned int* start, unsigned int*, char* file,
             int fileSize, int* line) override {
    if (address < 64)
      std::snprintf(symbol, static_cast<size_t>(symbolSize), "main");
    else
      std::snprintf(symbol, static_cast<size_t>(symbolSize), "f%u", address / 64);
    std::snprintf(file, static_cast<size_t>(fileSize), "dir\\sub/f.c");
    *start = address & ~63u;
    *line = 64 + static_cast<int>(address & 63u);
    return 0;
  }
};

// Fills a list with the bytes (whole elements only).
inline void fill(igDataList* list, const std::string& bytes, int elementSize) {
  const int count = static_cast<int>(bytes.size()) / elementSize;
  list->setCount(count, elementSize);
  if (count > 0) std::memcpy(list->getData(), bytes.data(), static_cast<size_t>(count) * elementSize);
}

// A formatted text ends inside its buffer.
inline bool fits(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

// Runs the input; answers what went wrong ("" when nothing did).
inline std::string run(const uint8_t* data, std::size_t size) {
  const Input input = split(data, size);
  static Symbols symbols;
  igCoreState* state = igCoreState::getInstance();
  void* previous = state->_callStackData;
  state->_callStackData = input.symbols ? static_cast<igSymbolProvider*>(&symbols) : nullptr;
  std::string findings;
  igEventTracker* read = igEventTracker::instantiateFromPool(nullptr);
  igEventTracker* again = igEventTracker::instantiateFromPool(nullptr);
  if (!read || !again) {
    state->_callStackData = previous;
    return "no tracker\n";
  }
  for (igEventTracker* t : {read, again}) {
    t->setCapacity(8);
    t->allocate();
    const int format = t->_names->addString(input.eventFormat.c_str());
    for (int& offset : t->_eventFormatOffsets) offset = format;
  }
  fill(read->_eventRecords, input.stream, 1);
  fill(read->_annotations->_strings, input.annotations, 1);
  read->_annotations->rebuildHash(read->_annotations->_hashCapacity);
  fill(read->_callStacks->_callStacks, input.stackWords, 4);
  fill(read->_hashIndex, input.hashSlots, 4);
  read->_groups->addString("group");
  read->_classNames->addString("igClass");

  char text[300];
  int records = 0;
  for (int offset = input.stream.size() >= 2 ? 0 : -1; offset != -1; offset = read->getNextEvent(offset)) {
    if (++records > static_cast<int>(kMaxStream)) {
      findings += "the walk does not end\n";
      break;
    }
    igTrackerEvent event;
    if (read->getEvent(offset, &event) != 0) continue;
    read->formatEvent(&event, text, sizeof text);
    if (!fits(text, sizeof text)) findings += "a formatted event overran its buffer\n";
    unsigned int number = 0;
    int type = 0;
    read->getEventType(offset, &type);
    read->getEventAddress(offset, &number);
    read->getEventSize(offset, &number);
    read->findAllocation(event.address);
    const int written = again->addEvent(&event, -1);
    igTrackerEvent back;
    if (written >= 0 && again->getEvent(written, &back) != 0) findings += "a written record does not read back\n";
    if (written >= 0 && back.type != event.type) findings += "a written record reads back with another type\n";
  }
  int events = 0;
  int types[32];
  int live = 0;
  unsigned int sums[7];
  read->getSummary(0, -1, &events, types, &live, &sums[0], &sums[1], &sums[2], &sums[3], &sums[4], &sums[5], 1, 1,
                   &sums[6], 2, -1);
  int counts[2];
  read->getClassStatistics(0, -1, "igClass", &counts[0], &counts[1], &sums[0], &sums[1]);
  const int leaks = read->getLeakCount();
  int cursor = 0;
  int found = 0;
  while (read->getNextLeak(&cursor) != -1 && found <= leaks) ++found;
  if (found != leaks) findings += "the leak walk disagrees with the leak count\n";
  read->printLeaks();
  read->printUnreferencedLeaks();
  read->releaseAllocationsFrom("f");
  read->resolveCallStacks();
  for (unsigned int address : {0u, 100u, 0x08800000u}) {
    read->formatLocation(address, input.locationFormat.c_str(), text, sizeof text);
    if (!fits(text, sizeof text)) findings += "a formatted location overran its buffer\n";
  }
  read->release();
  again->release();
  state->_callStackData = previous;
  return findings;
}

}  // namespace Gap::Core::trackerharness
