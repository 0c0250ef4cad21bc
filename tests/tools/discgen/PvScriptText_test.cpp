// The script text compiler: instructions to words, its refusals, and the
// disc's scripts themselves.
#include "tools/discgen/PvScriptText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/play/PvScript.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDisc.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruRoomScripts.h"
#include "tools/discgen/KruStaffRoll.h"

namespace {

using koru2::discgen::CompilePvScriptText;
using koru2::discgen::kPvOpcodeTexts;
using koru2::discgen::kPvScriptMaxWords;

std::vector<int32_t> compile(const std::string& text) {
  std::vector<int32_t> words;
  std::string message;
  EXPECT_TRUE(CompilePvScriptText(text, "t.pvs", words, message)) << message;
  return words;
}

std::string compileError(const std::string& text) {
  std::vector<int32_t> words;
  std::string message;
  EXPECT_FALSE(CompilePvScriptText(text, "t.pvs", words, message));
  return message;
}

TEST(PvScriptText, CompilesEachUnitToItsWords) {
  struct Case {
    const char* text;
    std::vector<int32_t> words;
  };
  const Case cases[] = {
      {"end", {0}},
      {"time 12.5", {1, 1250000}},
      {"time 0.00001", {1, 1}},
      {"time 0.000004", {1, 0}},  // rounds to the nearest 10 us
      {"time 0.000005", {1, 1}},  // half away from zero
      {"singer_position 1 -1.5 0.0004 2", {2, 1, -1500, 0, 2000}},
      {"singer_angle 0 -0.0005", {3, 0, -1}},
      {"note 9 1.5 0 240 136 -90 2 300 0.5 2 0", {6, 9, 150000, 0, 240000, 136000, -90000, 2, 300000, 500, 2000, 0}},
      {"effect -1 18 0 1 -1 1", {9, -1, 18, 0, 1000, -1000, 1}},
      {"bonus_section 2 1", {26, 2, 1}},
      {"tempo 120 3", {28, 120, 3}},
      {"lyric_timeout 3 2.5", {34, 3, 2500}},
      {"music_start\nfinish", {25, 32}},
      {"  # a comment line\n\n\ttime 1 # after the instruction\r\nend\r\n", {1, 100000, 0}},
      {"singer_height 0 2147483.647", {29, 0, 2147483647}},
      {"singer_height 0 -2147483.648", {29, 0, -2147483647 - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(compile(c.text), c.words);
  }
}

TEST(PvScriptText, TheTableHasTheGameParameterCounts) {
  // The song-script form: opcode 26 with two parameters.
  std::set<std::string> names;
  for (int op = 0; op < koru2::discgen::kPvScriptOpcodeCount; ++op) {
    SCOPED_TRACE(op);
    EXPECT_EQ(kPvOpcodeTexts[op].params.size(), static_cast<size_t>(play::PvParamCount(op, true)));
    EXPECT_EQ(kPvOpcodeTexts[op].params.find_first_not_of("cmt"), std::string_view::npos);
    EXPECT_EQ(koru2::discgen::FindPvOpcode(kPvOpcodeTexts[op].name), op);
    names.insert(kPvOpcodeTexts[op].name);
  }
  EXPECT_EQ(names.size(), 49u);
  EXPECT_EQ(koru2::discgen::FindPvOpcode("Time"), -1);
}

TEST(PvScriptText, RefusesABadLineNamingFileLineAndReason) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"time 0\nsing 1", "t.pvs:2: unknown opcode \"sing\""},
      {"\n\nsinger_angle 0", "t.pvs:3: singer_angle takes 2 parameters, not 1"},
      {"end 0", "t.pvs:1: end takes 0 parameters, not 1"},
      {"tempo 120.5 3", "t.pvs:1: parameter 1 of tempo \"120.5\" is not a whole number"},
      {"time 1.2.3", "t.pvs:1: parameter 1 of time \"1.2.3\" is not a number"},
      {"time 1.", "t.pvs:1: parameter 1 of time \"1.\" is not a number"},
      {"time -", "t.pvs:1: parameter 1 of time \"-\" is not a number"},
      {"time 1e3", "t.pvs:1: parameter 1 of time \"1e3\" is not a number"},
      {"singer_angle 0 2147483.648", "t.pvs:1: parameter 2 of singer_angle \"2147483.648\" does not fit a 32-bit word"},
      {"lyric 2147483648", "t.pvs:1: parameter 1 of lyric \"2147483648\" does not fit a 32-bit word"},
      {"lyric 99999999999", "t.pvs:1: parameter 1 of lyric \"99999999999\" has too many digits"},
      {"time 0.0000000001", "t.pvs:1: parameter 1 of time \"0.0000000001\" has too many digits"},
      {"lyric 1234567890123456789012345",
       "t.pvs:1: parameter 1 of lyric \"1234567890123456789012345\" has too many digits"},
      {"time 0.1234567890123456789012345",
       "t.pvs:1: parameter 1 of time \"0.1234567890123456789012345\" has too many digits"},
      {"time 2\ntime 1.5", "t.pvs:2: time 1.5 is before the previous time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(compileError(c.text), c.message);
  }
}

TEST(PvScriptText, KeepsTheWordLimit) {
  // 15,112 two-word instructions and an end: 30,225 words exactly.
  std::string text;
  for (int i = 0; i < 15112; ++i) text += "lyric 1\n";
  EXPECT_EQ(compile(text + "end\n").size(), kPvScriptMaxWords);
  EXPECT_EQ(compileError(text + "lyric 1\n"), "t.pvs:15113: the script passes its 30225 words");
}

TEST(PvScriptText, BytesAreLittleEndianWords) {
  EXPECT_EQ(koru2::discgen::PvScriptBytes({1, -2, 0x01020304}),
            std::string("\x01\0\0\0\xfe\xff\xff\xff\x04\x03\x02\x01", 12));
}

// The script rows of contents.tsv with their compiled texts (a failure
// when a table or text does not read).
struct DiscScript {
  koru2::discgen::ContentRow row;
  std::vector<int32_t> words;
};
std::vector<DiscScript> discScripts() {
  std::string text, message;
  std::vector<koru2::discgen::ContentRow> rows;
  std::vector<DiscScript> scripts;
  if (!koru2::discgen::readHostFile(koru2SourcePath("data/contents.tsv").string(), text, message) ||
      !koru2::discgen::parseContentsTable(text, rows, message)) {
    ADD_FAILURE() << message;
    return scripts;
  }
  const std::map<std::string, std::string> reuse = koru2::discgen::readScriptReuse(koru2SourcePath("data").string());
  for (const koru2::discgen::ContentRow& row : rows) {
    // The staff roll's script and the room's files are not music-video scripts.
    if (row.archive != "script" || row.id == koru2::discgen::kStaffRollScriptId ||
        koru2::discgen::isRoomScriptId(row.id))
      continue;
    const std::string stem = row.name.substr(0, row.name.size() - 4);
    const auto reused = reuse.find(stem);
    const std::string source = "data/scripts/" + (reused != reuse.end() ? reused->second : stem) + ".pvs";
    DiscScript& script = scripts.emplace_back(DiscScript{row, {}});
    if (!koru2::discgen::readHostFile(koru2SourcePath(source).string(), text, message) ||
        !CompilePvScriptText(text, source, script.words, message))
      ADD_FAILURE() << message;
  }
  return scripts;
}

// Values the disc's songs may use, where a value outside silently does
// nothing: singers 0-1, note kinds, effect groups 1-3 (the song's own three
// groups 0-2; the fixed groups are the notes' hit effects) and handle slots
// 1-6, the song's two stage slots, the song camera
// "camera_01Shape", script motions 0-4 of the singer's set, expressions 0-21,
// mouth and eye shapes 0-8.
struct ParamRange {
  int32_t op, param, low, high;
  bool noneAllowed;  // -1 too
};
constexpr ParamRange kDiscRanges[] = {
    {2, 0, 0, 1, false},  {3, 0, 0, 1, false},  {4, 0, 0, 1, false},  {5, 0, 0, 1, false},   {6, 0, 0, 11, false},
    {6, 2, 0, 1, false},  {7, 0, 0, 1, false},  {7, 1, 0, 4, false},  {8, 0, 0, 1, false},   {8, 1, 0, 4, true},
    {9, 1, 1, 3, true},   {9, 5, 1, 6, true},   {10, 0, 1, 2, false}, {11, 0, 1, 6, false},  {13, 0, 0, 0, false},
    {13, 1, 1, 1, false}, {14, 0, 0, 2, false}, {15, 0, 0, 2, false}, {16, 0, 1, 2, false},  {16, 1, 0, 3, false},
    {17, 0, 1, 2, false}, {18, 0, 0, 1, false}, {19, 0, 0, 1, false}, {19, 2, 0, 8, true},   {20, 0, 0, 1, false},
    {21, 0, 0, 1, false}, {21, 1, 0, 8, false}, {22, 0, 0, 1, false}, {22, 1, 0, 21, false}, {23, 0, 0, 1, false},
    {26, 1, 1, 3, false}, {33, 0, 0, 1, false}, {46, 0, 0, 1, false}, {46, 1, 0, 2, false},
};

// The disc's scripts: every script row compiles, and each song script holds
// what a play needs.
TEST(PvScriptText, TheDiscScriptsAreCompleteSongs) {
  std::map<std::string, int> notesOf;
  for (const auto& [row, words] : discScripts()) {
    SCOPED_TRACE(row.name);
    // Song s's script of difficulty d is file 4 s + d: the song's script
    // base id plus the difficulty.
    int song = -1, difficulty = -1;
    ASSERT_EQ(std::sscanf(row.name.c_str(), "song%2d_d%1d.bin", &song, &difficulty), 2);
    EXPECT_EQ(row.id, 4 * song + difficulty);
    // Walk the words as the player does, gathering what the play needs.
    std::set<int32_t> kinds, ops;
    std::set<size_t> opcodeAt;
    int notes = 0, holds = 0, endMarkers = 0;
    bool afterHold = false, ends = false;
    int32_t lastTime = 0;
    // Each note's stay in the container (us): from its instruction to its
    // due time, plus a hold's length, plus the last judging window.
    std::vector<std::pair<int64_t, int>> stays;
    for (size_t at = 0; at < words.size();) {
      const int32_t op = words[at];
      ASSERT_GE(op, 0);
      ASSERT_LT(op, 49);
      ops.insert(op);
      opcodeAt.insert(at);
      const int32_t* p = &words[at + 1];
      if (op == 1) lastTime = p[0];
      for (const ParamRange& range : kDiscRanges) {
        if (range.op != op) continue;
        const int32_t value = p[range.param];
        EXPECT_TRUE((value >= range.low && value <= range.high) || (range.noneAllowed && value == -1))
            << "opcode " << op << " parameter " << range.param + 1 << " is " << value << " at " << lastTime;
      }
      if (op == 26) { EXPECT_EQ(p[0], row.id % 4) << "a bonus section of another difficulty"; }
      if (op == 6) {
        const int64_t added = int64_t{lastTime} * 10;
        stays.push_back({added, 1});
        stays.push_back({added + int64_t{p[9]} * 1000 + int64_t{p[1]} * 10 + 130000, -1});
        ++notes;
        kinds.insert(p[0]);
        // A hold is followed by its end marker, the very next note.
        EXPECT_EQ(p[2] == 1, afterHold) << "note at " << lastTime;
        if (p[2] == 1) ++endMarkers;
        afterHold = p[1] > 0;
        if (afterHold) {
          ++holds;
          EXPECT_GE(p[0], 8);
        }
      }
      if (op == 0) {
        ends = at + 1 == words.size();
        break;
      }
      at += 1 + kPvOpcodeTexts[op].params.size();
    }
    EXPECT_TRUE(ends) << "the script ends with its last word, opcode 0";
    // The container holds 15 notes: a chart that needs more loses notes.
    std::sort(stays.begin(), stays.end());
    int held = 0, most = 0;
    for (const auto& [time, change] : stays) most = std::max(most, held += change);
    EXPECT_LE(most, 15);
    // A seek finds the bonus state by scanning the words backwards for 26
    // followed by 1 or 3, opcode or not: only bonus instructions may match.
    for (size_t at = 0; at + 1 < words.size(); ++at) {
      if (words[at] == 26 && (words[at + 1] == 1 || words[at + 1] == 3)) {
        EXPECT_EQ(opcodeAt.count(at), 1u) << "word " << at << " reads as a bonus-section instruction";
      }
    }
    EXPECT_EQ(kinds.size(), 12u);
    EXPECT_GT(holds, 0);
    EXPECT_EQ(endMarkers, holds);
    EXPECT_GE(lastTime, 60 * 100000);
    EXPECT_LE(lastTime, 120 * 100000);
    // Tempo, lyrics, camera, stage, pictures, effects, faces, motions, bonus.
    for (int32_t op : {28, 24, 12, 13, 14, 10, 9, 11, 18, 19, 20, 21, 22, 23, 46, 7, 8, 26, 25, 32})
      EXPECT_EQ(ops.count(op), 1u) << "opcode " << op;
    notesOf[row.name] = notes;
  }
  // The 47 built-in songs, four difficulties each (songs 6 to 46 reuse the
  // charts of songs 0 to 5); harder ones with more notes.
  ASSERT_EQ(notesOf.size(), 47u * 4u);
  for (const char* song : {"song00", "song01", "song02", "song03", "song04", "song05"}) {
    SCOPED_TRACE(song);
    for (int d = 1; d < 4; ++d) {
      const std::string name = std::string(song) + "_d" + std::to_string(d) + ".bin";
      const std::string easier = std::string(song) + "_d" + std::to_string(d - 1) + ".bin";
      ASSERT_EQ(notesOf.count(name), 1u) << name;
      EXPECT_GT(notesOf[name], notesOf[easier]) << name;
    }
  }
}

// The disc's scripts, packed as the generator packs them, read back through
// the game's file loader into the script player.
TEST(PvScriptText, TheDiscScriptsLoadIntoTheScriptPlayer) {
  ASSERT_TRUE(startEngineCore());
  const std::vector<DiscScript> scripts = discScripts();
  discgen::KruArchiveWriter writer;
  for (const auto& [row, words] : scripts)
    ASSERT_TRUE(writer.add(static_cast<uint16_t>(row.id), row.name, koru2::discgen::PvScriptBytes(words)));
  io_test::DeviceSandbox devices;
  files_test::putDiscArchives(devices, writer.bytes());
  File::CKruFile& loader = GetKruFile();
  ASSERT_GE(loader.Init(), 0);
  GetGameData().Reset();
  GetGameData().SetPlayType(kPlaySong);
  for (const auto& [row, words] : scripts) {
    const int32_t id = row.id;
    SCOPED_TRACE(row.name);
    auto scene = std::make_unique<play::CPlayScene>();
    play::CPvScriptPlayer& player = scene->GetScriptPlayer();
    int32_t done = 0;
    for (int call = 0; call < 64 && !done; ++call) {
      done = player.Load(id, scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager(), false);
      loader.Update();
    }
    ASSERT_EQ(done, 1);
    ASSERT_TRUE(player.IsInitialized());
    EXPECT_TRUE(player.IsPlaying());
    const int32_t* loaded = player.GetScriptWords();
    EXPECT_TRUE(std::equal(words.begin(), words.end(), loaded));
    EXPECT_TRUE(std::all_of(loaded + words.size(), loaded + play::kPvScriptWords, [](int32_t w) { return w == 0; }));
    // The player counts the notes the text holds.
    int32_t expected = 0;
    for (size_t at = 0; at < words.size() && words[at] != 0; at += 1 + kPvOpcodeTexts[words[at]].params.size())
      expected += words[at] == 6;
    EXPECT_GT(expected, 0);
    EXPECT_EQ(player.CountNotes(false), expected);

    // Played at 30 frames a second, it opens and closes its bonus section,
    // shows lyrics and ends the play at its last time (playing from the
    // file's words to their end: nothing cuts it short).
    GetGameData().difficulty = id % 4;
    bool bonusOpened = false, bonusClosedAfter = false, lyricShown = false;
    int64_t now = 1000000000;
    for (int frame = 0; frame < 30 * 100 && player.IsPlaying(); ++frame, now += 33333333) {
      player.Update(now, 1.0f / 30);
      const bool inBonus = GetGameData().GetPlayVariant() == 1;
      bonusClosedAfter |= bonusOpened && !inBonus;
      bonusOpened |= inBonus;
      lyricShown |= scene->IsLyricShown();
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(bonusOpened && bonusClosedAfter);
    EXPECT_TRUE(lyricShown);
    EXPECT_TRUE(scene->IsSongEnded());
    // Finish runs in the first frame at the last time, the end in the next.
    const double end = words[words.size() - 3] * 1e-5;
    EXPECT_GE(player.GetCurrentTime(), end);
    EXPECT_LE(player.GetCurrentTime(), end + 2.0 / 30 + 1e-3);
  }
  GetGameData().Reset();
}

}  // namespace
