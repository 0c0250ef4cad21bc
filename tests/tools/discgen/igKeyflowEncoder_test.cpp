// The generator's Keyflow encoder against the engine's decoder: random
// tracks with still channels, mask runs and every escape come back sample for
// sample, whichever way and however far the decoder moves.
#include "tools/discgen/igKeyflowEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/sg/igKeyflowDecoder.h"

namespace {

using namespace Gap::Sg;
using namespace Gap::Sg::discgen;
namespace ks = igKeyflowStream;

constexpr float kScale = 1.0f / 16384.0f;
constexpr float kRate = 30.0f;

// A decoding context of its own, bound to a stream.
class Decoding {
 public:
  explicit Decoding(const std::vector<uint8_t>& stream) : _stream(stream) {
    _ready = igKeyflowDecoder::prepareStream(_stream.data(), static_cast<uint32_t>(_stream.size()), _info);
    if (!_ready) return;
    _memory.resize(igKeyflowDecoder::getContextSize(_info._trackCount) / sizeof(Block) + 1);
    _context = igKeyflowDecoder::initContext(_memory.data(), _info._trackCount);
    _ready = igKeyflowDecoder::bindStream(_context, _info, true);
  }
  bool ready() const { return _ready; }
  const igKeyflowStreamInfo& info() const { return _info; }
  bool seek(int track, float time, const igKeyflowRecord*& earlier, const igKeyflowRecord*& later) {
    return igKeyflowDecoder::seek(_context, track, time, earlier, later);
  }

 private:
  struct alignas(16) Block {
    uint8_t bytes[16];
  };
  std::vector<uint8_t> _stream;
  igKeyflowStreamInfo _info{};
  std::vector<Block> _memory;
  void* _context = nullptr;
  bool _ready = false;
};

// Channels as stored integers, per track and sample.
using Tracks = std::vector<std::vector<igKeyflowIntegers>>;

// A rotation about a fixed axis whose speed wanders, as stored integers.
void rotatingQuaternion(std::mt19937& random, std::size_t samples, Tracks::value_type& track) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  float axis[3] = {unit(random), unit(random), unit(random) + 2.0f};
  const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  float angle = unit(random);
  float speed = 0.1f * unit(random);
  for (std::size_t k = 0; k < samples; ++k) {
    const float s = std::sin(angle / 2) / length;
    const float q[4] = {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)};
    for (int c = 0; c < 4; ++c) track[k][c] = static_cast<int32_t>(std::lround(q[c] / kScale));
    angle += speed;
    speed += 0.02f * unit(random);
  }
}

// A translation channel that holds still, moves at a constant rate, or jumps
// by rate changes that need every way of coding them (each jump is undone at
// the next step, so the channel stays within 24 bits and floats hold it
// exactly).
void translationChannel(std::mt19937& random, int kind, std::size_t samples, Tracks::value_type& track, int c) {
  static const int32_t kChanges[] = {2,    -2,  5,   -5,  8,    -8,   -9,  9,    100,
                                     -100, 127, 128, 135, -129, -136, 300, -300, 70000};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kChanges)) - 1);
  std::uniform_int_distribution<int> chance(0, 3);
  int64_t value = std::uniform_int_distribution<int>(-20000, 20000)(random);
  int64_t rate = kind == 1 ? std::uniform_int_distribution<int>(-40, 40)(random) : 0;
  for (std::size_t k = 0; k < samples; ++k) {
    track[k][4 + c] = static_cast<int32_t>(value);
    if (kind == 2) rate = chance(random) == 0 ? kChanges[pick(random)] : chance(random) == 0 ? 1 : 0;
    value += rate;
  }
}

Tracks randomTracks(std::mt19937& random, std::size_t trackCount, std::size_t samples) {
  Tracks tracks(trackCount, Tracks::value_type(samples, igKeyflowIntegers(ks::kChannels, 0)));
  for (std::size_t t = 0; t < trackCount; ++t) {
    auto& track = tracks[t];
    if (t % 3 == 0) {
      for (auto& s : track) s[3] = static_cast<int32_t>(std::lround(1.0f / kScale));  // a still rotation
    } else {
      rotatingQuaternion(random, samples, track);
    }
    for (int c = 0; c < 3; ++c) translationChannel(random, static_cast<int>((t + c) % 3), samples, track, c);
  }
  return tracks;
}

std::vector<uint8_t> encode(const Tracks& tracks) {
  igKeyflowIntegerClip clip;
  clip._sampleRate = kRate;
  clip._scale = kScale;
  clip._tracks = tracks;
  return encodeKeyflowStream(clip);
}

// A decoded record against sample k of the track.
void expectSample(const igKeyflowRecord& record, const igKeyflowIntegers& sample, int k) {
  SCOPED_TRACE(k);
  float q[4];
  float length = 0.0f;
  for (int c = 0; c < 4; ++c) {
    q[c] = static_cast<float>(sample[c]) * kScale;
    length += q[c] * q[c];
  }
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(record._quaternion[c], q[c] / std::sqrt(length), 2e-3f) << c;
  for (int c = 0; c < 3; ++c) EXPECT_EQ(record._translation[c], static_cast<float>(sample[4 + c]) * kScale) << c;
}

class KeyflowRoundTrip : public ::testing::Test {
 protected:
  static constexpr std::size_t kTracks = 7;
  static constexpr std::size_t kSamples = 61;
  void SetUp() override {
    std::mt19937 random(20261215);
    _tracks = randomTracks(random, kTracks, kSamples);
    _stream = encode(_tracks);
  }
  // After a seek to `time`, every track's two records are the samples their
  // times name, around `time`.
  void expectWindowAt(Decoding& decoding, float time) {
    SCOPED_TRACE(time);
    const float interval = decoding.info()._interval;
    const float duration = decoding.info()._duration;
    for (std::size_t t = 0; t < kTracks; ++t) {
      const igKeyflowRecord* a = nullptr;
      const igKeyflowRecord* b = nullptr;
      ASSERT_TRUE(decoding.seek(static_cast<int>(t), time, a, b));
      const long ia = std::lround(a->_time / interval);
      const long ib = std::lround(b->_time / interval);
      ASSERT_TRUE(ia >= 0 && ib < static_cast<long>(kSamples));
      expectSample(*a, _tracks[t][ia], static_cast<int>(ia));
      expectSample(*b, _tracks[t][ib], static_cast<int>(ib));
      if (time < 1e-6f) {
        // Sample 0 alone after a restart, or the first window kept.
        EXPECT_EQ(ia, 0);
        EXPECT_LE(ib, 1);
      } else if (time > duration) {
        EXPECT_EQ(ib, static_cast<long>(kSamples) - 1);
      } else {
        EXPECT_EQ(ib, ia + 1);
        EXPECT_LE(a->_time, time + 1e-5f);
        EXPECT_GE(b->_time, time - 1e-5f);
      }
    }
  }

  Tracks _tracks;
  std::vector<uint8_t> _stream;
};

TEST_F(KeyflowRoundTrip, EverySampleComesBackForwardBackwardWithJumpsAndRestarts) {
  ASSERT_FALSE(_stream.empty());
  Decoding decoding(_stream);
  ASSERT_TRUE(decoding.ready());
  EXPECT_EQ(decoding.info()._trackCount, static_cast<int>(kTracks));
  EXPECT_FLOAT_EQ(decoding.info()._duration, (kSamples - 1) / kRate);
  const float interval = decoding.info()._interval;
  auto mid = [interval](std::size_t k) { return (static_cast<float>(k) + 0.5f) * interval; };
  {
    SCOPED_TRACE("forward");
    for (std::size_t k = 0; k + 1 < kSamples; ++k) expectWindowAt(decoding, mid(k));
  }
  {
    SCOPED_TRACE("backward");
    for (std::size_t k = kSamples - 1; k-- > 0;) expectWindowAt(decoding, mid(k));
  }
  {
    SCOPED_TRACE("forward again after the way back");
    for (std::size_t k = 0; k + 1 < kSamples; k += 1) expectWindowAt(decoding, mid(k));
    for (std::size_t k = kSamples - 2; k > kSamples - 6; --k) expectWindowAt(decoding, mid(k));
    for (std::size_t k = kSamples - 6; k + 1 < kSamples; ++k) expectWindowAt(decoding, mid(k));
  }
  {
    SCOPED_TRACE("jumps, restarts and times past the end");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(0.0f, decoding.info()._duration);
    const float special[] = {0.0f,     decoding.info()._duration, decoding.info()._duration + 3.0f, 1e-7f,
                             interval, interval * 0.999f};
    for (float time : special) expectWindowAt(decoding, time);
    for (int i = 0; i < 150; ++i) expectWindowAt(decoding, i % 10 == 0 ? interval * (i % 3) : anywhere(random));
  }
}

TEST_F(KeyflowRoundTrip, FloatTracksComeBackWithinTheValueScale) {
  igKeyflowClip clip;
  clip._scale = kScale;
  clip._sampleRate = kRate;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  clip._tracks.resize(3);
  for (auto& track : clip._tracks) {
    float angle = unit(random);
    for (int k = 0; k < 20; ++k) {
      angle += 0.05f;
      track.push_back({{0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)}, {unit(random), 0.5f, k * 0.01f}});
    }
  }
  Decoding decoding(encodeKeyflowStream(clip));
  ASSERT_TRUE(decoding.ready());
  for (int k = 0; k + 1 < 20; ++k) {
    for (int t = 0; t < 3; ++t) {
      const igKeyflowRecord* a;
      const igKeyflowRecord* b;
      ASSERT_TRUE(decoding.seek(t, (k + 0.5f) / kRate, a, b));
      const igKeyflowSample& want = clip._tracks[t][k];
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(a->_quaternion[c], want._quaternion[c], 2e-3f);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(a->_translation[c], want._translation[c], kScale);
    }
  }
}

// One rate change d on the translation's x at step 1, and where it goes.
TEST(igKeyflowEncoderTest, RateChangesTakeTheShortestCodeAndTheEscapesWhereTheyMustAndReadBack) {
  const struct {
    int32_t change;
    unsigned code;    // its 2-bit code
    unsigned nibble;  // its 4-bit code, when the 2-bit one is 2
    int8_t byte;      // its 8-bit value, when the nibble is 0
    int16_t half;     // its 16-bit value, when the byte is 0
    bool word;        // a 32-bit value follows
  } kCases[] = {
      {0, 0, 0, 0, 0, false},     {1, 1, 0, 0, 0, false},     {-1, 3, 0, 0, 0, false},
      {8, 2, 1, 0, 0, false},     {2, 2, 2, 0, 0, false},     {-9, 2, 15, 0, 0, false},
      {-2, 2, 14, 0, 0, false},   {100, 2, 0, 100, 0, false}, {-128, 2, 0, -128, 0, false},
      {128, 2, 0, 1, 0, false},   {135, 2, 0, 8, 0, false},   {-136, 2, 0, -8, 0, false},
      {-129, 2, 0, -1, 0, false}, {300, 2, 0, 0, 300, false}, {-32768, 2, 0, 0, -32768, false},
      {70000, 2, 0, 0, 0, true},  {-70000, 2, 0, 0, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.change);
    Tracks tracks(1, Tracks::value_type(2, igKeyflowIntegers(ks::kChannels, 0)));
    tracks[0][0][3] = tracks[0][1][3] = 16384;
    tracks[0][1][4] = c.change;
    const std::vector<uint8_t> stream = encode(tracks);
    Decoding decoding(stream);
    ASSERT_TRUE(decoding.ready());
    const igKeyflowStreamInfo& info = decoding.info();
    auto section = [&](int s) {
      return std::vector<uint8_t>(stream.begin() + info._sectionStart[s - 1], stream.begin() + info._sectionStart[s]);
    };
    auto sectionSize = [&](int s) { return info._sectionStart[s] - info._sectionStart[s - 1]; };
    EXPECT_EQ(section(ks::kMasks), std::vector<uint8_t>{static_cast<uint8_t>(c.change ? 0x10 : 0)});
    if (c.change == 0) {
      EXPECT_EQ(sectionSize(ks::kBCodes), 0u);
    } else {
      EXPECT_EQ(section(ks::kBCodes), std::vector<uint8_t>{static_cast<uint8_t>(c.code << 6)});
    }
    EXPECT_EQ(sectionSize(ks::kBNibbles), c.code == 2 ? 1u : 0u);
    if (c.code == 2) { EXPECT_EQ(section(ks::kBNibbles)[0] >> 4, c.nibble); }
    const bool byte = c.code == 2 && c.nibble == 0;
    EXPECT_EQ(sectionSize(ks::kBValues[0]), byte ? 1u : 0u);
    if (byte) { EXPECT_EQ(static_cast<int8_t>(section(ks::kBValues[0])[0]), c.byte); }
    const bool half = byte && c.byte == 0;
    EXPECT_EQ(sectionSize(ks::kBValues[1]), half ? 2u : 0u);
    if (half) {
      int16_t h;
      std::memcpy(&h, section(ks::kBValues[1]).data(), 2);
      EXPECT_EQ(h, c.half);
    }
    EXPECT_EQ(sectionSize(ks::kBValues[2]), c.word ? 4u : 0u);

    const igKeyflowRecord* a;
    const igKeyflowRecord* b;
    ASSERT_TRUE(decoding.seek(0, 0.5f / kRate, a, b));
    EXPECT_EQ(b->_translation[0], static_cast<float>(c.change) * kScale);
  }
}

// Still channels cost no rate changes: a track that never moves writes no
// code of stream B, and a channel that moves for a while is switched on and
// off by mask runs.
TEST(igKeyflowEncoderTest, StillChannelsCostNothingAndMovingOnesAreSwitchedByMaskRuns) {
  Tracks tracks(2, Tracks::value_type(10, igKeyflowIntegers(ks::kChannels, 0)));
  for (auto& track : tracks)
    for (auto& s : track) s[3] = 16384;
  // Track 1's z moves at rate 3 from sample 4 to 7 and stops.
  for (int k = 5; k < 10; ++k) tracks[1][k][6] = 3 * (k < 7 ? k - 4 : 3);
  const std::vector<uint8_t> stream = encode(tracks);
  Decoding decoding(stream);
  ASSERT_TRUE(decoding.ready());
  const igKeyflowStreamInfo& info = decoding.info();
  // Changes +3 at step 5 and -3 at step 8: two nibble codes.
  EXPECT_EQ(info._sectionStart[ks::kBCodes] - info._sectionStart[ks::kBCodes - 1], 1u);
  EXPECT_EQ(info._sectionStart[ks::kBNibbles] - info._sectionStart[ks::kBNibbles - 1], 1u);
  // Runs: on before step 5, off before 6, on before 8, off before 9, and the rest.
  EXPECT_EQ(info._sectionStart[ks::kCCodes] - info._sectionStart[ks::kCCodes - 1], 2u);
  for (int k = 0; k < 10; ++k) {
    const igKeyflowRecord* a;
    const igKeyflowRecord* b;
    ASSERT_TRUE(decoding.seek(1, k / kRate, a, b));
    const igKeyflowRecord& at = k == 0 ? *a : *b;
    EXPECT_EQ(at._translation[2], tracks[1][k][6] * kScale) << k;
  }
}

TEST(igKeyflowEncoderTest, ClipsThatCannotBeCodedGiveNoStream) {
  Tracks uneven(2, Tracks::value_type(3, igKeyflowIntegers(ks::kChannels, 0)));
  uneven[1].pop_back();
  Tracks narrow(1, Tracks::value_type(3, igKeyflowIntegers(ks::kChannels - 1, 0)));
  Tracks wild(1, Tracks::value_type(3, igKeyflowIntegers(ks::kChannels, 0)));
  wild[0][1][4] = INT32_MAX;
  wild[0][2][4] = INT32_MIN;  // a change of about -2^33
  for (const Tracks& tracks : {Tracks{}, Tracks(1), uneven, narrow, wild}) EXPECT_TRUE(encode(tracks).empty());
  igKeyflowClip huge;
  huge._tracks = {{{{0.0f, 0.0f, 0.0f, 1.0f}, {1e30f, 0.0f, 0.0f}}}};
  EXPECT_TRUE(encodeKeyflowStream(huge).empty());
}

}  // namespace
