// Records what happens to memory and to the running program as an
// append-only stream of byte-packed event records, with every text interned
// in one of six string tables and an address-keyed hash index over the
// memory records. Written to IGB files as a whole, so that the stream, its
// tables and its call stacks can be examined after the run.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igStringTable;
class igCallStackTable;
class igLocationTable;
class igCharListNoClean;
class igIntListNoClean;
class igCallStackTracer;
class igSemaphore;

class igEventTracker : public igObject {
  IG_DECLARE_META(igEventTracker)

 public:
  static constexpr int kEventTypeCount = 32;
  static constexpr int kMarkerTypeCount = 32;
  static constexpr int kNotificationTypeCount = 16;
  static constexpr int kNotificationCodeCount = 64;
  static constexpr int kFormatBufferSize = 8196;
  static constexpr int kNameBufferSize = 256;

  // Reflected fields, in registration order.
  // 2 busy (the tracker's own memory operations go unrecorded), 4 call
  // stacks resolved, 8 check deallocations for double deletion.
  int _flags = 0;
  unsigned int _eventTypeFilterFlags = 0xFFFFFFFFu;
  unsigned int _memoryFieldFilterFlags = 0xFFFFFFFFu;
  unsigned int _markerTypeFilterFlags = 0xFFFFFFFFu;
  unsigned int _notificationTypeFilterFlags = 0xFFFFFFFFu;
  unsigned int _notificationCodeFilterFlags = 0xFFFFFFFFu;
  int _capacity = 0;
  int _count = 0;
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
};

}  // namespace Gap::Core
