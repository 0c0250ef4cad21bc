// The room-script assembler: rows to the bytes the format gives, the text
// form back from any bytes, and the rows it refuses.
#include "tools/roomscript/RoomScriptText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "game/room/script/RoomScriptCommands.h"

namespace koru2::roomscript {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string Assemble(const std::string& text) {
  std::string bytes, message;
  EXPECT_TRUE(AssembleRoomScript(text, "t.rs", bytes, message)) << message;
  return bytes;
}

TEST(RoomScriptText, RowsGiveTheFormatsBytes) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"start", Bytes({1, 0, 0})},
      {"end-start  # a comment", Bytes({1, 0, 1})},
      {"yield\n\n# only a comment\n", Bytes({1, 0, 22})},
      // Length 14 = code + s8 + three floats; 1.0f = 0x3f800000, -2.5f = 0xc0200000.
      {"position 1 1.0 -2.5 0", Bytes({14, 0, 5, 1, 0, 0, 0x80, 0x3f, 0, 0, 0x20, 0xc0, 0, 0, 0, 0})},
      // Codes by number; a 32-bit colour in hex; -1 as all ones.
      {"19 0xff8000 0.5", Bytes({9, 0, 19, 0x00, 0x80, 0xff, 0, 0, 0, 0, 0x3f})},
      {"fade-out -1 0", Bytes({9, 0, 20, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0})},
      // s8, s16, s8, s8 of item-load; s16 kind of effect.
      {"item-load 2 5 -3 1 0", Bytes({7, 0, 45, 2, 5, 0xfd, 0xff, 1, 0})},
      {"effect-group 300", Bytes({3, 0, 4, 0x2c, 0x01})},
      // Ranged operands are written as given: the game checks them.
      {"sound-play 99", Bytes({2, 0, 56, 99})},
      {"raw -7 1 255", Bytes({3, 0, 0xf9, 1, 0xff})},
      {"raw 21", Bytes({1, 0, 21})},
      {"bytes 0 255 7", Bytes({0, 0xff, 7})},
      {"word 20 -1", Bytes({20, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Assemble(c.text), c.bytes);
  }
}

TEST(RoomScriptText, RefusedRows) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"wait 1\nhop 1", "t.rs:2: unknown command \"hop\""},
      {"wait", "t.rs:1: wait takes 1 operand(s), not 0"},
      {"visible 0 1 2", "t.rs:1: visible takes 2 operand(s), not 3"},
      {"visible 0 128", "t.rs:1: operand 2 \"128\" does not fit its kind"},
      {"effect-group 40000", "t.rs:1: operand 1 \"40000\" does not fit its kind"},
      {"wait 1x", "t.rs:1: operand 1 \"1x\" does not fit its kind"},
      {"59", "t.rs:1: unknown command \"59\""},
      {"raw 200", "t.rs:1: raw needs a code from -128 to 127"},
      {"bytes 256", "t.rs:1: \"256\" is not a byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string bytes, message;
    EXPECT_FALSE(AssembleRoomScript(c.text, "t.rs", bytes, message));
    EXPECT_EQ(message, c.message);
  }
}

TEST(RoomScriptText, EveryCodeComesBackFromItsText) {
  // A command of each code with operand bytes that vary by code, its floats
  // kept to numbers: the text names it, and the text assembles to the bytes.
  for (int32_t code = 0; code < LumisongRoom::kScriptCodeCount; ++code) {
    SCOPED_TRACE(code);
    const LumisongRoom::ScriptCommandInfo& info = *LumisongRoom::FindScriptCommand(code);
    std::string operands;
    for (char kind : info.signature) {
      const int32_t width = LumisongRoom::ScriptOperandWidth(static_cast<LumisongRoom::ScriptOperand>(kind));
      for (int32_t b = 0; b < width; ++b) operands.push_back(static_cast<char>(b == 3 ? 0x41 : code * 7 + b));
    }
    const std::string bytes = Bytes({static_cast<int>(operands.size() + 1), 0, code}) + operands;
    const std::string text = DisassembleRoomScript(bytes);
    EXPECT_EQ(text.rfind(std::string(info.name) + (info.signature.empty() ? "\n" : " "), 0), 0u) << text;
    EXPECT_EQ(Assemble(text), bytes);
  }
}

TEST(RoomScriptText, AnyBytesComeBackFromTheirText) {
  // Random streams of commands with wrong lengths, foreign codes, NaN
  // floats and cut-off tails: the text always assembles to the same bytes.
  std::mt19937 generator(67);
  for (int32_t round = 0; round < 300; ++round) {
    std::string bytes;
    const int32_t commands = static_cast<int32_t>(generator() % 6);
    for (int32_t n = 0; n < commands; ++n) {
      const int32_t code = static_cast<int32_t>(generator() % 70) - 5;
      const LumisongRoom::ScriptCommandInfo* info = LumisongRoom::FindScriptCommand(code);
      int32_t size = info ? LumisongRoom::ScriptOperandBytes(info->signature) : 3;
      if (generator() % 4 == 0) size = static_cast<int32_t>(generator() % 12);
      bytes += Bytes({size + 1, 0, code});
      for (int32_t b = 0; b < size; ++b) bytes.push_back(static_cast<char>(generator() % 4 == 0 ? 0xff : generator()));
    }
    if (generator() % 3 == 0)
      bytes += Bytes({static_cast<int>(generator() % 256), static_cast<int>(generator() % 256)});
    SCOPED_TRACE(DisassembleRoomScript(bytes));
    EXPECT_EQ(Assemble(DisassembleRoomScript(bytes)), bytes);
  }
}

TEST(RoomScriptText, ScriptsComeBackAsWritten) {
  const std::string text =
      "start\nmodel 0 -1 0\nend-start\nfade-in -1 0.5\nmotion 0 0 3 0.25\nmove 1 2 0.125 0 -7.5\n"
      "condition 4 -1 0 100 -1 50 100\nwait 1e-05\nraw 99 1 2\nraw 21 0 0\nbytes 1 0\n";
  EXPECT_EQ(DisassembleRoomScript(Assemble(text)), text);
}

}  // namespace
}  // namespace koru2::roomscript
