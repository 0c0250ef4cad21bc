// A 4 MiB content loaded by id through the game's loader from the installed
// copy of the data archive on "ms0:" (UseInstalledData(1); each iteration
// one request polled to completion and its buffer released) against read(2)
// of the same bytes from the same host file. Ends with the loader's time as
// a ratio of read(2)'s.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "platform/io/devices.h"
#include "tools/bench/hostRead.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace {

constexpr int64_t kContentBytes = 4 << 20;
constexpr uint16_t kContentId = 7;

struct Installed {
  std::string base;
  std::string copy;  // the host file of the installed copy
  int64_t offset = 0;
  File::CKruFile* loader = nullptr;
};

Installed& installed() {
  static Installed* made = [] {
    auto* d = new Installed;
    char pattern[] = "/tmp/koru2-install-bench-XXXXXX";
    d->base = mkdtemp(pattern);
    platform::io::setDeviceRootsUnder(d->base.c_str());
    std::string bytes(kContentBytes, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 >> 7);
    discgen::KruArchiveWriter writer;
    writer.add(1, "small.bin", "s");
    writer.add(kContentId, "big.bin", std::move(bytes));
    // The disc's three archives, and the same data archive installed.
    for (const char* path : File::CKruFile::kDiscArchivePaths) {
      const std::string host = d->base + "/disc0/" + std::string(path).substr(std::string(path).find(":/") + 2);
      std::filesystem::create_directories(std::filesystem::path(host).parent_path());
      if (!writer.write(host)) std::abort();
    }
    d->copy = d->base + "/ms0/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS";
    std::filesystem::create_directories(std::filesystem::path(d->copy).parent_path());
    if (!writer.write(d->copy)) std::abort();
    if (!startEngineCore()) std::abort();
    d->loader = File::CKruFile::GetInstance();
    d->loader->Init();
    if (d->loader->UseInstalledData(1) != 1 || !d->loader->IsInstalledDataReadable()) std::abort();
    CriFsBinderFileInfo info{};
    if (criFsBinder_GetFileInfoById(d->loader->GetArchive(0)->binder, kContentId, &info) != CRIERR_OK) std::abort();
    d->offset = info.offset;
    return d;
  }();
  return *made;
}

void BM_InstalledLoad(benchmark::State& state) {
  File::CKruFile& loader = *installed().loader;
  for (auto _ : state) {
    if (loader.RequestData(kContentId) != 0) state.SkipWithError("the request did not start");
    while (!loader.IsDone()) loader.Update();
    if (!loader.IsLoadOk()) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(loader.GetData());
    loader.FreeBuffer();
  }
  state.SetBytesProcessed(state.iterations() * kContentBytes);
}

void BM_HostRead(benchmark::State& state) {
  Installed& d = installed();
  std::vector<uint8_t> buffer(kContentBytes);
  for (auto _ : state) {
    if (!readHostRange(d.copy, d.offset, buffer.data(), kContentBytes)) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kContentBytes);
}

BENCHMARK(BM_HostRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstalledLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double host = reporter.time("BM_HostRead");
  const double loader = reporter.time("BM_InstalledLoad");
  if (host > 0.0 && loader > 0.0) std::printf("installed-copy load by id / read(2): %.2f\n", loader / host);
  std::filesystem::remove_all(installed().base);
  benchmark::Shutdown();
  return 0;
}
