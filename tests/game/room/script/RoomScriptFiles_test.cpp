// The room's script files from data/room/ run by the script task against
// the recording room: each runs to its end, every command reaching the
// room (none skipped), no wait left negative; the start-up script's
// conditions make the event scripts written beside it the candidates.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "game/app/Random.h"
#include "game/room/support/CVRScriptSelection.h"
#include "tests/game/room/script/VRScriptFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruRoomScripts.h"
#include "tools/roomscript/RoomScriptText.h"

namespace LumisongRoom::test {
namespace {

constexpr int32_t kStartUpScript = 206;
// Every room script: the start-up script, the idle scripts, the events.
std::vector<int32_t> ScriptIds() {
  std::vector<int32_t> ids = {kStartUpScript};
  for (int32_t id = 216; id <= 234; ++id) ids.push_back(id);
  return ids;
}

std::string Source(int32_t id) {
  std::string text, message;
  EXPECT_TRUE(koru2::discgen::readHostFile(koru2SourcePath("data/" + koru2::discgen::roomScriptSourceName(id)).string(),
                                           text, message))
      << message;
  return text;
}

// Commands of the text that reach the room as one call each: all but the
// start block's marks, waits, yields and the conditions (which go to the
// selection).
int32_t RoomCalls(const std::string& text) {
  std::string bytes, message;
  EXPECT_TRUE(koru2::roomscript::AssembleRoomScript(text, "count", bytes, message)) << message;
  std::istringstream rows(koru2::roomscript::DisassembleRoomScript(bytes));
  const std::set<std::string> silent = {"start", "end-start", "wait", "yield", "condition", "rank-condition"};
  int32_t calls = 0;
  std::string row;
  while (std::getline(rows, row)) calls += silent.count(row.substr(0, row.find(' '))) ? 0 : 1;
  return calls;
}

class RoomScriptFiles : public VRScriptTest {
 protected:
  void SetUp() override {
    // The partner of a script without one is drawn from the program's
    // generator, as the program seeds it at start.
    GetRandom().Seed(67);
    std::map<int32_t, std::string> scripts;
    for (int32_t id : ScriptIds()) scripts[id] = Source(id);
    PutScripts(scripts);
  }
};

TEST_F(RoomScriptFiles, EachScriptRunsToItsEndWithEveryCommandReachingTheRoom) {
  for (int32_t id : ScriptIds()) {
    SCOPED_TRACE(id);
    room.Take();
    Start(id);
    ASSERT_GT(InitScript(), 0);
    int32_t frames = 0;
    if (id != kStartUpScript) {  // the start-up script only initialises
      for (; !script->IsFinished() && frames < 3000; ++frames) {
        Frame();
        ASSERT_GE(script->GetWait(), 0.0f);
      }
      EXPECT_TRUE(script->IsFinished()) << "after " << frames << " frames";
      // Long enough to be seen, short enough to leave room for the others.
      EXPECT_GT(frames, 30 * 5);
      EXPECT_LT(frames, 30 * 40);
    }
    EXPECT_TRUE(script->GetBuffer().IsAtEnd());
    std::vector<std::string> lines = room.Take();
    std::erase_if(lines, [](const std::string& line) { return line == "attach-loader" || line == "scale-characters"; });
    EXPECT_EQ(static_cast<int32_t>(lines.size()), RoomCalls(Source(id))) << "a command was skipped";
    script->Exit();
    room.Take();
  }
}

// Levels and ranks by singer; rank from the save's thresholds.
class TableAffinity final : public IVRAffinity {
 public:
  explicit TableAffinity(std::array<int32_t, 9> levels) : levels_(levels) {}
  int32_t GetLevel(int32_t singer) const override { return levels_[singer]; }
  int32_t GetRank(int32_t singer) const override { return levels_[singer] < 29 ? 0 : levels_[singer] < 79 ? 1 : 2; }

 private:
  std::array<int32_t, 9> levels_;
};

TEST_F(RoomScriptFiles, TheStartUpConditionsSelectTheEventScripts) {
  Start(kStartUpScript);
  ASSERT_GT(InitScript(), 0);
  std::set<int32_t> written;
  for (int32_t id : ScriptIds()) written.insert(id);
  struct Case {
    const char* name;
    std::array<int32_t, 9> levels;
    std::set<int32_t> events;
  };
  const Case cases[] = {
      {"a new game: a first visit", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {232}},
      {"close friends: a gift and a dance", {90, 50, 40, 35, 35, 35, 35, 35, 35}, {233, 234}},
      {"the room's singer alone at 30 or more: none", {60, 10, 10, 10, 10, 10, 10, 10, 10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableAffinity affinity(c.levels);
    CVRScriptSelection& selection = room.GetSelection();
    selection.CollectCandidates(0, affinity);
    EXPECT_EQ(selection.GetCandidateCount(), static_cast<int32_t>(c.events.size()));
    std::set<int32_t> events;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      selection.Seed(seed);
      const int32_t next = selection.ChooseNext(0, affinity);
      EXPECT_TRUE(written.count(next)) << "script " << next << " is not written";
      if (next >= kFirstEventScript) events.insert(next);
    }
    EXPECT_EQ(events, c.events);
  }
}

}  // namespace
}  // namespace LumisongRoom::test
