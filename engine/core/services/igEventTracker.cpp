/*
 * Records events as variable-length byte records in one stream, with their texts and call stacks
 * interned in side tables and referred to by offset. addEvent() filters an event, takes the lock,
 * raises the busy flag, interns, encodes and appends. A memory event's offset then goes into a
 * hash index keyed by address, through which a later deallocation finds the latest record of the
 * same address. allocate() sizes the tables, the index and the lock, reset() empties the records
 * for further use, and deallocate() gives the storage up. writeToFile() writes the tracker object
 * itself, resolving call stacks beforehand.
 */
#include "engine/core/services/igEventTracker.h"

#include <climits>
#include <cstring>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igBoundedText.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventRecordCodec.h"
#include "engine/core/services/igHashSlots.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

namespace {

// Shared by all trackers; addEvent() reads it at each capture, so a change applies from the next
// recorded call stack on.
int maxCallStackDepth = 18;

// Each record reserves this many bytes of the stream per event of capacity.
constexpr int kBytesPerEvent = 20;

const char* const kMarkerTypeNames[16] = {"kMarkerTypeAny", "kSceneStart",   "kSceneEnd",   "kInputStart",
                                          "kInputEnd",      "kUpdateStart",  "kUpdateEnd",  "kTraverseStart",
                                          "kTraverseEnd",   "kDrawStart",    "kDrawEnd",    "kFunctionStart",
                                          "kFunctionEnd",   "kSectionStart", "kSectionEnd", "kRuntimeProfiler"};

const char* const kEventTypeNames[15] = {"kEventTypeAny",       "kMemoryAllocation", "kMemoryDetach",
                                         "kMemoryDeallocation", "kMemoryRead",       "kMemoryWrite",
                                         "kObjectAllocation",   "kObjectDetach",     "kObjectDeallocation",
                                         "kObjectRead",         "kObjectWrite",      "kMemberRead",
                                         "kMemberWrite",        "kMarker",           "kNotification"};

// Only the upper bound is tested, so callers must pass a type of zero or more, as the loops in
// userReset() do.
const char* eventTypeName(int type) { return type < 15 ? kEventTypeNames[type] : "kCustom"; }
const char* markerTypeName(int type) { return type < 16 ? kMarkerTypeNames[type] : "kMarkerTypeUser"; }

const char* notificationTypeName(int type) {
  static const char* const kNames[4] = {"", "Informational", "Warning", "Error"};
  return type < 4 ? kNames[type] : "kNotificationTypeUser";
}
// Code 0 is "any", 1 to 31 are reserved and 32 upwards belong to the user.
const char* notificationCodeName(int code) {
  return code == 0 ? "kNotificationCodeAny" : code < 32 ? "kNotificationReserved" : "kNotificationCodeUser";
}

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// Bit 3 needs 0x8 in the filter; bit 32 is refused even by 0xFFFFFFFF.
bool admits(unsigned int filter, int bit) { return bit >= 0 && bit < 32 && (filter & (1u << bit)) != 0; }

bool hasText(const char* text) { return text && *text; }

// Null for an index outside the array and for an offset of -1, the mark userReset() puts in
// entries without a name.
const char* nameAt(igStringTable* names, const int* offsets, int count, int index) {
  if (index < 0 || index >= count || offsets[index] == -1) return nullptr;
  return igTableText(names, offsets[index]);
}

}  // namespace

int igEventTracker::_symbolLookups = 0;
int igEventTracker::_symbolLookupsByTracer = 0;
int igEventTracker::_symbolLookupsOther = 0;

// Run-time state (the lock, buffers of the event being recorded) is not
// written with the tracker.
IG_FIELDS(igEventTracker) = {
    IG_FIELD(igIntMetaField, _flags),
    IG_FIELD(igUnsignedIntMetaField, _eventTypeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _memoryFieldFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _markerTypeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _notificationTypeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _notificationCodeFilterFlags).value(0xFFFFFFFFu),
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _count),
    IG_FIELD(igIntMetaField, _detachAllocationsCounter).transient(),
    IG_FIELD(igObjectRefMetaField, _names).constructed(),
    IG_FIELD(igObjectRefMetaField, _groups).constructed(),
    IG_FIELD(igObjectRefMetaField, _classNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _memberNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _annotations).constructed(),
    IG_FIELD(igObjectRefMetaField, _sourceFileNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _callStacks).constructed(),
    IG_FIELD(igObjectRefMetaField, _locations).constructed(),
    IG_FIELD(igObjectRefMetaField, _eventRecords).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex).constructed(),
    IG_FIELD(igUnsignedIntMetaField, _codeReferenceAddress),
    IG_FIELD(igObjectRefMetaField, _callStackTracer).constructed().transient(),
    IG_FIELD(igIntArrayMetaField, _eventFormatOffsets),
    IG_FIELD(igStringMetaField, _defaultMemoryEventFormat).transient(),
    IG_FIELD(igIntArrayMetaField, _eventTypeNameOffsets),
    IG_FIELD(igIntArrayMetaField, _markerTypeNameOffsets),
    IG_FIELD(igIntArrayMetaField, _notificationTypeNameOffsets),
    IG_FIELD(igIntArrayMetaField, _notificationCodeNameOffsets),
    IG_FIELD(igCharArrayMetaField, _formatBuffer).transient(),
    IG_FIELD(igCharArrayMetaField, _eventTag).transient(),
    IG_FIELD(igIntMetaField, _eventTagOffset).value(-1).transient(),
    IG_FIELD(igCharArrayMetaField, _eventClassName).transient(),
    IG_FIELD(igIntMetaField, _eventClassNameOffset).value(-1).transient(),
    IG_FIELD(igObjectRefMetaField, _lock).transient(),
    IG_FIELD(igBoolMetaField, _enableLock).value(true).transient(),
    IG_FIELD(igBoolMetaField, _useGlobalLock).transient(),
};

IG_DEFINE_META(igEventTracker, igObject, .fields = &igEventTracker::_fields, .libraryGuard = &igCoreLibraryGuard)

int igEventTracker::getMaxCallStackDepth() { return maxCallStackDepth; }

void igEventTracker::setMaxCallStackDepth(int depth) { maxCallStackDepth = depth; }

// Does nothing when called; what counts is its address, which allocate() stores in
// `_codeReferenceAddress`, a field that is written with the tracker.
void igEventTracker::codeReference() {}

// --- Creation, sizing and locking ---------------------------------------------------

void igEventTracker::userReset(bool fresh) {
  igObject::userReset(fresh);
  // A tracker read from a file keeps the names it was written with.
  if (!fresh) return;
  _eventTag[0] = '\0';
  _eventClassName[0] = '\0';
  // Without a core state the four filters keep their field default of all ones. The memory field
  // filter has no counterpart here and keeps its default either way.
  if (const igCoreState* state = igCoreState::getInstance()) {
    _eventTypeFilterFlags = static_cast<unsigned int>(state->_eventTrackerEventTypeFilter);
    _markerTypeFilterFlags = static_cast<unsigned int>(state->_eventTrackerMarkerTypeFilter);
    _notificationTypeFilterFlags = static_cast<unsigned int>(state->_eventTrackerNotificationTypeFilter);
    _notificationCodeFilterFlags = static_cast<unsigned int>(state->_eventTrackerNotificationCodeFilter);
  }
  // Filling each byte with 0xFF makes each int -1, which nameAt() reads as "no name". The format
  // offsets stay that way here; the other four arrays are filled below when there is a name table.
  std::memset(_eventFormatOffsets, 0xFF, sizeof _eventFormatOffsets);
  std::memset(_eventTypeNameOffsets, 0xFF, sizeof _eventTypeNameOffsets);
  std::memset(_markerTypeNameOffsets, 0xFF, sizeof _markerTypeNameOffsets);
  std::memset(_notificationTypeNameOffsets, 0xFF, sizeof _notificationTypeNameOffsets);
  std::memset(_notificationCodeNameOffsets, 0xFF, sizeof _notificationCodeNameOffsets);
  if (!_names) return;
  _names->setCapacity(4096);
  _names->setHashCapacity(256);
  _names->initialize();
  for (int i = 0; i < kEventTypeCount; ++i) _eventTypeNameOffsets[i] = _names->findOrAddString(eventTypeName(i));
  for (int i = 0; i < kMarkerTypeCount; ++i) _markerTypeNameOffsets[i] = _names->findOrAddString(markerTypeName(i));
  for (int i = 0; i < kNotificationTypeCount; ++i)
    _notificationTypeNameOffsets[i] = _names->findOrAddString(notificationTypeName(i));
  for (int i = 0; i < kNotificationCodeCount; ++i)
    _notificationCodeNameOffsets[i] = _names->findOrAddString(notificationCodeName(i));
}

// On entry `_capacity` counts events; on return it holds the slot count, because
// rebuildHashIndex() overwrites it. With 1000 events the stream reserves 20000 bytes, the index is
// asked for 2000 slots and `_capacity` is set to 2000. The stream must therefore be sized before
// the index is rebuilt.
void igEventTracker::allocate() {
  struct Sizes {
    igStringTable* table;
    int characters;
    int slots;
  };
  for (const Sizes& sizes : {Sizes{_groups, 256, 32}, Sizes{_classNames, 4096, 256}, Sizes{_annotations, 65536, 4096},
                             Sizes{_sourceFileNames, 8192, 256}}) {
    if (!sizes.table) continue;
    sizes.table->setCapacity(sizes.characters);
    sizes.table->setHashCapacity(sizes.slots);
    sizes.table->initialize();
  }
  if (_callStacks) {
    _callStacks->setCapacity(65536);
    _callStacks->setHashCapacity(4096);
    _callStacks->initialize();
  }
  // The location table is set up only when the tracer can turn addresses into symbols;
  // deallocate() makes the same test before clearing it.
  if (_locations && tracerSymbolizes()) {
    _locations->setCapacity(16384);
    _locations->setHashCapacity(16384);
    _locations->initialize();
  }
  // The division keeps the product within int. A reservation smaller than the bytes already in the
  // stream is skipped, so existing records are not cut off.
  if (_eventRecords && _capacity >= 0 && _capacity <= INT_MAX / kBytesPerEvent &&
      _capacity * kBytesPerEvent >= _eventRecords->getCount())
    _eventRecords->setCapacity(_capacity * kBytesPerEvent, igCharList::kElementSize);
  // Records already in the stream are entered again here, so the stream has to be in its final
  // state first.
  rebuildHashIndex(_capacity >= 0 && _capacity <= INT_MAX / 2 ? _capacity * 2 : 0);
  codeReference();
  _codeReferenceAddress = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(&igEventTracker::codeReference));
  // The tables were emptied since the tag and class name were interned.
  reinternCurrentNames();
  if (_enableLock) setLocking(true);
}

void igEventTracker::deallocate() {
  // A busy tracker is left untouched: nothing is freed and the caller is not told. Otherwise the
  // flag is raised so that addEvent() and the name setters turn calls away while the tables are
  // being cleared.
  if (_flags & kBusy) return;
  _flags |= kBusy;
  for (igStringTable* table : {_groups, _classNames, _annotations, _sourceFileNames})
    if (table) table->clear();
  // Only the offsets are dropped. The texts stay in their buffers, from which the next allocate()
  // interns them again.
  _eventTagOffset = -1;
  _eventClassNameOffset = -1;
  if (_callStacks) _callStacks->clear();
  if (_locations && tracerSymbolizes()) _locations->clear();
  if (_eventRecords) {
    _eventRecords->setCount(0, igCharList::kElementSize);
    // A capacity of zero is also what makes writeToFile() refuse to write.
    _eventRecords->setCapacity(0, igCharList::kElementSize);
  }
  igFreeHashSlots(_hashIndex);
  // Done while the tracker is still busy, so a caller that gets the lock before it is destroyed
  // finds the flag and leaves.
  setLocking(false);
  _flags &= ~kBusy;
}

// Starts the recording over with the index size it had, so allocate() need not be called again.
// Offsets returned by addEvent() before this call no longer name a record.
void igEventTracker::reset() {
  lock();
  _count = 0;
  for (igStringTable* table : {_groups, _classNames, _annotations, _sourceFileNames})
    if (table) table->removeAll();
  // The tag and class name stay current: their texts go back in.
  reinternCurrentNames();
  if (_callStacks) _callStacks->removeAll();
  if (_eventRecords) _eventRecords->setCount(0, igCharList::kElementSize);
  // The stream must be empty by now: the rebuild walks it, and would enter the old records again.
  rebuildHashIndex(slotCount());
  unlock();
}

// Turning on takes a reference to the core's semaphore or makes one of the tracker's own; turning
// off gives it back. `_useGlobalLock` must keep its value between the two calls, since it alone
// decides whether the semaphore is destroyed or merely released.
void igEventTracker::setLocking(bool on) {
  igCoreState* state = igCoreState::getInstance();
  if (on) {
    if (_useGlobalLock) {
      igSemaphore* global = state ? state->_eventLock : nullptr;
      if (_lock != global) {
        // The new reference is taken before the old one is dropped. The core may have no
        // semaphore, in which case `_lock` becomes null and recording runs unlocked.
        igObject::addRefIfSet(global);
        igObject::releaseIfSet(_lock);
        _lock = global;
      }
    } else if (!_lock) {
      _lock = igSemaphore::instantiateFromPool(getMemoryPool());
      // A semaphore that cannot be created is dropped, which leaves lock() and unlock() without
      // effect.
      if (_lock && _lock->create() != 0) {
        _lock->release();
        _lock = nullptr;
      }
    }
    return;
  }
  if (!_lock) return;
  // An own semaphore is acquired first, so that a thread inside a locked section gets out before
  // it is destroyed. The core's semaphore may have other users and only loses this reference.
  if (!_useGlobalLock) {
    _lock->wait(true);
    _lock->destroy();
  }
  _lock->release();
  _lock = nullptr;
}

// Asks the tracer with a dummy address of 0. The buffers exist only because the call wants
// somewhere to write; their contents are thrown away.
bool igEventTracker::tracerSymbolizes() const {
  char symbol[igCallStackTracer::kSymbolSize];
  char file[igCallStackTracer::kSymbolSize];
  int offset = 0;
  int line = 0;
  return _callStackTracer &&
         _callStackTracer->canSymbolize(0, symbol, sizeof symbol - 1, &offset, file, sizeof file - 1, &line);
}

void igEventTracker::lock() {
  if (_enableLock && _lock) _lock->wait(true);
}

void igEventTracker::unlock() {
  if (_enableLock && _lock) _lock->signal();
}

// Needed whenever the tables have been emptied, because an offset from before would then point at
// nothing or at another text. The caller must hold the lock or otherwise keep recording out.
void igEventTracker::reinternCurrentNames() {
  if (_groups) _eventTagOffset = igInternText(_groups, _eventTag);
  if (_classNames) _eventClassNameOffset = igInternText(_classNames, _eventClassName);
}

void igEventTracker::setCurrentName(char* name, int* offset, igStringTable* table, const char* text) {
  lock();
  // While the tracker is busy the new name is silently ignored and the previous one stays current.
  if (!(_flags & kBusy)) {
    _flags |= kBusy;
    // The copy in the buffer is what gets interned, not the caller's text, so the table entry
    // agrees with what reinternCurrentNames() enters later.
    igCopyText(name, kNameBufferSize, text);
    *offset = igInternText(table, name);
    _flags &= ~kBusy;
  }
  unlock();
}

void igEventTracker::setEventTag(const char* text) { setCurrentName(_eventTag, &_eventTagOffset, _groups, text); }

void igEventTracker::setEventClassName(const char* text) {
  setCurrentName(_eventClassName, &_eventClassNameOffset, _classNames, text);
}

const char* igEventTracker::getEventFormat(int type) {
  return nameAt(_names, _eventFormatOffsets, kEventTypeCount, type);
}
const char* igEventTracker::getEventTypeName(int type) {
  return nameAt(_names, _eventTypeNameOffsets, kEventTypeCount, type);
}
const char* igEventTracker::getMarkerTypeName(int type) {
  return nameAt(_names, _markerTypeNameOffsets, kMarkerTypeCount, type);
}
const char* igEventTracker::getNotificationTypeName(int type) {
  return nameAt(_names, _notificationTypeNameOffsets, kNotificationTypeCount, type);
}
const char* igEventTracker::getNotificationCodeName(int code) {
  return nameAt(_names, _notificationCodeNameOffsets, kNotificationCodeCount, code);
}

// --- Recording -----------------------------------------------------------------------

int igEventTracker::addEvent(const igTrackerEvent* event, int skip) {
  // Returns the byte offset of the new record, or -1 when the event is filtered out or cannot be
  // stored. The filters run before the lock is taken, so a refused event costs no waiting.
  if (!event) return -1;
  const int type = event->type;
  if (!admits(_eventTypeFilterFlags, type)) return -1;
  if (type == igTrackerEvent::kMarker && !admits(_markerTypeFilterFlags, event->markerType)) return -1;
  // Codes share the 32 filter bits modulo 32: user code 33 is admitted by bit 1, the same bit as
  // reserved code 1.
  if (type == igTrackerEvent::kNotification && (!admits(_notificationTypeFilterFlags, event->notificationType) ||
                                                !admits(_notificationCodeFilterFlags, event->notificationCode & 31)))
    return -1;
  lock();
  // deallocate() and writeToFile() raise the flag without taking the lock, so holding the lock is
  // not enough: an event arriving meanwhile is dropped.
  if (_flags & kBusy) {
    unlock();
    return -1;
  }
  _flags |= kBusy;

  // The optional fields, each interned when the field filter admits it.
  const unsigned int fields = _memoryFieldFilterFlags;
  // Each bit set from here on promises one field in the record. encode() writes exactly the fields
  // whose bits are set, and a reader can tell what follows only from them.
  unsigned int flags = 0;
  // Enters the text in the table, setting the flag when it has an offset
  // there; -1 for no text or no table.
  auto enter = [&](igStringTable* table, const char* text, unsigned int flag) {
    const int offset = igInternText(table, text);
    if (offset >= 0) flags |= flag;
    return offset;
  };
  // The same for a field the filter records.
  auto intern = [&](igStringTable* table, const char* text, unsigned int flag) {
    return fields & flag ? enter(table, text, flag) : -1;
  };
  const int group = intern(_groups, event->group, kRecordGroup);
  int className = intern(_classNames, event->className, kRecordClassName);
  // The current class name stands in only for an event that brings none. An event whose own name
  // could not be interned is recorded without a class name.
  if (!hasText(event->className) && (fields & kRecordClassName) && _eventClassNameOffset != -1) {
    className = _eventClassNameOffset;
    flags |= kRecordClassName;
  }
  const int memberName = intern(_memberNames, event->memberName, kRecordMemberName);
  int annotation = intern(_annotations, event->annotation, kRecordAnnotation);
  const int sourceFile = intern(_sourceFileNames, event->sourceFile, kRecordSource);
  if ((fields & kRecordSource) && event->sourceLine != 0) flags |= kRecordSource;
  const int poolName = intern(_groups, event->poolName, kRecordPoolName);
  int callStack = -1;
  // A `skip` of -1 asks for no call stack. Otherwise one is added for this function's own frame.
  if ((fields & kRecordCallStack) && skip != -1 && _callStackTracer && _callStacks) {
    callStack = _callStacks->add(_callStackTracer->capture(maxCallStackDepth, skip + 1));
    if (callStack >= 0) flags |= kRecordCallStack;
  }
  if ((fields & kRecordEventTag) && _eventTagOffset != -1) flags |= kRecordEventTag;
  int customValues[igTrackerEvent::kCustomValueCount] = {};
  const int customCount = event->getCustomCount();
  if ((fields & kRecordCustomValues) && event->customKinds != 0) {
    flags |= kRecordCustomValues;
    for (int i = 0; i < customCount; ++i) {
      const int kind = event->getCustomKind(i);
      customValues[i] = static_cast<int>(event->customValues[i]);
      // A string value is replaced by its offset in the annotation table; other kinds keep their
      // 32 bits as they are.
      if (kind == igTrackerEvent::kCustomString) {
        const char* text = event->getCustomString(i);
        customValues[i] = igInternText(_annotations, text);
      }
    }
  }

  // The payload of the type.
  const bool memory = type <= igTrackerEvent::kMemberWrite;
  unsigned int size = event->size;
  int markerLabel = -1;
  int notificationText = -1;
  if (memory) {
    flags |= kRecordMemory;
    // The latest record of the address, looked up once for both uses below.
    const bool checkDeletion = (_flags & kCheckDoubleDeletion) && type == igTrackerEvent::kMemoryDeallocation;
    // A deallocation that arrives with size 0 borrows the size of the latest record for its
    // address: after an allocation of 64 bytes, it is recorded with 64.
    const bool sizeFromLatest =
        size == 0 && (type == igTrackerEvent::kMemoryDeallocation || type == igTrackerEvent::kObjectDeallocation);
    // This must run before the new record enters the index, where it would replace the earlier
    // record being looked for.
    const int latest = checkDeletion || sizeFromLatest ? findAllocation(event->address) : -1;
    if (checkDeletion) {
      int latestType = -1;
      // Two deallocations in a row for one address mark the second. Allocate, free, allocate, free
      // is not marked, because the latest record is then an allocation.
      if (latest >= 0 && getEventType(latest, &latestType) == 0 && latestType == igTrackerEvent::kMemoryDeallocation &&
          _annotations) {
        const int doubled = _annotations->findOrAddString("Double-deletion");
        if (doubled >= 0) {
          // The mark replaces the event's own annotation and is recorded even when the field
          // filter leaves annotations out.
          annotation = doubled;
          flags |= kRecordAnnotation;
        }
      }
    }
    // If the earlier record has no readable size, `size` stays 0.
    if (sizeFromLatest && latest >= 0) getEventSize(latest, &size);
  } else if (type == igTrackerEvent::kMarker) {
    // Zero values take no room in the record: their flag stays clear. The same holds for
    // notifications below.
    if (event->markerType != 0) flags |= kRecordMarkerType;
    if (event->markerValue != 0) flags |= kRecordMarkerValue;
    // Label and notification text belong to the event's payload, so they go through enter() and
    // the field filter does not apply.
    markerLabel = enter(_annotations, event->markerLabel, kRecordMarkerLabel);
  } else if (type == igTrackerEvent::kNotification) {
    if (event->notificationType != 0) flags |= kRecordNotificationType;
    if (event->notificationCode != 0) flags |= kRecordNotificationCode;
    notificationText = enter(_annotations, event->notificationText, kRecordNotificationText);
  }

  // The order of the writes is the record format: type byte, body length byte, flags, payload,
  // then the common fields. memoryRecordReader() and getEventSize() count on flags, address and
  // size following one another, so nothing may be put between them.
  auto encode = [&](unsigned int recordFlags, igEventRecordWriter& record) {
    record.putByte(static_cast<uint8_t>(type));
    // Holds the place of the body length, which is known only after encoding and is filled in
    // before the record is stored.
    record.putByte(0);
    record.putUnsigned(recordFlags);
    if (recordFlags & kRecordMemory) {
      record.putAddress(event->address);
      // Written as signed, so 64 takes the two bytes 0xC0 0x00: a lone 0x40 would read back as
      // negative. Sizes of 2^31 and more pass as negative numbers, and getEventSize() casts them
      // back.
      record.putSigned(static_cast<int32_t>(size));
      record.putSigned(static_cast<int32_t>(event->alignment));
    }
    if (recordFlags & kRecordMarkerType) record.putUnsigned(static_cast<uint32_t>(event->markerType));
    if (recordFlags & kRecordMarkerValue) record.putSigned(event->markerValue);
    if (recordFlags & kRecordMarkerLabel) record.putSigned(markerLabel);
    if (recordFlags & kRecordNotificationType) record.putUnsigned(static_cast<uint32_t>(event->notificationType));
    if (recordFlags & kRecordNotificationCode) record.putSigned(event->notificationCode);
    if (recordFlags & kRecordNotificationText) record.putSigned(notificationText);
    // The event's running number. It advances only when a record is stored, so dropped events
    // leave no gap.
    record.putSigned(_count);
    if (recordFlags & kRecordGroup) record.putSigned(group);
    if (recordFlags & kRecordClassName) record.putSigned(className);
    if (recordFlags & kRecordMemberName) record.putSigned(memberName);
    if (recordFlags & kRecordAnnotation) record.putSigned(annotation);
    if (recordFlags & kRecordEventTag) record.putSigned(_eventTagOffset);
    if (recordFlags & kRecordSource) {
      record.putSigned(sourceFile);
      record.putUnsigned(event->sourceLine);
    }
    if (recordFlags & kRecordPoolName) record.putSigned(poolName);
    if (recordFlags & kRecordCallStack) record.putSigned(callStack);
    if (recordFlags & kRecordCustomValues) {
      // The kinds go ahead of the values because they tell whether each value is in the unsigned
      // or the signed form.
      record.putUnsigned(event->customKinds);
      for (int i = 0; i < customCount; ++i) {
        if (event->getCustomKind(i) == igTrackerEvent::kCustomUnsigned)
          record.putUnsigned(static_cast<uint32_t>(customValues[i]));
        else
          record.putSigned(customValues[i]);
      }
    }
  };
  igEventRecordWriter record;
  encode(flags, record);
  // The two header bytes do not count towards the body. The writer goes on counting after its
  // buffer is full, so the length is right even for a record that did not fit.
  if (record.length - 2 > kMaxRecordBody && (flags & kRecordCustomValues)) {
    // Too long: without its custom values, else not at all.
    record = igEventRecordWriter();
    encode(flags & ~kRecordCustomValues, record);
  }
  int offset = -1;
  // fits() keeps the copy below from reading past the writer's buffer.
  if (record.fits() && record.length - 2 <= kMaxRecordBody && _eventRecords) {
    record.bytes[1] = static_cast<uint8_t>(record.length - 2);
    offset = _eventRecords->getCount();
    const int capacity = _eventRecords->getCapacity();
    // Tested by subtraction, since the sum computed below could overflow.
    if (offset > INT_MAX - record.length) {
      offset = -1;
    } else {
      const int end = offset + record.length;
      // Doubling keeps reallocations rare. A capacity of 100 grows to 200 for an end of 130, but
      // straight to 250 for an end of 250; the exact end is also used when doubling would
      // overflow.
      if (capacity < end)
        _eventRecords->setCapacity(capacity <= INT_MAX / 2 && capacity * 2 >= end ? capacity * 2 : end,
                                   igCharList::kElementSize);
      if (_eventRecords->setCount(end, igCharList::kElementSize) != 0) {
        offset = -1;
      } else {
        std::memcpy(static_cast<char*>(_eventRecords->getData()) + offset, record.bytes,
                    static_cast<size_t>(record.length));
        // The bytes must be in place first: insertHash() may rebuild the index, and that reads the
        // records back from the stream.
        if (memory) insertHash(event->address, offset);
        ++_count;
      }
    }
  }
  _flags &= ~kBusy;
  unlock();

  // Runs after the lock and the busy flag are given up, because the nested call takes both itself.
  // A detach is not an allocation, so it goes no deeper than one level.
  if (offset >= 0 && _detachAllocationsCounter != 0 &&
      (type == igTrackerEvent::kMemoryAllocation || type == igTrackerEvent::kObjectAllocation)) {
    igTrackerEvent detach = *event;
    detach.type =
        type == igTrackerEvent::kMemoryAllocation ? igTrackerEvent::kMemoryDetach : igTrackerEvent::kObjectDetach;
    // The extra level adds one frame to skip, while -1 has to stay -1 or the nested call would
    // start capturing. Its result is ignored: the caller gets the allocation's offset.
    addEvent(&detach, skip == -1 ? -1 : skip + 1);
  }
  return offset;
}

// --- Single fields and the hash index ------------------------------------------------

int igEventTracker::streamSize() const { return _eventRecords ? _eventRecords->getCount() : 0; }

// The stream must exist; callers get here only after a check against streamSize(), which is 0
// without one.
const unsigned char* igEventTracker::streamBytes() const {
  return static_cast<const unsigned char*>(_eventRecords->getData());
}

int igEventTracker::slotCount() const { return _hashIndex ? _hashIndex->getCount() : 0; }

// Answers 0 for success and 1 for failure, as the other field getters do. A stored type beyond the
// known ones is still handed out, together with a 1.
int igEventTracker::getEventType(int offset, int* type) {
  if (offset < 0 || offset >= streamSize()) return 1;
  const int stored = streamBytes()[offset];
  if (type) *type = stored;
  return stored < kEventTypeCount ? 0 : 1;
}

// The body length of a well-formed record, or -1. In a stream of 30 bytes, a record at offset 20
// may have a body of at most 8. An offset at the end of the stream gives -1 too, which is how the
// walk in rebuildHashIndex() stops.
int igEventTracker::recordBody(int offset) const {
  const int count = streamSize();
  if (offset < 0 || offset > count - 2) return -1;
  const unsigned char* bytes = streamBytes();
  const int body = bytes[offset + 1];
  if (bytes[offset] >= kEventTypeCount || body > kMaxRecordBody || body > count - offset - 2) return -1;
  return body;
}

// Leaves the reader just behind the address, where the size begins. For a bad offset or a record
// without memory fields `ok` is false, and each later read then fails without touching the bytes.
igEventRecordReader igEventTracker::memoryRecordReader(int offset, uint32_t* address) const {
  const int body = recordBody(offset);
  igEventRecordReader reader(body >= 0 ? streamBytes() : nullptr, offset + 2, offset + 2 + body);
  uint32_t flags = 0;
  reader.ok = body >= 0 && reader.getUnsigned(&flags) && (flags & kRecordMemory) && reader.getAddress(address);
  return reader;
}

int igEventTracker::getEventAddress(int offset, unsigned int* address) {
  uint32_t value = 0;
  if (!memoryRecordReader(offset, &value).ok) return 1;
  if (address) *address = value;
  return 0;
}

int igEventTracker::getEventSize(int offset, unsigned int* size) {
  uint32_t address = 0;
  int32_t value = 0;
  if (!memoryRecordReader(offset, &address).getSigned(&value)) return 1;
  if (size) *size = static_cast<unsigned int>(value);
  return 0;
}

// The slot where a search begins: address 4096 with 1000 slots starts at 96. Without slots it
// answers 0 rather than dividing by zero.
unsigned int igEventTracker::hashAddress(unsigned int address) {
  const int slots = slotCount();
  return slots > 0 ? address % static_cast<unsigned int>(slots) : 0;
}

// The index keeps only record offsets, so a match is decided by reading the address back from the
// record.
bool igEventTracker::holdsAllocation(int offset, unsigned int address) {
  unsigned int stored = 0;
  return getEventAddress(offset, &stored) == 0 && stored == address;
}

// The offset of the latest record for the address; -1 when there is none or the index is empty.
int igEventTracker::findAllocation(unsigned int address) {
  const int slots = slotCount();
  if (slots <= 0) return -1;
  return igFindInHashSlots(static_cast<const int*>(_hashIndex->getData()), slots,
                           static_cast<int>(hashAddress(address)),
                           [&](int offset) { return holdsAllocation(offset, address); });
}

// Needs an index with slots, which its callers see to. False means the record found no place and
// the index has to grow.
bool igEventTracker::placeInSlots(unsigned int address, int offset) {
  const int slots = slotCount();
  // A later record of the same address takes the earlier one's slot.
  return igPlaceInHashSlots(static_cast<int*>(_hashIndex->getData()), slots, static_cast<int>(hashAddress(address)),
                            slots / 2, offset, [&](int stored) { return holdsAllocation(stored, address); });
}

void igEventTracker::insertHash(unsigned int address, int offset) {
  const int slots = slotCount();
  // With no slots the record simply stays out of the index: it is kept in the stream, but
  // findAllocation() will not find it.
  if (slots <= 0 || placeInSlots(address, offset)) return;
  // The rebuild enters every record in the stream, this one too when it is
  // there already.
  rebuildHashIndex(igDoubledHashSlots(slots));
  // Entering the offset a second time does no harm, as it lands in the slot its address already
  // has.
  if (slotCount() > slots) placeInSlots(address, offset);
}

// Sets the index to the given number of slots and enters the stream's records again; a size of 0
// or less just empties it.
void igEventTracker::rebuildHashIndex(int size) {
  _capacity = size;
  if (!_hashIndex) return;
  if (size <= 0) {
    _hashIndex->setCount(0, igIntList::kElementSize);
    return;
  }
  igFillHashSlots(_hashIndex, size, _capacity, [&] {
    // Records lie back to back, so a body of 10 at offset 0 puts the next record at 12. Walking in
    // stream order lets the latest record of an address win. Records without an address are passed
    // over.
    for (int offset = 0, body = recordBody(0); body >= 0; offset += body + 2, body = recordBody(offset)) {
      unsigned int address = 0;
      if (getEventAddress(offset, &address) == 0 && !placeInSlots(address, offset)) return false;
    }
    return true;
  });
}

// --- Files -------------------------------------------------------------------------------

int igEventTracker::writeToFile(const char* name) {
  // Answers 1 when the stream has no storage, as after deallocate().
  if (!_eventRecords || _eventRecords->getCapacity() == 0) return 1;
  // The earlier state is put back at the end, so a call made while the tracker is already busy
  // does not clear the flag for its owner.
  const int busy = _flags & kBusy;
  _flags |= kBusy;
  // Has to come before the write, which takes the tracker's contents as they stand.
  if (!(_flags & kCallStacksResolved)) resolveCallStacks();
  int result = 0;
  if (igIGBFile* file = igIGBFile::instantiateFromPool(getMemoryPool())) {
    // The file holds a reference to each pool it is given.
    igMemoryPool* pool = getMemoryPool();
    for (igMemoryPool** slot : {&file->_temporaryMemoryPool, &file->_dataMemoryPool, &file->_objectMemoryPool}) {
      // The slot may already hold this very pool, so the new reference comes before the old one is
      // released.
      igObject::addRefIfSet(pool);
      igObject::releaseIfSet(*slot);
      *slot = pool;
    }
    file->_useMemoryPoolAssignmentsState = true;
    file->addObject(this, "MemoryData");
    result = file->writeFile(name);
    file->release();
  }
  _flags = (_flags & ~kBusy) | busy;
  return result;
}

// Hands `data` on unchanged and does nothing without a tracer, as does finishCallStacks().
void igEventTracker::prepareCallStacks(void* data) {
  if (_callStackTracer) _callStackTracer->prepare(data);
}

void igEventTracker::finishCallStacks(void* data) {
  if (_callStackTracer) _callStackTracer->finish(data);
}

}  // namespace Gap::Core
