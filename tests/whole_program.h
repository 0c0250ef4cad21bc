// Whole-program tests: a program of the build run headless on a copy of the
// disc generated from data/ (generated_disc.h), twice, each run in a folder
// of its own with a fresh memory stick; the frames captured after named
// vertical blanks are compared with reviewed goldens and between the two
// runs.
//
// A headless run must not depend on thread timing, so every run but a
// test's first one (run) and every run side by side (runSideBySide) runs
// with every core kept busy (BusyCores): its pictures, sound and saves must
// still match the goldens and the first run's.
//
// Heavy (two runs of a program): they run only in the optimised build with
// debug information.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/EngineStart.h"
#include "platform/ge/raster/frame_image.h"
#include "tests/generated_disc.h"
#include "tests/golden_image.h"
#include "tests/platform/net/wire_peer.h"
#include "tests/run_program.h"
#include "tests/test_paths.h"

namespace koru2::testing {

// A frame to capture: the picture shown after vertical blank `blank`, and
// its golden's file name.
struct GoldenFrame {
  unsigned int blank;
  const char* file;
};

inline std::vector<uint8_t> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// How many times `part` stands in `text` (overlapping ones counted): how
// often a run printed a line.
inline size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Writes `bytes` as the whole file at `path`; whether all were written.
inline bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// A pad-script press: `button` held from frame `frame` for `held` frames.
// A direction held for two frames or more repeats (the pad's first repeat
// delay is 0), so directions are pressed for one frame.
inline std::string padPress(unsigned int frame, const char* button, unsigned int held = 1) {
  return std::to_string(frame) + " +" + button + "\n" + std::to_string(frame + held) + " -" + button + "\n";
}

// The name the display gives the capture after `blank`.
inline std::string capturedFrameName(unsigned int blank) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06u.png", blank);
  return name;
}

class WholeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef KORU2_WHOLE_PROGRAM_TESTS
    GTEST_SKIP() << "the whole program runs only in the RelWithDebInfo build";
#endif
    char pattern[] = "/tmp/koru2-program-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
    ASSERT_TRUE(startEngineCore());
    Gap::Sg::igSgLibraryInit();
    std::string message;
    disc = folder + "/disc";
    ASSERT_TRUE(copyGeneratedDisc(disc, message)) << message;
  }
  void TearDown() override {
    busy.stop();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // The arguments of a headless run in folder `runFolder` (with its memory
  // stick in "ms" there) on the disc for `frames` frames, capturing
  // `goldens` (none: no capture).
  std::vector<std::string> headlessArguments(const std::string& runFolder, const char* frames,
                                             std::span<const GoldenFrame> goldens) const {
    std::filesystem::create_directories(runFolder + "/ms");
    std::string capture;
    for (const GoldenFrame& golden : goldens) capture += (capture.empty() ? "" : ",") + std::to_string(golden.blank);
    std::vector<std::string> args = {"--headless", "--frames", frames, "--disc", disc, "--ms", runFolder + "/ms"};
    if (!capture.empty()) args.insert(args.end(), {"--capture", capture});
    return args;
  }

  // Runs `program` headless on the disc in folder `name` for `frames`
  // frames, capturing `goldens`, with `extra` arguments; the run's folder.
  std::string run(const char* program, const std::string& name, const char* frames,
                  std::span<const GoldenFrame> goldens, const std::vector<std::string>& extra = {}) {
    const std::string runFolder = folder + "/" + name;
    std::vector<std::string> args = headlessArguments(runFolder, frames, goldens);
    args.insert(args.end(), extra.begin(), extra.end());
    if (ranOnce) busy.start();
    EXPECT_EQ(runProgram(program, args, runFolder), 0) << name;
    busy.stop();
    ranOnce = true;
    return runFolder;
  }

  // Each frame run `runFolder` captured matches its golden in `goldenFolder`
  // (a source path).
  static void expectGoldenFrames(const std::string& runFolder, const char* goldenFolder,
                                 std::span<const GoldenFrame> goldens) {
    const auto folderPath = koru2SourcePath(goldenFolder);
    for (const GoldenFrame& golden : goldens) {
      const std::string shot = runFolder + "/" + capturedFrameName(golden.blank);
      std::vector<uint8_t> rgb;
      int width = 0, height = 0;
      ASSERT_TRUE(platform::ge::readRgbPng(shot.c_str(), rgb, width, height)) << shot;
      EXPECT_TRUE(matchesGoldenRgb((folderPath / golden.file).string(), rgb, width, height))
          << runFolder << ": the frame after blank " << golden.blank;
    }
  }

  // Each captured frame of run `first` matches its golden in `goldenFolder`,
  // and run `second` captured the same file.
  static void expectReviewedFrames(const std::string& first, const std::string& second, const char* goldenFolder,
                                   std::span<const GoldenFrame> goldens) {
    expectGoldenFrames(first, goldenFolder, goldens);
    for (const GoldenFrame& golden : goldens) {
      const std::string shot = "/" + capturedFrameName(golden.blank);
      EXPECT_TRUE(readFileBytes(first + shot) == readFileBytes(second + shot)) << "the second run's " << shot;
    }
  }

  // The arguments that let a run draw only the frames just before those it
  // captures. Goldens are written by runs that draw every frame, so a check
  // that draws only its captured frames also shows that none of them
  // depends on a frame it skipped.
  static std::vector<std::string> drawCapturedOnlyArguments() {
    const char* update = std::getenv("KORU2_UPDATE_GOLDEN");
    if (update && *update == '1') return {};
    return {"--draw-captured-only"};
  }

  // A run for runSideBySide: the name of its folder, and its arguments
  // (those of headlessArguments and the run's own).
  struct ProgramRun {
    std::string name;
    std::vector<std::string> args;
  };

  // A run in folder `name` for `frames` frames, capturing `goldens`, with
  // the pad script `pad` and the utilities' answers `dialogs`.
  ProgramRun scriptedRun(const std::string& name, const char* frames, std::span<const GoldenFrame> goldens,
                         const std::string& pad, const char* dialogs) const {
    const std::string runFolder = folder + "/" + name;
    std::vector<std::string> args = headlessArguments(runFolder, frames, goldens);
    std::ofstream(runFolder + "/pad.txt") << pad;
    std::ofstream(runFolder + "/dialogs.txt") << dialogs;
    args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
    return {name, std::move(args)};
  }

  // Runs `program` once for each of `runs`, all at once with every core
  // kept busy, each in its folder with drawCapturedOnlyArguments added and
  // its printed output (standard output and errors) in "out.txt"; every run
  // ends well.
  void runSideBySide(const char* program, const std::vector<ProgramRun>& runs) {
    std::string script = "f=0;";
    for (const ProgramRun& run : runs) {
      std::string line = std::string("'") + program + "'";
      for (const std::string& arg : run.args) line += " '" + arg + "'";
      for (const std::string& arg : drawCapturedOnlyArguments()) line += " '" + arg + "'";
      script += " (cd '" + run.name + "' && exec " + line + " > out.txt 2>&1) & p_" + run.name + "=$!;";
    }
    for (const ProgramRun& run : runs) script += " wait $p_" + run.name + " || f=$((f+1));";
    busy.start();
    EXPECT_EQ(runProgram("/bin/sh", {"-c", script + " exit $f"}, folder), 0) << "runs that failed";
    busy.stop();
  }

  // The arguments that make a run console `console` (0 to 9) of `consoles`
  // run side by side on the ad-hoc link: a MAC address of its own
  // (02:4B:52:00:00:0N), the port base of this test (no other test's), and
  // lock-step links, so that what each console sees, and when, depends on
  // the frames alone and the runs repeat. Each run keeps its own memory
  // stick (headlessArguments).
  static std::vector<std::string> adhocArguments(int console, int consoles) {
    char mac[18];
    std::snprintf(mac, sizeof mac, "02:4B:52:00:00:%02X", console % 10);
    return {"--mac",
            mac,
            "--adhoc-port",
            std::to_string(testLinkPortBase(getpid())),
            "--adhoc-lockstep",
            std::to_string(consoles)};
  }

  // What run `name` of runSideBySide printed.
  std::string printed(const std::string& name) const {
    const std::vector<uint8_t> out = readFileBytes(folder + "/" + name + "/out.txt");
    return std::string(out.begin(), out.end());
  }

  std::string folder;
  std::string disc;
  // The load of the runs after the first.
  BusyCores busy;
  bool ranOnce = false;
};

}  // namespace koru2::testing
