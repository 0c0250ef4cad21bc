// Event trackers of the pool contexts, attached from the settings text at
// start-up: which pools get the shared tracker or one of their own, markers
// and notifications, the exit reports, the leak counts and the saved files.
// Each case starts a Core of its own in a fresh process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"
#include "tests/engine/core/services/igFreshCore.h"
#include "tests/platform/io/device_sandbox.h"

namespace Gap::Core::testing {
namespace {

// The game's text with a tracker of its own for User3, none for User4 (the
// keyword in lower case), and the tracking options of CORE.
std::string trackingText(const std::string& core) {
  // The caller's lines must come last: they fall under the [CORE] header that ends this text. A
  // later value replaces an earlier one, which is how a test can turn off an option that the
  // game's text turns on. The leading line break keeps the first header on a line of its own.
  return std::string(kDefaultSettingsText) +
         "\n[POOL_USER3]\nReleaseOptions = UseEventTracker\nEventTrackerCapacity = 256\n"
         "[POOL_USER4]\nReleaseOptions = inhibiteventtracker\n[CORE]\nuseGlobalEventTracker = true\n"
         "eventTrackerInitialCapacity = 4096\n" +
         core;
}

// Null has two meanings here: the slot has no pool, or its pool has no tracker.
igEventTracker* trackerOf(int handle) {
  igMemoryPool* pool = igMemoryPoolContext::getMainContext()->getSlot(handle).pool;
  return pool ? pool->getEventTracker() : nullptr;
}

// Allocates `blocks` tracked blocks of 32 bytes from the slot's pool and
// frees all but `kept` of them.
void allocate(int handle, int blocks, int kept) {
  igMemoryPool* pool = igMemoryPoolContext::getMainContext()->getSlot(handle).pool;
  for (int i = 0; i < blocks; ++i) {
    void* block = pool->mallocTracked(32, "test", nullptr, nullptr, 0, 0, 0);
    // The first `kept` blocks stay allocated and count as leaks. With 3 blocks and 2 kept, blocks
    // 0 and 1 stay and block 2 is freed.
    if (i >= kept) pool->freeTracked(block, "test", nullptr, nullptr, 0, 0, 0);
  }
}

// Follows the trackers from start-up to exit: who has which one, what markers and notifications
// add, the saved files, and last the leak report. The order matters, because reportLeaks() takes
// the trackers away from the pools. The case returns its findings as text from the fresh process.
TEST(PoolContextEventsDeathTest, TrackersFromTheSettingsTextReportLeaksAndAreSavedAtExit) {
  const std::string text = trackingText("saveEventTrackerOnExit = true\nshowLeaksOnExit = true\n");
  igRunInFreshCore(text.c_str(), [] {
    std::string findings;
    io_test::DeviceSandbox sandbox;
    igPSPFolder::setDevice(3);
    igCoreState* state = igCoreState::getInstance();
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    igEventTracker* shared = state->_globalEventTracker;
    // The checks below read through this pointer, so the case ends here with a finding instead of
    // crashing.
    if (!shared) return std::string("no shared tracker\n");
    igEventTracker* own = trackerOf(kIGMemoryPoolHandleUser3);
    // A failed check does not end the case, so the later ones test `own` again before they use it.
    CHECK_THAT(own != nullptr && own != shared);
    CHECK_THAT(own && own->_capacity >= 256);
    CHECK_THAT(trackerOf(kIGMemoryPoolHandleUser4) == nullptr);
    CHECK_THAT(trackerOf(kIGMemoryPoolHandleNonTracked) == nullptr);
    // These pools have no tracker setting of their own in the added text, so useGlobalEventTracker
    // gives them the shared one.
    for (int handle : {kIGMemoryPoolHandleBootstrap, kIGMemoryPoolHandleDefault, kIGMemoryPoolHandleUser0})
      CHECK_THAT(trackerOf(handle) == shared);

    const int sharedBefore = shared->getCount();
    const int ownBefore = own ? own->getCount() : 0;
    // Several pools use the shared tracker, yet it must get one marker, not one per pool. User3's
    // own tracker gets its marker as well.
    main->markEventTrackers("frame");
    CHECK_THAT(shared->getCount() == sharedBefore + 1);
    CHECK_THAT(own && own->getCount() == ownBefore + 1);
    // -2 marks entries that were not written. There are two trackers, the shared one and User3's,
    // so two ids are filled and the other two keep -2.
    int ids[4] = {-2, -2, -2, -2};
    main->notifyEventTrackersWithIds(7, ids, 4);
    CHECK_THAT(ids[0] >= 0 && ids[1] >= 0 && ids[2] == -2);
    // The first id belongs to the shared tracker, and it works as the position from which
    // getEvent() reads the notification back.
    igTrackerEvent notification;
    CHECK_THAT(shared->getEvent(ids[0], &notification) == 0 && notification.type == igTrackerEvent::kNotification &&
               notification.notificationCode == 7);

    // Blocks from start-up may still be open in the shared tracker, so the later checks count from
    // this value.
    const int sharedLeaks = shared->getLeakCount();
    // User3 keeps 2 blocks, seen only by its own tracker. Default keeps 1, which goes to the
    // shared tracker and raises its count by 1.
    allocate(kIGMemoryPoolHandleUser3, 3, 2);
    allocate(kIGMemoryPoolHandleDefault, 2, 1);
    CHECK_THAT(own && own->getLeakCount() == 2);
    CHECK_THAT(shared->getLeakCount() == sharedLeaks + 1);

    // Has to run before reportLeaks(), while the trackers are still attached. User3's tracker gets
    // a file under its pool's name, and a further file carries the name of Bootstrap, one of the
    // pools on the shared tracker.
    main->writeExitStatistics();
    CHECK_THAT(std::string(shared->_eventTag) == "exitIn");
    CHECK_THAT(std::filesystem::exists(sandbox.host("host0/Main.User3.igm")));
    CHECK_THAT(std::filesystem::exists(sandbox.host("host0/Main.Bootstrap.igm")));

    ::testing::internal::CaptureStdout();
    // Echo is on only for this call, so the captured text holds the leak report and little else.
    igSetStdOutEcho(true);
    const int leaks = main->reportLeaks();
    igSetStdOutEcho(false);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The shared tracker counts once however many pools use it: its earlier leaks, plus 1 from
    // Default, plus 2 from User3's own tracker.
    CHECK_THAT(leaks == sharedLeaks + 1 + 2);
    CHECK_THAT(!printed.empty());
    // The pools have let go of their trackers, so `shared` and `own` must not be used from here
    // on.
    for (int handle = 0; handle < igMemoryPoolContext::kSlotCount; ++handle) CHECK_THAT(trackerOf(handle) == nullptr);
    return findings;
  });
}

// The game's text turns showLeaksOnExit on; here it is turned off again.
TEST(PoolContextEventsDeathTest, WithoutShowLeaksNoLeakIsReportedAndTrackersStillGo) {
  // reportLeaks() has two effects: it reports, and it detaches the trackers. Turning the option
  // off must stop only the first, or the trackers would stay on the pools at exit.
  igRunInFreshCore(trackingText("showLeaksOnExit = false\n").c_str(), [] {
    std::string findings;
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    allocate(kIGMemoryPoolHandleUser3, 2, 2);
    // There are leaks to report: the count stays 0 only because it is off.
    igEventTracker* own = trackerOf(kIGMemoryPoolHandleUser3);
    CHECK_THAT(own != nullptr && own->getLeakCount() == 2);
    CHECK_THAT(main->reportLeaks() == 0);
    CHECK_THAT(trackerOf(kIGMemoryPoolHandleUser3) == nullptr);
    CHECK_THAT(trackerOf(kIGMemoryPoolHandleDefault) == nullptr);
    return findings;
  });
}

TEST(PoolContextEventsDeathTest, TheTrackingOptionsAreStoredAndGiveTheirTrackers) {
  // These lines join the CORE section at the end of trackingText(). The numbers differ from each
  // other, so a value stored in the wrong place would be noticed.
  const std::string text = trackingText(
      "useSeparateEventTrackers = true\neventTrackerScopeFlags = 5\neventTrackerMaxCallStackDepth = 7\n"
      "eventTrackerEventTypeFilter = 16386\nmemoryEventFormat = a'%s'\neventTrackerFileName = all.igm\n"
      "systemPoolEventTrackerFileName = system.igm\nsymbolsFileName = symbols.txt\n");
  igRunInFreshCore(text.c_str(), [] {
    std::string findings;
    igCoreState* state = igCoreState::getInstance();
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    CHECK_THAT(main->getFlags() & igMemoryPoolContext::kTrackEvents);
    CHECK_THAT(main->getFlags() & igMemoryPoolContext::kSeparateEventTrackers);
    // eventTrackerScopeFlags ends up in a static of igMemoryPool, not in the trackers or the
    // context.
    CHECK_THAT(igMemoryPool::_memoryEventMask == 5u);
    CHECK_THAT(igEventTracker::getMaxCallStackDepth() == 7);
    CHECK_THAT(std::string(state->_memoryEventFormat) == "a'%s'");
    CHECK_THAT(std::string(state->_eventTrackerFileName) == "all.igm");
    CHECK_THAT(std::string(state->_symbolsFileName) == "symbols.txt");
    igEventTracker* shared = state->_globalEventTracker;
    CHECK_THAT(shared && shared->_eventTypeFilterFlags == 16386u);
    igEventTracker* system = trackerOf(kIGMemoryPoolHandleSystem);
    igEventTracker* pool = trackerOf(kIGMemoryPoolHandleDefault);
    // With separate trackers the System pool and the Default pool each get their own, beside the
    // shared one, which still exists. System's holds at least 0x6000 (24576), while Default's
    // stays below that; the text asks for an initial capacity of 4096.
    CHECK_THAT(system && system != shared && system->_capacity >= 0x6000);
    CHECK_THAT(pool && pool != shared && pool != system && pool->_capacity < 0x6000);
    // An inhibited pool stays without a tracker even when each pool would get a separate one.
    CHECK_THAT(trackerOf(kIGMemoryPoolHandleUser4) == nullptr);
    return findings;
  });
}

TEST(PoolContextEventsDeathTest, TheExitReportsPrintTheClassTableAndTheEventTotals) {
  const std::string text =
      trackingText("showObjectStatisticsOnExit = true\nshowMemoryStatisticsOnExit = true\nshowLeaksOnExit = false\n");
  igRunInFreshCore(text.c_str(), [] {
    std::string findings;
    igCoreState* state = igCoreState::getInstance();
    igEventTracker* shared = state->_globalEventTracker;
    if (!shared) return std::string("no shared tracker\n");
    igTrackerEvent event;
    // A hand-made event puts one igNode of 48 bytes in the class table. The address is only
    // recorded; no memory is allocated there.
    igTrackerEvent::makeMemoryEvent(&event, igTrackerEvent::kObjectAllocation, 0x08900000, 48, 8, nullptr, "igNode",
                                    nullptr, nullptr, nullptr, 0, "Default");
    shared->addEvent(&event, -1);
    // One real block of 32 bytes that stays open. The report must give 32 as the largest
    // allocation although the object event says 48, so object events do not count for that line.
    allocate(kIGMemoryPoolHandleDefault, 1, 1);
    ::testing::internal::CaptureStdout();
    igSetStdOutEcho(true);
    igMemoryPoolContext::getMainContext()->writeEventStatistics();
    igSetStdOutEcho(false);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    CHECK_THAT(
        printed.find("    Class                                      allocCnt   freeCnt  allocSum   freeSum\n") !=
        std::string::npos);
    // The columns are one allocation, no frees, 48 bytes allocated and 0 freed. The spaces are
    // part of the comparison, so a changed column width fails here.
    CHECK_THAT(
        printed.find("    igNode,                                           1,        0,       48,        0\n") !=
        std::string::npos);
    CHECK_THAT(printed.find("        kMemoryAllocation            1\n") != std::string::npos);
    CHECK_THAT(printed.find("    Total events:             ") != std::string::npos);
    CHECK_THAT(printed.find("    Largest allocation:             32\n") != std::string::npos);
    // writeEventStatistics() also ends the tracking: the shared tracker is gone from the core
    // state and from the pools.
    CHECK_THAT(state->_globalEventTracker == nullptr);
    CHECK_THAT(trackerOf(kIGMemoryPoolHandleDefault) == nullptr);
    // The report is added only when a check failed, to show what was really printed.
    if (!findings.empty()) findings += printed;
    return findings;
  });
}

// Writes the memory map, loads it back as a resource and walks its events. The file is an ordinary
// tracker file, so the loader and the event reader can be used on it unchanged.
TEST(PoolContextEventsDeathTest, TheMemoryMapIsWrittenAsAnEventFileOfOneAllocationPerEntry) {
  igRunInFreshCore([] {
    std::string findings;
    io_test::DeviceSandbox sandbox;
    igPSPFolder::setDevice(3);
    igSystemMemory::ensureInstance()->printMemoryMap("Map", "map.igm", false, false, true, true);
    CHECK_THAT(std::filesystem::exists(sandbox.host("host0/map.igm")));
    igDirectory* directory = igResource::getInstance()->load("map.igm");
    if (!directory) return findings + "the file does not load\n";
    igEventTracker* read = nullptr;
    for (int i = 0; i < directory->getEntryCount() && !read; ++i) {
      // The directory may hold other objects beside the tracker, so the type is checked before the
      // cast, and the search stops at the first match.
      auto* object = static_cast<igObject*>(directory->getRef(i));
      if (object && object->isOfType(igEventTracker::getClassMeta())) read = static_cast<igEventTracker*>(object);
    }
    if (!read) return findings + "no tracker in the file\n";
    CHECK_THAT(read->getCount() > 1);
    CHECK_THAT(read->_flags & 0x10);
    // All the memory fields are recorded except the call stack.
    CHECK_THAT(read->_memoryFieldFilterFlags == ~igEventTracker::kRecordCallStack);
    bool heap = false;
    bool pool = false;
    // Events are addressed by offset, not by index: the walk starts at 0, and a negative offset
    // from getNextEvent() ends it.
    for (int offset = 0; offset >= 0; offset = read->getNextEvent(offset)) {
      igTrackerEvent event;
      if (read->getEvent(offset, &event) != 0) break;
      CHECK_THAT(event.type == igTrackerEvent::kMemoryAllocation && event.alignment == 0);
      // Both texts may be null, and a std::string must not be built from a null pointer.
      const std::string poolName = event.poolName ? event.poolName : "";
      const std::string annotation = event.annotation ? event.annotation : "";
      // rfind with position 0 tests only the start of the text. Each flag stays true once set, so
      // one heap entry and one pool entry anywhere in the file are enough.
      heap = heap || (poolName == "SystemHeap" && annotation.rfind("Heap ", 0) == 0);
      pool = pool || (poolName.rfind("Main.", 0) == 0 && annotation.rfind("Pool ig", 0) == 0);
    }
    CHECK_THAT(heap);
    CHECK_THAT(pool);
    // The tracker came from this directory, so it is unloaded only after the last read from it.
    igResource::getInstance()->unloadDirectory("map.igm");
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
