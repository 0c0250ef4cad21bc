/*
 * Checks how recorded events are turned into text and totals: the format language, call stacks
 * shown through symbols, summaries, leak lists and printing. Most tests build an event, add it to
 * a tracker or format it directly, and compare the exact text or numbers. Stacks come from a fake
 * tracer that replays a static word table, and names from a fake symbol provider placed in the
 * core state. Order matters there: a tracker enables its location table only if the provider is
 * installed before the tracker is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igReport.h"
#include "tests/engine/core/services/igEventTrackerTestSupport.h"

namespace Gap::Core::testing {

// A tracer whose captures give a set stack, as a platform that walks stacks
// would.
class igTestStackTracer : public igCallStackTracer {
  IG_DECLARE_META(igTestStackTracer)

 public:
  // Ignores both arguments, so a skip count does not drop frames here. The list is rebuilt on each
  // call from the shared words and closed with a 0, which readers of the stack need to find its
  // end.
  const unsigned int* capture(int, int) override {
    setCount(0);
    for (const unsigned int* word = stack(); *word; ++word) append(*word);
    append(0u);
    return static_cast<const unsigned int*>(getData());
  }
  // Shared by all tracers of this class and kept between tests, so a test writes its own frames
  // and the closing 0. Eight words leave room for seven frames.
  static unsigned int* stack() {
    static unsigned int words[8] = {0};
    return words;
  }

 private:
  void append(unsigned int word) {
    const int n = getCount();
    // The count grows before getData is called, so the pointer used for the write belongs to the
    // resized list.
    setCount(n + 1);
    static_cast<unsigned int*>(getData())[n] = word;
  }
};

IG_DEFINE_META(igTestStackTracer, igCallStackTracer)

namespace {

// The order fixes the addresses: each name covers 0x100 bytes starting at 0x1000, so 0x1104 is
// update+0x4 and 0x1410 is spawn+0x10. The expected source line is 10 plus the offset, which makes
// 14 and 26 for these two.
const char* const kSymbols[] = {"main", "update", "igObject::release", "loadLevel", "spawn"};

class EventReportTest : public EventTrackerTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    igRegisterEventTrackerClasses();
    igTestStackTracer::registerClass();
    EventTrackerTestBase::SetUp();
  }
  // Call this before making a tracker that should use its location table; a tracker made earlier
  // keeps the table disabled.
  void installSymbols() {
    provider_.names = kSymbols;
    provider_.count = 5;
    igCoreState::getInstance()->_callStackData = static_cast<igSymbolProvider*>(&provider_);
  }
  // A tracker whose captured stacks are `frames` (ending with 0).
  igEventTracker* stackTracker(std::initializer_list<unsigned int> frames) {
    igEventTracker* t = tracker();
    auto* tracer = static_cast<igTestStackTracer*>(
        igMetaObject::createInstance(igTestStackTracer::getClassMeta(), t->getMemoryPool()));
    // The tracker's own tracer is released and the new one takes its place. The reference from
    // createInstance passes to the tracker, so it is not released here.
    t->_callStackTracer->release();
    t->_callStackTracer = tracer;
    int i = 0;
    for (unsigned int frame : frames) igTestStackTracer::stack()[i++] = frame;
    igTestStackTracer::stack()[i] = 0;
    return t;
  }
  // The buffer is one byte longer than the size given to formatEvent. That last byte must still be
  // 'X' afterwards, which catches a write past the limit.
  static std::string format(igEventTracker* t, const igTrackerEvent& event, int size = 512) {
    std::vector<char> out(static_cast<size_t>(size) + 1, 'X');
    t->formatEvent(&event, out.data(), size);
    EXPECT_EQ(out[static_cast<size_t>(size)], 'X') << "wrote past the size";
    return out.data();
  }
  // Returns the offset of the new record, ready for getEvent. The default skip of -1 is for events
  // that need no call stack; tests that want one pass 0.
  static int add(igEventTracker* t, int type, unsigned int address, unsigned int size, int skip = -1) {
    igTrackerEvent e;
    igTrackerEvent::makeMemoryEvent(&e, type, address, size, 4, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                    nullptr);
    return t->addEvent(&e, skip);
  }
  static int marker(igEventTracker* t, int type) {
    igTrackerEvent e;
    igTrackerEvent::makeMarkerEvent(&e, type, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    return t->addEvent(&e, -1);
  }
  // What the printing operation writes to the standard output.
  template <class F>
  static std::string printed(F print) {
    igSetStdOutEcho(true);
    ::testing::internal::CaptureStdout();
    print();
    return ::testing::internal::GetCapturedStdout();
  }

  igTestSymbolProvider provider_;
};

TEST_F(EventReportTest, TheFormatLanguageOnTheExamples) {
  igEventTracker* t = tracker();
  igTrackerEvent memory;
  igTrackerEvent::makeMemoryEvent(&memory, 1, 0x00001000, 16, 0, nullptr, nullptr, nullptr, nullptr, "src/a.src", 12,
                                  nullptr);
  memory.index = 7;
  EXPECT_EQ(format(t, memory), "+0x00001000(0x000010)[7]: src/a.src(12)\n");
  igTrackerEvent custom;
  custom.type = 20;
  custom.index = 3;
  custom.setCustomInt(0, 5);
  custom.setCustomString(1, "x");
  EXPECT_EQ(format(t, custom), "c[3] kCustom 5 x\n");
  igTrackerEvent profile;
  igTrackerEvent::makeMarkerEvent(&profile, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  const unsigned int words[3] = {10, 2, 30};
  // The middle word is printed first: {10, 2, 30} comes out as "2 10 30 ".
  profile.setCustomTriple(0, words);
  EXPECT_EQ(format(t, profile), "m[0]  2 10 30 \n");
  igTrackerEvent note;
  note.type = igTrackerEvent::kNotification;
  note.notificationType = igTrackerEvent::kWarning;
  note.notificationCode = 40;
  note.notificationText = "careful";
  // The event has no source file, so the place before the index shrinks to "(0)", the bare line
  // number. Code 40 has a name and is printed by it.
  EXPECT_EQ(format(t, note), "(0)[0]: Warning: kNotificationCodeUser - careful\n");
}

TEST_F(EventReportTest, CommandsAndModifiers) {
  igEventTracker* t = tracker();
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, igTrackerEvent::kObjectDeallocation, 0xABC, 0x20, 16, "grp", "igNode", "_kids",
                                  "note", "dir\\sub/file.c", 5, "Pool");
  e.index = 7;
  e.tag = "tag";
  e.setCustomUnsigned(0, 4000000000u);
  e.setCustomString(1, nullptr);
  // A letter prints one field, digits after it pick a custom slot and '...' gives a printf format;
  // other characters are copied. So d0'<%x>' turns 4000000000 into <ee6b2800>, a null string
  // prints as <>, and the empty slot 7 prints nothing. f keeps only what follows the last slash or
  // backslash, while p keeps the whole path. Fields a memory event lacks print as nothing, leaving
  // just the seven dots.
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"i'%5d'", "    7\n"},
      {"k|e|f|g|m|n|o|p|q|j|t", "d|16|file.c|grp|_kids|note|igNode|dir\\sub/file.c|Pool|tag|kObjectDeallocation\n"},
      {"d", "4000000000 \n"},
      {"d0'<%x>' d1'<%s>' d7", "<ee6b2800> <> \n"},
      {"\"quoted \\t text\"\\n", "quoted \t text\n\n"},
      {"u.v.w.x.y.z.c.r", ".......\n"},
      {"a12'%X'^ignored^", "ABC\n"},
      // Printf formats from settings that do not fit: the default.
      {"i'%s' g'%d' a'%n' s'%d%d' n'%*s' i'%ls'", "7 grp 0x00000abc 0x000020 note 7\n"},
  };
  for (const Case& c : cases) {
    t->_eventFormatOffsets[igTrackerEvent::kObjectDeallocation] = t->_names->addString(c.format);
    EXPECT_EQ(format(t, e), c.expected) << c.format;
  }
  // The stored text comes back unchanged even though its printf formats were passed over while
  // printing.
  EXPECT_STREQ(t->getEventFormat(igTrackerEvent::kObjectDeallocation), cases[7].format);
}

TEST_F(EventReportTest, ALongLineIsCutAndStillEndsWithANewline) {
  igEventTracker* t = tracker();
  igTrackerEvent e;
  e.type = igTrackerEvent::kNotification;
  e.notificationText = "abcdefghijklmnopqrstuvwxyz";
  t->_eventFormatOffsets[igTrackerEvent::kNotification] = t->_names->addString("zzzz");
  // Ten bytes hold eight letters, the newline and the closing zero. With two bytes only the
  // newline fits, and with one byte only the zero.
  EXPECT_EQ(format(t, e, 10), "abcdefgh\n");
  EXPECT_EQ(format(t, e, 1), "");
  EXPECT_EQ(format(t, e, 2), "\n");
  char out[4] = "abc";
  // A null event is accepted: the buffer is emptied and returned.
  EXPECT_EQ(t->formatEvent(nullptr, out, sizeof out), out);
  EXPECT_STREQ(out, "");
}

TEST_F(EventReportTest, SettingsFormatsReplaceTheDefaults) {
  igCoreState* state = igCoreState::getInstance();
  state->setMemoryEventFormat("k a'%n'");
  state->setMarkerEventFormat("M");
  igEventTracker* t = tracker();
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x10, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  // The setting supplies the layout, but its '%n' does not fit an address, so a falls back to the
  // usual 0x%08x form.
  EXPECT_EQ(format(t, e), "+ 0x00000010\n");
  // The tracker's own default wins over the core state's setting, which still holds the earlier
  // text.
  t->_defaultMemoryEventFormat = pooled("kk");
  EXPECT_EQ(format(t, e), "++\n");
  igTrackerEvent m;
  m.type = igTrackerEvent::kMarker;
  EXPECT_EQ(format(t, m), "M\n");
  // The settings sit on the core state, not on the tracker, so they are cleared here by hand.
  state->setMemoryEventFormat(nullptr);
  state->setMarkerEventFormat(nullptr);
}

TEST_F(EventReportTest, CallStacksPrintThroughTheSymbols) {
  installSymbols();
  // 0x1010 lies in main, so printing stops there and the frame 0x1400, in spawn, does not appear.
  igEventTracker* t = stackTracker({0x1304, 0x1104, 0x1010, 0x1400});
  EXPECT_TRUE(t->_locations->isEnabled()) << "a provider enables the location table";
  igTrackerEvent e;
  e.type = igTrackerEvent::kNotification;
  e.notificationType = igTrackerEvent::kError;
  e.notificationText = "bad";
  igTrackerEvent read;
  ASSERT_EQ(t->getEvent(t->addEvent(&e, 0), &read), 0);
  ASSERT_NE(read.callStack, nullptr);
  EXPECT_EQ(format(t, read),
            "(0)[0]: Error:  - bad\n    loadLevel+0x4 : loadLevel.c(14)\n    update+0x4 : update.c(14)"
            "\n    main+0x10 : main.c(26)\n")
      << "the stack ends at main";
  // Plain r prints symbol+offset for each frame with spaces between. The part in ^...^ chooses
  // what to print per frame, here s for the bare symbol, and '<%s>' wraps each one without a
  // separator.
  t->_eventFormatOffsets[igTrackerEvent::kNotification] = t->_names->addString("r|r^s^'<%s>'");
  EXPECT_EQ(format(t, read), "loadLevel+0x4 update+0x4 main+0x10|<loadLevel><update><main>\n");
  // An object's deallocation takes its source from the first frame outside
  // the release calls.
  t->_callStackTracer->release();
  t->_callStackTracer = make<igTestStackTracer>(false);
  igTestStackTracer::stack()[0] = 0x1208;
  igTestStackTracer::stack()[1] = 0x1410;
  igTestStackTracer::stack()[2] = 0;
  ASSERT_EQ(t->getEvent(add(t, igTrackerEvent::kObjectDeallocation, 0x20, 8, 0), &read), 0);
  t->_eventFormatOffsets[igTrackerEvent::kObjectDeallocation] = t->_names->addString("p:l r");
  EXPECT_EQ(format(t, read), "src/spawn.c:26 spawn+0x10\n");
}

TEST_F(EventReportTest, WithoutALocationTableTheTracerIsAskedDirectly) {
  igEventTracker* t = tracker();
  EXPECT_FALSE(t->_locations->isEnabled()) << "no provider when allocated";
  char symbol[32];
  char file[32];
  int offset = 0;
  int line = 0;
  // A result of 1 means no symbol was found, and the address itself is written as the name. A
  // result of 0 means the outputs hold a real symbol.
  EXPECT_EQ(t->lookupSymbol(0x1104, symbol, sizeof symbol, &offset, file, sizeof file, &line), 1);
  EXPECT_STREQ(symbol, "0x00001104");
  installSymbols();
  EXPECT_EQ(t->lookupSymbol(0x1104, symbol, sizeof symbol, &offset, file, sizeof file, &line), 0);
  EXPECT_STREQ(symbol, "update");
  EXPECT_STREQ(file, "src/update.c");
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(line, 14);
  // The provider came after the tracker was made, so the lookup succeeded without adding anything
  // to the location table.
  EXPECT_EQ(t->_locations->getCount(), 0);
  // Codes without a name print as numbers.
  igTrackerEvent e;
  e.type = igTrackerEvent::kNotification;
  e.notificationCode = 70;
  t->_eventFormatOffsets[igTrackerEvent::kNotification] = t->_names->addString("y'<%d>'|y");
  EXPECT_EQ(format(t, e), "<70>|70\n");
}

TEST_F(EventReportTest, SummaryAndClassStatistics) {
  igEventTracker* t = tracker();
  marker(t, igTrackerEvent::kSceneStart);
  add(t, 1, 0x100, 100);
  marker(t, igTrackerEvent::kSceneStart);
  add(t, 1, 0x200, 50);
  marker(t, igTrackerEvent::kSceneEnd);
  // Size 0 is passed on purpose: a deallocation takes its size from the matching allocation, which
  // is why freed becomes 100.
  add(t, 3, 0x100, 0);
  marker(t, igTrackerEvent::kSceneEnd);
  igTrackerEvent object;
  igTrackerEvent::makeMemoryEvent(&object, 6, 0x300, 24, 4, nullptr, "igNode", nullptr, nullptr, nullptr, 0, nullptr);
  t->addEvent(&object, -1);
  // Types 6 and 8 are an object's allocation and deallocation. Address 0x300 is then used again by
  // an igGroup, so one object stays live.
  object.type = 8;
  t->addEvent(&object, -1);
  object.type = 6;
  object.className = "igGroup";
  t->addEvent(&object, -1);
  int events = 0;
  int types[32];
  int live = 0;
  unsigned int allocated = 0, freed = 0, outstanding = 0, peak = 0, largest = 0, atA = 0, atB = 0;
  // The first two arguments are the first and last record, -1 meaning the end. Each later pair is
  // a marker type and which one to take: 1, 1 is the second scene start, counted from 0, and 2, -1
  // the last scene end. The value stored is the memory outstanding there: 100 at the start, then
  // 100 + 50 - 100 = 50 at the end. The objects' 24 bytes are left out of these totals.
  t->getSummary(0, -1, &events, types, &live, &allocated, &freed, &outstanding, &peak, &largest, &atA, 1, 1, &atB, 2,
                -1);
  EXPECT_EQ(events, 10) << "the last record counts";
  EXPECT_EQ(types[1], 2);
  EXPECT_EQ(types[13], 4);
  EXPECT_EQ(types[6], 2);
  EXPECT_EQ(allocated, 150u);
  EXPECT_EQ(freed, 100u);
  EXPECT_EQ(outstanding, 50u);
  EXPECT_EQ(peak, 150u);
  EXPECT_EQ(largest, 100u);
  EXPECT_EQ(atA, 100u) << "the second scene start";
  EXPECT_EQ(atB, 50u) << "the last scene end";
  EXPECT_EQ(live, 2) << "0x200 and the igGroup object";
  // Records 2 to 3, both included, are the second scene start and the 50 byte allocation. The
  // array of type counts may be null.
  t->getSummary(2, 3, &events, nullptr, &live, &allocated, &freed, &outstanding, &peak, &largest, &atA, 1, 0, &atB, 2,
                0);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(allocated, 50u);
  EXPECT_EQ(live, 1);
  int allocations = 0, deallocations = 0;
  t->getClassStatistics(0, -1, "igNode", &allocations, &deallocations, &allocated, &freed);
  EXPECT_EQ(allocations, 1);
  EXPECT_EQ(deallocations, 1);
  EXPECT_EQ(allocated, 24u);
  EXPECT_EQ(freed, 24u) << "the size of the allocation";
  EXPECT_EQ(t->getLeakCount(), 2);
  int cursor = 0;
  std::vector<int> leaks;
  // The cursor moves through the hash index rather than the records, so it finishes at the index's
  // count and the order of the leaks should not be relied on.
  for (int offset; (offset = t->getNextLeak(&cursor)) != -1;) leaks.push_back(offset);
  EXPECT_EQ(leaks.size(), 2u);
  EXPECT_EQ(cursor, t->_hashIndex->getCount());
}

TEST_F(EventReportTest, PrintingGoesToTheStandardOutput) {
  igEventTracker* t = tracker();
  add(t, 1, 0x100, 16);
  add(t, 1, 0x200, 32);
  add(t, 3, 0x100, 0);
  EXPECT_EQ(printed([&] { t->printEvents(); }),
            "+0x00000100(0x000010)[0]: (0)\n+0x00000200(0x000020)[1]: (0)\n-0x00000100(0x000010)[2]: (0)\n");
  // Only 0x200 is left, printed from its allocation record with that record's own index.
  EXPECT_EQ(printed([&] { t->printLeaks(); }), "+0x00000200(0x000020)[1]: (0)\n");
  igTrackerEvent e;
  e.type = igTrackerEvent::kNotification;
  const std::string text(200, 'y');
  e.notificationText = text.c_str();
  t->_eventFormatOffsets[igTrackerEvent::kNotification] = t->_names->addString("z");
  EXPECT_EQ(printed([&] { t->printEventData(&e); }), text + "\n") << "printed in pieces";
}

TEST_F(EventReportTest, UnreferencedLeaksAreThoseNoLiveBlockPointsAt) {
  igEventTracker* t = tracker();
  igSystemMemory* system = igSystemMemory::ensureInstance();
  ASSERT_NE(system, nullptr);
  // Two blocks in one page of the heap the manager administers.
  const uintptr_t page = system->allocatePages(igSystemMemory::kPageSize);
  ASSERT_NE(page, igSystemMemory::kNoAddress);
  auto* first = reinterpret_cast<uint32_t*>(page + 64);
  auto* second = reinterpret_cast<uint32_t*>(page + 256);
  // Both blocks are cleared so that no leftover word looks like a pointer; the single reference is
  // the one written into first[1] below.
  std::memset(first, 0, 16);
  std::memset(second, 0, 16);
  const uintptr_t low = system->getHeapBase();
  const uintptr_t high = system->getHeapTop();
  // Only blocks inside the heap's bounds are read in search of pointers, so the page must lie
  // within them for the reference to be seen.
  ASSERT_TRUE(low <= page && page + igSystemMemory::kPageSize <= high);
  first[1] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(second));
  add(t, 1, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(first)), 16);
  add(t, 1, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(second)), 16);
  // A block of another run (as in a tracker read from a file): its address
  // is not memory of this one and is not read.
  add(t, 1, 0x00000040, 4096);
  t->_eventFormatOffsets[igTrackerEvent::kMemoryAllocation] = t->_names->addString("a");
  char firstLine[16];
  std::snprintf(firstLine, sizeof firstLine, "0x%08x\n", static_cast<unsigned int>(reinterpret_cast<uintptr_t>(first)));
  const std::string out = printed([&] { t->printUnreferencedLeaks(); });
  EXPECT_NE(out.find(firstLine), std::string::npos) << out;
  EXPECT_NE(out.find("0x00000040\n"), std::string::npos) << out;
  // Each line is 11 characters, so 22 in all means exactly two blocks were printed: the first,
  // which nothing points at, and 0x00000040.
  EXPECT_EQ(out.size(), 2 * std::string(firstLine).size()) << "the second block is referenced: " << out;
  // Freed only after the printing, which reads the blocks' contents.
  system->freePages(page, igSystemMemory::kPageSize);
}

TEST_F(EventReportTest, AllocationsFromAFunctionAreReleased) {
  installSymbols();
  // Two frames, 0x1304 and 0x1308, lie in loadLevel, yet they must lead to a single deallocation.
  igEventTracker* t = stackTracker({0x1304, 0x1308, 0x1104, 0x1000, 0x1300});
  add(t, 1, 0x100, 16, 0);
  // This stack starts in main, so the loadLevel frame behind it is out of reach and 0x200 stays
  // allocated.
  igTestStackTracer::stack()[0] = 0x1000;
  igTestStackTracer::stack()[1] = 0x1300;
  igTestStackTracer::stack()[2] = 0;
  add(t, 1, 0x200, 16, 0);
  EXPECT_EQ(t->getLeakCount(), 2);
  t->releaseAllocationsFrom("loadLevel");
  EXPECT_EQ(t->getLeakCount(), 1) << "the stack of 0x200 ends at main before loadLevel";
  EXPECT_EQ(t->getCount(), 3) << "one deallocation however many frames match";
  igTrackerEvent read;
  // findAllocation gives the newest record for the address, which is now the deallocation. Its
  // size of 16 was carried over from the allocation.
  ASSERT_EQ(t->getEvent(t->findAllocation(0x100), &read), 0);
  EXPECT_EQ(read.type, igTrackerEvent::kMemoryDeallocation);
  EXPECT_EQ(read.size, 16u);
}

}  // namespace
}  // namespace Gap::Core::testing
