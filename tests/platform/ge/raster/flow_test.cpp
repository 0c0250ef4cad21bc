/*
 * Runs small hand-written command lists through the executor and checks how control moves through
 * them: jumps, nested calls, stalls, faults, drawing switched off, and the text trace. Signal
 * words serve as markers: the callbacks append them to a Calls log, which then shows the path
 * taken, and markers 97 to 99 sit where a correct jump skips them.
 */
#include <gtest/gtest.h>

#include "tests/platform/ge/raster/raster_test_support.h"

namespace platform::ge::testing {
namespace {

struct Calls {
  std::vector<std::string> seen;
};
// `user` must point to the Calls given in ListHooks. The argument is logged in decimal, so 0x1234
// reads "finish 4660".
void onFinish(void* user, int argument) {
  static_cast<Calls*>(user)->seen.push_back("finish " + std::to_string(argument));
}
void onSignal(void* user, int argument) {
  static_cast<Calls*>(user)->seen.push_back("signal " + std::to_string(argument));
}

TEST(GeFlow, RunsNestedCallsWithBaseAndStopsAtTheStallAddress) {
  GeBench ge;
  Calls calls;
  ListHooks hooks{&onFinish, &onSignal, &calls};
  uint32_t start = ge.here();
  ge.emit(0x10, 0x080000);  // base: high address bits 0x08
  ge.emit(0x0E, 1);
  // The targets are not placed yet, so these words go out with argument 0 and pointAt fills in
  // their low 24 bits below; the base supplies the top 0x08.
  uint32_t callWord = ge.emitHere(0x0A);
  uint32_t jumpWord = ge.emitHere(0x08);
  ge.emit(0x0E, 99);
  uint32_t after = ge.emitHere(0x0E, 4);
  uint32_t stallWord = ge.emitHere(0x0F, 0x1234);
  ge.emit(0x0C, 0);
  uint32_t sub = ge.emitHere(0x0E, 2);
  uint32_t innerCall = ge.emitHere(0x0A);
  ge.emit(0x0B, 0);
  uint32_t inner = ge.emitHere(0x0E, 3);
  ge.emit(0x0B, 0);
  ge.pointAt(callWord, sub);
  ge.pointAt(innerCall, inner);
  ge.pointAt(jumpWord, after);

  ge.executor.begin(start | 0x40000000u);  // the uncached view reads the same words
  ListResult stalled = ge.executor.run(stallWord, hooks);
  EXPECT_EQ(stalled.outcome, ListOutcome::kStalled);
  EXPECT_EQ(stalled.address, stallWord);
  // Resumes at the stall word without a new begin. The end address lies past FINISH and END, hence
  // stallWord + 8.
  ListResult ended = ge.executor.run(0, hooks);
  EXPECT_EQ(ended.outcome, ListOutcome::kEnded);
  EXPECT_EQ(ended.address, stallWord + 8);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"signal 1", "signal 2", "signal 3", "signal 4", "finish 4660"}));
}

TEST(GeFlow, OffsetAndOriginMoveRelativeTargets) {
  GeBench ge;
  Calls calls;
  ListHooks hooks{&onFinish, &onSignal, &calls};
  uint32_t start = ge.here();
  ge.emit(0x10, 0);
  uint32_t origin = ge.emitHere(0x14);  // offset = this word's address
  ge.emit(0x08, 16);                    // to origin + 16
  ge.emit(0x0E, 99);
  ge.emit(0x0E, 98);
  ge.emit(0x0E, 1);  // origin + 16
  ge.emit(0x13, kMainBase >> 8);
  // here() is read before the word is written, so it is the jump's own address and + 8 skips one
  // marker. With the offset at kMainBase the argument is the distance from there: 0x24 for the
  // jump at 0x0880001C.
  uint32_t jump = ge.emitHere(0x08, ge.here() + 8 - kMainBase);
  ge.emit(0x0E, 97);
  ge.emit(0x0E, 2);
  ge.emit(0x0F, 0);
  ge.emit(0x0C, 0);
  ASSERT_EQ(origin + 16, jump - 8);
  ge.executor.begin(start);
  ListResult ended = ge.executor.run(0, hooks);
  EXPECT_EQ(ended.outcome, ListOutcome::kEnded);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"signal 1", "signal 2", "finish 0"}));
}

TEST(GeFlow, FaultsOnBadAddressesDeepCallsAndRunaways) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;  // after a base word of 0x08
  };
  // Its low 24 bits, 0x800004, join base 0x08 to give 0x08800004, so a call or jump placed there
  // targets itself.
  uint32_t self = kMainBase + 4;  // the second word
  std::vector<Case> cases = {
      {"jump out of memory", {0x10000000u, 0x08000000u}},
      {"return without call", {0x0B000000u}},
      {"calls nested too deep", {0x0A000000u | (self & 0xFFFFFF)}},
      {"runaway loop", {0x08000000u | (self & 0xFFFFFF)}},
      {"list runs off the end of memory", {0x08000000u | 0xFFFFFC}},
  };
  for (const Case& c : cases) {
    GeBench ge;
    ge.executor.setQuiet(true);
    ge.executor.setWorkLimit(100000);
    ge.emit(0x10, 0x080000);
    for (uint32_t w : c.words) ge.emit(w);
    ge.emit(0x0C, 0);
    ge.executor.begin(kMainBase);
    ListResult result = ge.executor.run(0, {});
    EXPECT_EQ(result.outcome, ListOutcome::kFaulted) << c.name;
    // A faulted list stays stopped until a new one begins.
    EXPECT_EQ(ge.executor.run(0, {}).outcome, ListOutcome::kFaulted) << c.name;
  }
}

// With drawing off a list runs whole (signals, the vertex address moving on
// past its primitives) but leaves the pixels as they were.
TEST(GeFlow, WithDrawingOffPrimitivesMoveOnButCoverNoPixels) {
  GeBench ge;
  Calls calls;
  ListHooks hooks{&onFinish, &onSignal, &calls};
  ge.startScreen(0xFF000000);
  // The clear has to run while drawing is still on; left in the next list, it would run with
  // drawing off.
  ge.runList();
  using V = GeBench::ThroughVertex;
  const std::vector<V> sprites = {{0, 0, 0xFF0000FF, 10, 10, 0, 0},
                                  {0, 0, 0xFF0000FF, 60, 60, 0, 0},
                                  {0, 0, 0xFF00FF00, 100, 10, 0, 0},
                                  {0, 0, 0xFF00FF00, 150, 60, 0, 0}};
  ge.executor.setDrawing(false);
  ge.emit(0x12, GeBench::kThroughType);
  ge.emitAddress(0x01, ge.data(sprites));
  ge.emit(0x04, 6u << 16 | 2);  // the first sprite
  ge.emit(0x0E, 7);
  EXPECT_EQ(ge.runList(hooks).outcome, ListOutcome::kEnded);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"signal 7", "finish 0"}));
  EXPECT_EQ(ge.pixel(20, 20), 0xFF000000u);

  ge.executor.setDrawing(true);
  // No vertex address is set again: had the skipped primitive not moved it on, this would draw the
  // first sprite and turn pixel (20, 20) red.
  ge.emit(0x04, 6u << 16 | 2);  // the next two vertices: the second sprite
  ge.runList();
  EXPECT_EQ(ge.pixel(20, 20), 0xFF000000u);
  EXPECT_EQ(ge.pixel(120, 20), 0xFF00FF00u);
}

TEST(GeFlow, TraceNamesEveryWord) {
  GeBench ge;
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  ge.executor.setTrace(out);
  ge.emit(0x10, 0x080000);
  ge.emitFloat(0x42, 240.0f);
  ge.emit(0x04, 0x030000);
  ge.runList();
  // Closing comes before reading, because open_memstream only settles text and size on a flush or
  // close; the buffer is then the caller's to free.
  std::fclose(out);
  std::string trace(text, size);
  std::free(text);
  EXPECT_NE(trace.find("08800000: BASE"), std::string::npos) << trace;
  // 240.0f is 0x43700000, and the word carries its top 24 bits, 437000.
  EXPECT_NE(trace.find("XSCALE     437000 = 240"), std::string::npos) << trace;
  EXPECT_NE(trace.find("PRIM       030000 type 3 count 0"), std::string::npos) << trace;
  EXPECT_NE(trace.find("FINISH"), std::string::npos) << trace;
  EXPECT_NE(trace.find("END"), std::string::npos) << trace;
}

}  // namespace
}  // namespace platform::ge::testing
