// Records what happens to memory and to the running program as an
// append-only stream of byte-packed event records, with every text interned
// in one of six string tables and an address-keyed hash index over the
// memory records. Written to IGB files as a whole, so that the stream, its
// tables and its call stacks can be examined after the run.
//
// A record: the type byte, the body length byte (at most 64), then LEB128
// numbers: the record flags, the payload of the type (memory: 4 address
// bytes, size, alignment; marker: type, value, label; notification: type,
// code, text), the index, and the optional fields the flags name (texts as
// offsets into their tables). An event whose record would be longer drops
// its custom values, and when still too long, is not recorded.
//
// Trackers read from files are not trusted: every reader stays inside the
// stream, its records, the tables and the hash index.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igTrackerEvent.h"

namespace Gap::Core {

class igStringTable;
class igCallStackTable;
class igLocationTable;
class igCharListNoClean;
class igIntListNoClean;
class igCallStackTracer;
class igSemaphore;
struct igEventRecordReader;

class igEventTracker : public igObject {
  IG_DECLARE_META(igEventTracker)

 public:
  static constexpr int kEventTypeCount = 32;
  static constexpr int kMarkerTypeCount = 32;
  static constexpr int kNotificationTypeCount = 16;
  static constexpr int kNotificationCodeCount = 64;
  static constexpr int kFormatBufferSize = 8196;
  static constexpr int kNameBufferSize = 256;
  // The longest record body; a record is at most two bytes longer.
  static constexpr int kMaxRecordBody = 64;

  // `_flags` bits.
  static constexpr int kBusy = 2;
  static constexpr int kCallStacksResolved = 4;
  static constexpr int kCheckDoubleDeletion = 8;

  // Record flags, also the bits of `_memoryFieldFilterFlags`.
  static constexpr unsigned int kRecordMemory = 0x0001;
  static constexpr unsigned int kRecordGroup = 0x0002;
  static constexpr unsigned int kRecordAnnotation = 0x0004;
  static constexpr unsigned int kRecordSource = 0x0008;
  static constexpr unsigned int kRecordPoolName = 0x0010;
  static constexpr unsigned int kRecordCallStack = 0x0020;
  static constexpr unsigned int kRecordClassName = 0x0040;
  static constexpr unsigned int kRecordMemberName = 0x0080;
  static constexpr unsigned int kRecordEventTag = 0x0100;
  static constexpr unsigned int kRecordMarkerType = 0x0200;
  static constexpr unsigned int kRecordMarkerValue = 0x0400;
  static constexpr unsigned int kRecordMarkerLabel = 0x0800;
  static constexpr unsigned int kRecordNotificationType = 0x1000;
  static constexpr unsigned int kRecordNotificationCode = 0x2000;
  static constexpr unsigned int kRecordNotificationText = 0x4000;
  static constexpr unsigned int kRecordCustomValues = 0x8000;

  // The maximum depth of captured call stacks (18; the option
  // eventTrackerMaxCallStackDepth replaces it).
  static int getMaxCallStackDepth();
  static void setMaxCallStackDepth(int depth);

  // Lookups of `lookupSymbol`: all, answered by the tracer, the others.
  static int _symbolLookups;
  static int _symbolLookupsByTracer;
  static int _symbolLookupsOther;

  void setCapacity(int capacity) { _capacity = capacity; }
  int getCount() const { return _count; }
  // The current event tag and default class name (at most 255 characters;
  // null empties), under the lock and only when not busy.
  void setEventTag(const char* text);
  void setEventClassName(const char* text);
  // On: a semaphore of the tracker's own, or the core's event lock with
  // `_useGlobalLock`. Off: the own semaphore is destroyed.
  void setLocking(bool on);

  // Texts from `_names`, null for an argument out of range or no text.
  const char* getEventFormat(int type);
  const char* getEventTypeName(int type);
  const char* getMarkerTypeName(int type);
  const char* getNotificationTypeName(int type);
  const char* getNotificationCodeName(int code);

  // The tracker's creation: empty tag and class name, the core state's
  // filters, the enumerator names interned into `_names`.
  void userReset(bool fresh) override;

  // --- Virtual operations after igObject's ---------------------------------
  // Sizes the tables and the stream for `_capacity` events and takes the
  // lock; recording works afterwards.
  virtual void allocate();
  // Clears the tables, frees the stream and the hash index, drops the lock.
  virtual void deallocate();
  // Empties the records and tables (under the lock); the index keeps its size.
  virtual void reset();
  // Records the event: its record offset, or -1 when filtered, busy, too long
  // or out of memory. skip: callers to leave out of the call stack, -1 none.
  virtual int addEvent(const igTrackerEvent* event, int skip);
  // Decodes the record at the offset: 0, or 1 when none can be read there.
  virtual int getEvent(int offset, igTrackerEvent* event);
  // 0, nonzero when there is no record with a type below 32 at the offset.
  virtual int getEventType(int offset, int* type);
  // 0 for a memory record, else 1.
  virtual int getEventAddress(int offset, unsigned int* address);
  virtual int getEventSize(int offset, unsigned int* size);
  // The latest memory record of the address, or -1.
  virtual int findAllocation(unsigned int address);
  // Totals over the records first to end (end -1: the last), see the .cpp.
  virtual void getSummary(int first, int end, int* eventCount, int* typeCounts, int* liveCount,
                          unsigned int* allocationSum, unsigned int* deallocationSum, unsigned int* outstanding,
                          unsigned int* peak, unsigned int* largest, unsigned int* outstandingAtA, int markerTypeA,
                          int occurrenceA, unsigned int* outstandingAtB, int markerTypeB, int occurrenceB);
  // Object allocations (type 6) and deallocations (type 8) of one class.
  virtual void getClassStatistics(int first, int end, const char* className, int* allocationCount,
                                  int* deallocationCount, unsigned int* allocationSum, unsigned int* deallocationSum);
  // The offset of the record after the one at the offset, or -1.
  virtual int getNextEvent(int offset);
  // Memory records still live (the latest record of their address is not a
  // detach or deallocation).
  virtual int getLeakCount();
  // From hash slot *cursor on: the next live record's offset (cursor past
  // its slot), or -1 (cursor at the slot count).
  virtual int getNextLeak(int* cursor);
  // Records a deallocation for every live block whose call stack runs
  // through a function whose symbol contains the text.
  virtual void releaseAllocationsFrom(const char* text);
  // One line of text for the event (ends with a newline); answers out.
  virtual char* formatEvent(const igTrackerEvent* event, char* out, int size);
  // The address's location in the location format; 0 when its symbol was
  // found, 1 when not.
  virtual int formatLocation(unsigned int address, const char* format, char* out, int size);
  virtual int lookupSymbol(unsigned int address, char* symbol, int symbolSize, int* offset, char* file, int fileSize,
                           int* line);
  // Printing through the engine's standard output.
  virtual void printEvent(int offset);
  virtual void printEventData(const igTrackerEvent* event);
  virtual void printEvents();
  virtual void printLeaks();
  // Prints the live blocks whose address no other live block holds.
  virtual void printUnreferencedLeaks();
  // Writes the tracker as an IGB file whose entry "MemoryData" is the
  // tracker: the write's result (above 0 written, 0 failed), or 1 when the tracker
  // was never allocated.
  virtual int writeToFile(const char* name);
  // Looks every address of every stored stack up (filling the location
  // table).
  virtual void resolveCallStacks();
  virtual void prepareCallStacks(void* data = nullptr);
  virtual void finishCallStacks(void* data = nullptr);
  // The address modulo the slot count (0 without slots).
  virtual unsigned int hashAddress(unsigned int address);
  // Points the address's slot at the record offset.
  virtual void insertHash(unsigned int address, int offset);
  // A new index of `size` slots (`_capacity` = size) with every memory
  // record entered in stream order.
  virtual void rebuildHashIndex(int size);

  // An empty function whose address the tracker keeps in
  // `_codeReferenceAddress`, so that a reader can relate code addresses.
  static void codeReference();

  // Reflected fields, in registration order.
  int _flags = 0;
  unsigned int _eventTypeFilterFlags = 0xFFFFFFFFu;
  unsigned int _memoryFieldFilterFlags = 0xFFFFFFFFu;
  unsigned int _markerTypeFilterFlags = 0xFFFFFFFFu;
  unsigned int _notificationTypeFilterFlags = 0xFFFFFFFFu;
  unsigned int _notificationCodeFilterFlags = 0xFFFFFFFFu;
  int _capacity = 0;
  int _count = 0;
  // While non-zero, every allocation is followed by a detach.
  int _detachAllocationsCounter = 0;
  igStringTable* _names = nullptr;
  igStringTable* _groups = nullptr;
  igStringTable* _classNames = nullptr;
  igStringTable* _memberNames = nullptr;
  igStringTable* _annotations = nullptr;
  igStringTable* _sourceFileNames = nullptr;
  igCallStackTable* _callStacks = nullptr;
  igLocationTable* _locations = nullptr;
  // The record stream.
  igCharListNoClean* _eventRecords = nullptr;
  // Record offset per slot, or -1.
  igIntListNoClean* _hashIndex = nullptr;
  unsigned int _codeReferenceAddress = 0;
  igCallStackTracer* _callStackTracer = nullptr;
  int _eventFormatOffsets[kEventTypeCount] = {};
  igStringRef _defaultMemoryEventFormat;
  int _eventTypeNameOffsets[kEventTypeCount] = {};
  int _markerTypeNameOffsets[kMarkerTypeCount] = {};
  int _notificationTypeNameOffsets[kNotificationTypeCount] = {};
  int _notificationCodeNameOffsets[kNotificationCodeCount] = {};
  char _formatBuffer[kFormatBufferSize] = {};
  char _eventTag[kNameBufferSize] = {};
  int _eventTagOffset = -1;
  char _eventClassName[kNameBufferSize] = {};
  int _eventClassNameOffset = -1;
  igSemaphore* _lock = nullptr;
  bool _enableLock = true;
  bool _useGlobalLock = false;

 protected:
  // The record at the offset decoded without taking the lock.
  int readRecord(int offset, igTrackerEvent* event);
  void lock();
  void unlock();
  int streamSize() const;
  const unsigned char* streamBytes() const;
  // The body length of the record at the offset, or -1 when no sound record
  // starts there (outside the stream, an unknown type, a body over the
  // limit or past the stream).
  int recordBody(int offset) const;
  // A reader past the flags and address of the memory record at the offset,
  // the address in `address`; it fails every read when there is no such
  // record.
  igEventRecordReader memoryRecordReader(int offset, uint32_t* address) const;
  int slotCount() const;
  // Whether the tracer can symbolize at all (one is set, a provider is
  // installed and accepts); the location table is only kept then.
  bool tracerSymbolizes() const;
  // The offset of record number `first` (-1 when there is none).
  int skipRecords(int first);
  // The record of the slot when it reads and is of a live type.
  bool liveRecordOfSlot(int slot, igTrackerEvent* event);
  // The default format of the event's type.
  const char* chooseFormat(const igTrackerEvent& event);
  // The event format language over the event into out.
  void runFormat(const char* format, const igTrackerEvent& event, char* out, int size);
  // Prints the text in pieces under the lock.
  void printText(const char* text);
  // Puts the offset into the slot of its address (or a free one) within half
  // the slots of its home slot.
  bool placeInSlots(unsigned int address, int offset);
  // True when the record at the offset is one of the address.
  bool holdsAllocation(int offset, unsigned int address);
  // Enters the tag and the class name again in their tables (after the
  // tables were emptied).
  void reinternCurrentNames();
  // Copies the text into the current name (tag or class name) and enters it
  // in its table, unless the tracker is busy.
  void setCurrentName(char* name, int* offset, igStringTable* table, const char* text);
};

}  // namespace Gap::Core
