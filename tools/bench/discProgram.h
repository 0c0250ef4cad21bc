// The program as the frame benchmarks run it: headless on a disc generated
// from data/ into a temporary folder, started up to AppInit.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/sg/igSgLibrary.h"
#include "game/app/EngineStart.h"
#include "game/app/main/AppInit.h"
#include "game/app/main/AppRender.h"
#include "game/app/main/AppUpdate.h"
#include "game/app/main/CommandLine.h"
#include "game/app/main/FrameLoop.h"
#include "platform/ctrl/ctrl.h"
#include "platform/ge/ge.h"
#include "tools/discgen/KruDisc.h"

// Instruction counts: a run under callgrind started with --instr-atstart=no
// counts from the generated disc on (generating it under the instrumentation
// takes minutes, and is no part of a frame).
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORU2_BENCH_START_INSTRUMENTATION() CALLGRIND_START_INSTRUMENTATION
#else
#define KORU2_BENCH_START_INSTRUMENTATION() ((void)0)
#endif

// Generates the disc from `dataFolder`, then starts the host, the engine
// core, the game's pools and AppInit on it. False when a step fails (the
// generator's reason goes to the standard error, after `program`). The
// disc's host folder goes to `discRoot` when given; without `drawFrames`
// the display lists are run but the rasteriser draws no pixel.
inline bool startProgramOnGeneratedDisc(const char* program, const char* dataFolder, std::string* discRoot = nullptr,
                                        bool drawFrames = true) {
  char pattern[] = "/tmp/koru2-bench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (!folder) return false;
  CommandLine line;
  line.headless = true;
  line.frames = 1;
  line.discRoot = std::string(folder) + "/disc";
  line.drawCapturedOnly = !drawFrames;
  if (discRoot != nullptr) *discRoot = line.discRoot;
  line.memoryStickRoot = std::string(folder) + "/ms";
  std::filesystem::create_directories(line.memoryStickRoot);
  if (!startEngineCore()) return false;
  Gap::Sg::igSgLibraryInit();
  std::string message;
  if (!koru2::discgen::writeDisc(line.discRoot, dataFolder, message)) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return false;
  }
  KORU2_BENCH_START_INSTRUMENTATION();
  mapDeviceRoots(line);
  startHost(line);
  bindGamePools();
  return AppInit() == 1;
}

// One frame of the program, waited for until the software rasteriser has
// drawn it: the headless clock moves with the display's blanks, which the
// drawing waits for.
inline void runDrawnFrame() {
  AppUpdate();
  AppRender();
  sceGeDrawSync(0);
}

// One drawn frame with `buttons` held (PSP_CTRL_* bits).
inline void runDrawnFrameHolding(uint32_t buttons = 0) {
  platform::ctrl::setSample(buttons, PSP_CTRL_STICK_CENTRE, PSP_CTRL_STICK_CENTRE);
  runDrawnFrame();
}

// Runs drawn frames until `reached` holds, pressing `buttons` every other
// frame (a press is a change from up to down); false when it does not hold
// within `most` frames.
template <typename Reached>
bool runDrawnFramesUntil(Reached reached, int32_t most, uint32_t buttons = 0) {
  for (int32_t frame = 0; frame < most; ++frame) {
    if (reached()) return true;
    runDrawnFrameHolding(frame % 2 == 0 ? buttons : 0);
  }
  return reached();
}
