/*
 * Checks the scheduler that logs reads and resumes as XML entries. A request adds one piece of
 * text to the tracker's line list, and writeLog sends the collected text to a named file on a
 * target scheduler. Here that target ends in an archive that keeps its files in a static map. A
 * small strict parser turns the text back into events, so most tests compare decoded values and
 * notice malformed output at the same time. The last test runs in a core of its own with a manual
 * clock to check the time stamps.
 */
#include "engine/core/io/igTrackerScheduler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringRefPool.h"
#include "platform/kernel/time.h"
#include "tests/engine/core/io/igFileContextTestSupport.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core {

// An archive whose files are texts in memory: writes land at their offset,
// and a file named "refuse" cannot be written.
class igLogCaptureArchive : public testing::igTestArchiveBase {
  IG_DECLARE_META(igLogCaptureArchive)

 public:
  igLogCaptureArchive() = default;

  void makeWorkList(igFileDescriptorList*) override {}
  bool write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) override {
    const std::string name = descriptor->_filename.getString();
    if (name == "refuse") return false;
    std::string& file = files[name];
    // The file only ever grows, and a gap before the offset is filled with zero bytes: 4 bytes
    // written at offset 6 of an empty file give 10 bytes. A shorter text written over a longer one
    // leaves the old tail, so a test that writes twice has to clear the map in between.
    if (file.size() < position + size) file.resize(position + size);
    file.replace(position, size, static_cast<const char*>(data), size);
    return true;
  }

  // The object model frees objects without their C++ destructors: the files
  // live outside the archive.
  static std::map<std::string, std::string> files;
};

IG_DEFINE_META(igLogCaptureArchive, igArchive)

std::map<std::string, std::string> igLogCaptureArchive::files;

namespace {

// What a strict reader of an XML fragment sees: the elements in document
// order with their decoded attributes, or the first fault.
struct igXmlElement {
  std::string path;  // the names from the outermost element, "/"-joined
  std::map<std::string, std::string> attributes;
};

// On entry the position is at the '&'. On success the decoded text is appended and the position
// moves past the ';'. On failure both stay as they were, and the caller reports the fault.
bool decodeReference(const std::string& text, size_t& at, std::string& out) {
  const size_t end = text.find(';', at);
  if (end == std::string::npos) return false;
  const std::string name = text.substr(at + 1, end - at - 1);
  static const std::map<std::string, char> named = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  if (const auto found = named.find(name); found != named.end()) {
    out += found->second;
  } else if (name.size() > 1 && name[0] == '#' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
    // Only decimal digits reach this line, so a hexadecimal reference counts as unknown. Zero and
    // values above 0x10FFFF are no characters and are refused.
    const unsigned long code = std::stoul(name.substr(1));
    if (code == 0 || code > 0x10FFFF) return false;
    // Codes from 0x80 up become a visible marker with the decimal number: "&#130;" gives
    // "<U+130>". A test can thus tell a reference from the raw byte 0x82.
    out += code < 0x80 ? std::string(1, static_cast<char>(code)) : "<U+" + std::to_string(code) + ">";
  } else {
    return false;
  }
  at = end + 1;
  return true;
}

// Parses a sequence of elements (no text but white space between tags):
// tags nest and close in order, attribute values are quoted and hold no raw
// '<', and every '&' starts a known reference. The fault, or "".
std::string parseXmlFragment(const std::string& text, std::vector<igXmlElement>& elements) {
  // The names of the elements still open, outermost first. An end tag must match the last one, and
  // whatever is left at the end of the text is an element that was never closed.
  std::vector<std::string> open;
  size_t at = 0;
  auto skipSpace = [&] {
    while (at < text.size() && std::strchr(" \t\r\n", text[at])) ++at;
  };
  // Returns an empty string when no name character stands at the position. The callers treat that
  // as a fault, which also keeps the loops from standing still.
  auto readName = [&] {
    const size_t start = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
    return text.substr(start, at - start);
  };
  for (skipSpace(); at < text.size(); skipSpace()) {
    if (text[at] != '<') return "text outside a tag at " + std::to_string(at);
    ++at;
    if (at < text.size() && text[at] == '/') {
      ++at;
      const std::string name = readName();
      if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
      open.pop_back();
      if (at >= text.size() || text[at] != '>') return "unterminated end tag " + name;
      ++at;
      continue;
    }
    igXmlElement element;
    const std::string name = readName();
    if (name.empty()) return "a tag without a name at " + std::to_string(at);
    // The stack does not contain the new element yet, so its own name is added after the loop. For
    // a var inside an object inside a listitem this gives "listitem/object/var".
    for (const std::string& outer : open) element.path += outer + "/";
    element.path += name;
    for (;;) {
      skipSpace();
      if (at >= text.size()) return "unterminated tag " + name;
      // Leaves the position on the '>' or on the '/', and the code after the loop uses that
      // character to tell an empty element from a start tag.
      if (text[at] == '>' || text.compare(at, 2, "/>") == 0) break;
      const std::string attribute = readName();
      if (attribute.empty() || at + 1 >= text.size() || text[at] != '=' || text[at + 1] != '"')
        return "a malformed attribute in " + name;
      // Steps over the equals sign and the opening quote, both of which were checked just above.
      at += 2;
      std::string value;
      while (at < text.size() && text[at] != '"') {
        // The conversion to unsigned matters for the comparison with 0x20: where char is signed,
        // the bytes of UTF-8 text would be negative and pass for control characters.
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '<' || c < 0x20) return "a raw '<' or control character in " + attribute;
        if (c == '&') {
          if (!decodeReference(text, at, value)) return "an unknown reference in " + attribute;
          continue;
        }
        value += text[at++];
      }
      if (at >= text.size()) return "an unterminated value of " + attribute;
      ++at;
      // Insertion fails when the name is already present, which is how a repeated attribute is
      // noticed.
      if (!element.attributes.emplace(attribute, value).second) return "attribute " + attribute + " twice";
    }
    const bool empty = text[at] == '/';
    at += empty ? 2 : 1;
    if (!empty) open.push_back(name);
    // An element is recorded at its start tag, so parents come before their children. readEvents
    // depends on this order.
    elements.push_back(element);
  }
  return open.empty() ? "" : "<" + open.back() + "> is never closed";
}

// One request event as the log's elements tell it.
struct igLoggedEvent {
  // The numbers stay text, so the tests compare the digits exactly as they were logged.
  std::string filename, time, size, offset, action;
};

// Appends one event per listitem and returns the first fault, or an empty string if there is none.
// Callers pass an empty vector and check the result before they look at the events.
std::string readEvents(const std::string& log, std::vector<igLoggedEvent>& events) {
  std::vector<igXmlElement> elements;
  const std::string fault = parseXmlFragment(log, elements);
  if (!fault.empty()) return fault;
  // Because a listitem arrives before its contents, the last event is the one that a following var
  // belongs to. A var before the first listitem falls through to the error at the end.
  for (const igXmlElement& element : elements) {
    if (element.path == "listitem") {
      events.emplace_back();
    } else if (element.path == "listitem/object") {
      if (element.attributes.at("type") != "igFileRequestEvent") return "an object of another type";
    } else if (element.path == "listitem/object/var" && !events.empty()) {
      const std::string& value = element.attributes.at("value");
      const std::string& name = element.attributes.at("name");
      igLoggedEvent& event = events.back();
      // Maps the var's name to the member it fills. Null means that the log contains a name this
      // reader does not know, which is reported instead of being ignored.
      std::string* field = name == "_filename" ? &event.filename
                           : name == "_time"   ? &event.time
                           : name == "_size"   ? &event.size
                           : name == "_offset" ? &event.offset
                           : name == "_action" ? &event.action
                                               : nullptr;
      if (!field) return "an unknown var " + name;
      *field = value;
    } else {
      return "an element out of place: " + element.path;
    }
  }
  return "";
}

class TrackerSchedulerTest : public testing::FileContextTestOf<> {
 protected:
  void SetUp() override {
    testing::igStartObjectListModel();
    // Registration makes objects that live on: before the count starts.
    igLogCaptureArchive::registerClass();
    igTrackerScheduler::registerClass();
    igFileContext::registerClass();
    warmUp({"host", "requests.xml", "Read", "ReadResume"});
    FileContextTestOf::SetUp();
    igLogCaptureArchive::files.clear();
    // The log's device: a scheduler "host" in front of the capturing archive.
    addScheduler("host", make<igLogCaptureArchive>());
    tracker_ = make<igTrackerScheduler>();
    // The target is the name of a scheduler, the one added above, and the filename is the file
    // that writeLog creates on it.
    tracker_->_target = igPooledString("host");
    tracker_->_filename = igPooledString("requests.xml");
  }
  void TearDown() override {
    FileContextTestOf::TearDown();
    igLogCaptureArchive::files.clear();
  }
  igFileDescriptor* descriptor(const char* name) {
    auto* made = make<igFileDescriptor>();
    made->_filename = igPooledString(name);
    return made;
  }
  // Joins the logged entries in order. The writing test uses this as the exact content expected in
  // the file.
  std::string logText() {
    std::string text;
    for (int i = 0; i < tracker_->_lineList->getCount(); ++i) text += tracker_->_lineList->get(i).getString();
    return text;
  }

  igTrackerScheduler* tracker_ = nullptr;
};

TEST_F(TrackerSchedulerTest, ReadsAndResumesAreLoggedAsWellFormedEntries) {
  igFileDescriptor* a = descriptor("a.igb");
  tracker_->read(a, 2048, 4096);
  // The base read queued the request.
  EXPECT_EQ(tracker_->_requests->getCount(), 1);
  // A resume of a partial read continues after the 1024 bytes processed.
  a->_status = igFileDescriptor::kPartial;
  a->_bytesProcessed = 1024;
  char buffer[16];
  a->_buffer = buffer;
  tracker_->resume(a);
  // A read of nothing queues nothing but is logged.
  igFileDescriptor* empty = descriptor("empty.igb");
  tracker_->read(empty, 0, 0);
  EXPECT_EQ(tracker_->_requests->getCount(), 2);
  // The buffer is an array on this function's stack, so the descriptor must not keep pointing at
  // it after the test returns.
  a->_buffer = nullptr;

  ASSERT_EQ(tracker_->_lineList->getCount(), 3);
  EXPECT_STREQ(tracker_->_lineList->get(0).getString(),
               "<listitem>\n\t<object refname=\"igFileRequestEvent\" type=\"igFileRequestEvent\">\n"
               "\t\t<var name=\"_filename\" value=\"a.igb\"/>\n\t\t<var name=\"_time\" value=\"0\"/>\n"
               "\t\t<var name=\"_size\" value=\"2048\"/>\n\t\t<var name=\"_offset\" value=\"4096\"/>\n"
               "\t\t<var name=\"_action\" value=\"Read\"/>\n\t</object>\n</listitem>\n");
  std::vector<igLoggedEvent> events;
  ASSERT_EQ(readEvents(logText(), events), "");
  // The resumed entry repeats the full size of 2048 and moves only the offset: 4096 plus the 1024
  // bytes already processed is 5120. The empty read appears here although it was never queued, so
  // the log has three entries for two requests.
  struct Expected {
    const char* filename;
    const char* size;
    const char* offset;
    const char* action;
  } expected[] = {
      {"a.igb", "2048", "4096", "Read"},
      {"a.igb", "2048", "5120", "ReadResume"},
      {"empty.igb", "0", "0", "Read"},
  };
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].filename, expected[i].filename) << i;
    EXPECT_EQ(events[i].size, expected[i].size) << i;
    EXPECT_EQ(events[i].offset, expected[i].offset) << i;
    EXPECT_EQ(events[i].action, expected[i].action) << i;
  }
}

TEST_F(TrackerSchedulerTest, FileNamesAreEscapedSoThatTheyReadBackUnchanged) {
  // Written raw, the second name would end the attribute and begin an element of its own. In the
  // "sjis" name the bytes 0x82 and 0xa0 come back as references 130 and 160, while the two bytes
  // of the accented letter form valid UTF-8 and pass through. The "bell" literal is split in two
  // because the 'e' of "esc" would otherwise be read as a further hexadecimal digit of the escape.
  struct Case {
    const char* name;
    const char* readBack;
  } cases[] = {
      {"a&b<c>\"d\"'e'.igb", "a&b<c>\"d\"'e'.igb"},
      {"x\"/><evil a=\"1", "x\"/><evil a=\"1"},
      {"tab\there\nline\rend", "tab\there\nline\rend"},
      // Control characters XML cannot carry become '?'.
      {"bell\x07"
       "esc\x1b",
       "bell?esc?"},
      // UTF-8 stays; a byte that starts no UTF-8 sequence is a reference.
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"sjis\x82\xa0", "sjis<U+130><U+160>"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty log, so the one event expected below is its own.
    tracker_->_lineList->clear();
    tracker_->read(descriptor(c.name), 1, 0);
    std::vector<igLoggedEvent> events;
    ASSERT_EQ(readEvents(logText(), events), "") << c.name;
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].filename, c.readBack) << c.name;
  }
}

TEST_F(TrackerSchedulerTest, TheLogHoldsExactlyTheEntriesEveryTimeItIsWritten) {
  tracker_->read(descriptor("a.igb"), 16, 0);
  tracker_->read(descriptor("b.igb"), 32, 64);
  const std::string entries = logText();
  ASSERT_TRUE(tracker_->writeLog());
  EXPECT_EQ(igLogCaptureArchive::files["requests.xml"], entries);
  // Written again: the same bytes, with no closing line added.
  igLogCaptureArchive::files.clear();
  // Writing does not consume the entries, so a second call has the same text to send. The map was
  // emptied first, which makes the comparison below show only what this call wrote.
  ASSERT_TRUE(tracker_->writeLog());
  EXPECT_EQ(igLogCaptureArchive::files["requests.xml"], entries);
  EXPECT_EQ(tracker_->_lineList->getCount(), 2);
  std::vector<igLoggedEvent> events;
  EXPECT_EQ(readEvents(igLogCaptureArchive::files["requests.xml"], events), "");
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(TrackerSchedulerTest, WithoutItsTargetOrAWritableFileNothingIsWritten) {
  tracker_->read(descriptor("a.igb"), 16, 0);
  // No scheduler has this name, so writeLog fails before any file is created.
  tracker_->_target = igPooledString("nowhere");
  EXPECT_FALSE(tracker_->writeLog());
  EXPECT_TRUE(igLogCaptureArchive::files.empty());
  // With the target found again, the failure now comes from the archive, which rejects this
  // filename. writeLog has to pass that result on.
  tracker_->_target = igPooledString("host");
  tracker_->_filename = igPooledString("refuse");
  EXPECT_FALSE(tracker_->writeLog());
  EXPECT_EQ(tracker_->_lineList->getCount(), 1) << "the entries stay";
}

// Entries carry the core timer's nanoseconds.
TEST(TrackerSchedulerTime, EntriesAreStampedWithTheCoreTimersNanoseconds) {
  // The function runs in a separate core and reports through its return value: an empty string
  // means success, any other text describes the failure.
  testing::igRunInFreshCore([]() -> std::string {
    // Starts slightly ahead of the current system time, so the switch to the manual clock does not
    // make time run backwards.
    platform::kernel::setManualClock(sceKernelGetSystemTimeWide() + 1000);
    auto* tracker = igTrackerScheduler::instantiateFromPool(nullptr);
    auto* request = igFileDescriptor::instantiateFromPool(nullptr);
    request->_filename = igPooledString("a.igb");
    tracker->read(request, 1, 0);
    // The manual clock counts microseconds, so 5 steps are the 5000 nanoseconds expected between
    // the two entries.
    platform::kernel::advanceManualClock(5);
    tracker->read(request, 1, 0);
    std::vector<igLoggedEvent> events;
    std::string text = std::string(tracker->_lineList->get(0).getString()) + tracker->_lineList->get(1).getString();
    if (std::string fault = readEvents(text, events); !fault.empty()) return fault;
    if (events.size() != 2) return "the log holds " + std::to_string(events.size()) + " entries, not 2";
    // Only the difference is compared, because the absolute stamps depend on the clock value at
    // which this test happened to start.
    const long long step = std::stoll(events[1].time) - std::stoll(events[0].time);
    platform::kernel::useRealClock();
    return step == 5000 ? "" : "the entries lie " + std::to_string(step) + " ns apart, not 5000";
  });
}

}  // namespace
}  // namespace Gap::Core
