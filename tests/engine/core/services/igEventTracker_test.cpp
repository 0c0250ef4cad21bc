/*
 * Checks the event tracker through the bytes it stores and the events it decodes from them.
 * addEvent encodes an event at the end of a byte stream and answers its offset, or -1 when the
 * event is dropped; getEvent and getNextEvent start from such an offset, and findAllocation gives
 * one for an address. Some cases compare raw bytes, others write an event and read it back. Event
 * numbers, record positions and text offsets build up within one tracker, so the order of calls
 * inside a test matters.
 */
#include "engine/core/services/igEventTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/services/igEventTrackerTestSupport.h"

namespace Gap::Core::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// Going through unsigned char keeps a byte such as 0x80 equal to the literal 0x80 even where char
// is signed.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class EventTrackerTest : public EventTrackerTestBase {};

TEST_F(EventTrackerTest, CreationInternsTheEnumeratorNames) {
  igEventTracker* t = make<igEventTracker>();
  struct Case {
    const char* got;
    const char* expected;
  } cases[] = {
      {t->getEventTypeName(1), "kMemoryAllocation"},
      {t->getEventTypeName(14), "kNotification"},
      {t->getEventTypeName(20), "kCustom"},
      {t->getMarkerTypeName(15), "kRuntimeProfiler"},
      {t->getMarkerTypeName(31), "kMarkerTypeUser"},
      {t->getNotificationTypeName(0), ""},
      {t->getNotificationTypeName(3), "Error"},
      {t->getNotificationTypeName(9), "kNotificationTypeUser"},
      {t->getNotificationCodeName(5), "kNotificationReserved"},
      {t->getNotificationCodeName(40), "kNotificationCodeUser"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.expected);
  EXPECT_EQ(t->getEventTypeName(32), nullptr);
  EXPECT_EQ(t->getMarkerTypeName(-1), nullptr);
  EXPECT_EQ(t->getNotificationCodeName(64), nullptr);
  EXPECT_EQ(t->getEventFormat(1), nullptr) << "no per-type format";
  // EXPECT_EQ compares the pointers here, not the characters, so this holds only when both types
  // refer to the same stored text.
  EXPECT_EQ(t->getEventTypeName(15), t->getEventTypeName(31)) << "one text for all custom types";
}

TEST_F(EventTrackerTest, AnEmptyMarkerIsFourBytes) {
  igEventTracker* t = tracker();
  igTrackerEvent marker;
  marker.type = igTrackerEvent::kMarker;
  EXPECT_EQ(t->addEvent(&marker, -1), 0);
  EXPECT_EQ(t->addEvent(&marker, -1), 4) << "the next record starts after the body";
  // With no field set and no call stack asked for (-1), a record is the type 13, the body length
  // 2, the flags 0 and the event's running number, 0 and then 1.
  EXPECT_EQ(bytesOf(stream(t)), (Bytes{13, 2, 0, 0, 13, 2, 0, 1}));
  EXPECT_EQ(t->getCount(), 2);
  // The next offset is the two header bytes plus the body length further on: 0 + 2 + 2 = 4. From 4
  // the sum is 8, the end of the stream, answered with -1.
  EXPECT_EQ(t->getNextEvent(0), 4);
  EXPECT_EQ(t->getNextEvent(4), -1);
}

// All cases go into one tracker in this order, so the expected bytes depend on the cases before:
// the running number goes from 0 to 4, and a text's offset follows the texts stored earlier.
// Adding or moving a case changes the bytes of those after it.
TEST_F(EventTrackerTest, RecordsAreWrittenByteForByte) {
  igEventTracker* t = tracker();
  struct Case {
    const char* what;
    igTrackerEvent event;
    Bytes expected;
  };
  std::vector<Case> cases;
  {
    igTrackerEvent e;
    igTrackerEvent::makeMemoryEvent(&e, igTrackerEvent::kMemoryAllocation, 0x00001000, 16, 8, "g", nullptr, nullptr,
                                    nullptr, "a.c", 12, "Default");
    // flags 0x1B: memory, group, source, pool; group "g" at 0, pool at 2.
    cases.push_back({"allocation", e, {1, 12, 0x1B, 0x00, 0x10, 0x00, 0x00, 0x10, 0x08, 0, 0, 0, 12, 2}});
  }
  {
    igTrackerEvent e;
    // Numbers store seven bits per byte, low bits first, with bit 7 set when more follow: 300 is 2
    // * 128 + 44, hence 0xAC, 0x02. The address is not packed this way; it takes four bytes,
    // lowest first.
    igTrackerEvent::makeMemoryEvent(&e, igTrackerEvent::kMemoryRead, 0x80000001u, 0xFFFFFFFFu, 64, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, 300, nullptr);
    // A line without a file: file offset -1, then the line in two bytes;
    // size -1 in one byte, alignment 64 in two (bit 6 is the sign).
    cases.push_back(
        {"line without file", e, {4, 12, 0x09, 0x01, 0x00, 0x00, 0x80, 0x7F, 0xC0, 0x00, 1, 0x7F, 0xAC, 0x02}});
  }
  {
    igTrackerEvent e;
    // One signed byte reaches from -64 to 63. The low seven bits of -65 are 0x3F, stored as 0xBF
    // because another byte follows. The label is at 0 although "g" was stored before it: marker
    // texts are kept apart from group names.
    igTrackerEvent::makeMarkerEvent(&e, igTrackerEvent::kSceneEnd, -65, "frame", nullptr, nullptr, nullptr, nullptr,
                                    nullptr, 0);
    // flags 0x0E00 in two bytes; value -65 needs the fill byte; label at 0.
    cases.push_back({"marker", e, {13, 7, 0x80, 0x1C, 2, 0xBF, 0x7F, 0, 2}});
  }
  {
    igTrackerEvent e;
    e.type = igTrackerEvent::kNotification;
    e.notificationType = igTrackerEvent::kWarning;
    e.notificationCode = 40;
    e.notificationText = "careful";
    // Text after "frame\0" at 6.
    cases.push_back({"notification", e, {14, 7, 0x80, 0xE0, 0x01, 2, 40, 6, 3}});
  }
  {
    igTrackerEvent e;
    e.type = 20;
    // Each value has a two-bit kind, the first value in the lowest bits: 01 signed, 10 unsigned,
    // 11 text. "careful" and its end take 8 bytes from 6 on, which puts "x" at 14.
    e.setCustomInt(0, -1);
    e.setCustomUnsigned(1, 200);
    e.setCustomString(2, "x");
    e.setCustomString(3, "");
    // Kinds 0b11'11'10'01 = 0xF9 in two bytes; the text "x" at 14, the
    // empty text -1.
    cases.push_back({"custom", e, {20, 11, 0x80, 0x80, 0x02, 4, 0xF9, 0x01, 0x7F, 0xC8, 0x01, 14, 0x7F}});
  }
  for (const Case& c : cases) {
    const int offset = t->addEvent(&c.event, -1);
    // A dropped event gives -1, which record() would use as an index into the stream, so the test
    // has to stop here.
    ASSERT_GE(offset, 0) << c.what;
    EXPECT_EQ(bytesOf(record(t, offset)), c.expected) << c.what;
  }
}

TEST_F(EventTrackerTest, EveryFieldReadsBack) {
  igEventTracker* t = tracker();
  // Tag and class name are set on the tracker; the event below brings neither, and both must still
  // come back with it.
  t->setEventTag("level1");
  t->setEventClassName("igNode");
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, igTrackerEvent::kObjectAllocation, 0x08900010, 48, 16, "grp", nullptr, "_m",
                                  "note", "src/n.c", 77, "Pool");
  e.setCustomUnsigned(0, 0xFFFFFFFFu);
  e.setCustomString(1, "text");
  const int offset = t->addEvent(&e, 0);
  ASSERT_GE(offset, 0);
  igTrackerEvent read;
  ASSERT_EQ(t->getEvent(offset, &read), 0);
  EXPECT_EQ(read.type, igTrackerEvent::kObjectAllocation);
  EXPECT_EQ(read.index, 0);
  EXPECT_EQ(read.address, 0x08900010u);
  EXPECT_EQ(read.size, 48u);
  EXPECT_EQ(read.alignment, 16u);
  EXPECT_STREQ(read.group, "grp");
  EXPECT_STREQ(read.className, "igNode") << "the default class name";
  EXPECT_STREQ(read.memberName, "_m");
  EXPECT_STREQ(read.annotation, "note");
  EXPECT_STREQ(read.tag, "level1");
  EXPECT_STREQ(read.sourceFile, "src/n.c");
  EXPECT_EQ(read.sourceLine, 77u);
  EXPECT_STREQ(read.poolName, "Pool");
  ASSERT_NE(read.callStack, nullptr) << "captured with skip 0";
  EXPECT_EQ(read.callStack[0], 0u) << "this platform captures the empty stack";
  EXPECT_EQ(read.getCustomCount(), 2);
  EXPECT_EQ(read.getCustomUnsigned(0), 0xFFFFFFFFu);
  EXPECT_STREQ(read.getCustomString(1), "text");
  unsigned int value = 0;
  EXPECT_EQ(t->getEventAddress(offset, &value), 0);
  EXPECT_EQ(value, 0x08900010u);
  EXPECT_EQ(t->getEventSize(offset, &value), 0);
  EXPECT_EQ(value, 48u);
}

TEST_F(EventTrackerTest, FiltersDropEventsBeforeTheyAreCounted) {
  igEventTracker* t = tracker();
  t->_eventTypeFilterFlags = ~(1u << igTrackerEvent::kMemoryRead);
  t->_markerTypeFilterFlags = ~(1u << igTrackerEvent::kDrawStart);
  // Codes above 31 wrap round in the 32-bit mask: 40 lands on bit 8 (40 - 32), 41 on bit 9, which
  // is clear.
  t->_notificationCodeFilterFlags = 1u << 8;
  igTrackerEvent read;
  read.type = igTrackerEvent::kMemoryRead;
  igTrackerEvent draw;
  igTrackerEvent::makeMarkerEvent(&draw, igTrackerEvent::kDrawStart, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, 0);
  igTrackerEvent code40;
  code40.type = igTrackerEvent::kNotification;
  code40.notificationCode = 40;
  igTrackerEvent code41 = code40;
  code41.notificationCode = 41;
  EXPECT_EQ(t->addEvent(&read, -1), -1);
  EXPECT_EQ(t->addEvent(&draw, -1), -1);
  EXPECT_EQ(t->addEvent(&code41, -1), -1);
  EXPECT_EQ(t->getCount(), 0);
  EXPECT_EQ(t->addEvent(&code40, -1), 0) << "code 40 is admitted by bit 8";
  EXPECT_EQ(t->getCount(), 1);
  // Optional fields follow the field filter.
  t->_memoryFieldFilterFlags = igEventTracker::kRecordGroup;
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x100, 4, 4, "g", "C", "m", "a", "f", 1, "p");
  // Skip 0 asks for a call stack, but the field filter admits the group alone, so none is stored.
  const int offset = t->addEvent(&e, 0);
  igTrackerEvent back;
  ASSERT_EQ(t->getEvent(offset, &back), 0);
  EXPECT_STREQ(back.group, "g");
  EXPECT_EQ(back.className, nullptr);
  EXPECT_EQ(back.sourceFile, nullptr);
  EXPECT_EQ(back.callStack, nullptr);
}

TEST_F(EventTrackerTest, DeallocationsTakeTheBlockSizeAndDoubleDeletionsAreAnnotated) {
  igEventTracker* t = tracker(2);
  t->_flags |= igEventTracker::kCheckDoubleDeletion;
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x2000, 96, 8, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  const int allocation = t->addEvent(&e, -1);
  EXPECT_EQ(t->findAllocation(0x2000), allocation);
  // This deallocation is passed with size 0. addEvent takes the event as const, so both calls
  // below pass 0, and the 96 read back has to come from what the tracker recorded for the address.
  igTrackerEvent::makeMemoryEvent(&e, 3, 0x2000, 0, 8, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  const int first = t->addEvent(&e, -1);
  const int second = t->addEvent(&e, -1);
  EXPECT_EQ(t->findAllocation(0x2000), second) << "the latest record of the address";
  igTrackerEvent read;
  ASSERT_EQ(t->getEvent(first, &read), 0);
  EXPECT_EQ(read.size, 96u);
  EXPECT_EQ(read.annotation, nullptr);
  ASSERT_EQ(t->getEvent(second, &read), 0);
  EXPECT_EQ(read.size, 96u);
  EXPECT_STREQ(read.annotation, "Double-deletion");
  // Many addresses in a small index: it grows, and every address is found.
  for (unsigned int a = 0; a < 50; ++a) {
    igTrackerEvent::makeMemoryEvent(&e, 1, 0x3000 + 8 * a, 8, 8, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                    nullptr);
    t->addEvent(&e, -1);
  }
  // The lookups start after all 50 additions, so entries made before the index grew must have been
  // carried over into the larger one.
  for (unsigned int a = 0; a < 50; ++a) {
    unsigned int address = 0;
    ASSERT_EQ(t->getEventAddress(t->findAllocation(0x3000 + 8 * a), &address), 0);
    EXPECT_EQ(address, 0x3000 + 8 * a);
  }
  // 0x2000 and the 50 new addresses make 51 entries; more slots than that leave at least one free.
  EXPECT_GT(t->_hashIndex->getCount(), 51) << "grown from 4 slots";
  EXPECT_EQ(t->_capacity, t->_hashIndex->getCount());
}

TEST_F(EventTrackerTest, DetachCounterFollowsEachAllocationWithADetach) {
  igEventTracker* t = tracker();
  t->_detachAllocationsCounter = 1;
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x4000, 8, 8, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  // The call writes two records but answers the offset of the allocation; the detach is reached as
  // the record after it.
  EXPECT_EQ(t->addEvent(&e, -1), 0);
  EXPECT_EQ(t->getCount(), 2);
  igTrackerEvent read;
  ASSERT_EQ(t->getEvent(t->getNextEvent(0), &read), 0);
  EXPECT_EQ(read.type, igTrackerEvent::kMemoryDetach);
  EXPECT_EQ(read.address, 0x4000u);
  EXPECT_EQ(t->getLeakCount(), 0) << "a detached block is not live";
}

TEST_F(EventTrackerTest, AnOverLongRecordDropsItsCustomValues) {
  igEventTracker* t = tracker();
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x5000, 0x40000000, 0x40000000, "g", nullptr, nullptr, nullptr, "f", 1,
                                  nullptr);
  // Sixteen values of 0xFFFFFFFF take five bytes each, 80 in all, more than the 64 a body may
  // have. The values are then dropped together and the other fields kept. With the type and length
  // bytes a record has at most 66.
  for (int i = 0; i < 16; ++i) e.setCustomUnsigned(i, 0xFFFFFFFFu);
  const int offset = t->addEvent(&e, -1);
  ASSERT_GE(offset, 0);
  EXPECT_LE(static_cast<int>(record(t, offset).size()), 66);
  igTrackerEvent read;
  ASSERT_EQ(t->getEvent(offset, &read), 0);
  EXPECT_EQ(read.customKinds, 0u);
  EXPECT_EQ(read.size, 0x40000000u);
  // Few custom values fit.
  igTrackerEvent few = e;
  // The copy still carries sixteen kinds; clearing them leaves slot 0 as its one value.
  few.customKinds = 0;
  few.setCustomInt(0, 5);
  ASSERT_EQ(t->getEvent(t->addEvent(&few, -1), &read), 0);
  EXPECT_EQ(read.getCustomInt(0), 5);
}

TEST_F(EventTrackerTest, BusyTrackersAndResetsKeepTheirState) {
  igEventTracker* t = tracker();
  t->setEventTag("tag");
  igTrackerEvent marker;
  marker.type = igTrackerEvent::kMarker;
  t->_flags |= igEventTracker::kBusy;
  EXPECT_EQ(t->addEvent(&marker, -1), -1) << "nested recording is dropped";
  t->setEventTag("ignored");
  EXPECT_STREQ(t->_eventTag, "tag");
  t->_flags &= ~igEventTracker::kBusy;
  t->addEvent(&marker, -1);
  t->reset();
  EXPECT_EQ(t->getCount(), 0);
  EXPECT_EQ(t->_eventRecords->getCount(), 0);
  // The tag was set before the reset and not again, so the new record must still be able to refer
  // to its text.
  const int offset = t->addEvent(&marker, -1);
  igTrackerEvent read;
  ASSERT_EQ(t->getEvent(offset, &read), 0);
  EXPECT_STREQ(read.tag, "tag") << "the tag survives the reset";
  t->deallocate();
  EXPECT_EQ(t->_eventRecords->getCapacity(), 0);
  EXPECT_EQ(t->_lock, nullptr);
}

TEST_F(EventTrackerTest, DamagedRecordsAreRefused) {
  igEventTracker* t = tracker();
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x6000, 8, 8, "g", nullptr, nullptr, nullptr, "f", 3, nullptr);
  t->addEvent(&e, -1);
  const std::string good = stream(t);
  // The good record has 13 bytes, 11 of them body. A length of 13 asks for 15 bytes where 13
  // exist; the cut record has 10 of its 11 body bytes; a length of 1 ends the body at 0x81, which
  // announces another byte. The last case has a six-byte number, while 32 bits fit in five, and
  // gives its size because the text contains a zero byte.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"type 32", std::string(1, '\x20') + good.substr(1)},
      {"body over 64", good.substr(0, 1) + std::string(1, '\x41') + good.substr(2)},
      {"body past the stream", good.substr(0, 1) + std::string(1, static_cast<char>(good.size())) + good.substr(2)},
      {"cut record", good.substr(0, good.size() - 1)},
      {"number past the body", good.substr(0, 1) + std::string(1, '\x01') + std::string(1, '\x81') + good.substr(3)},
      {"six-byte number", std::string("\x01\x07\x80\x80\x80\x80\x80\x01\x00", 9)},
  };
  for (const Case& c : cases) {
    // The bytes are put straight into the stream, since addEvent would not write such records.
    t->_eventRecords->setCount(static_cast<int>(c.bytes.size()), 1);
    std::memcpy(t->_eventRecords->getData(), c.bytes.data(), c.bytes.size());
    igTrackerEvent read;
    EXPECT_EQ(t->getEvent(0, &read), 1) << c.what;
  }
  EXPECT_EQ(t->getEvent(-1, &e), 1);
  EXPECT_EQ(t->getEvent(1000, &e), 1);
}

}  // namespace
}  // namespace Gap::Core::testing
