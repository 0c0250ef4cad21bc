// The span sampler and the draw's per-pixel sampler against the general one: for every texel
// format, swizzled or not, nearest and linear, clamped and repeated, random spans give the same
// texels whether their coordinates step in fixed point (exact spans) or as floats (any other),
// for all their pixels or for those marked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/ge/raster/machine.h"
#include "platform/ge/raster/texture.h"

namespace platform::ge::testing {
namespace {

constexpr uint32_t kTextureAddress = 0x08900000u;
constexpr int kLogSize = 5;  // 32 x 32 texels, 64 texels a row in memory

// A machine with a textured pipeline over random texel and palette bytes.
class SamplerBench {
 public:
  SamplerBench() : bytes_(1u << 16) {
    std::mt19937 random(7);
    for (uint8_t& b : bytes_) b = static_cast<uint8_t>(random());
    MemoryView memory;
    memory.add(kTextureAddress, static_cast<uint32_t>(bytes_.size()), bytes_.data());
    machine_.memory = memory;
    for (uint8_t& b : machine_.clut) b = static_cast<uint8_t>(random());
  }

  const Pipeline& texture(int format, bool swizzled, bool linear, bool clampU, bool clampV, int logWidth = kLogSize) {
    uint32_t* r = machine_.regs;
    r[0x1E] = 1;
    r[0xC3] = static_cast<uint32_t>(format);
    r[0xC2] = swizzled ? 1 : 0;
    r[0xA0] = kTextureAddress & 0xFFFFFFu;
    r[0xA8] = (kTextureAddress >> 24) << 16 | 64u;
    r[0xB8] = static_cast<uint32_t>(logWidth) | kLogSize << 8;
    uint32_t filter = linear ? 1 : 0;
    r[0xC6] = filter | filter << 8;
    r[0xC7] = (clampU ? 1u : 0u) | (clampV ? 1u : 0u) << 8;
    r[0xC5] = 0xFF00u | static_cast<uint32_t>(format % 4);  // palette format, full mask
    ++machine_.clutVersion;
    machine_.dirty = true;
    machine_.preparePipeline();
    return machine_.pipeline;
  }

 private:
  std::vector<uint8_t> bytes_;
  Machine machine_;
};

// The texels a per-pixel sampler gives a span: its attributes stepped as the span routine
// steps them, divided by w at each pixel. By default the general sampler (texel by texel
// through the pipeline's fetch routine), else the pipeline's own for the draw.
std::vector<uint32_t> pixelByPixel(const Pipeline& p, const Span& s, bool general = true) {
  std::vector<uint32_t> out;
  float w = s.a[kAttrIW], u = s.a[kAttrU], v = s.a[kAttrV];
  for (int x = s.x0; x < s.x1; ++x, w += s.dx[kAttrIW], u += s.dx[kAttrU], v += s.dx[kAttrV]) {
    out.push_back(general ? sampleTexture(p, u / w, v / w, s.lod) : p.sampler(p, u / w, v / w, s.lod));
  }
  return out;
}

// Kinds of span: coordinates on a grid of 2^-bits texels with w = 1 (stepped in fixed point
// while the sums stay small), the same far out (beyond what fixed point takes), random floats
// with w = 1 (as sprites that scale their texture), anything (w changing too), and one texel a
// pixel along a row (2D drawn at the texture's size), inside the texture or running out of it;
// for the linear filter's edges: coordinates within a texel of 0 in tiny steps (half a texel
// below lies the one difference that rounds, and weights of a whole 256), and runs that cross
// the sampler's bound of 1.0e7 texels. Each span is followed by the row below it.
enum SpanKind { kOnGrid, kFarOnGrid, kFlat, kAnything, kTexelPerPixel, kNearZero, kAcrossBound };

Span randomSpan(std::mt19937& random, SpanKind kind) {
  Span s{};
  s.y = 0;
  s.x0 = static_cast<int>(random() % 64);
  s.x1 = s.x0 + 1 + static_cast<int>(random() % 700);
  const float size = static_cast<float>(1 << kLogSize);
  auto grid = [&random](int range, int bits) {
    return std::ldexp(static_cast<float>(static_cast<int>(random() % (2 * range + 1)) - range), -bits);
  };
  if (kind == kTexelPerPixel) {
    s.x1 = s.x0 + 1 + static_cast<int>(random() % 40);
    s.a[kAttrIW] = 1.0f;
    s.a[kAttrU] = (static_cast<float>(static_cast<int>(random() % 40) - 4) + grid(8, 4) / 2.0f + 0.5f) / size;
    s.a[kAttrV] = grid(4000, 4) / size;
    s.dx[kAttrU] = 1.0f / size;
    return s;
  }
  if (kind == kNearZero || kind == kAcrossBound) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float start = kind == kNearZero ? unit(random) * 1.5f : (random() % 2 ? 1.0e7f : -1.0e7f) + unit(random) * 64;
    const float step = kind == kNearZero ? std::ldexp(unit(random), -static_cast<int>(random() % 30)) : unit(random);
    s.a[kAttrIW] = 1.0f;
    s.a[kAttrU] = start / size, s.a[kAttrV] = (random() % 2 ? start : unit(random)) / size;
    s.dx[kAttrU] = step / size, s.dx[kAttrV] = random() % 2 ? 0.0f : step / size;
    return s;
  }
  if (kind == kAnything || kind == kFlat) {
    std::uniform_real_distribution<float> any(-3.0f, 3.0f);
    s.a[kAttrIW] = kind == kFlat ? 1.0f : 0.5f + std::fabs(any(random));
    s.dx[kAttrIW] = kind == kFlat ? 0.0f : any(random) * 1.0e-3f;
    s.a[kAttrU] = any(random), s.a[kAttrV] = any(random);
    s.dx[kAttrU] = any(random) * 0.05f, s.dx[kAttrV] = random() % 2 ? 0.0f : any(random) * 0.05f;
    return s;
  }
  int bits = static_cast<int>(random() % 18);
  int range = kind == kOnGrid ? 4000 : 40000000;
  s.a[kAttrIW] = 1.0f;
  s.a[kAttrU] = grid(range, bits) / size;
  s.a[kAttrV] = grid(range, bits) / size;
  // Sprites step u alone; screen-aligned quads may step both.
  s.dx[kAttrU] = grid(600, static_cast<int>(random() % 18)) / size;
  s.dx[kAttrV] = random() % 2 ? 0.0f : grid(600, static_cast<int>(random() % 18)) / size;
  return s;
}

TEST(GeSpanSampler, GivesThePerPixelSamplersTexels) {
  constexpr uint32_t kUntouched = 0x12345678u;
  SamplerBench bench;
  std::mt19937 random(11);
  int lyingSpans = 0;
  for (int format = 0; format < 8; ++format) {
    for (int variant = 0; variant < 16; ++variant) {
      bool swizzled = variant & 1, linear = variant & 2, clampU = variant & 4, clampV = variant & 8;
      const Pipeline& p = bench.texture(format, swizzled, linear, clampU, clampV);
      for (SpanKind kind : {kOnGrid, kFarOnGrid, kFlat, kAnything, kTexelPerPixel, kNearZero, kAcrossBound}) {
        for (int i = 0; i < 40; ++i) {
          Span s = randomSpan(random, kind);
          size_t count = static_cast<size_t>(s.x1 - s.x0);
          // Every second span marks some pixels only: the others keep what they held.
          std::vector<uint8_t> live(count, 1);
          if (i % 2) {
            for (uint8_t& l : live) l = random() % 3 != 0;
          }
          std::vector<uint32_t> texels(count, kUntouched), expected = pixelByPixel(p, s);
          for (size_t k = 0; k < count; ++k) {
            if (!live[k]) expected[k] = kUntouched;
          }
          ASSERT_EQ(pixelByPixel(p, s, false), pixelByPixel(p, s))
              << "the draw's own per-pixel sampler, format " << format << " swizzled " << swizzled << " linear "
              << linear << " clamp " << clampU << clampV << " kind " << kind;
          // Texels read where they lie in memory are the same.
          if (const uint32_t* lying = texelsAsTheyLie(p, s)) {
            ++lyingSpans;
            ASSERT_EQ(std::vector<uint32_t>(lying, lying + count), pixelByPixel(p, s))
                << "as they lie, u " << s.a[kAttrU] << " v " << s.a[kAttrV] << " over " << count;
          }
          p.spanSampler(p, s, i % 2 ? live.data() : nullptr, texels.data());
          ASSERT_EQ(texels, expected) << "format " << format << " swizzled " << swizzled << " linear " << linear
                                      << " clamp " << clampU << clampV << " kind " << kind << " u " << s.a[kAttrU]
                                      << " + " << s.dx[kAttrU] << " v " << s.a[kAttrV] << " + " << s.dx[kAttrV]
                                      << " over " << s.x1 - s.x0;
          // The next row of a sprite: the same columns (which the sampler may keep from the
          // span before), another row.
          Span next = s;
          next.y = 1;
          next.a[kAttrV] += 1.25f / static_cast<float>(1 << kLogSize);
          std::vector<uint32_t> nextTexels(count, kUntouched);
          p.spanSampler(p, next, nullptr, nextTexels.data());
          ASSERT_EQ(nextTexels, pixelByPixel(p, next)) << "the row after, format " << format << " kind " << kind;
        }
      }
    }
  }
  EXPECT_GT(lyingSpans, 20);
}

// Spans one after the other that differ in one thing only from the one before: where u starts,
// the texture's width, its wrap; each gets its own texels (whatever the sampler keeps between
// spans).
TEST(GeSpanSampler, SpansInTurnThatDifferInOneThing) {
  SamplerBench bench;
  Span s{};
  s.x0 = 3, s.x1 = 45;
  s.a[kAttrIW] = 1.0f;
  s.a[kAttrU] = 0.3f, s.a[kAttrV] = 0.6f;
  s.dx[kAttrU] = 0.0371f;
  struct Step {
    float u;
    int logWidth;
    bool clampU;
  };
  for (const Step& step :
       {Step{0.3f, 5, false}, Step{0.7f, 5, false}, Step{0.7f, 4, false}, Step{0.7f, 4, true}, Step{0.3f, 5, false}}) {
    const Pipeline& p = bench.texture(3, false, true, step.clampU, false, step.logWidth);
    s.a[kAttrU] = step.u;
    std::vector<uint32_t> texels(static_cast<size_t>(s.x1 - s.x0));
    p.spanSampler(p, s, nullptr, texels.data());
    ASSERT_EQ(texels, pixelByPixel(p, s))
        << "u " << step.u << " width " << (1 << step.logWidth) << " clamp " << step.clampU;
  }
}

// Spans one texel a pixel that start just short of a whole texel, with more fraction bits than
// the float sums can keep as they run on (the sums then round onto the next texel): texels read
// where they lie are those the general sampler gives, whenever they are offered.
TEST(GeSpanSampler, TexelsAsTheyLieOnlyWhereTheSumsAreExact) {
  SamplerBench bench;
  const Pipeline& p = bench.texture(3, false, false, false, false);
  const float size = static_cast<float>(1 << kLogSize);
  int offered = 0;
  for (int bits : {4, 10, 15, 16, 19, 20, 23}) {
    for (int count : {1, 8, 17, 31}) {
      Span s{};
      s.x0 = 0, s.x1 = count;
      s.a[kAttrIW] = 1.0f;
      s.a[kAttrU] = (1.0f - std::ldexp(1.0f, -bits)) / size, s.a[kAttrV] = 2.5f / size;
      s.dx[kAttrU] = 1.0f / size;
      if (const uint32_t* lying = texelsAsTheyLie(p, s)) {
        ++offered;
        ASSERT_EQ(std::vector<uint32_t>(lying, lying + count), pixelByPixel(p, s)) << bits << " bits over " << count;
      }
    }
  }
  EXPECT_GE(offered, 8);
}

}  // namespace
}  // namespace platform::ge::testing
