/*
 * Extends the event tracker with an array of three-word profile entries. allocate prepares the
 * tracker and the entries and registers the profiler in the core state; deallocate unregisters it,
 * turns the used entries into marker events and frees the array. The default callback measures the
 * time between its calls with two samples that are shared by the whole process, not kept per
 * profiler.
 */
#include "engine/core/services/igRuntimeProfiler.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igTimer.h"
#include "engine/core/services/igTrackerEvent.h"

namespace Gap::Core {

namespace {

constexpr const char* kDefaultOutputFileName = "profile.igm";

// The default callback's two samples of the core timer.
uint64_t firstSample = 0;
uint64_t secondSample = 0;

}  // namespace

IG_FIELDS(igRuntimeProfiler) = {
    IG_FIELD(igIntMetaField, _capacity).value(1000).transient(),
    IG_FIELD(igIntMetaField, _index).transient(),
    IG_FIELD(igMemoryRefMetaField, _eventArray).element<igUnsignedIntMetaField>().transient(),
    IG_FIELD(igRawRefMetaField, _writeToFileCallback).transient(),
    IG_FIELD(igUnsignedIntMetaField, _callbackParameter).transient(),
    IG_FIELD(igObjectRefMetaField, _outputFileName).transient(),
    IG_FIELD(igBoolMetaField, _isReady).transient(),
};

IG_DEFINE_META(igRuntimeProfiler, igEventTracker, .fields = &igRuntimeProfiler::_fields,
               .libraryGuard = &igCoreLibraryGuard)

int igRuntimeProfiler::defaultWriteToFileCallback(unsigned int) {
  igTimer* timer = igGetCoreTimer();
  const uint64_t now = timer ? static_cast<uint64_t>(timer->getElapsedTime()) : 0;
  // Zero stands for "not taken yet". Without a core timer `now` is 0, so the samples stay unset
  // and the answer stays 0.
  if (firstSample == 0) {
    firstSample = now;
    return 0;
  }
  if (secondSample == 0) {
    secondSample = now;
    return 0;
  }
  // With samples 100 and 200, a call at 350 is 150 later, within 2 * 100, and the samples move on
  // to 200 and 350. A call at 450 is 250 later and answers 1; the samples then stay, so later
  // calls answer 1 too until they are reset.
  if (now - secondSample > 2 * (secondSample - firstSample)) return 1;
  firstSample = secondSample;
  secondSample = now;
  return 0;
}

void igRuntimeProfiler::resetDefaultCallbackSamples() {
  firstSample = 0;
  secondSample = 0;
}

void igRuntimeProfiler::allocate() {
  // The qualified call matters: this class's own reset would also free the entries and replace a
  // callback set by the user.
  igEventTracker::reset();
  // Must be qualified, since this class's `_capacity` (the number of profile entries) hides the
  // tracker's.
  igEventTracker::_capacity = kTrackerCapacity;
  igEventTracker::allocate();
  if (!_eventArray && _capacity > 0) {
    const unsigned int bytes = static_cast<unsigned int>(_capacity) * kEntryWords * sizeof(unsigned int);
    // Dividing back detects overflow: 1000 entries need 12000 bytes and pass, while 400000000
    // entries wrap to 505032704 bytes, which divide back to 42086058, so no array is made.
    if (bytes / (kEntryWords * sizeof(unsigned int)) == static_cast<unsigned int>(_capacity)) {
      _eventArray = static_cast<unsigned int*>(poolMalloc(bytes));
      // The zeros are needed because deallocate takes an entry whose first two words are zero as
      // the end of the used ones.
      if (_eventArray) std::memset(_eventArray, 0, bytes);
    }
  }
  if (igCoreState* state = igCoreState::getInstance()) state->_runtimeProfiler = this;
  if (!_writeToFileCallback) setWriteToFileCallback(&defaultWriteToFileCallback);
  if (!_outputFileName) {
    _outputFileName = igStringObj::instantiateFromPool(getMemoryPool());
    if (_outputFileName) _outputFileName->set(kDefaultOutputFileName);
  }
  _index = 0;
  _isReady = true;
}

void igRuntimeProfiler::deallocate() {
  igEventTracker::deallocate();
  _isReady = false;
  igCoreState* state = igCoreState::getInstance();
  // Another profiler allocated later may have taken the place; it must stay registered.
  if (state && state->_runtimeProfiler == this) state->_runtimeProfiler = nullptr;
  for (int i = 0; _eventArray && i < _capacity; ++i) {
    const unsigned int* entry = _eventArray + i * kEntryWords;
    if (entry[0] == 0 && entry[1] == 0) break;
    igTrackerEvent event;
    event.type = igTrackerEvent::kMarker;
    event.markerType =
        entry[1] < igTrackerEvent::kMarkerTypeUser ? static_cast<int>(entry[1]) : igTrackerEvent::kRuntimeProfiler;
    event.setCustomTriple(0, entry);
    addEvent(&event, -1);
  }
  freeEntries();
}

// Leaves `_isReady` and the core state's pointer alone. The entries are gone until the next
// allocate.
void igRuntimeProfiler::reset() {
  igEventTracker::reset();
  setWriteToFileCallback(&defaultWriteToFileCallback);
  _index = 0;
  freeEntries();
}

// Clearing the pointer lets allocate make a new array and makes a second call do nothing.
void igRuntimeProfiler::freeEntries() {
  if (_eventArray) poolFree(_eventArray);
  _eventArray = nullptr;
}

}  // namespace Gap::Core
