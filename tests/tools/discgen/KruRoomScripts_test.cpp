// The room's script files assembled from data/room/ as the generator does:
// each comes back from its text form byte for byte, and each script is one
// the room runs through without skipping a command: known codes with their
// exact lengths, operands in range, loads in the start block before use,
// motions within the sets loaded, no negative waits or zero-length moves.
#include "tools/discgen/KruRoomScripts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/room/script/RoomScriptCommands.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruRoomScenes.h"
#include "tools/roomscript/RoomScriptText.h"

namespace koru2::discgen {
namespace {

using LumisongRoom::ScriptValue;

// The script-archive ids contents.tsv gives the room.
std::vector<int> RoomScriptIds() {
  std::ifstream in(koru2SourcePath("data/contents.tsv"));
  std::vector<int> ids;
  std::string line;
  while (std::getline(in, line)) {
    // A row counts only when it starts with the type "script" and a tab. Those are seven
    // characters, so substr(7) begins at the id, and stoi reads its digits up to the next tab.
    if (line.rfind("script\t", 0) != 0) continue;
    const int id = std::stoi(line.substr(7));
    if (isRoomScriptId(id)) {
      ids.push_back(id);
      // The name is searched with a tab on both sides so that it has to fill a whole column. For
      // id 216 the row must hold room0216.bin between two tabs; a longer name that only contains
      // it does not pass.
      EXPECT_NE(line.find("\t" + roomScriptFileName(id) + "\t"), std::string::npos) << line;
    }
  }
  // The ids stay in the table's order and are not sorted. The tests below compare that order, and
  // one of them drops the first entry as 205.
  return ids;
}

// A failed assembly is recorded without stopping the caller, which then gets whatever bytes were
// written, so callers assert that the result is usable before they read on.
std::string Assembled(int id) {
  std::string bytes, message;
  EXPECT_TRUE(writeRoomScriptBytes(koru2SourcePath("data").string(), id, bytes, message)) << message;
  return bytes;
}

struct Command {
  int code;
  ScriptValue values[LumisongRoom::kScriptMaxOperands];
};

// The commands of a script; a failure for bytes that are not whole commands
// of known codes with their exact lengths.
std::vector<Command> Commands(const std::string& bytes) {
  // Walks the commands end to end. A header that is cut off, an unknown code or a wrong length
  // leaves no way to find the next command, so the walk records a failure and returns what it has
  // read so far.
  std::vector<Command> commands;
  size_t at = 0;
  while (at < bytes.size()) {
    // A command needs at least three bytes, two for the length and one for the code. The length
    // counts the code and the operands but not itself: eight operand bytes give a length of 9 and
    // a command of 11 bytes.
    if (bytes.size() - at < 3) {
      ADD_FAILURE() << "a cut-off header at " << at;
      break;
    }
    // Copied instead of read through a pointer, because commands follow one another without
    // padding and the length may sit at an odd offset.
    int16_t length = 0;
    std::memcpy(&length, bytes.data() + at, 2);
    // The code is a signed byte, so a byte of 128 or more becomes a negative code before it is
    // looked up.
    Command command{static_cast<int8_t>(bytes[at + 2]), {}};
    const LumisongRoom::ScriptCommandInfo* info = LumisongRoom::FindScriptCommand(command.code);
    if (info == nullptr) {
      ADD_FAILURE() << "code " << command.code << " at " << at;
      break;
    }
    const int32_t operands = LumisongRoom::ScriptOperandBytes(info->signature);
    // Both tests have to hold before the operands are decoded: the length must be the one the
    // signature gives, and the command must end within the file, or the decoder would read past
    // the buffer.
    if (length != 1 + operands || at + 2 + static_cast<size_t>(length) > bytes.size()) {
      ADD_FAILURE() << info->name << " at " << at << " has length " << length;
      break;
    }
    LumisongRoom::DecodeScriptOperands(info->signature, reinterpret_cast<const uint8_t*>(bytes.data() + at + 3),
                                       static_cast<size_t>(operands), command.values);
    // An operand out of range fails the test but keeps the command and goes on, since the length
    // is already known to be right and the next command can still be found.
    EXPECT_EQ(LumisongRoom::FindOperandOutOfRange(info->signature, command.values), -1)
        << info->name << " at " << at << ": an operand out of range is skipped";
    commands.push_back(command);
    at += 2 + static_cast<size_t>(length);
  }
  return commands;
}

// The ids are compared in order as well as by value, 21 in all: 205, 206, then 216 to 234. Id 299
// stands for a file without a source: writing it must return false with the source's path in the
// message.
TEST(KruRoomScripts, ContentsNameTheRoomsFilesAndEachHasItsSource) {
  const std::vector<int> ids = RoomScriptIds();
  std::vector<int> expected = {205, 206};
  for (int id = 216; id <= 231; ++id) expected.push_back(id);
  for (int id = 232; id <= 234; ++id) expected.push_back(id);
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(roomScriptFileName(216), "room0216.bin");
  EXPECT_EQ(roomScriptSourceName(232), "room/room0232.rs");
  std::string bytes, message;
  EXPECT_FALSE(writeRoomScriptBytes(koru2SourcePath("data").string(), 299, bytes, message));
  EXPECT_NE(message.find("room/room0299.rs"), std::string::npos) << message;
}

// Bytes are compared rather than text, so anything the text form dropped or rounded would show up
// as a difference. The empty check comes first because an empty file would match itself.
TEST(KruRoomScripts, EachFileComesBackFromItsText) {
  for (int id : RoomScriptIds()) {
    SCOPED_TRACE(id);
    const std::string bytes = Assembled(id);
    ASSERT_FALSE(bytes.empty());
    std::string again, message;
    ASSERT_TRUE(roomscript::AssembleRoomScript(roomscript::DisassembleRoomScript(bytes), "again", again, message))
        << message;
    EXPECT_EQ(again, bytes);
  }
}

// With the 21 ids of the contents table, this file holds 21 words, or 84 bytes: the count 20 and
// then the 20 other ids in the table's order.
TEST(KruRoomScripts, TheDataFileCountsAndNamesTheRoomsScripts) {
  const std::string bytes = Assembled(205);
  // This must stop the test before the copy below. The vector's size is rounded down to whole
  // words, so copying a file with one to three bytes left over would write past its end.
  ASSERT_EQ(bytes.size() % 4, 0u);
  std::vector<int32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0], static_cast<int32_t>(words.size()) - 1) << "the first word counts the scripts";
  std::vector<int> listed(words.begin() + 1, words.end());
  std::vector<int> scripts = RoomScriptIds();
  scripts.erase(scripts.begin());  // 205 itself
  EXPECT_EQ(listed, scripts);
}

// Motions of set s: the generated room motion sets' counts.
int MotionCount(int set) { return set >= 0 && set < 9 ? Gap::Sg::discgen::kRoomMotionCounts[set] : 0; }

// Follows each script once from top to bottom and remembers what has been loaded so far. A use
// placed ahead of its load therefore fails just like a use with no load at all. The data file 205
// is passed over because it holds ids, not commands.
TEST(KruRoomScripts, ScriptsRunWithoutASkippedCommand) {
  for (int id : RoomScriptIds()) {
    if (id == 205) continue;
    SCOPED_TRACE(id);
    const std::vector<Command> commands = Commands(Assembled(id));
    ASSERT_FALSE(commands.empty());
    ASSERT_EQ(commands[0].code, LumisongRoom::kScriptStartBlock) << "every script loads in a start block";
    bool inStart = true;
    std::map<int, std::map<int, int>> lists;  // character -> list id -> motion count
    std::set<int> items, shownOrHeld, sounds;
    bool effects = false;
    for (size_t n = 1; n < commands.size(); ++n) {
      const Command& c = commands[n];
      const ScriptValue* v = c.values;
      SCOPED_TRACE("command " + std::to_string(n) + " code " + std::to_string(c.code));
      // The walk starts at command 1, so a start block met here would be a second one.
      EXPECT_NE(c.code, LumisongRoom::kScriptStartBlock);
      if (c.code == LumisongRoom::kScriptEndBlock) {
        // The flag is already cleared when a second end block arrives, so that fails too.
        EXPECT_TRUE(inStart) << "one start block";
        inStart = false;
        continue;
      }
      const bool loads = c.code == 2 || c.code == 3 || c.code == 4 || c.code == 45 || c.code == 55;
      // For a command that loads nothing both sides are false and the check passes; for one that
      // loads, the right side is true only until the end block.
      EXPECT_EQ(loads, loads && inStart) << "loads belong in the start block";
      switch (c.code) {
        case 2:  // model: list 0 is its motion set
          // A set outside 0 to 8 counts as holding no motions, so a later play command on this
          // list fails its range check instead of passing unnoticed.
          lists[v[0].i][0] = MotionCount(v[2].i);
          EXPECT_EQ(v[1].i, -1) << "the player's module of the singer";
          break;
        case 3:
          EXPECT_GT(v[1].i, 0) << "list 0 is the model's";
          lists[v[0].i][v[1].i] = MotionCount(v[2].i);
          break;
        case 4:
          EXPECT_TRUE(v[0].i == 0 || v[0].i == 1) << "effect groups 0 and 1";
          effects = true;
          break;
        case 7: {
          // Stops the whole test, because the lookup two lines down would otherwise create the
          // missing list with a count of zero.
          ASSERT_TRUE(lists[v[0].i].count(v[1].i)) << "motion list " << v[1].i << " loaded";
          EXPECT_GE(v[2].i, 0);
          // Motions are numbered from 0, so a list of 15 takes 0 to 14.
          EXPECT_LT(v[2].i, lists[v[0].i][v[1].i]) << "a motion of the set";
          EXPECT_GE(v[3].f, 0.0f);
          break;
        }
        case 9:
          EXPECT_LE(v[1].i, 21);
          break;
        case 10:
        case 11:
        case 12:
        case 13:
          EXPECT_GE(v[1].i, 0);
          EXPECT_LE(v[1].i, 8);
          break;
        case 19:
        case 20:
          EXPECT_GT(v[1].f, 0.0f);
          break;
        case 21:
          EXPECT_GE(v[0].f, 0.0f) << "a negative wait never ends";
          break;
        case 23:
        case 24:
        case 25:
        case 26:
        case 29:
          EXPECT_GT(v[0].f, 0.0f) << "a timed move takes time";
          break;
        case 31:
        case 32:
          EXPECT_GT(v[1].f, 0.0f) << "a timed move takes time";
          break;
        case 28:
          EXPECT_TRUE(v[0].i >= 0 && v[0].i <= 2);
          break;
        case 40:
          EXPECT_TRUE(effects) << "an effect group loaded";
          EXPECT_LE(v[1].i, 5) << "the kinds a group fills";
          break;
        case 41:
          EXPECT_TRUE(effects) << "an effect group loaded";
          EXPECT_LE(v[2].i, 5) << "the kinds a group fills";
          break;
        case 45:
          items.insert(v[0].i);
          break;
        case 46:
          EXPECT_TRUE(items.count(v[0].i)) << "a loaded hand item";
          EXPECT_TRUE(v[1].i == 0 || v[1].i == 1);
          break;
        case 47:
        case 48:
        case 49:
        case 50:
          EXPECT_TRUE(items.count(v[0].i)) << "a loaded hand item";
          // Commands 47 to 50 count as using the item. Command 46 needs the item loaded too but
          // does not count, so an item named by 46 alone fails the comparison after the loop.
          shownOrHeld.insert(v[0].i);
          break;
        case 55:
          sounds.insert(v[0].i);
          break;
        case 56:
          EXPECT_TRUE(sounds.count(v[0].i)) << "a loaded sound";
          break;
        default:
          // Codes without a case here have had their length and operand ranges checked in Commands
          // already.
          break;
      }
    }
    EXPECT_FALSE(inStart) << "the start block ends";
    // Compared as whole sets, so an item loaded and left unused fails as surely as one used
    // without a load.
    EXPECT_EQ(shownOrHeld, items) << "every hand item loaded is used";
  }
}

}  // namespace
}  // namespace koru2::discgen
