// The reading side of the event tracker: records decoded back into events,
// walks over the stream, totals, leak lists and symbol lookups.
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igBoundedText.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igEventRecordCodec.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

namespace {

// Memory records of these types mark their block as still allocated.
bool isLiveType(int type) {
  // The range test comes first, so a type outside the known span is never live; within it only the
  // two detach and two deallocation types are ruled out.
  return type >= igTrackerEvent::kEventTypeAny && type <= igTrackerEvent::kMemberWrite &&
         type != igTrackerEvent::kMemoryDetach && type != igTrackerEvent::kMemoryDeallocation &&
         type != igTrackerEvent::kObjectDetach && type != igTrackerEvent::kObjectDeallocation;
}

// The longest run of characters printText hands out at once; its buffer has one byte more for the
// terminator.
constexpr int kPrintPiece = 128;

}  // namespace

// --- Decoding ---------------------------------------------------------------------------

int igEventTracker::readRecord(int offset, igTrackerEvent* event) {
  // A record starts with two header bytes, so in a 10-byte stream 8 is the last offset accepted. A
  // failure here leaves the event untouched, while later ones leave it cleared.
  if (!event || offset < 0 || offset > streamSize() - 2) return 1;
  event->clear();
  const int body = recordBody(offset);
  if (body < 0) return 1;
  const unsigned char* bytes = streamBytes();
  // The reader is confined to this record's body: at offset 20 with a body of 9 it covers bytes 22
  // to 30, so a damaged field cannot run on into the next record.
  igEventRecordReader reader(bytes, offset + 2, offset + 2 + body);
  event->type = bytes[offset];
  // Strings are stored as signed table indexes. An index is read even when its table has nothing
  // for it, which keeps the following fields aligned.
  auto text = [&](igStringTable* table) -> const char* {
    int32_t at = -1;
    reader.getSigned(&at);
    return igTableText(table, at);
  };
  // The flags say which optional fields follow. The fields carry no tags of their own, so the
  // order of the reads below is the format: moving one, or reading it under another flag, misreads
  // everything after it.
  uint32_t flags = 0;
  reader.getUnsigned(&flags);
  if (flags & kRecordMemory) {
    // Size and alignment are stored signed and cast back, so a size above INT_MAX survives: a
    // stored -1 becomes 4294967295.
    int32_t size = 0;
    int32_t alignment = 0;
    reader.getAddress(&event->address);
    reader.getSigned(&size);
    reader.getSigned(&alignment);
    event->size = static_cast<unsigned int>(size);
    event->alignment = static_cast<unsigned int>(alignment);
  }
  uint32_t number = 0;
  if (flags & kRecordMarkerType) {
    reader.getUnsigned(&number);
    event->markerType = static_cast<int>(number);
  }
  if (flags & kRecordMarkerValue) reader.getSigned(&event->markerValue);
  if (flags & kRecordMarkerLabel) event->markerLabel = text(_annotations);
  if (flags & kRecordNotificationType) {
    reader.getUnsigned(&number);
    event->notificationType = static_cast<int>(number);
  }
  if (flags & kRecordNotificationCode) reader.getSigned(&event->notificationCode);
  if (flags & kRecordNotificationText) event->notificationText = text(_annotations);
  // The index has no flag: it is present in every record, between the notification fields and the
  // group.
  reader.getSigned(&event->index);
  if (flags & kRecordGroup) event->group = text(_groups);
  if (flags & kRecordClassName) event->className = text(_classNames);
  if (flags & kRecordMemberName) event->memberName = text(_memberNames);
  if (flags & kRecordAnnotation) event->annotation = text(_annotations);
  if (flags & kRecordEventTag) event->tag = text(_groups);
  if (flags & kRecordSource) {
    event->sourceFile = text(_sourceFileNames);
    reader.getUnsigned(&event->sourceLine);
  }
  if (flags & kRecordPoolName) event->poolName = text(_groups);
  if (flags & kRecordCallStack) {
    // The stack number is consumed even without a call stack table; the event then gets a null
    // stack and the custom values are still read from the right place.
    int32_t stack = -1;
    reader.getSigned(&stack);
    event->callStack = _callStacks ? _callStacks->getStack(stack) : nullptr;
  }
  if (flags & kRecordCustomValues) {
    // The kinds must be in the event before the loop, which asks the event for the count and for
    // the kind of each value to choose the matching decoding.
    reader.getUnsigned(&event->customKinds);
    for (int i = 0, n = event->getCustomCount(); i < n; ++i) {
      const int kind = event->getCustomKind(i);
      if (kind == igTrackerEvent::kCustomUnsigned) {
        reader.getUnsigned(&event->customValues[i]);
      } else if (kind == igTrackerEvent::kCustomString) {
        event->setCustomString(i, text(_annotations));
      } else {
        int32_t value = 0;
        reader.getSigned(&value);
        event->customValues[i] = static_cast<uint32_t>(value);
      }
    }
  }
  // Read errors are checked once, here. Clearing the event keeps callers from seeing a
  // half-decoded record.
  if (!reader.ok) {
    event->clear();
    return 1;
  }
  return 0;
}

int igEventTracker::getEvent(int offset, igTrackerEvent* event) {
  // readRecord takes no lock itself. The lock covers only the decoding, not the caller's later use
  // of the text and stack pointers in the event.
  lock();
  const int result = readRecord(offset, event);
  unlock();
  return result;
}

int igEventTracker::getNextEvent(int offset) {
  // Needs only the record's length, not its fields, so a walk can step over a record that does not
  // decode. Offset 20 with a body of 9 leads to 31, or to -1 when the stream ends there.
  const int body = recordBody(offset);
  if (body < 0) return -1;
  const int next = offset + body + 2;
  return next < streamSize() ? next : -1;
}

int igEventTracker::skipRecords(int first) {
  // Records vary in length, so record `first` can only be reached by walking from the start. The
  // result is -1 when the stream has no record of that number.
  int offset = streamSize() > 0 ? 0 : -1;
  for (int i = 0; i < first && offset != -1; ++i) offset = getNextEvent(offset);
  return offset;
}

// --- Totals --------------------------------------------------------------------------------

// Records first to end (end -1: the last) in stream order, stopping at the
// first that cannot be read. The memory sums count the kMemoryAllocation and
// kMemoryDeallocation records; outstanding is their difference, peak its
// highest value, largest the largest allocation. The outstanding values at
// the given occurrence (-1: the last) of two marker types are kept. The live
// count covers the hash index's records numbered first to end.
void igEventTracker::getSummary(int first, int end, int* eventCount, int* typeCounts, int* liveCount,
                                unsigned int* allocationSum, unsigned int* deallocationSum, unsigned int* outstanding,
                                unsigned int* peak, unsigned int* largest, unsigned int* outstandingAtA,
                                int markerTypeA, int occurrenceA, unsigned int* outstandingAtB, int markerTypeB,
                                int occurrenceB) {
  int events = 0;
  int live = 0;
  unsigned int allocated = 0;
  unsigned int freed = 0;
  unsigned int current = 0;
  unsigned int highest = 0;
  unsigned int biggest = 0;
  unsigned int atA = 0;
  unsigned int atB = 0;
  // Starting at -1 makes occurrences count from 0: the first matching marker raises the counter to
  // 0.
  int seenA = -1;
  int seenB = -1;
  // The caller's array must hold kEventTypeCount entries; it is zeroed even when no record is
  // read.
  if (typeCounts) std::memset(typeCounts, 0, sizeof(int) * kEventTypeCount);
  if (first < 0) first = 0;
  igTrackerEvent event;
  int number = first;
  for (int offset = skipRecords(first); offset != -1 && (end == -1 || number <= end);
       offset = getNextEvent(offset), ++number) {
    if (getEvent(offset, &event) != 0) break;
    ++events;
    if (typeCounts) ++typeCounts[event.type];
    // Allocations of 100 and 50 followed by a deallocation of 100 give sums of 150 and 100,
    // outstanding 50, peak 150 and largest 100. The peak can only rise on an allocation, so the
    // other branch does not test it.
    if (event.type == igTrackerEvent::kMemoryAllocation) {
      allocated += event.size;
      current = allocated - freed;
      if (current > highest) highest = current;
      if (event.size > biggest) biggest = event.size;
    } else if (event.type == igTrackerEvent::kMemoryDeallocation) {
      freed += event.size;
      current = allocated - freed;
    } else if (event.type == igTrackerEvent::kMarker) {
      // With occurrence -1 each matching marker overwrites the value, so the last one stays. An
      // occurrence that is not reached leaves 0.
      if (event.markerType == markerTypeA && (++seenA == occurrenceA || occurrenceA == -1)) atA = current;
      if (event.markerType == markerTypeB && (++seenB == occurrenceB || occurrenceB == -1)) atB = current;
    }
  }
  // This pass reads the hash index as it stands now, not the state at `end`, so the live count
  // need not agree with the outstanding sum.
  for (int slot = 0, slots = slotCount(); slot < slots; ++slot)
    if (liveRecordOfSlot(slot, &event) && event.index >= first && (end == -1 || event.index <= end)) ++live;
  // Each result pointer may be null when the caller does not want that value.
  if (eventCount) *eventCount = events;
  if (liveCount) *liveCount = live;
  if (allocationSum) *allocationSum = allocated;
  if (deallocationSum) *deallocationSum = freed;
  if (outstanding) *outstanding = current;
  if (peak) *peak = highest;
  if (largest) *largest = biggest;
  if (outstandingAtA) *outstandingAtA = atA;
  if (outstandingAtB) *outstandingAtB = atB;
}

void igEventTracker::getClassStatistics(int first, int end, const char* className, int* allocationCount,
                                        int* deallocationCount, unsigned int* allocationSum,
                                        unsigned int* deallocationSum) {
  int allocations = 0;
  int deallocations = 0;
  unsigned int allocated = 0;
  unsigned int freed = 0;
  if (first < 0) first = 0;
  igTrackerEvent event;
  int number = first;
  // A null class name skips the walk and yields zeros. Records of other classes still advance
  // `number`, since the range counts stream records, not matches.
  for (int offset = skipRecords(first); className && offset != -1 && (end == -1 || number <= end);
       offset = getNextEvent(offset), ++number) {
    if (getEvent(offset, &event) != 0) break;
    if (!event.className || !*event.className || std::strcmp(event.className, className) != 0) continue;
    // Only object records count here; the memory records that getSummary adds up are left out,
    // even when they name the class.
    if (event.type == igTrackerEvent::kObjectAllocation) {
      ++allocations;
      allocated += event.size;
    } else if (event.type == igTrackerEvent::kObjectDeallocation) {
      ++deallocations;
      freed += event.size;
    }
  }
  if (allocationCount) *allocationCount = allocations;
  if (deallocationCount) *deallocationCount = deallocations;
  if (allocationSum) *allocationSum = allocated;
  if (deallocationSum) *deallocationSum = freed;
}

// --- Leaks ---------------------------------------------------------------------------------

bool igEventTracker::liveRecordOfSlot(int slot, igTrackerEvent* event) {
  // The slot is checked before the index data is touched. On false the event may still have been
  // overwritten, as the type is known only after decoding.
  if (slot < 0 || slot >= slotCount()) return false;
  const int offset = static_cast<const int*>(_hashIndex->getData())[slot];
  return offset != -1 && getEvent(offset, event) == 0 && isLiveType(event->type);
}

int igEventTracker::getLeakCount() {
  // Decodes the record of each occupied slot, so the cost grows with the whole index, not with the
  // number of leaks.
  int leaks = 0;
  igTrackerEvent event;
  for (int slot = 0, slots = slotCount(); slot < slots; ++slot)
    if (liveRecordOfSlot(slot, &event)) ++leaks;
  return leaks;
}

// The cursor is the next slot to look at, 0 or below to begin; the result is a stream offset for
// getEvent. With leaks in slots 3 and 7 of 8, the calls leave the cursor at 4, then 8, and the
// third returns -1, as do further ones.
int igEventTracker::getNextLeak(int* cursor) {
  if (!cursor) return -1;
  const int slots = slotCount();
  igTrackerEvent event;
  for (int slot = *cursor < 0 ? 0 : *cursor; slot < slots; ++slot)
    if (liveRecordOfSlot(slot, &event)) {
      *cursor = slot + 1;
      return static_cast<const int*>(_hashIndex->getData())[slot];
    }
  *cursor = slots;
  return -1;
}

void igEventTracker::printLeaks() {
  // Leaks come out in slot order, which is not the order of allocation.
  for (int slot = 0, slots = slotCount(); slot < slots; ++slot) {
    igTrackerEvent event;
    if (liveRecordOfSlot(slot, &event)) printEvent(static_cast<const int*>(_hashIndex->getData())[slot]);
  }
}

// A conservative scan: a live block that no word of another live block
// points at is printed. Only blocks inside the memory the system-memory
// manager administers are read (a tracker read from a file names addresses
// of another run), and only words inside it are taken for pointers.
void igEventTracker::printUnreferencedLeaks() {
  const int n = getLeakCount();
  // The limit keeps both `4 * n` and the byte size of the event array within an int.
  if (n <= 0 || n > INT_MAX / 4 / static_cast<int>(sizeof(igTrackerEvent))) return;
  uintptr_t low = 0;
  uintptr_t high = 0;
  if (igSystemMemory* system = igSystemMemory::ensureInstance()) {
    low = system->getHeapBase();
    high = system->getHeapTop();
  }
  // With both bounds 0 no block passes the range test below, so no memory is read and every live
  // block collected is printed as unreferenced.
  if (low == igSystemMemory::kNoAddress || high == igSystemMemory::kNoAddress || high < low) low = high = 0;
  // Four slots a block keep the table at most a quarter full, so probes are short and meet a free
  // slot.
  const int slots = 4 * n;
  auto* events = static_cast<igTrackerEvent*>(poolMalloc(static_cast<unsigned int>(n * sizeof(igTrackerEvent))));
  auto** table = static_cast<igTrackerEvent**>(poolCalloc(static_cast<unsigned int>(slots), sizeof(igTrackerEvent*)));
  auto* referenced = static_cast<unsigned char*>(poolCalloc(static_cast<unsigned int>(n), 1));
  if (events && table && referenced) {
    int count = 0;
    igTrackerEvent event;
    // The test against `n` keeps the fill inside arrays sized by the earlier count.
    for (int slot = 0, hashSlots = slotCount(); slot < hashSlots && count < n; ++slot) {
      if (!liveRecordOfSlot(slot, &event)) continue;
      events[count] = event;
      // The copy's first custom value is replaced by its array position, so that a table hit can
      // be turned back into an entry of `referenced`.
      events[count].setCustomInt(0, count);
      // Dividing by 4 drops the low bits that aligned addresses share. With 2 blocks there are 8
      // slots, and address 4112 gives 1028 % 8 = 4; if slot 4 is taken, 5 is tried, and after 7
      // comes 0.
      int home = static_cast<int>((event.address / 4) % static_cast<unsigned int>(slots));
      for (int probe = 0; probe < slots; ++probe, home = home + 1 == slots ? 0 : home + 1)
        if (!table[home]) {
          table[home] = &events[count];
          break;
        }
      ++count;
    }
    for (int i = 0; i < count; ++i) {
      const uintptr_t start = events[i].address;
      // Only whole words are scanned: a block of 10 bytes is read as 8.
      const uintptr_t bytes = events[i].size & ~3u;
      // Comparing against `high - start` avoids the overflow that `start + bytes` could have; it
      // relies on `start > high` being ruled out first.
      if (start < low || start > high || bytes > high - start) continue;
      for (uintptr_t at = start; at < start + bytes; at += 4) {
        uint32_t word = 0;
        std::memcpy(&word, reinterpret_cast<const void*>(at), 4);
        if (word < low || word >= high) continue;
        int home = static_cast<int>((word / 4) % static_cast<unsigned int>(slots));
        // Must follow the same probe order as the fill. Only a word equal to a block's start
        // address counts, not one pointing inside it, and two blocks that point at each other both
        // count as referenced.
        for (int probe = 0; probe < slots && table[home]; ++probe, home = home + 1 == slots ? 0 : home + 1)
          if (table[home]->address == word) {
            const int j = table[home]->getCustomInt(0);
            if (j >= 0 && j < count) referenced[j] = 1;
            break;
          }
      }
    }
    // Printing waits until all blocks are scanned, because a later block may point at an earlier
    // one.
    for (int i = 0; i < count; ++i)
      if (!referenced[i]) printEventData(&events[i]);
  }
  poolFree(events);
  poolFree(table);
  poolFree(referenced);
}

void igEventTracker::releaseAllocationsFrom(const char* text) {
  if (!text || !tracerSymbolizes()) return;
  char symbol[igCallStackTracer::kSymbolSize];
  int offset = 0;
  int line = 0;
  // The slot count and data pointer are fetched anew on each turn, since addEvent below runs while
  // the index is being walked.
  for (int slot = 0; slot < slotCount(); ++slot) {
    igTrackerEvent event;
    const int record = static_cast<const int*>(_hashIndex->getData())[slot];
    if (record == -1 || getEvent(record, &event) != 0) continue;
    if (event.type == igTrackerEvent::kMemoryDeallocation || !event.callStack) continue;
    // The stack ends at a zero word. "main" is tested before the text, so neither it nor the
    // frames beyond it can match.
    for (const unsigned int* frame = event.callStack; *frame; ++frame) {
      lookupSymbol(*frame, symbol, sizeof symbol - 1, &offset, nullptr, 0, &line);
      if (std::strcmp(symbol, "main") == 0) break;
      if (std::strstr(symbol, text)) {
        // One deallocation a block, however many of its frames match.
        igTrackerEvent released = event;
        // The new record keeps the allocation's address, size and call stack; only the type and
        // source position change.
        released.type = igTrackerEvent::kMemoryDeallocation;
        released.sourceFile = nullptr;
        released.sourceLine = 0;
        addEvent(&released, -1);
        break;
      }
    }
  }
}

// --- Symbols -------------------------------------------------------------------------------

int igEventTracker::lookupSymbol(unsigned int address, char* symbol, int symbolSize, int* offset, char* file,
                                 int fileSize, int* line) {
  // Tries the location table, then the tracer, then falls back to the address as text. Each call
  // raises exactly one of the other two counters as well, so together they add up to this one.
  ++_symbolLookups;
  char foundSymbol[igCallStackTracer::kSymbolSize] = {};
  char foundFile[igCallStackTracer::kSymbolSize] = {};
  int foundOffset = 0;
  int foundLine = 0;
  const int size = igCallStackTracer::kSymbolSize - 1;
  int result = 1;
  if (_locations && _locations->isEnabled() &&
      _locations->lookup(address, foundSymbol, size, &foundOffset, foundFile, size, &foundLine) == 0) {
    ++_symbolLookupsOther;
    result = 0;
  } else if (_callStackTracer) {
    const bool viaTable = _locations && _locations->isEnabled();
    // With an enabled table and a tracer that does not symbolize, the tracer's texts are still
    // handed back, but the result stays 1 and nothing is added to the table.
    const bool asked = !viaTable || tracerSymbolizes();
    const int answer =
        _callStackTracer->symbolize(address, foundSymbol, size, &foundOffset, foundFile, size, &foundLine);
    if (asked) {
      ++_symbolLookupsByTracer;
      result = answer;
      if (viaTable) _locations->add(address, foundSymbol, foundOffset, foundFile, foundLine);
    } else {
      ++_symbolLookupsOther;
    }
  } else {
    ++_symbolLookupsOther;
    // The result stays 1, yet the symbol is usable text: address 48879 gives "0x0000beef".
    std::snprintf(foundSymbol, sizeof foundSymbol, "0x%08x", address);
  }
  // The outputs are filled on every path, also when the result is 1. Offset and line may be null.
  igCopyText(symbol, symbolSize, foundSymbol);
  if (offset) *offset = foundOffset;
  igCopyText(file, fileSize, foundFile);
  if (line) *line = foundLine;
  return result;
}

int igEventTracker::formatLocation(unsigned int address, const char* format, char* out, int size) {
  char symbol[igCallStackTracer::kSymbolSize];
  char file[igCallStackTracer::kSymbolSize];
  int offset = 0;
  int line = 0;
  const int result = lookupSymbol(address, symbol, sizeof symbol - 1, &offset, file, sizeof file - 1, &line);
  // Without a tracer `format` is ignored and the symbol alone is written.
  if (_callStackTracer) {
    _callStackTracer->formatLocation(address, symbol, offset, file, line, format, out, size);
  } else {
    igCopyText(out, size, symbol);
  }
  return result;
}

void igEventTracker::resolveCallStacks() {
  // The earlier busy bit is saved and put back at the end, so a caller that was already busy stays
  // so.
  const int busy = _flags & kBusy;
  _flags |= kBusy;
  if (_callStacks && _callStacks->getCount() >= 1) {
    char symbol[igCallStackTracer::kSymbolSize];
    char file[igCallStackTracer::kSymbolSize];
    int offset = 0;
    int line = 0;
    const int words = _callStacks->_callStacks ? _callStacks->_callStacks->getCount() : 0;
    for (int i = 0; i < words; ++i) {
      const unsigned int address = static_cast<const unsigned int*>(_callStacks->_callStacks->getData())[i];
      // The texts are dropped: the call is made for its effect on the location table, which
      // lookupSymbol fills. Zero words only end stacks and are skipped.
      if (address) lookupSymbol(address, symbol, sizeof symbol - 1, &offset, file, sizeof file - 1, &line);
    }
    _flags |= kCallStacksResolved;
  }
  _flags = (_flags & ~kBusy) | busy;
}

// --- Printing ------------------------------------------------------------------------------

void igEventTracker::printText(const char* text) {
  // One lock spans all pieces, so other users of the lock cannot print between them. The text must
  // not be null.
  lock();
  char piece[kPrintPiece + 1];
  for (size_t length = std::strlen(text); length > 0;) {
    // A text of 300 characters goes out as 128, 128 and 44.
    const size_t n = length < kPrintPiece ? length : kPrintPiece;
    std::memcpy(piece, text, n);
    piece[n] = '\0';
    // Printed through "%s", so percent signs in the text stay literal.
    igStdOutPrintf("%s", piece);
    igStdOutFlush();
    text += n;
    length -= n;
  }
  unlock();
}

void igEventTracker::printEvent(int offset) {
  igTrackerEvent event;
  // A record that cannot be decoded prints nothing.
  if (getEvent(offset, &event) != 0) return;
  printEventData(&event);
}

void igEventTracker::printEventData(const igTrackerEvent* event) {
  if (!event) return;
  formatEvent(event, _formatBuffer, kFormatBufferSize - 1);
  printText(_formatBuffer);
}

void igEventTracker::printEvents() {
  // Unlike getSummary, this walk goes on past a record that fails to decode, as long as its length
  // can be read.
  for (int offset = streamSize() > 0 ? 0 : -1; offset != -1; offset = getNextEvent(offset)) printEvent(offset);
}

}  // namespace Gap::Core
