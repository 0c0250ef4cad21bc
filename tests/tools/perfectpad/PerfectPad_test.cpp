// The perfect-play pad writer: where each kind of note puts its presses,
// the script walk's rules (flight, end markers, stops), colliding presses,
// and the disc's own charts as pad scripts the controller reads.
#include "tools/perfectpad/PerfectPad.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/PvScript.h"
#include "platform/ctrl/padScript.h"
#include "tests/test_paths.h"
#include "tools/discgen/PvScriptText.h"

namespace koru2::perfectpad {
namespace {

std::vector<int32_t> Compile(const std::string& text) {
  std::vector<int32_t> words;
  std::string message;
  EXPECT_TRUE(discgen::CompilePvScriptText(text, "test.pvs", words, message)) << message;
  return words;
}

// The plan as its pad-script lines, without the header.
std::string Changes(const std::string& script, PadTiming timing = {}) {
  const std::vector<int32_t> words = Compile(script);
  const std::string text = PadPlanText(PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), timing));
  return text.substr(text.find('\n') + 1);
}

// A note line: kind, hold length (s), end-marker flag, fly time (s).
std::string Note(int kind, double hold, int endMarker, double fly) {
  std::ostringstream line;
  line << "note " << kind << " " << hold << " " << endMarker << " 240 136 0 0 200 0 " << fly << " 0\n";
  return line.str();
}

TEST(PerfectPadTest, PressesEachKindOfNoteAtTheFrameNearestItsDueTime) {
  struct Case {
    const char* what;
    std::string script;
    PadTiming timing;
    const char* changes;
  };
  const Case cases[] = {
      {"single: due 1 + 0.5 s, 45 frames after the clock's start",
       "time 1\n" + Note(1, 0, 0, 0.5),
       {10, 1.0f / 30},
       "55 +CIRCLE\n56 -CIRCLE\n"},
      {"double: face and direction together",
       "time 1\n" + Note(6, 0, 0, 1),
       {0, 1.0f / 30},
       "60 +CROSS\n60 +DOWN\n61 -CROSS\n61 -DOWN\n"},
      {"hold: let go at due + hold length, the end marker takes no press",
       "time 1\n" + Note(11, 0.5, 0, 1) + "time 1.5\n" + Note(11, 0, 1, 1) + Note(3, 0, 0, 1),
       {0, 1.0f / 30},
       "60 +SQUARE\n75 -SQUARE\n"},
      {"the end-marker run stops at the next time",
       "time 1\n" + Note(2, 0, 1, 1) + "time 2\n" + Note(2, 0, 0, 1),
       {0, 1.0f / 30},
       "90 +CROSS\n91 -CROSS\n"},
      {"nearest frame: 1.02 s at 1/30 s is frame 31, not 30",
       "time 0.02\n" + Note(0, 0, 0, 1),
       {0, 1.0f / 30},
       "31 +TRIANGLE\n32 -TRIANGLE\n"},
      {"the tempo's flight holds for a note without its own",
       "time 0\ntempo 120 3\n" + Note(0, 0, 0, 0),
       {0, 0.1f},
       "20 +TRIANGLE\n21 -TRIANGLE\n"},
      {"a note of no kind neither sets the flight nor takes a press",
       "time 0\n" + Note(-1, 0, 0, 3) + Note(0, 0, 0, 0),
       {0, 0.1f},
       "10 +TRIANGLE\n11 -TRIANGLE\n"},
      {"nothing after the finish",
       "time 0\n" + Note(0, 0, 0, 1) + "finish\n" + Note(1, 0, 0, 1),
       {0, 0.5f},
       "2 +TRIANGLE\n3 -TRIANGLE\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Changes(c.script, c.timing), c.changes) << c.what;
}

// By default the plan keeps koru2's headless frame (two blanks of 16,683
// us), not 1/30 s: at 1/30 s a note due 70 s in would be pressed two frames
// (67 ms) late, judged FAIR.
TEST(PerfectPadTest, DefaultsToKoru2sHeadlessFrame) {
  EXPECT_FLOAT_EQ(PadTiming{}.frameSeconds, 0.033366f);
  // Due at 69 + 1 s: 70 / 0.033366 = 2097.9 frames.
  EXPECT_EQ(Changes("time 69\n" + Note(0, 0, 0, 1)), "2098 +TRIANGLE\n2099 -TRIANGLE\n");
}

TEST(PerfectPadTest, PressesThatCollideMoveToTheFirstFrameTheyCanTake) {
  // Two notes due together: the judge takes one a frame. A note right after
  // a press of its own button waits for the release.
  const std::vector<int32_t> words =
      Compile("time 1\n" + Note(0, 0, 0, 1) + Note(1, 0, 0, 1) + "time 1.034\n" + Note(1, 0, 0, 1));
  const PadPlan plan = PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), {0, 1.0f / 30});
  EXPECT_EQ(plan.pressedNotes, 3);
  EXPECT_EQ(plan.movedNotes, 2);
  const std::string text = PadPlanText(plan);
  EXPECT_NE(text.find("2 off their nearest frame"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "60 +TRIANGLE\n61 -TRIANGLE\n61 +CIRCLE\n62 -CIRCLE\n63 +CIRCLE\n64 -CIRCLE\n");
}

TEST(PerfectPadTest, StopsWhereTheWordsEndOrAWordIsNoInstruction) {
  std::vector<int32_t> words = Compile("time 0\n" + Note(0, 0, 0, 1) + Note(1, 0, 0, 1));
  // The second note's parameters cut short.
  EXPECT_EQ(PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()) - 1, {}).pressedNotes, 1);
  words[2 + 12] = 99;  // the second note's opcode
  EXPECT_EQ(PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), {}).pressedNotes, 1);
  EXPECT_EQ(PlanPerfectPad(words.data(), 0, {}).changes.size(), 0u);
}

// Every chart on the disc plays perfectly at koru2's frame: no press has to
// move, the text is a pad script the controller reads, and every note but
// the end markers is pressed (the note count includes the end markers).
TEST(PerfectPadTest, TheDiscChartsArePlayablePerfectly) {
  for (int song : {0, 1, 2, 3, 4, 5}) {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      char name[32];
      std::snprintf(name, sizeof(name), "song%02d_d%d.pvs", song, difficulty);
      std::ifstream file(koru2SourcePath("data/scripts") / name);
      std::stringstream text;
      text << file.rdbuf();
      const std::vector<int32_t> words = Compile(text.str());
      PadTiming timing;
      timing.clockStartFrame = 100;
      const PadPlan plan = PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), timing);
      EXPECT_EQ(plan.movedNotes, 0) << name;
      int32_t endMarkers = 0;
      bool inMarkers = false;
      std::istringstream lines(text.str());
      for (std::string line; std::getline(lines, line);)
        if (line.rfind("time", 0) == 0 || line.rfind("note ", 0) == 0) {
          std::istringstream fields(line);
          std::string op, kind, hold, marker;
          fields >> op >> kind >> hold >> marker;
          if (op == "time") inMarkers = false;
          if (op == "note" && marker == "1") inMarkers = true;
          if (op == "note" && inMarkers) ++endMarkers;
        }
      EXPECT_GT(plan.pressedNotes, 0) << name;
      EXPECT_EQ(plan.pressedNotes + endMarkers, play::CountPvNotes(words.data(), static_cast<int32_t>(words.size())))
          << name;
      platform::ctrl::PadScript script;
      std::string error;
      EXPECT_TRUE(platform::ctrl::parsePadScript(PadPlanText(plan), script, error)) << name << ": " << error;
      EXPECT_EQ(script.size(), plan.changes.size()) << name;
    }
  }
}

}  // namespace
}  // namespace koru2::perfectpad
