// The disc's charts: the table's reader, the generated charts' files as the
// chart writer makes them, and what every chart must be to play by ear
// (tempo, length, notes on the beats of its backing track, density rising
// with the difficulty, holds, doubles, bonus section, lyrics, motion and
// camera cuts).
//   KORU2_UPDATE_CHARTS=1 discgen_tests --gtest_filter='KruSongCharts*'
// rewrites the generated charts' files from their rows.
#include "tools/discgen/KruSongCharts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "game/play/PvScript.h"
#include "tests/test_paths.h"
#include "tools/discgen/PvChartWriter.h"
#include "tools/discgen/PvScriptText.h"

namespace koru2::discgen {
namespace {

// The column line each table in these tests begins with; the rows under test are appended to it.
const std::string kHeader = "chart\tmusic\ttitle\tbpm\tmeter\tbeats\tsingers\tsource\n";

// Read in binary so that line ends are compared as they are stored. A file that cannot be opened
// gives an empty string, which then fails the caller's comparison or compile.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<SongChart> discCharts() {
  std::vector<SongChart> charts;
  std::string message;
  EXPECT_TRUE(readSongCharts(koru2SourcePath("data").string(), charts, message)) << message;
  return charts;
}

// Chart song07 at difficulty 2 is data/scripts/song07_d2.pvs.
std::filesystem::path scriptPath(const SongChart& chart, int difficulty) {
  return koru2SourcePath("data/scripts") / (chart.name + "_d" + std::to_string(difficulty) + ".pvs");
}

// The good row has a comment line before it, which must not become a chart. Its 120 beats at 92
// beats a minute last 120 * 60 / 92, about 78.26 seconds.
TEST(KruSongCharts, TableRowsAreReadOrRefusedWithTheirLine) {
  std::vector<SongChart> charts;
  std::string message;
  ASSERT_TRUE(parseSongCharts(kHeader + "# a comment\nsong07\t7\tA Title\t92\t3\t120\t2\tgenerated\n", charts, message))
      << message;
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0].name, "song07");
  EXPECT_EQ(charts[0].music, 7);
  EXPECT_EQ(charts[0].title, "A Title");
  EXPECT_EQ(charts[0].bpm, 92);
  EXPECT_EQ(charts[0].meter, 3);
  EXPECT_EQ(charts[0].beats, 120);
  EXPECT_EQ(charts[0].singers, 2);
  EXPECT_FALSE(charts[0].written);
  EXPECT_NEAR(charts[0].Seconds(), 120 * 60.0 / 92, 1e-9);

  const char* bad[] = {
      "song07\t7\tA Title\t92\t5\t120\t1\twritten\n",                                  // meter
      "song07\t7\tA Title\t30\t4\t120\t1\twritten\n",                                  // tempo
      "song07\t7\tA Title\t92\t4\t0\t1\twritten\n",                                    // length
      "song07\t7\tA Title\t92\t4\t120\t3\twritten\n",                                  // singers
      "song07\t7\tA Title\t92\t4\t120\t1\tcopied\n",                                   // source
      "song07\t7\t\t92\t4\t120\t1\twritten\n",                                         // title
      "song07\tx\tA Title\t92\t4\t120\t1\twritten\n",                                  // music
      "song07\t7\tA Title\t92\t4\t120\n",                                              // columns
      "song07\t7\tA\t92\t4\t120\t1\twritten\nsong07\t8\tB\t92\t4\t120\t1\twritten\n",  // the chart twice
  };
  // Each refused table breaks the rule named beside it. The last one has two rows that are valid
  // alone and give different music, so only the repeated chart name can be the reason.
  for (const char* rows : bad) {
    EXPECT_FALSE(parseSongCharts(kHeader + rows, charts, message)) << rows;
    EXPECT_NE(message.find("line "), std::string::npos) << message;
  }
}

// Several songs may share one chart: 0, 22 and 46 all play song00. The loop at the end makes sure
// that none of the songs 0 to 46 is left without a chart.
TEST(KruSongCharts, SongsPlayTheChartReuseNames) {
  const std::vector<SongChart> charts = discCharts();
  const std::string data = koru2SourcePath("data").string();
  const struct {
    int song;
    const char* chart;
  } cases[] = {{0, "song00"}, {3, "song03"}, {5, "song05"}, {22, "song00"}, {23, "song01"}, {46, "song00"}};
  for (const auto& c : cases) {
    const SongChart* chart = chartOfSong(charts, data, c.song);
    ASSERT_NE(chart, nullptr) << c.song;
    EXPECT_EQ(chart->name, c.chart) << c.song;
  }
  // Every built-in song plays a chart of the table.
  for (int song = 0; song < 47; ++song) EXPECT_NE(chartOfSong(charts, data, song), nullptr) << song;
}

TEST(KruSongCharts, GeneratedChartFilesAreTheWritersOutput) {
  // Only the variable's presence counts, so setting it to 0 or to nothing also turns rewriting on.
  const bool update = std::getenv("KORU2_UPDATE_CHARTS") != nullptr;
  int generated = 0;
  for (const SongChart& chart : discCharts()) {
    // Charts marked as written are left alone, so an update run does not overwrite their files.
    if (chart.written) continue;
    ++generated;
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      const std::string text = WriteChartScript(chart, difficulty);
      const std::filesystem::path path = scriptPath(chart, difficulty);
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file. The comparison on the next line then reads back the new contents.
      if (update) std::ofstream(path, std::ios::binary) << text;
      EXPECT_EQ(readFile(path), text) << path << " is not the writer's output: KORU2_UPDATE_CHARTS=1 rewrites it";
    }
  }
  // Without a generated chart in the table the loop would compare nothing and still pass.
  EXPECT_GT(generated, 0);
}

// What the player needs of a chart, as its compiled script tells it.
struct ScriptFacts {
  // Zero means that no tempo has been seen yet; readScript relies on this to recognise the first
  // one.
  int tempo = 0;       // the first tempo instruction's
  // Stays at -1 when the script has no finish instruction, which then fails the comparison with
  // the chart's length.
  double finish = -1;  // the finish instruction's time
  int notes = 0;       // note instructions that take a press
  int holds = 0, doubles = 0;
  std::vector<double> due;  // the pressed notes' due times
  std::set<int> ops;
  bool bonusOpened = false, bonusClosed = false;
};

// Steps through the instructions, keeping a clock and the current flight time, the seconds from a
// note's instruction to the moment it is due. A note issued at 10 s with a flight of 2 s is due at
// 12 s.
ScriptFacts readScript(const std::vector<int32_t>& words, int difficulty) {
  ScriptFacts facts;
  double time = 0.0, fly = 1.0;
  bool endMarkers = false;
  for (size_t at = 0; at < words.size();) {
    const int32_t op = words[at];
    const int32_t* p = words.data() + at + 1;
    facts.ops.insert(op);
    if (op == play::kOpTime) {
      // Script time is in units of 10 microseconds, so 1000000 is 10 s. Moving the clock also ends
      // the run of notes left out as end markers.
      time = p[0] * 1e-5;
      endMarkers = false;
    } else if (op == play::kOpTempo && facts.tempo == 0) {
      facts.tempo = p[0];
      // The flight lasts p[1] + 1 beats: at tempo 120 with p[1] = 3 that is 0.5 * 4 = 2 s. Later
      // tempo instructions change the flight in the same way but leave the recorded tempo alone.
      fly = 60.0 / p[0] * (p[1] + 1);
    } else if (op == play::kOpTempo && p[0] > 0) {
      fly = 60.0 / p[0] * (p[1] + 1);
    } else if (op == play::kOpFinish) {
      facts.finish = time;
    } else if (op == play::kOpBonusSection && p[0] == difficulty) {
      // Once seen, an opening (1) or closing (3) stays recorded. Sections for other difficulties
      // are not looked at.
      facts.bonusOpened = facts.bonusOpened || p[1] == 1;
      facts.bonusClosed = facts.bonusClosed || p[1] == 3;
    } else if (op == play::kOpNote) {
      // A positive value is the flight time in milliseconds, 1500 being 1.5 s. It replaces the one
      // from the tempo and stays in force for later notes until something sets it again.
      if (p[9] > 0) fly = p[9] * 1e-3;
      // This note and those after it at the same script time take no press, so they are kept out
      // of the counts and due times.
      if (p[2] == 1) endMarkers = true;
      if (!endMarkers) {
        ++facts.notes;
        // Note kinds from 8 up are holds and 4 to 7 are doubles; lower kinds count only towards
        // the total.
        facts.holds += p[0] >= 8 ? 1 : 0;
        facts.doubles += p[0] >= 4 && p[0] < 8 ? 1 : 0;
        facts.due.push_back(time + fly);
      }
    }
    // Leaves before stepping on, so words after the end instruction are not read as instructions.
    if (op == play::kOpEnd) break;
    // One word for the opcode plus its parameters. A wrong parameter count would make the next
    // opcode be read from the middle of an instruction.
    at += 1 + static_cast<size_t>(play::PvParamCount(op, true));
  }
  return facts;
}

TEST(KruSongCharts, EveryChartPlaysByEarOnItsBackingTracksBeats) {
  const std::vector<SongChart> charts = discCharts();
  ASSERT_GE(charts.size(), 6u);
  int slowest = 1000, fastest = 0, threeFour = 0;
  std::set<int> music;
  for (const SongChart& chart : charts) {
    SCOPED_TRACE(chart.name);
    // The starting values of 1000 and 0 lie outside the tempos expected, so the first chart
    // replaces both.
    slowest = std::min(slowest, chart.bpm);
    fastest = std::max(fastest, chart.bpm);
    threeFour += chart.meter == 3 ? 1 : 0;
    EXPECT_GE(chart.Seconds(), 60.0);
    EXPECT_LE(chart.Seconds(), 120.0);
    // No two charts may name the same music.
    EXPECT_TRUE(music.insert(chart.music).second);
    int previousNotes = 0;
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      SCOPED_TRACE(difficulty);
      const std::filesystem::path path = scriptPath(chart, difficulty);
      std::vector<int32_t> words;
      std::string message;
      // Stops the test if the text does not compile, so that readScript does not walk an
      // incomplete list of words.
      ASSERT_TRUE(CompilePvScriptText(readFile(path), path.filename().string(), words, message)) << message;
      const ScriptFacts facts = readScript(words, difficulty);
      EXPECT_EQ(facts.tempo, chart.bpm);
      EXPECT_NEAR(facts.finish, chart.Seconds(), 1e-4);
      // Strictly more than the difficulty below. The count starts at 0 for each chart, so the
      // easiest difficulty needs at least one note.
      EXPECT_GT(facts.notes, previousNotes) << "the notes grow denser with the difficulty";
      previousNotes = facts.notes;
      // Every note is due on a beat or a half beat of the backing track.
      const double halfBeat = 30.0 / chart.bpm;
      for (double due : facts.due) {
        // The distance in seconds to the nearest half beat. At 120 beats a minute a half beat is
        // 0.25 s; a note due at 12.001 s is 48.004 half beats in, so it is 0.004 * 0.25 = 0.001 s
        // off and passes.
        const double offBeat = std::fabs(due / halfBeat - std::round(due / halfBeat)) * halfBeat;
        EXPECT_LT(offBeat, 0.002) << "a note due at " << due << " s";
        EXPECT_LT(due, chart.Seconds());
      }
      // The easiest difficulty may do without holds and doubles.
      if (difficulty >= 1) {
        EXPECT_GT(facts.holds, 0);
        EXPECT_GT(facts.doubles, 0);
      }
      EXPECT_TRUE(facts.bonusOpened && facts.bonusClosed);
      // The opcodes are kept in a set, so a count of 1 means that the instruction occurs at least
      // once, not exactly once.
      for (int32_t op : {play::kOpLyric, play::kOpSingerMotion, play::kOpExpression, play::kOpCameraAnimation,
                         play::kOpFixedCamera, play::kOpPictureFadeIn, play::kOpMusicStart})
        EXPECT_EQ(facts.ops.count(op), 1u) << "opcode " << op;
    }
  }
  // The charts as a group have to spread in tempo and metre: one at 95 or slower, one at 175 or
  // faster, and one with three beats to the bar.
  EXPECT_LE(slowest, 95);
  EXPECT_GE(fastest, 175);
  EXPECT_GE(threeFour, 1);
}

}  // namespace
}  // namespace koru2::discgen
