// How the whole program ends when asked from outside, on the generated disc:
// SIGTERM and SIGINT end it through its exit callback, headless and at a
// window alike, with status 128 + the signal (a headless run's WAV file is
// finished whole); a window whose display goes away (the X server ends)
// ends it the same way with status 1. At a window, a disc that cannot be
// read shows its message in the system's message dialog (over a black
// screen) until the dialog is closed or the program is ended. The window
// runs use a virtual X server (Xvfb, installed by scripts/deps.sh).
//
// Heavy (the disc's generation and runs of the whole program): it runs only
// in the optimised build with debug information.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/child_program.h"
#include "tests/whole_program.h"
#include "tests/xvfb_server.h"

namespace {

using koru2::testing::readFileBytes;

struct Signal {
  const char* name;
  int number;
};
const Signal kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};

uint32_t le32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

class Koru2EndingTest : public koru2::testing::WholeProgramTest {
 protected:
  // A run folder `name` with its memory stick; the program's arguments on
  // the disc, after `first`.
  std::vector<std::string> prepare(const std::string& name, std::vector<std::string> first,
                                   const std::string& onDisc = "") {
    const std::string runFolder = folder + "/" + name;
    std::filesystem::create_directories(runFolder + "/ms");
    first.insert(first.end(), {"--disc", onDisc.empty() ? disc : onDisc, "--ms", runFolder + "/ms"});
    return first;
  }
  std::string printed(const std::string& name) const {
    const std::vector<uint8_t> out = readFileBytes(folder + "/" + name + "/out.txt");
    return std::string(out.begin(), out.end());
  }
  // The window's arguments and environment on the X server `x`.
  static std::vector<std::string> windowEnvironment(const XvfbServer& x) {
    return {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  }
};

// One test, so that the disc is generated once.
TEST_F(Koru2EndingTest, ASignalOrTheDisplayGoingAwayEndsTheRunThroughItsExitCallback) {
  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    const std::string name = std::string("headless_") + signal.name;
    const std::string runFolder = folder + "/" + name;
    const auto args = prepare(name, {"--headless", "--frames", "100000", "--capture", "3", "--wav", "out.wav"});
    ChildProgram run;
    ASSERT_TRUE(run.start(KORU2_PROGRAM, args, runFolder, runFolder + "/out.txt"));
    ASSERT_TRUE(run.waitFor([&] { return std::filesystem::exists(runFolder + "/frame-000003.png"); })) << printed(name);
    run.signal(signal.number);
    EXPECT_EQ(run.end(), 128 + signal.number) << printed(name);
    // The exit callback's end finishes the sound file: its sizes are the
    // bytes it holds.
    const std::vector<uint8_t> wav = readFileBytes(runFolder + "/out.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(le32(wav, 4), wav.size() - 8) << "the RIFF size";
    EXPECT_EQ(le32(wav, 40), wav.size() - 44) << "the data size";
  }

  if (!XvfbServer::installed()) GTEST_SKIP() << "no virtual X server: " << XvfbServer::kProgram << " is missing";
  struct Ending {
    const char* name;
    int signal;  // 0: the X server ends
    int status;
    // The disc is an empty folder: the screen shows only the message dialog.
    bool noDisc;
  };
  const Ending endings[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM, false},
                            {"SIGINT", SIGINT, 128 + SIGINT, false},
                            {"display", 0, 1, false},
                            {"disc_dialog", SIGTERM, 128 + SIGTERM, true}};
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    const std::string name = std::string("window_") + ending.name;
    const std::string runFolder = folder + "/" + name;
    if (ending.noDisc) std::filesystem::create_directories(runFolder + "/empty_disc");
    const auto args = prepare(name, {"--frames", "100000"}, ending.noDisc ? runFolder + "/empty_disc" : "");
    XvfbServer x;
    ASSERT_TRUE(x.start(runFolder)) << "Xvfb did not start";
    ChildProgram run;
    ASSERT_TRUE(run.start(KORU2_PROGRAM, args, runFolder, runFolder + "/out.txt", windowEnvironment(x)));
    // The window shows the game's frames, or the dialog with the message.
    const char* message = ending.noDisc ? "koru2: the disc in" : "";
    ASSERT_TRUE(run.waitFor([&] { return printed(name).find(message) != std::string::npos && x.showsPicture(); }))
        << printed(name);
    if (ending.signal)
      run.signal(ending.signal);
    else
      x.stop();
    EXPECT_EQ(run.end(), ending.status) << printed(name);
    if (!ending.signal) {
      EXPECT_NE(printed(name).find("the window's display has gone"), std::string::npos) << printed(name);
    }
  }
}

}  // namespace
