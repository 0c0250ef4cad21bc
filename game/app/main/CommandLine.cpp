/*
 * Turns the program's arguments into one CommandLine record and then applies parts of that record
 * to the platform. Parsing goes option by option, with small readers that check the text of
 * numbers, lists, addresses and module ids, and then tests which options go together once all have
 * been seen. It stops at the first problem and leaves a message for the caller. The later
 * functions take the filled record as read-only: one tries the sound file, one sets the device
 * folders and one passes on the ad-hoc settings. Zero, an empty string or -1 in a field stands for
 * an option that was not given.
 */
#include "game/app/main/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "game/app/save/SaveRecordFile.h"
#include "platform/io/devices.h"
#include "platform/net/adhoc_link.h"
#include "platform/utility/module.h"
#include "platform/utility/system_param.h"
#include "platform/wlan/wlan.h"

namespace {

// Frames and blank numbers stay below this, far beyond any run.
constexpr unsigned long kLargestNumber = 100000000ul;

// A whole decimal number from `smallest` to `largest` (at most
// kLargestNumber), the whole of `text`.
bool readNumber(const char* text, size_t length, unsigned int& value, unsigned long smallest = 1,
                unsigned long largest = kLargestNumber) {
  // Nine digits give at most 999999999, which fits even a 32-bit unsigned long, so the sum below
  // cannot overflow. Leading zeros count towards the nine.
  if (length == 0 || length > 9) return false;
  unsigned long number = 0;
  for (size_t i = 0; i < length; ++i) {
    // Signs, spaces and points are refused here too, so "+5" and "1.5" both fail.
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + static_cast<unsigned long>(text[i] - '0');
  }
  if (number < smallest || number > largest) return false;
  // The output is written only on success; after a failure the caller's value is unchanged.
  value = static_cast<unsigned int>(number);
  return true;
}

// Splits at commas and passes each piece to readNumber with its default range. "10,20" gives 10
// and 20; an empty text, "10,,20" and "10," fail because a piece of length 0 is no number. Order
// and duplicates are kept. After a failure the list holds the pieces read before the bad one.
bool readList(const char* text, std::vector<unsigned int>& values) {
  values.clear();
  for (const char* start = text;;) {
    const char* comma = std::strchr(start, ',');
    const size_t length = comma ? static_cast<size_t>(comma - start) : std::strlen(start);
    unsigned int value = 0;
    if (!readNumber(start, length, value)) return false;
    values.push_back(value);
    if (!comma) return true;
    start = comma + 1;
  }
}

// Largest song id --play takes.
constexpr unsigned long kLargestPlaySong = 999;

// SONG,DIFFICULTY[,TYPE] into the line's play fields.
bool readPlay(const char* text, CommandLine& line) {
  // The limits and target fields share one index: 0 is the song, 1 the difficulty, 2 the type.
  const unsigned long smallest[] = {0, 0, 1};
  const unsigned long largest[] = {kLargestPlaySong, 3, 5};
  int* fields[] = {&line.playSong, &line.playDifficulty, &line.playType};
  size_t field = 0;
  for (const char* start = text;; ++field) {
    // Reached with field 3 when a comma follows the third number, so "1,2,3,4" fails before the
    // arrays are read past their end.
    if (field == 3) return false;
    const char* comma = std::strchr(start, ',');
    const size_t length = comma ? static_cast<size_t>(comma - start) : std::strlen(start);
    unsigned int value = 0;
    if (!readNumber(start, length, value, smallest[field], largest[field])) return false;
    *fields[field] = static_cast<int>(value);
    if (!comma) break;
    start = comma + 1;
  }
  // The index of the last number read must be at least 1, so a song alone fails. "12,3" stops at
  // index 1 with song 12 and difficulty 3, and leaves playType untouched.
  return field >= 1;
}

// Gives 0 to 15 for a digit in either case, or -1 for any other character; callers test for a
// negative result before shifting it in.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six two-digit hexadecimal bytes separated by colons: a unicast address
// (low bit of the first byte clear), not all zero.
bool readMac(const std::string& text, uint8_t (&mac)[6]) {
  // Six pairs and five colons make 17 characters. Checking this first keeps every index below
  // inside the text.
  if (text.size() != 17) return false;
  bool zero = true;
  for (size_t i = 0; i < 6; ++i) {
    const int high = hexDigit(text[3 * i]);
    const int low = hexDigit(text[3 * i + 1]);
    // The last pair starts at index 15 and has no colon after it, hence the test on i.
    if (high < 0 || low < 0 || (i < 5 && text[3 * i + 2] != ':')) return false;
    mac[i] = static_cast<uint8_t>(high << 4 | low);
    zero = zero && mac[i] == 0;
  }
  // "02:00:00:00:00:01" passes; "01:00:00:00:00:01" fails because its first byte has the low bit
  // set.
  return !zero && (mac[0] & 1) == 0;
}

// "0x" and one to four hexadecimal digits, not zero.
bool readModule(const std::string& text, int& module) {
  // The length limit leaves at most four digits, so the result is no larger than 0xFFFF.
  if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  module = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const int digit = hexDigit(text[i]);
    if (digit < 0) return false;
    // Each digit moves the earlier ones up four bits: "0x101" goes through 1 and 0x10 to 0x101,
    // which is 257.
    module = module << 4 | digit;
  }
  return module != 0;
}

}  // namespace

bool parseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
  // Starts from the defaults, so nothing from an earlier parse remains. On failure the record
  // keeps what was read up to that point and should not be used.
  line = CommandLine{};
  for (int i = 0; i < argc; ++i) {
    const std::string option = argv[i];
    // An option in this list is refused when it is the last argument, so its branch can step to
    // the next one. The value is taken as it stands: in "--pad --headless" the second word becomes
    // the file name.
    const bool takesValue =
        option == "--frames" || option == "--capture" || option == "--pad" || option == "--dialogs" ||
        option == "--wav" || option == "--disc" || option == "--ms" || option == "--play" || option == "--save" ||
        option == "--window-input" || option == "--pull-stick" || option == "--mac" || option == "--adhoc-port" ||
        option == "--adhoc-time-divisor" || option == "--adhoc-channel" || option == "--fail-module";
    if (takesValue && i + 1 >= argc) {
      error = option + " needs a value";
      return false;
    }
    if (option == "--headless") {
      line.headless = true;
    } else if (option == "--draw-captured-only") {
      line.drawCapturedOnly = true;
    } else if (option == "--frames") {
      const char* value = argv[++i];
      if (!readNumber(value, std::strlen(value), line.frames)) {
        error = "--frames needs a whole number from 1 to 100000000, not \"" + std::string(value) + "\"";
        return false;
      }
    } else if (option == "--capture") {
      const char* value = argv[++i];
      // A second --capture replaces the first list rather than adding to it, since readList clears
      // the vector.
      if (!readList(value, line.captureBlanks)) {
        error = "--capture needs comma-separated whole numbers from 1 to 100000000, not \"" + std::string(value) + "\"";
        return false;
      }
    } else if (option == "--pad") {
      line.padScript = argv[++i];
      if (line.padScript.empty()) {
        error = "--pad needs a file name";
        return false;
      }
    } else if (option == "--dialogs") {
      line.dialogScript = argv[++i];
      if (line.dialogScript.empty()) {
        error = "--dialogs needs a file name";
        return false;
      }
    } else if (option == "--wav") {
      line.wavPath = argv[++i];
      if (line.wavPath.empty()) {
        error = "--wav needs a file name";
        return false;
      }
    } else if (option == "--disc" || option == "--ms") {
      // Both folder options share this branch; the reference picks the field, and the messages use
      // the option's own name.
      std::string& root = option == "--disc" ? line.discRoot : line.memoryStickRoot;
      root = argv[++i];
      if (root.empty()) {
        error = option + " needs a folder name";
        return false;
      }
    } else if (option == "--window-input") {
      const std::string value = argv[++i];
      if (value != "keys" && value != "controller") {
        error = "--window-input needs keys or controller, not \"" + value + "\"";
        return false;
      }
      line.padRoute = value == "keys" ? PadRoute::kWindowKeys : PadRoute::kWindowController;
    } else if (option == "--save") {
      line.saveFile = argv[++i];
      if (line.saveFile.empty()) {
        error = "--save needs a file name";
        return false;
      }
      // The file is read during parsing, so a bad save record stops the program before the run
      // begins. The record is filled while still writable and then stored as a pointer to const,
      // which its later users can share but not change.
      auto record = std::make_shared<CKruSaveData>();
      if (!ReadSaveRecordFile(line.saveFile, *record, line.saveRepaired, error)) {
        // The reader has put its reason into error; only the option's name is added in front.
        error = "--save: " + error;
        return false;
      }
      line.saveRecord = std::move(record);
    } else if (option == "--pull-stick") {
      const char* value = argv[++i];
      unsigned int frame = 0;
      if (!readNumber(value, std::strlen(value), frame)) {
        error = "--pull-stick needs a whole number from 1 to 100000000, not \"" + std::string(value) + "\"";
        return false;
      }
      line.pullStickFrame = frame;
    } else if (option == "--mac") {
      const std::string value = argv[++i];
      if (!readMac(value, line.mac)) {
        error = "--mac needs six hexadecimal bytes XX:XX:XX:XX:XX:XX of a unicast address, not \"" + value + "\"";
        return false;
      }
      line.macSet = true;
    } else if (option == "--adhoc-port") {
      const char* value = argv[++i];
      unsigned int port = 0;
      if (!readNumber(value, std::strlen(value), port, 1024, 65000)) {
        error = "--adhoc-port needs a port from 1024 to 65000, not \"" + std::string(value) + "\"";
        return false;
      }
      line.adhocPortBase = static_cast<int>(port);
    } else if (option == "--adhoc-time-divisor") {
      const char* value = argv[++i];
      unsigned int divisor = 0;
      if (!readNumber(value, std::strlen(value), divisor, 1, 1000)) {
        error = "--adhoc-time-divisor needs a whole number from 1 to 1000, not \"" + std::string(value) + "\"";
        return false;
      }
      line.adhocTimeDivisor = static_cast<int>(divisor);
    } else if (option == "--adhoc-channel") {
      const std::string value = argv[++i];
      // Compared as text, so "01" or "6 " is refused and the conversion below only sees one of
      // these four values.
      if (value != "0" && value != "1" && value != "6" && value != "11") {
        error = "--adhoc-channel needs 0, 1, 6 or 11, not \"" + value + "\"";
        return false;
      }
      line.adhocChannel = std::atoi(value.c_str());
    } else if (option == "--adhoc-error") {
      const char* value = argv[++i];
      if (!readNumber(value, std::strlen(value), line.adhocErrorFrame)) {
        error = "--adhoc-error needs a whole number from 1 to 100000000, not \"" + std::string(value) + "\"";
        return false;
      }
    } else if (option == "--adhoc-lockstep") {
      const char* value = argv[++i];
      unsigned int consoles = 0;
      if (!readNumber(value, std::strlen(value), consoles, 2, 8)) {
        error = "--adhoc-lockstep needs a whole number from 2 to 8, not \"" + std::string(value) + "\"";
        return false;
      }
      line.adhocLockstep = static_cast<int>(consoles);
    } else if (option == "--fail-module") {
      const std::string value = argv[++i];
      int module = 0;
      if (!readModule(value, module)) {
        error = "--fail-module needs a module id such as 0x101, not \"" + value + "\"";
        return false;
      }
      // Appended, so each further --fail-module adds an id where most repeated options overwrite.
      line.failingModules.push_back(module);
    } else if (option == "--play") {
      const char* value = argv[++i];
      if (!readPlay(value, line)) {
        error = "--play needs SONG,DIFFICULTY[,TYPE] with SONG 0 to 999, DIFFICULTY 0 to 3 and TYPE 1 to 5, not \"" +
                std::string(value) + "\"";
        return false;
      }
      // Song 0 and difficulty 0 are valid choices, so the numbers cannot show whether --play was
      // given; this flag does.
      line.play = true;
    } else {
      // A stray value ends up here as well: "--headless 5" reports "5" as unknown.
      error = "unknown option \"" + option + "\"";
      return false;
    }
  }
  // These checks wait until all arguments are read, so that the order of options does not matter:
  // "--pad FILE --headless --frames 10" is accepted. The readers refuse 0 and empty text for the
  // fields tested here, so a set field means the option was given.
  if (line.headless && line.frames == 0) {
    error = "--headless needs --frames N";
    return false;
  }
  if (!line.padScript.empty() && !line.headless) {
    error = "--pad needs --headless";
    return false;
  }
  if (line.pullStickFrame != 0 && !line.headless) {
    error = "--pull-stick needs --headless";
    return false;
  }
  if (line.adhocLockstep != 0 && !line.headless) {
    error = "--adhoc-lockstep needs --headless";
    return false;
  }
  if (line.adhocErrorFrame != 0 && !line.headless) {
    error = "--adhoc-error needs --headless";
    return false;
  }
  if (!line.saveFile.empty() && !line.headless) {
    error = "--save needs --headless";
    return false;
  }
  if (!line.dialogScript.empty() && !line.headless) {
    error = "--dialogs needs --headless";
    return false;
  }
  if (!line.wavPath.empty() && !line.headless) {
    error = "--wav needs --headless";
    return false;
  }
  if (line.drawCapturedOnly && !line.headless) {
    error = "--draw-captured-only needs --headless";
    return false;
  }
  // No value of --window-input selects kController, so any other route shows that the option was
  // used.
  if (line.padRoute != PadRoute::kController) {
    // Captures are written without a window.
    if (!line.headless || !line.captureBlanks.empty()) {
      error = "--window-input needs --headless, and does not go with --capture";
      return false;
    }
  }
  return true;
}

bool checkOutputFiles(const CommandLine& line, std::string& error) {
  if (line.wavPath.empty()) return true;
  // Appending leaves a file that is there as it is; the run rewrites it.
  std::FILE* file = std::fopen(line.wavPath.c_str(), "ab");
  if (!file) {
    error = "--wav cannot write \"" + line.wavPath + "\": " + std::strerror(errno);
    return false;
  }
  // Nothing was written, so an existing file keeps its bytes and a new one stays empty.
  std::fclose(file);
  return true;
}

void mapDeviceRoots(const CommandLine& line) {
  // The parser refuses an empty folder name, so an empty string here can only mean that the option
  // was absent.
  if (!line.discRoot.empty()) platform::io::setDeviceRoot("disc0:", line.discRoot.c_str());
  if (!line.memoryStickRoot.empty()) platform::io::setDeviceRoot("ms0:", line.memoryStickRoot.c_str());
}

void applyAdhocOptions(const CommandLine& line) {
  if (line.macSet) platform::wlan::setEtherAddr(line.mac);
  if (line.adhocPortBase != 0) platform::net::setLinkPortBase(line.adhocPortBase);
  if (line.adhocTimeDivisor != 0) platform::net::setLinkTimeDivisor(line.adhocTimeDivisor);
  // Channel 0 is a real setting (automatic), so "not given" is -1 and the test differs from the
  // zero tests around it.
  if (line.adhocChannel >= 0) platform::utility::setAdhocChannel(line.adhocChannel);
  if (line.adhocLockstep != 0) platform::net::setLinkLockstep(line.adhocLockstep);
  // An id given twice is passed on twice; with no --fail-module the loop does nothing.
  for (const int module : line.failingModules) platform::utility::failModuleLoad(module, SCE_KERNEL_ERROR_ERROR);
}
