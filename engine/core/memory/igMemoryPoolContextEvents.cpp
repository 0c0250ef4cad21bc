// Memory event tracking of the pool contexts: the tracking options of
// "CORE", which pools get a tracker (one shared tracker, or one of their own),
// markers and notifications for all trackers of a context, and the exit
// reports, leak counts and saved tracker files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/__internalNonRefCountedObjectList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringTable.h"
#include "engine/core/services/igTrackerEvent.h"

namespace Gap::Core {

namespace {

// The System pool's own tracker, when "systemPoolEventTrackerFileName" asks.
constexpr int kSystemPoolTrackerCapacity = 0x6000;

// A plain substring search without regard to case: the keyword may stand anywhere in the text, and
// a match at position 0 counts, hence the test against 0 rather than for nonzero. Null text holds
// no keyword.
bool hasKeyword(const char* text, const char* keyword) {
  return text && igMemoryPool::findTextNoCase(text, keyword) >= 0;
}

// A tracker in the pool, sized for `capacity` events and recording; null
// when it cannot be made.
igEventTracker* newTracker(igMemoryPool* pool, int capacity) {
  // The caller gets the creating reference. Callers that hand the tracker to one pool release it
  // right after; the shared tracker keeps it in the Core state until writeEventStatistics releases
  // it.
  if (!pool) return nullptr;
  igEventTracker* tracker = igEventTracker::instantiateFromPool(pool);
  if (!tracker) return nullptr;
  tracker->setCapacity(capacity);
  tracker->allocate();
  return tracker;
}

// Without a registry the fallback is the answer, so callers need no registry check of their own.
bool readBool(igRegistry* registry, const char* key, bool fallback) {
  bool value = fallback;
  if (registry) registry->getBoolValue(igRegistry::kCoreSection, key, value, fallback, false);
  return value;
}

int readInt(igRegistry* registry, const char* key, int fallback) {
  int value = fallback;
  if (registry) registry->getIntValue(igRegistry::kCoreSection, key, value, fallback, false);
  return value;
}

// The text of the key, or empty.
std::string readText(igRegistry* registry, const char* key) {
  // The text is returned as a std::string copy, so it does not depend on this local reference
  // after the return.
  igStringRef value;
  if (registry) registry->getStringRefValue(igRegistry::kCoreSection, key, value, "", false);
  const char* text = value.getString();
  return text ? text : "";
}

// Clears as well as sets, so an option that reads false takes away a flag the context already had.
void setFlag(int& flags, int flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

igCoreState* coreState() { return igCoreState::getInstance(); }

// Null both without a Core state and while no shared tracker exists; a non-null answer therefore
// also proves that the Core state is there.
igEventTracker* sharedTracker() {
  igCoreState* state = coreState();
  return state ? state->_globalEventTracker : nullptr;
}

// Takes the option as a pointer to member, so one null check of the Core state serves every
// option; without a state each option reads as off.
bool coreOption(bool igCoreState::*option) {
  igCoreState* state = coreState();
  return state && state->*option;
}

// The class table of the tracker: every class name it recorded, sorted by
// name, with its allocation and free counts and sums.
void printObjectStatistics(igEventTracker* tracker) {
  igStringTable* names = tracker->_classNames;
  const int count = names ? names->getStringCount() : 0;
  if (count <= 0) return;
  // The names are gathered outside the pools, which the report observes.
  auto** sorted = static_cast<const char**>(igAllocateFromSystemMemory(sizeof(const char*) * count));
  if (!sorted) return;
  // Walks the string table by offset, not by index; a negative offset ends the walk. The test
  // against count keeps the writes inside the array, and n ends up as the number of names really
  // stored.
  int n = 0;
  for (int offset = 0; offset >= 0 && n < count; offset = names->getNextString(offset))
    if (const char* name = names->getString(offset)) sorted[n++] = name;
  // Sorts only the pointers; the characters stay in the tracker's string table, which must not
  // change until the printing is done. strcmp orders by byte value, so upper case comes before
  // lower case.
  std::sort(sorted, sorted + n, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  igStdOutPrintf("    Class                                      allocCnt   freeCnt  allocSum   freeSum\n");
  igStdOutFlush();
  for (int i = 0; i < n; ++i) {
    int allocations = 0;
    int frees = 0;
    unsigned int allocated = 0;
    unsigned int freed = 0;
    tracker->getClassStatistics(0, -1, sorted[i], &allocations, &frees, &allocated, &freed);
    // The comma is joined to the name first so that it follows the name directly and the padding
    // to 42 columns comes after it. Names over 298 characters are cut, losing the comma.
    char name[300];
    std::snprintf(name, sizeof name, "%s,", sorted[i]);
    igStdOutPrintf("    %-42s %8d, %8d, %8d, %8d\n", name, allocations, frees, static_cast<int>(allocated),
                   static_cast<int>(freed));
    igStdOutFlush();
  }
  // Back where igAllocateFromSystemMemory took it.
  if (igSystemMemory* system = igSystemMemory::ensureInstance())
    system->free(sorted);
  else
    std::free(sorted);
}

// The totals of the tracker: the count of each event type that occurred,
// then the sums. The frames are counted by scene-start markers.
void printEventTotals(igEventTracker* tracker) {
  int events = 0;
  int types[igEventTracker::kEventTypeCount] = {};
  int live = 0;
  unsigned int allocated = 0;
  unsigned int freed = 0;
  unsigned int outstanding = 0;
  unsigned int peak = 0;
  unsigned int largest = 0;
  unsigned int secondFrame = 0;
  unsigned int lastFrame = 0;
  // One call fills every total. The scene-start type is passed twice, with 2 for the second frame
  // and with -1 for the last frame.
  tracker->getSummary(0, -1, &events, types, &live, &allocated, &freed, &outstanding, &peak, &largest, &secondFrame,
                      igTrackerEvent::kSceneStart, 2, &lastFrame, igTrackerEvent::kSceneStart, -1);
  // The array is indexed by event type, so the lines come out in type order and types that never
  // occurred are left out.
  for (int type = 0; type < igEventTracker::kEventTypeCount; ++type) {
    if (types[type] == 0) continue;
    const char* name = tracker->getEventTypeName(type);
    igStdOutPrintf("        %-21s %8d\n", name ? name : "", types[type]);
    igStdOutFlush();
  }
  // The arguments follow the order of the labels, not that of getSummary: the two frame values
  // come before the peak and the largest allocation. The count of live blocks is printed as the
  // leak count.
  igStdOutPrintf(
      "    Total events:             %8d\n    Leak count:               %8d\n    Total allocation sum:     %8d\n"
      "    Total deallocation sum:   %8d\n    Total outstanding:        %8d\n    Second frame outstanding: %8d\n"
      "    Last frame outstanding:   %8d\n    Highest outstanding:      %8d\n    Largest allocation:       %8d\n",
      events, live, static_cast<int>(allocated), static_cast<int>(freed), static_cast<int>(outstanding),
      static_cast<int>(secondFrame), static_cast<int>(lastFrame), static_cast<int>(peak), static_cast<int>(largest));
  igStdOutFlush();
}

}  // namespace

// ---------------------------------------------------------------- options and attaching

void igMemoryPoolContext::readEventTrackerOptions() {
  igCoreState* state = coreState();
  if (!state) return;
  igRegistry* registry = state->_registry;
  // The context's present flag is the fallback, so flags chosen before the start hold unless the
  // registry names the key. The result goes both to the flag, which giveEventTracker tests, and to
  // the Core state.
  const bool global = readBool(registry, "useGlobalEventTracker", (_memoryPoolContextFlags & kTrackEvents) != 0);
  setFlag(_memoryPoolContextFlags, kTrackEvents, global);
  state->_useGlobalEventTracker = global;
  setFlag(_memoryPoolContextFlags, kSeparateEventTrackers,
          readBool(registry, "useSeparateEventTrackers", (_memoryPoolContextFlags & kSeparateEventTrackers) != 0));
  state->_showLeaksOnExit = readBool(registry, "showLeaksOnExit", false);
  state->_showMemoryStatisticsOnExit = readBool(registry, "showMemoryStatisticsOnExit", false);
  state->_showMemoryStatisticsSummaryOnExit = readBool(registry, "showMemoryStatisticsSummaryOnExit", false);
  state->_showObjectStatisticsOnExit = readBool(registry, "showObjectStatisticsOnExit", false);
  state->_saveEventTrackerOnExit = readBool(registry, "saveEventTrackerOnExit", false);
  // Has to be read before the trackers are made below, which take their size from it. The default
  // 0x80000 is 524288 events.
  state->_eventTrackerInitialCapacity = readInt(registry, "eventTrackerInitialCapacity", 0x80000);
  // The default -1 has every bit set, so as a mask it filters nothing out.
  state->_eventTrackerEventTypeFilter = readInt(registry, "eventTrackerEventTypeFilter", -1);
  state->_eventTrackerMarkerTypeFilter = readInt(registry, "eventTrackerMarkerTypeFilter", -1);
  igEventTracker::setMaxCallStackDepth(readInt(registry, "eventTrackerMaxCallStackDepth", 18));
  state->_eventTrackerNotificationTypeFilter = readInt(registry, "eventTrackerNotificationTypeFilter", -1);
  state->_eventTrackerNotificationCodeFilter = readInt(registry, "eventTrackerNotificationCodeFilter", -1);
  state->setMemoryEventFormat(readText(registry, "memoryEventFormat").c_str());
  state->setMarkerEventFormat(readText(registry, "markerEventFormat").c_str());
  state->setNotificationEventFormat(readText(registry, "notificationEventFormat").c_str());
  igSetMemoryEventMask(static_cast<unsigned int>(readInt(registry, "eventTrackerScopeFlags", -1)));
  state->setEventTrackerFileName(readText(registry, "eventTrackerFileName").c_str());
  state->setSystemPoolEventTrackerFileName(readText(registry, "systemPoolEventTrackerFileName").c_str());
  state->setSymbolsFileName(readText(registry, "symbolsFileName").c_str());

  // Trackers are made in the NonTracked pool, which giveEventTracker never gives a tracker;
  // otherwise a tracker's own allocations would be recorded as events.
  igMemoryPool* nonTracked = getMemoryPool(kIGMemoryPoolHandleNonTracked);
  // An existing shared tracker is kept, so running this again neither replaces it nor changes its
  // capacity.
  if (global && !state->_globalEventTracker)
    state->_globalEventTracker = newTracker(nonTracked, state->_eventTrackerInitialCapacity);
  // Reads the slot itself, so only a pool held by this context's own System slot qualifies. When
  // that slot holds the Bootstrap pool there is no separate System pool to track.
  igMemoryPool* system = _slots[kIGMemoryPoolHandleSystem].pool;
  if (state->_systemPoolEventTrackerFileName[0] && system && system != getBootstrapPool() &&
      !system->getEventTracker()) {
    if (igEventTracker* own = newTracker(nonTracked, kSystemPoolTrackerCapacity)) {
      system->setEventTracker(own);
      // Drops the creating reference once the pool has the tracker, so that detaching it from the
      // pool later can end it.
      own->release();
    }
  }
  // Must come after the System pool's own tracker is set: giveEventTracker skips pools that have
  // one, whereas in the other order the System pool could already hold the shared tracker and
  // would get none of its own.
  attachEventTrackers();
}

// Chooses by keywords and flags. With flags 0x1 and no keywords the pool gets the shared tracker;
// with 0x3 one of its own; with 0 none, unless "UseEventTracker" asks for its own.
// "InhibitEventTracker" counts only while tracking is on, and then wins over "UseEventTracker".
void igMemoryPoolContext::giveEventTracker(int handle) {
  if (!isHandle(handle) || handle == kIGMemoryPoolHandleNonTracked) return;
  igMemoryPool* pool = _slots[handle].pool;
  // Also settles pools held by several slots: the first slot that supplies a tracker decides, and
  // later slots leave it alone.
  if (!pool || pool->getEventTracker()) return;
  const igMemoryPoolInfo* definition = _slots[handle].definition;
  const char* options = definition ? definition->_releaseOptions.getString() : nullptr;
  const bool own = hasKeyword(options, "UseEventTracker");
  const bool tracking = (_memoryPoolContextFlags & kTrackEvents) != 0;
  if (tracking && hasKeyword(options, "InhibitEventTracker")) return;
  if (own || (tracking && (_memoryPoolContextFlags & kSeparateEventTrackers))) {
    const igCoreState* state = coreState();
    // A definition without a positive capacity falls back to the Core's initial capacity, and
    // without a Core state to the same 0x80000 that the option defaults to.
    int capacity = definition ? definition->_eventTrackerCapacity : 0;
    if (capacity <= 0) capacity = state ? state->_eventTrackerInitialCapacity : 0x80000;
    if (igEventTracker* tracker = newTracker(getMemoryPool(kIGMemoryPoolHandleNonTracked), capacity)) {
      pool->setEventTracker(tracker);
      tracker->release();
    }
    // Leaves even when no tracker could be made: a pool meant to have its own never falls back to
    // the shared one.
    return;
  }
  if (tracking) {
    if (igEventTracker* shared = sharedTracker()) pool->setEventTracker(shared);
  }
}

void igMemoryPoolContext::attachEventTrackers() {
  // Goes up from slot 0, so for a pool in several slots the definition of the lowest is asked
  // first. Repeating the call only serves pools still without a tracker.
  for (int handle = 0; handle < kSlotCount; ++handle) giveEventTracker(handle);
}

// Both arrays must have room for kSlotCount entries, since nothing here checks their size. If
// slots 3 and 7 hold pools with tracker A and slot 5 one with B, the result is trackers A, B with
// handles 3, 5 and the count 2.
int igMemoryPoolContext::collectEventTrackers(igEventTracker** trackers, int* handles, bool withShared) {
  igEventTracker* shared = sharedTracker();
  int count = 0;
  for (int handle = 0; handle < kSlotCount; ++handle) {
    igMemoryPool* pool = _slots[handle].pool;
    igEventTracker* tracker = pool ? pool->getEventTracker() : nullptr;
    if (!tracker || (tracker == shared && !withShared)) continue;
    // A linear search is enough for at most 76 entries and keeps the order of the slots, on which
    // the Each forms rely to match values to trackers.
    if (std::find(trackers, trackers + count, tracker) != trackers + count) continue;
    trackers[count] = tracker;
    handles[count] = handle;
    ++count;
  }
  return count;
}

// ---------------------------------------------------------------- markers and notifications

void igMemoryPoolContext::markEventTrackersWithIds(const char* text, int* ids, int n) {
  igEventTracker* trackers[kSlotCount];
  int handles[kSlotCount];
  const int count = collectEventTrackers(trackers, handles, true);
  for (int i = 0; i < count; ++i) {
    igTrackerEvent event;
    igTrackerEvent::makeMarkerEvent(&event, igTrackerEvent::kMarkerTypeAny, 0, text, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, 0);
    const int offset = trackers[i]->addEvent(&event, 1);
    // n limits only the offsets stored, not the markers: with three trackers and n = 2 all three
    // are marked and two offsets are written. Entries of ids beyond the number of trackers stay
    // untouched.
    if (ids && i < n) ids[i] = offset;
  }
}

void igMemoryPoolContext::markEventTrackers(const char* text) { markEventTrackersWithIds(text, nullptr, 0); }

void igMemoryPoolContext::markEventTrackersEach(const char* const* texts, int n) {
  igEventTracker* trackers[kSlotCount];
  int handles[kSlotCount];
  const int count = collectEventTrackers(trackers, handles, true);
  // Here n limits the markers themselves: texts[i] goes to the i-th distinct tracker in slot
  // order, and trackers from n on get none. A null array marks nothing.
  for (int i = 0; i < count && i < n && texts; ++i) {
    igTrackerEvent event;
    igTrackerEvent::makeMarkerEvent(&event, igTrackerEvent::kMarkerTypeAny, 0, texts[i], nullptr, nullptr, nullptr,
                                    nullptr, nullptr, 0);
    trackers[i]->addEvent(&event, 1);
  }
}

namespace {

// Builds a fresh event for each call, so nothing one tracker might do to its event reaches the
// next, and returns what addEvent answers for the WithIds form to store.
int addNotification(igEventTracker* tracker, int value) {
  igTrackerEvent event;
  event.type = igTrackerEvent::kNotification;
  event.notificationCode = value;
  return tracker->addEvent(&event, 2);
}

}  // namespace

void igMemoryPoolContext::notifyEventTrackersWithIds(int value, int* ids, int n) {
  igEventTracker* trackers[kSlotCount];
  int handles[kSlotCount];
  const int count = collectEventTrackers(trackers, handles, true);
  // As with the markers, every tracker is notified whatever n is; n only guards the writes to ids.
  for (int i = 0; i < count; ++i) {
    const int offset = addNotification(trackers[i], value);
    if (ids && i < n) ids[i] = offset;
  }
}

void igMemoryPoolContext::notifyEventTrackers(int value) { notifyEventTrackersWithIds(value, nullptr, 0); }

void igMemoryPoolContext::notifyEventTrackersEach(const int* values, int n) {
  igEventTracker* trackers[kSlotCount];
  int handles[kSlotCount];
  const int count = collectEventTrackers(trackers, handles, true);
  // Values pair with the distinct trackers in slot order, so the caller needs to know that order;
  // surplus values and surplus trackers are both ignored.
  for (int i = 0; i < count && i < n && values; ++i) addNotification(trackers[i], values[i]);
}

void igMemoryPoolContext::recordEventInTrackers(int type, int code, int value) {
  // Keeps the type a valid shift count for the filter test below.
  if (type < 0 || type >= igEventTracker::kEventTypeCount) return;
  // One event is filled once and added to each admitting tracker, since its content does not
  // depend on the tracker.
  igTrackerEvent event;
  event.type = type;
  if (type == igTrackerEvent::kMarker) {
    event.markerType = code;
    event.markerValue = value;
  } else if (type == igTrackerEvent::kNotification) {
    event.notificationCode = code;
    event.setCustomInt(0, value);
  } else {
    event.setCustomInt(0, code);
    event.setCustomInt(1, value);
  }
  igEventTracker* trackers[kSlotCount];
  int handles[kSlotCount];
  const int count = collectEventTrackers(trackers, handles, true);
  for (int i = 0; i < count; ++i) {
    igEventTracker* tracker = trackers[i];
    // Recording: allocated, and admitting the type.
    if (!tracker->_eventRecords || !(tracker->_eventTypeFilterFlags & (1u << type))) continue;
    tracker->addEvent(&event, 1);
  }
}

// ---------------------------------------------------------------- exit

void igMemoryPoolContext::saveEventTrackers() {
  igCoreState* state = coreState();
  igEventTracker* shared = sharedTracker();
  igEventTracker* trackers[kSlotCount];
  int handles[kSlotCount];
  // Only the main context includes the shared tracker; otherwise each context whose pools use it
  // would write it again.
  const int count = collectEventTrackers(trackers, handles, this == _mainContext);
  for (int i = 0; i < count; ++i) {
    igEventTracker* tracker = trackers[i];
    if (tracker->getCount() <= 0) continue;
    const int handle = handles[i];
    const char* option = nullptr;
    // The handle is the lowest slot holding the tracker, so it alone picks the name for a tracker
    // used by several pools. The shared tracker takes the general file name whatever its slot.
    if (state && (tracker == shared || handle == kIGMemoryPoolHandleBootstrap || handle == kIGMemoryPoolHandleDefault))
      option = state->_eventTrackerFileName;
    else if (state && handle == kIGMemoryPoolHandleSystem)
      option = state->_systemPoolEventTrackerFileName;
    char name[igCoreState::kOptionTextSize + 80];
    if (option && option[0])
      std::snprintf(name, sizeof name, "%s", option);
    else
      std::snprintf(name, sizeof name, "%s.igm", getQualifiedName(handle));
    tracker->writeToFile(name);
  }
}

// The answer counts only leaks that were printed: with the option off it is 0, though the trackers
// are still closed and detached.
int igMemoryPoolContext::reportLeaks() {
  const bool show = coreOption(&igCoreState::_showLeaksOnExit);
  igEventTracker* trackers[kSlotCount];
  int handles[kSlotCount];
  const int count = collectEventTrackers(trackers, handles, this == _mainContext);
  int leaks = 0;
  for (int i = 0; i < count; ++i) {
    igEventTracker* tracker = trackers[i];
    if (show) {
      const int found = tracker->getLeakCount();
      if (found > 0) {
        tracker->printLeaks();
        leaks += found;
      }
    }
    // Closing comes before detaching because the array holds bare pointers: once its pools let go,
    // a tracker that only they kept could be gone.
    tracker->deallocate();
  }
  // Covers every pool, also those on the shared tracker that a context other than the main one did
  // not close above. A pool in several slots is simply cleared again.
  for (Slot& slot : _slots)
    if (slot.pool) slot.pool->setEventTracker(nullptr);
  return leaks;
}

void igMemoryPoolContext::writeEventStatistics() {
  igCoreState* state = coreState();
  igEventTracker* shared = sharedTracker();
  if (!shared) return;
  // Both reports must precede the loop below, in which the main context's reportLeaks deallocates
  // the shared tracker they read.
  if (state->_showObjectStatisticsOnExit) printObjectStatistics(shared);
  if (state->_showMemoryStatisticsOnExit) printEventTotals(shared);
  for (int index = getContextCount() - 1; index >= 0; --index)
    if (igMemoryPoolContext* context = getContextByIndex(index)) context->reportLeaks();
  // Without a list of contexts (none was configured) this one still reports.
  if (getContextCount() == 0) reportLeaks();
  // The Core state forgets the tracker before the release, so sharedTracker never hands out one
  // that is going away.
  state->_globalEventTracker = nullptr;
  shared->release();
}

void igMemoryPoolContext::markExit() {
  if (igEventTracker* shared = sharedTracker()) shared->setEventTag("exitIn");
  const bool save = coreOption(&igCoreState::_saveEventTrackerOnExit);
  // Stops at index 1, so the first context in the list is never saved here, nor is this one.
  // Contexts that were not configured are passed over as well.
  for (int index = getContextCount() - 1; index >= 1; --index) {
    igMemoryPoolContext* context = getContextByIndex(index);
    if (context && context != this && save && (context->_memoryPoolContextFlags & kConfigured))
      context->saveEventTrackers();
  }
}

void igMemoryPoolContext::writeExitStatistics() {
  if (igEventTracker* shared = sharedTracker()) shared->setEventTag("exitIn");
  const bool save = coreOption(&igCoreState::_saveEventTrackerOnExit);
  const bool summary = coreOption(&igCoreState::_showMemoryStatisticsSummaryOnExit);
  const bool statistics = coreOption(&igCoreState::_showMemoryStatisticsOnExit);
  // Goes downward so that, should a released context leave the list, the indexes still to visit
  // stay valid.
  for (int index = getContextCount() - 1; index >= 1; --index) {
    igMemoryPoolContext* context = getContextByIndex(index);
    if (!context || context == this) continue;
    // Done for every other context, configured or not. Saving the trackers afterwards is
    // unaffected, as it reads the slots' pools and names, not their definitions.
    context->clearMemoryPoolInfos();
    if (context->_memoryPoolContextFlags & kConfigured) {
      if (save) context->saveEventTrackers();
      if (summary) context->printGlobalStatistics(nullptr);
      if (statistics) context->printContextStatistics(nullptr);
    }
    // Has to be the last use of the context in this pass, since the release may destroy it.
    context->release();
  }
  clearMemoryPoolInfos();
  // Comes after the other contexts are released, so when this is the main context the shared
  // tracker's file can still include events recorded during those releases.
  if (save) saveEventTrackers();
}

}  // namespace Gap::Core
