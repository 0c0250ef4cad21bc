// The glyph cache's worth: a frame of 31 text lines found in the cache
// against the same lines rendered into it (every entry cleared first), over
// a tiny font disc read through the file loader. Ends with the ratio of the
// two frame times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CFontRenderer.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/game/ui/CFontRendererDisc.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/bench/ratioReporter.h"

namespace {

constexpr int kLines = 31;

std::vector<std::string> FrameLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    std::string line = "Ab1 !\\a\x88\x9F";
    for (int j = 0; j <= i % 7; ++j) line += "bA1 ";
    line += std::to_string(i);
    lines.push_back(line);
  }
  return lines;
}

void DrawFrame(ui::CFontRenderer& font, const std::vector<std::string>& lines) {
  for (int i = 0; i < kLines; ++i) font.DrawString(lines[i].c_str(), i, i % 2);
  // Runs once after all the lines of a frame, inside the timed part of both benchmarks, so its
  // cost is in both times.
  font.ReleaseCacheEntries();
}

void BM_CachedLines(benchmark::State& state) {
  ui::CFontRenderer& font = ui::GetFontRenderer();
  const std::vector<std::string> lines = FrameLines();
  // An untimed frame fills the cache first; without it the first timed frame would also pay for
  // rendering the glyphs.
  DrawFrame(font, lines);
  for (auto _ : state) DrawFrame(font, lines);
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_RenderedLines(benchmark::State& state) {
  ui::CFontRenderer& font = ui::GetFontRenderer();
  const std::vector<std::string> lines = FrameLines();
  for (auto _ : state) {
    // The clearing is timed too, so the ratio compares clearing plus rendering with look-ups
    // alone.
    font.ClearCache();
    DrawFrame(font, lines);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_CachedLines);
BENCHMARK(BM_RenderedLines);

}  // namespace

int main(int argc, char** argv) {
  Gap::Math::testing::igStartMathTestCore(kDefaultSettingsText);
  Gap::Gfx::igRegisterGfxLibraries();
  Gap::Gfx::igPSPVisualContext* context = newBenchScreenContext();
  io_test::DeviceSandbox devices;
  const std::string archive = ui_test::FontArchive(devices);
  // All three archive names get the same font archive, in place before the loader's Init.
  for (const char* file :
       {"disc0/PSP_GAME/USRDIR/media/afs/Koru2Data.cpk", "disc0/PSP_GAME/USRDIR/media/afs/Koru2Script.cpk",
        "disc0/PSP_GAME/USRDIR/media/afs/Koru2Sound.cpk"}) {
    devices.put(file, archive);
  }
  File::CKruFile* loader = File::CKruFile::GetInstance();
  if (loader->Init() != 1) return 1;
  int calls = 0;
  // Init is called again until it returns 1, with one Pump between calls to move the loading on.
  // The 1,001st Pump without success ends the program with 1. The benchmarks draw with this same
  // renderer, so it must be ready before they run.
  while (ui::GetFontRenderer().Init(context) != 1) {
    loader->Pump();
    if (++calls > 1000) return 1;
  }
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double cached = reporter.time("BM_CachedLines");
  const double rendered = reporter.time("BM_RenderedLines");
  // Needs both times above zero, which also keeps the division valid; 2.0 against 0.5 prints 4.00.
  if (cached > 0.0 && rendered > 0.0) std::printf("31 lines rendered / found in the cache: %.2f\n", rendered / cached);
  return 0;
}
