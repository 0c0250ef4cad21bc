// libFuzzer harness of the DDS reader: each input runs through the steps of
// tools/fuzz/ddsHarness.h (read into the platform's image class, which must
// refuse it, and into an image class that keeps the header, checked).
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With DDS_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed files
// into that folder and exits: the byte tables of the reader's tests (each
// format, both byte orders, block and row images).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fuzz/ddsHarness.h"
#include "tools/fuzz/seedFile.h"

namespace Gap::Gfx {
IG_DEFINE_META(igImageCaptureArchive, igArchive)
IG_DEFINE_DDS_HEADER_IMAGE()
}  // namespace Gap::Gfx

namespace {

using namespace Gap::Gfx;

constexpr const char* kHarness = "dds_fuzz";

int writeSeeds(const char* folder) {
  using testing::ddsFile;
  using testing::ddsFourCC;
  using testing::DdsHeader;
  fuzzseed::Seeds seeds;
  auto add = [&](const std::string& name, const DdsHeader& header, const std::string& data) {
    for (bool swapped : {false, true})
      seeds.push_back({name + (swapped ? "_swapped" : "") + ".dds", ddsFile(header, data, swapped)});
  };
  for (const char* code : {"DXT1", "DXT3", "DXT5", "ATI2"}) {
    DdsHeader header;
    header.width = 8;
    header.height = 8;
    header.fourCC = ddsFourCC(code);
    std::string data;
    for (int i = 0; i < 64; ++i) data += static_cast<char>(i * 29);
    add(code, header, data);
  }
  struct Layout {
    const char* name;
    uint32_t flags;
    uint32_t bits;
    uint32_t masks[4];
  };
  const Layout layouts[] = {
      {"rgba8888", 0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}},
      {"rgb888", 0x40, 24, {0, 0, 0, 0}},
      {"rgb565", 0x40, 16, {0xF800, 0x7E0, 0x1F, 0}},
      {"rgba5551", 0x41, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}},
      {"rgba4444", 0x41, 16, {0xF00, 0xF0, 0xF, 0xF000}},
      {"a8", 0x2, 8, {0, 0, 0, 0xFF}},
      {"l8", 0x20000, 8, {0xFF, 0, 0, 0}},
      {"v8u8", 0x80000, 16, {0xFF, 0xFF00, 0, 0}},
  };
  for (const Layout& layout : layouts) {
    DdsHeader header;
    header.width = 3;
    header.height = 2;
    header.pixelFlags = layout.flags;
    header.bitCount = layout.bits;
    for (int i = 0; i < 4; ++i) header.masks[i] = layout.masks[i];
    std::string data;
    for (uint32_t i = 0; i < 6 * layout.bits / 8; ++i) data += static_cast<char>(i * 41);
    add(layout.name, header, data);
  }
  DdsHeader pitch;
  pitch.flags = 0x100F;
  pitch.width = 4;
  pitch.height = 4;
  pitch.fourCC = ddsFourCC("DXT1");
  add("pitch", pitch, std::string(8, '\x55'));
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  imageharness::start(kHarness);
  igDdsHeaderImage::registerClass();
  Gap::Core::fuzzharness::writeSeedsWhenAsked("DDS_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Gap::Core::fuzzharness::runInput(kHarness, [&] { return ddsharness::run(data, size); });
  return 0;
}
