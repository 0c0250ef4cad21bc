/*
 * Tests Keyflow playback from the pool of decoding contexts up to sampled transforms. A state's
 * prepare checks the clip's stream, borrows a context sized by the stream's track count and binds
 * the two; beginEvaluation makes that context current, the transform sources sample through it,
 * and endEvaluation and unprepare undo the two steps. The decoder tests skip the state and seek in
 * a context of their own. Streams are built by HandStream. The on/off switch, the shared pool and
 * the current context are global, so the tests that use them begin with startSgCore.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igKeyflowAnimationSource.h"
#include "engine/sg/igKeyflowAnimationState.h"
#include "engine/sg/igKeyflowContextPool.h"
#include "engine/sg/igKeyflowDecoder.h"
#include "engine/sg/igKeyflowTransformSource.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;
namespace sgt = Gap::Sg::testing;
namespace ks = Gap::Sg::igKeyflowStream;

TEST(igKeyflowTest, NewKeyflowObjectsStartFromTheirDefaults) {
  sgt::startSgCore();
  auto* source = sgt::createByName<igKeyflowAnimationSource>("igKeyflowAnimationSource");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(std::vector<int>(source->_interpolationMethod, source->_interpolationMethod + 3),
            (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(source->_drivenChannels, 3);
  EXPECT_EQ(source->_playMode, Utils::IG_UTILS_PLAY_MODE_REPEAT);
  EXPECT_EQ(source->_lastUpdateTimef, -1.0f);
  EXPECT_EQ(source->_lastUpdateTime, -1);
  EXPECT_EQ(source->_keyflowAnimationStream, nullptr);

  auto* track = sgt::createByName<igKeyflowTransformSource>("igKeyflowTransformSource");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->_trackId, -1);
  EXPECT_EQ(track->getDrivenChannels(), 3u);
  // Starts as all zeros, so the 1 found in m[0] further down must have been written by a call that
  // still returned 0.
  Math::igMatrix44f matrix{};
  EXPECT_EQ(track->getMatrix(matrix, 0), 0) << "no stream to ask";
  track->_keyflowAnimationSource = source;
  // Storing the pointer counts nothing, so the track is given a reference of its own; the test
  // keeps the one from creation and drops it last.
  source->addRef();
  EXPECT_EQ(track->getMatrix(matrix, 0), 0) << "no context to decode into";
  EXPECT_EQ(track->getMatrixAt(matrix, 0), 0);
  EXPECT_EQ(matrix.m[0], 1.0f) << "the identity";
  track->release();
  source->release();

  auto* pool = sgt::createByName<igKeyflowContextPool>("igKeyflowContextPool");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->_poolGranularity, 1);
  EXPECT_NE(pool->_poolList, nullptr);
  EXPECT_EQ(pool->_boneCountList->getCount(), 0);
  pool->release();
}

// Keyflow decoding is on once the class is registered: the combiner's state
// pool, creating igAnimationState through its meta object, gets Keyflow states,
// which are written as igAnimationState records.
TEST(igKeyflowTest, KeyflowOnSwapsTheStateProxiesAndOffRestoresThem) {
  sgt::startSgCore();
  ASSERT_TRUE(igKeyflowAnimationState::isKeyflowEnabled());
  EXPECT_NE(igKeyflowAnimationState::getContextPool(), nullptr);
  EXPECT_EQ(igKeyflowAnimationState::getPoolLock(), nullptr) << "lockKeyflowPool is off";
  // Creates an object under the name igAnimationState and returns the class name of what came out,
  // which tells whether the proxy is in force at that moment.
  auto created = [] {
    Core::igObject* state = sgt::createByName("igAnimationState");
    const std::string name = state ? state->getMeta()->getName() : "";
    Core::igObject::releaseIfSet(state);
    return name;
  };
  EXPECT_EQ(created(), "igKeyflowAnimationState");
  EXPECT_EQ(igKeyflowAnimationState::_Meta->_writeProxy, &igAnimationState::getClassMeta);

  auto* state = sgt::createByName<igKeyflowAnimationState>("igKeyflowAnimationState");
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->_fastCacheDecodingState);
  EXPECT_EQ(state->_context, nullptr);
  for (bool swap : {false, true}) {
    sgt::igSgRoundTrip trip(state, swap);
    EXPECT_NE(trip.get<igKeyflowAnimationState>(), nullptr) << "an igAnimationState record, read as a Keyflow state";
  }
  state->release();

  // Switching off clears both proxies and drops the shared pool. Switching on again at the end
  // must bring back the proxy and a pool.
  igKeyflowAnimationState::setKeyflowEnabled(false);
  EXPECT_FALSE(igKeyflowAnimationState::isKeyflowEnabled());
  EXPECT_EQ(created(), "igAnimationState");
  EXPECT_EQ(igAnimationState::_Meta->_abstractProxy, nullptr);
  EXPECT_EQ(igKeyflowAnimationState::_Meta->_writeProxy, nullptr);
  EXPECT_EQ(igKeyflowAnimationState::getContextPool(), nullptr);
  igKeyflowAnimationState::setKeyflowEnabled(false);  // already off: nothing

  igKeyflowAnimationState::setKeyflowEnabled(true);
  EXPECT_EQ(created(), "igKeyflowAnimationState");
  EXPECT_NE(igKeyflowAnimationState::getContextPool(), nullptr);
}

TEST(igKeyflowTest, TheSettingLockKeyflowPoolMakesThePoolLock) {
  // Settings are handed to startSgCore as text. Without this key the lock stays null, as the test
  // of the state proxies checks.
  sgt::startSgCore("[SG]\nlockKeyflowPool = true\n");
  EXPECT_NE(igKeyflowAnimationState::getPoolLock(), nullptr);
}

// The granularity is a power of two; one below 1 would divide by zero (or
// give no size classes) and counts as 1.
TEST(igKeyflowTest, TheGranularityRoundsUpToAPowerOfTwoAndBelowOneCountsAsOne) {
  // A setting of 3 becomes granularity 4, and 21 bones then fall into class 24, the next multiple
  // of 4. With granularity 8, 8 bones are already a multiple and stay at 8, while 1 bone goes up
  // to 8. With granularity 1 the class is the bone count itself.
  const struct {
    int setting;
    int granularity;
    int bones;
    unsigned int sizeClass;
  } kCases[] = {
      {1, 1, 21, 21}, {3, 4, 21, 24}, {4, 4, 5, 8}, {8, 8, 8, 8}, {5, 8, 1, 8}, {0, 1, 7, 7}, {-6, 1, 7, 7},
  };
  sgt::startSgCore();
  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    registry->setIntValue(7, "keyflowPoolGranularity", c.setting);
    // A new pool reads the settings in force.
    auto* pool = sgt::createByName<igKeyflowContextPool>("igKeyflowContextPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->_poolGranularity, c.granularity);
    EXPECT_EQ(pool->getSizeClass(c.bones), c.sizeClass);
    ASSERT_NE(pool->acquireContext(c.bones), nullptr);
    ASSERT_EQ(pool->_boneCountList->getCount(), 1);
    // The new entry is filed under the rounded class, not under the bone count that was asked for.
    EXPECT_EQ(static_cast<unsigned int*>(pool->_boneCountList->getData())[0], c.sizeClass);
    pool->release();
  }
}

TEST(igKeyflowTest, ReserveKeysPrepareContextsBeforeAnyStateAsks) {
  sgt::startSgCore(
      "[SG]\nkeyflowContextPool32 = 2\nkeyflowContextPool16 = -1\nkeyflowContextPoolX = 3\n"
      "keyflowContextPool8x = 1\nkeyflowContextPool4 = 0\n");
  igKeyflowContextPool* pool = igKeyflowAnimationState::getContextPool();
  ASSERT_NE(pool, nullptr);
  std::vector<unsigned int> classes(
      static_cast<unsigned int*>(pool->_boneCountList->getData()),
      static_cast<unsigned int*>(pool->_boneCountList->getData()) + pool->_boneCountList->getCount());
  // The key for 32 reserves two contexts, and the one for 4 makes a class whose list is empty. The
  // negative count for 16 and the keys ending in X and 8x, which are not plain numbers, add no
  // class. The three lists run in parallel: one position in _boneCountList, _poolList and
  // _freeIndexList belongs to one class.
  ASSERT_EQ(classes, (std::vector<unsigned int>{32, 4}));
  EXPECT_EQ(static_cast<Core::igDataList*>(pool->_poolList->get(0))->getCount(), 2);
  EXPECT_EQ(static_cast<Core::igDataList*>(pool->_poolList->get(1))->getCount(), 0);
  EXPECT_EQ(static_cast<unsigned int*>(pool->_freeIndexList->getData())[0], 0u);
}

TEST(igKeyflowTest, ReturningTheFirstOfTwoLentContextsKeepsTheLentOnesInFrontAndUnknownReturnsAreIgnored) {
  sgt::startSgCore();
  auto* pool = sgt::createByName<igKeyflowContextPool>("igKeyflowContextPool");
  void* first = pool->acquireContext(10);
  void* second = pool->acquireContext(10);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
  // The free index of the first size class, which is also its number of lent contexts. It splits
  // the class's list in two: contexts before it are lent, those from it onwards are free to lend.
  auto lent = [&] { return static_cast<unsigned int*>(pool->_freeIndexList->getData())[0]; };
  auto contexts = [&] {
    return static_cast<void**>(static_cast<Core::igDataList*>(pool->_poolList->get(0))->getData());
  };
  EXPECT_EQ(lent(), 2u);
  // The list is [first, second] with free index 2. Returning first makes it change places with the
  // last lent context and lowers the index to 1, which gives [second, first]. The lent contexts
  // stay together at the front, so one index is enough to tell them apart.
  pool->releaseContext(first, 10);
  EXPECT_EQ(lent(), 1u);
  EXPECT_EQ(contexts()[0], second);
  EXPECT_EQ(contexts()[1], first);

  // Never lent, lent for another count, or already back: ignored.
  int stranger = 0;
  pool->releaseContext(&stranger, 10);
  // With the default granularity of 1, 11 bones are a different size class from 10, so second is
  // not found there.
  pool->releaseContext(second, 11);
  // Here first sits at position 1, which is not below the free index of 1, so it counts as already
  // returned.
  pool->releaseContext(first, 10);
  pool->releaseContext(nullptr, 10);
  EXPECT_EQ(lent(), 1u);
  pool->releaseContext(second, 10);
  EXPECT_EQ(lent(), 0u);
  pool->releaseContext(second, 10);
  EXPECT_EQ(lent(), 0u) << "the free index never goes below zero";
  EXPECT_EQ(pool->acquireContext(10), second) << "the front context is lent first";
  pool->release();
}

TEST(igKeyflowTest, KeyflowOffDropsTheSharedPoolWithItsContextsAndLists) {
  sgt::startSgCore("[SG]\nkeyflowContextPool16 = 2\n");
  igKeyflowAnimationState::setKeyflowEnabled(false);
  // The baseline is taken with Keyflow off, so it includes no shared pool. The context for 40
  // bones is still lent when Keyflow goes off again, and the count has to come back to this value
  // all the same.
  const auto alive = Core::igCoreState::_objectsAlive;
  igKeyflowAnimationState::setKeyflowEnabled(true);
  igKeyflowContextPool* pool = igKeyflowAnimationState::getContextPool();
  ASSERT_NE(pool, nullptr);
  ASSERT_NE(pool->acquireContext(40), nullptr);
  EXPECT_GT(Core::igCoreState::_objectsAlive, alive);
  igKeyflowAnimationState::setKeyflowEnabled(false);
  EXPECT_EQ(Core::igCoreState::_objectsAlive, alive);
}

// A stream written byte by byte: a header and its fourteen sections.
struct HandStream {
  int32_t trackCount = 1;
  float scale = 1.0f;
  float duration = 4.0f;
  float rate = 1.0f;
  // Indexed from 1, as the ks constants are, so entry 0 stays empty and is not written.
  std::vector<uint8_t> sections[15];
  // Bytes after the stream in its block.
  std::size_t slack = 0;
  // Header words replaced after the sizes are written: offset, value.
  std::vector<std::pair<uint32_t, int32_t>> words;

  // One track whose rotation is the identity and whose translation x is k at
  // sample k: the initial w, the mask of x, the change +1 at step 1 and 0 at
  // steps 2 to 4, one run over the 21 mask positions of steps 2 to 4.
  static HandStream ramp() {
    HandStream s;
    // Codes are two bits wide with the first in the high bits, so 0x01 reads 0, 0, 0, 1. The
    // fourth of the track's seven initial values, the rotation's w, therefore takes the 1 from
    // kAValues[0], and the other six are 0.
    s.sections[ks::kACodes] = {0x01, 0x00};
    s.sections[ks::kAValues[0]] = {1};
    // The codes read 1, 0, 0, 0, one for each step. A change applies to the rate, not to the
    // value: +1 at step 1 sets the rate to 1, and the zeros keep it there, so x goes 1, 2, 3, 4.
    s.sections[ks::kBCodes] = {0x40};
    s.sections[ks::kCCodes] = {0x40};
    s.sections[ks::kCValues[0]] = {21};
    // Bit 4 is translation x: bits 0 to 3 belong to the rotation and bits 4 to 6 to the
    // translation.
    s.sections[ks::kMasks] = {0x10};
    return s;
  }
  // n tracks that never move (all values 0).
  static HandStream still(int n) {
    HandStream s;
    s.trackCount = n;
    // Seven initial values for each track, four codes to a byte, rounded up: 3 tracks have 21
    // codes and need (21 + 3) / 4 = 6 bytes.
    s.sections[ks::kACodes].assign((7 * n + 3) / 4, 0);
    s.sections[ks::kCCodes] = {0x40};
    // The run length is a single byte, so n can be at most 12, where 21 x 12 = 252. With 13 it
    // would be 273 and wrap.
    s.sections[ks::kCValues[0]] = {static_cast<uint8_t>(21 * n)};
    s.sections[ks::kMasks].assign(n, 0);
    return s;
  }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out(ks::kHeaderSize, 0);
    // Copies four bytes in the machine's own byte order, so the value has to be a 4-byte type. The
    // address is taken afresh in each call because the inserts below can move the vector's
    // storage.
    auto put = [&out](uint32_t offset, auto value) { std::memcpy(out.data() + offset, &value, 4); };
    put(ks::kTrackCountOffset, trackCount);
    put(ks::kScaleOffset, scale);
    put(ks::kDurationOffset, duration);
    put(ks::kRateOffset, rate);
    for (int i = 1; i <= ks::kSectionCount; ++i) {
      put(ks::kSizeOffset[i], static_cast<int32_t>(sections[i].size()));
      out.insert(out.end(), sections[i].begin(), sections[i].end());
    }
    // Comes after the loop so that a replacement wins over a size or field just written. The
    // section bytes stay as they are, which is how a header can be made to disagree with its
    // contents.
    for (const auto& [offset, value] : words) put(offset, value);
    out.resize(out.size() + slack, 0);
    return out;
  }
};

// Gives the bits of a float as an integer, because HandStream::words holds integers. Converting
// the number instead would turn 1e-40f into 0 and lose the case.
int32_t floatWord(float value) {
  int32_t word;
  std::memcpy(&word, &value, 4);
  return word;
}

// A context of its own, bound to `stream` (which must outlive it).
struct BoundContext {
  explicit BoundContext(const std::vector<uint8_t>& stream, std::size_t blockSize = SIZE_MAX) {
    const auto size = static_cast<uint32_t>(blockSize < stream.size() ? blockSize : stream.size());
    // The order matters: prepareStream fills info before initContext reads the track count from
    // it. A refused stream ends the expression there, so the memory keeps its zeros and a later
    // seek in it fails.
    bound = igKeyflowDecoder::prepareStream(stream.data(), size, info) &&
            igKeyflowDecoder::bindStream(igKeyflowDecoder::initContext(memory.data(), info._trackCount), info, true);
  }
  // Blends the two records around the time. On the ramp, 2.5 lies between samples 2 and 3, and 2 +
  // (3 - 2) x (2.5 - 2) / 1 = 2.5. A failed seek gives -1, a value the ramp does not contain.
  float translationAt(float time, int track = 0) {
    const igKeyflowRecord* a = nullptr;
    const igKeyflowRecord* b = nullptr;
    if (!igKeyflowDecoder::seek(memory.data(), track, time, a, b)) return -1.0f;
    return a->_translation[0] + (b->_translation[0] - a->_translation[0]) * (time - a->_time) / info._interval;
  }
  struct alignas(16) Block {
    uint8_t bytes[16];
  };
  // 1024 bytes with 16-byte alignment, the alignment that contexts from the pool have too. The
  // ramp's single track needs 272 of them.
  std::vector<Block> memory = std::vector<Block>(64);
  igKeyflowStreamInfo info{};
  bool bound = false;
};

TEST(igKeyflowDecoderTest, TheStreamCheckRefusesEveryBadHeader) {
  // The good stream has 87 bytes, 80 of header and 7 in six sections, so blocks of 79 and 86 are
  // each one byte short. The slack of 16 makes room for the bad sizes, so that a refusal comes
  // from the fault named and not from a short block. Two sizes of 0x7FFFFFFC add up to -8 in 32
  // bits, so a sum that wrapped would seem to fit.
  const struct {
    const char* what;
    std::size_t slack;
    std::vector<std::pair<uint32_t, int32_t>> words;
    int blockSize;  // -1: the whole stream
  } kCases[] = {
      {"a block shorter than the header", 0, {}, 79},
      {"a block shorter than its sections", 0, {}, 86},
      {"a negative size", 16, {{ks::kSizeOffset[9], -1}}, -1},
      {"sizes past the block", 16, {{ks::kSizeOffset[14], 18}}, -1},
      {"sizes that wrap 32 bits", 16, {{ks::kSizeOffset[1], 0x7FFFFFFC}, {ks::kSizeOffset[2], 0x7FFFFFFC}}, -1},
      {"a part of a 32-bit value", 16, {{ks::kSizeOffset[2], 2}}, -1},
      {"a part of a 16-bit value", 16, {{ks::kSizeOffset[6], 1}}, -1},
      {"a negative track count", 0, {{ks::kTrackCountOffset, -1}}, -1},
      {"more tracks than masks", 0, {{ks::kTrackCountOffset, 2}}, -1},
      {"a rate of 0", 0, {{ks::kRateOffset, floatWord(0.0f)}}, -1},
      {"a negative rate", 0, {{ks::kRateOffset, floatWord(-30.0f)}}, -1},
      {"a rate that is no number", 0, {{ks::kRateOffset, floatWord(NAN)}}, -1},
      {"an infinite rate", 0, {{ks::kRateOffset, floatWord(INFINITY)}}, -1},
      {"a rate whose interval is infinite", 0, {{ks::kRateOffset, floatWord(1e-40f)}}, -1},
      {"a negative duration", 0, {{ks::kDurationOffset, floatWord(-1.0f)}}, -1},
      {"a duration that is no number", 0, {{ks::kDurationOffset, floatWord(NAN)}}, -1},
      {"an infinite duration", 0, {{ks::kDurationOffset, floatWord(INFINITY)}}, -1},
      {"more samples than float seconds count", 0, {{ks::kDurationOffset, floatWord(2e7f)}}, -1},
  };
  HandStream good = HandStream::ramp();
  igKeyflowStreamInfo info;
  const std::vector<uint8_t> base = good.bytes();
  ASSERT_TRUE(igKeyflowDecoder::prepareStream(base.data(), static_cast<uint32_t>(base.size()), info));
  EXPECT_EQ(info.getTotalSize(), base.size());
  EXPECT_EQ(info.getHeaderSize(), 80u);
  EXPECT_EQ(info.getTrackCount(), 1);
  EXPECT_EQ(info.getDuration(), 4.0f);
  EXPECT_EQ(info.getData(), base.data() + 80);
  // Two of the numeric cases are less plain. A rate of 1e-40 is positive, but its inverse, 1e40,
  // is beyond the largest float. A duration of 2e7 at rate 1 needs more than 2^24 = 16777216
  // samples, and past that point a float can no longer step by 1.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    HandStream bad = good;
    bad.slack = c.slack;
    bad.words = c.words;
    const std::vector<uint8_t> stream = bad.bytes();
    const auto size = static_cast<uint32_t>(c.blockSize < 0 ? stream.size() : static_cast<std::size_t>(c.blockSize));
    EXPECT_FALSE(igKeyflowDecoder::prepareStream(stream.data(), size, info));
    BoundContext context(stream, size);
    EXPECT_FALSE(context.bound);
    EXPECT_EQ(context.translationAt(1.5f), -1.0f) << "no sample";
  }
  EXPECT_FALSE(igKeyflowDecoder::prepareStream(nullptr, 100, info));
}

TEST(igKeyflowDecoderTest, OnlyTracksOfTheBoundStreamGiveSamples) {
  const std::vector<uint8_t> stream = HandStream::ramp().bytes();
  BoundContext context(stream);
  ASSERT_TRUE(context.bound);
  EXPECT_EQ(context.translationAt(2.5f, 0), 2.5f);
  for (int track : {-1, 1, 1000}) EXPECT_EQ(context.translationAt(2.5f, track), -1.0f) << track;
  // Unbound, or a stream of more tracks than the context holds.
  BoundContext::Block memory[17];  // a context for one track: 272 bytes
  const igKeyflowRecord* a;
  const igKeyflowRecord* b;
  // Setting up a context is not enough: until a stream is bound to it, even track 0 gives no
  // sample.
  EXPECT_FALSE(igKeyflowDecoder::seek(igKeyflowDecoder::initContext(memory, 1), 0, 1.0f, a, b));
  const std::vector<uint8_t> wide = HandStream::still(2).bytes();
  igKeyflowStreamInfo info;
  ASSERT_TRUE(igKeyflowDecoder::prepareStream(wide.data(), static_cast<uint32_t>(wide.size()), info));
  // The context has room for one track and the stream has two. The refused bind must leave the
  // context unbound, which the seek after it checks.
  EXPECT_FALSE(igKeyflowDecoder::bindStream(memory, info, false));
  EXPECT_FALSE(igKeyflowDecoder::seek(memory, 0, 1.0f, a, b));
}

// The stream is read only when a seek leaves the window: a change to the
// codes of step 4 shows only once decoding reaches it. Forward decoding
// stops at the last sample for any later time.
TEST(igKeyflowDecoderTest, ASeekInsideTheWindowDecodesNothingAndDecodingEndsAtTheDuration) {
  // Not const, because the decoder reads straight from this vector: a byte changed after binding
  // is what it meets when it decodes further.
  std::vector<uint8_t> stream = HandStream::ramp().bytes();
  BoundContext context(stream);
  ASSERT_TRUE(context.bound);
  EXPECT_EQ(context.translationAt(2.5f), 2.5f);
  // Step 4's change becomes -1 (code 3 in the byte's low bits).
  stream[context.info._sectionStart[ks::kBCodes - 1]] |= 0x03;
  // 2.2 lies between samples 2 and 3, which were already decoded for 2.5, so the changed byte goes
  // unnoticed.
  EXPECT_EQ(context.translationAt(2.2f), 2.2f);
  // Going past sample 3 needs step 4. The rate is 1, the new change of -1 brings it to 0, and
  // sample 4 stays at 3. Blending 3 with 3 gives 3.0, where the unchanged stream would give 3.5.
  EXPECT_EQ(context.translationAt(3.5f), 3.0f) << "step 4 read the new change";
  const igKeyflowRecord* a;
  const igKeyflowRecord* b;
  // A time far beyond the end gives the last pair of samples, 3 and 4, and the seek still
  // succeeds.
  ASSERT_TRUE(igKeyflowDecoder::seek(context.memory.data(), 0, 100.0f, a, b));
  EXPECT_EQ(b->_time, 4.0f);
  EXPECT_EQ(a->_time, 3.0f);
}

// Streams that pass the check but whose coded values end early: decoding
// stops at the last sample it could make, and a restart starts again.
TEST(igKeyflowDecoderTest, AStreamThatRunsDryStopsWhereItIs) {
  // Mask 0x7F switches on seven channels, but the one byte of kBCodes holds four codes, so step 1
  // cannot be completed. 0x80 puts code 2 first, which turns to kBNibbles, where the 0 is an
  // escape whose value is absent. A run of 3 ends inside the 7 mask positions of step 2, so sample
  // 1 is the last one made.
  const struct {
    const char* what;
    void (*damage)(HandStream&);
    // On the ramp a sample's x equals its time, so this one number bounds both in the loop below.
    float lastGood;  // the translation decoding stops at
  } kCases[] = {
      {"rate-change codes end", [](HandStream& s) { s.sections[ks::kBCodes].clear(); }, 0.0f},
      {"more channels switched on than changes", [](HandStream& s) { s.sections[ks::kMasks] = {0x7F}; }, 0.0f},
      {"an escape without its value",
       [](HandStream& s) {
         s.sections[ks::kBCodes] = {0x80};
         s.sections[ks::kBNibbles] = {0x00};
       },
       0.0f},
      {"no run lengths", [](HandStream& s) { s.sections[ks::kCCodes].clear(); }, 0.0f},
      {"a run length without its value", [](HandStream& s) { s.sections[ks::kCValues[0]].clear(); }, 0.0f},
      {"runs end before the passes", [](HandStream& s) { s.sections[ks::kCValues[0]] = {3}; }, 1.0f},
      {"initial values end", [](HandStream& s) { s.sections[ks::kAValues[0]].clear(); }, 0.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    HandStream damaged = HandStream::ramp();
    c.damage(damaged);
    const std::vector<uint8_t> stream = damaged.bytes();
    BoundContext context(stream);
    ASSERT_TRUE(context.bound);
    // The times run past the stopping point, on to the end, back twice and then forward again, so
    // that the decoder both meets the missing data and restarts after having met it.
    for (float time : {3.5f, 4.0f, 1.5f, 0.0f, 3.0f}) {
      const igKeyflowRecord* a;
      const igKeyflowRecord* b;
      // Running dry is not a failed seek: the records made so far are still handed out.
      ASSERT_TRUE(igKeyflowDecoder::seek(context.memory.data(), 0, time, a, b)) << time;
      EXPECT_LE(b->_translation[0], c.lastGood) << time;
      EXPECT_LE(b->_time, c.lastGood) << time;
    }
  }
}

igKeyflowAnimationSource* sourceWithStream(const std::vector<uint8_t>& stream) {
  auto* source = sgt::createByName<igKeyflowAnimationSource>("igKeyflowAnimationSource");
  // The source gets its own igMalloc copy, so callers may pass a temporary vector. The source
  // comes back with the reference from its creation, which clipWithKeyflowTracks takes over.
  source->_keyflowAnimationStream = static_cast<char*>(Core::igMalloc(static_cast<unsigned int>(stream.size())));
  std::memcpy(source->_keyflowAnimationStream, stream.data(), stream.size());
  return source;
}

// `tracks` tracks of one stream source (the clip holds the only reference).
igAnimation* clipWithKeyflowTracks(int tracks, igKeyflowAnimationSource* source = nullptr) {
  auto* animation = sgt::createByName<igAnimation>("igAnimation");
  for (int i = 0; i < tracks; ++i) {
    auto* track = sgt::createByName<igAnimationTrack>("igAnimationTrack");
    auto* keyflow = sgt::createByName<igKeyflowTransformSource>("igKeyflowTransformSource");
    keyflow->_trackId = i;
    keyflow->_keyflowAnimationSource = source;
    // Each track holds its own reference to the shared source, since storing the pointer counts
    // nothing.
    if (source) source->addRef();
    // Hands over the reference from creation, which is why keyflow is not released here. The track
    // is released after the append, because the list keeps a reference of its own.
    track->_source = keyflow;
    animation->_trackList->append(track);
    track->release();
  }
  // Drops the caller's reference and leaves those of the tracks. A caller that wants to go on
  // using the source must call addRef before passing it in, as KeyflowPlaying::SetUp does.
  if (source) source->release();
  return animation;
}

TEST(igKeyflowTest, AStateBorrowsAContextForItsStreamAndMakesItCurrentWhileSampling) {
  sgt::startSgCore();
  igKeyflowContextPool* pool = igKeyflowAnimationState::getContextPool();
  // The cast to the Keyflow class holds only while Keyflow is on, because the proxy is what makes
  // this name give a Keyflow state.
  auto* state = sgt::createByName<igKeyflowAnimationState>("igAnimationState");
  ASSERT_NE(state, nullptr);
  state->prepare();
  EXPECT_EQ(state->_context, nullptr) << "no clip, no context";

  state->_animation = clipWithKeyflowTracks(5);
  state->prepare();
  EXPECT_EQ(state->_context, nullptr) << "no stream, no context";
  // The clip was stored without counting, so the state held its one reference. It is dropped by
  // hand before the pointer is overwritten.
  state->_animation->release();

  // The stream's three tracks size the context, not the clip's five.
  state->_animation = clipWithKeyflowTracks(5, sourceWithStream(HandStream::still(3).bytes()));
  state->prepare();
  ASSERT_NE(state->_context, nullptr);
  // With granularity 1 the size class is the track count itself, so 3 shows that the stream was
  // asked and not the clip.
  EXPECT_EQ(static_cast<unsigned int*>(pool->_boneCountList->getData())[0], 3u);
  EXPECT_NE(igKeyflowDecoder::getBoundStream(state->_context), nullptr) << "bound to the stream";
  EXPECT_EQ(igKeyflowAnimationState::getCurrentContext(), nullptr);
  // A transform source is not passed a context when it is sampled. It finds the one made current
  // here, so sampling belongs between beginEvaluation and endEvaluation.
  state->beginEvaluation();
  EXPECT_EQ(igKeyflowAnimationState::getCurrentContext(), state->_context);
  state->endEvaluation();
  EXPECT_EQ(igKeyflowAnimationState::getCurrentContext(), nullptr);
  state->unprepare();
  EXPECT_EQ(state->_context, nullptr);
  EXPECT_EQ(static_cast<unsigned int*>(pool->_freeIndexList->getData())[0], 0u);
  state->release();
}

TEST(igKeyflowTest, ARefusedStreamGetsNoContextAndItsTracksNoSamples) {
  sgt::startSgCore();
  HandStream bad = HandStream::ramp();
  bad.rate = 0.0f;
  auto* state = sgt::createByName<igKeyflowAnimationState>("igAnimationState");
  state->_animation = clipWithKeyflowTracks(1, sourceWithStream(bad.bytes()));
  state->prepare();
  EXPECT_EQ(state->_context, nullptr);
  // Called although the state has no context, so the track is sampled with nothing current and has
  // to return 0 without touching its output.
  state->beginEvaluation();
  Math::igVec3f translation{9.0f, 9.0f, 9.0f};
  EXPECT_EQ(state->_animation->getTrack(0)->_source->getTransform(nullptr, &translation, nullptr, 1 << 30, nullptr), 0);
  EXPECT_EQ(translation.x, 9.0f) << "nothing written";
  state->endEvaluation();
  state->release();
}

// A state playing the ramp (translation x = stream seconds) shows the stream
// time each play mode gives an absolute time.
class KeyflowPlaying : public ::testing::Test {
 protected:
  void SetUp() override {
    sgt::startSgCore();
    _state = sgt::createByName<igKeyflowAnimationState>("igAnimationState");
    _source = sourceWithStream(_stream.bytes());
    // Taken before the clip is built, because clipWithKeyflowTracks gives up the reference it is
    // passed and the tests go on using _source.
    _source->addRef();
    _state->_animation = clipWithKeyflowTracks(1, _source);
    _state->prepare();
    _state->beginEvaluation();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: evaluation ends while the state and its context still exist,
    // and the fixture's own reference to the source goes last.
    _state->endEvaluation();
    _state->release();
    _source->release();
  }
  // The x of track 0 at `time`; -1 when nothing was sampled.
  float xAt(int64_t time) {
    Math::igVec3f translation{-1.0f, 0.0f, 0.0f};
    _state->_animation->getTrack(0)->_source->getTransform(nullptr, &translation, nullptr, time, nullptr);
    return translation.x;
  }

  // Filled in when the fixture is constructed and turned into bytes in SetUp, so a derived fixture
  // can alter it in its constructor.
  HandStream _stream = HandStream::ramp();
  igKeyflowAnimationState* _state = nullptr;
  igKeyflowAnimationSource* _source = nullptr;
};

TEST_F(KeyflowPlaying, EachPlayModeFoldsTheTimeIntoTheStream) {
  using M = Utils::IG_UTILS_PLAY_MODE;
  constexpr float D = 4.0f;
  // Times in units of 2^18 ns: m units are m x 0.000262144 s.
  const struct {
    M mode;
    int32_t units;
    // Maps the time x in seconds to the expected stream time. 19000 units are 4.980736 s, which
    // REPEAT folds to 0.980736; 19200 units are 5.0331648 s, which BOUNCE plays backwards at 8 -
    // 5.0331648 = 2.9668352. The reverse modes give D minus the forward result: for REVERSE_LOOP,
    // 19400 units fold to 1.0855936 and give 2.9144064. Before time 0 the forward modes tested
    // here stay at 0, and REVERSE_CLAMP stays at D.
    float (*expected)(float x);
  } kCases[] = {
      {Utils::IG_UTILS_PLAY_MODE_REPEAT, 19000, [](float x) { return x - D; }},
      {Utils::IG_UTILS_PLAY_MODE_REPEAT, -3000, [](float) { return 0.0f; }},
      {Utils::IG_UTILS_PLAY_MODE_LOOP, 34000, [](float x) { return x - 2 * D; }},
      {Utils::IG_UTILS_PLAY_MODE_CLAMP, 19100, [](float) { return D; }},
      {Utils::IG_UTILS_PLAY_MODE_CLAMP, 8000, [](float x) { return x; }},
      {Utils::IG_UTILS_PLAY_MODE_CLAMP, -3100, [](float) { return 0.0f; }},
      {Utils::IG_UTILS_PLAY_MODE_BOUNCE, 19200, [](float x) { return 2 * D - x; }},
      {Utils::IG_UTILS_PLAY_MODE_BOUNCE, 34100, [](float x) { return x - 2 * D; }},
      {Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE, 19300, [](float x) { return 2 * D - x; }},
      {Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE, 34200, [](float) { return 0.0f; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_REPEAT, 4000, [](float x) { return D - x; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_LOOP, 19400, [](float x) { return 2 * D - x; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 19500, [](float) { return 0.0f; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_CLAMP, 4100, [](float x) { return D - x; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_CLAMP, -3200, [](float) { return D; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCE, 4200, [](float x) { return D - x; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCE, 19600, [](float x) { return x - D; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 19700, [](float x) { return x - D; }},
      {Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE, 34300, [](float) { return D; }},
      {Utils::IG_UTILS_PLAY_MODE_MANUAL, 8100, [](float) { return 0.0f; }},
  };
  // No two rows use the same units. The source keeps the stream time it worked out for the last
  // absolute time, so a repeated time would return the previous mode's result and hide the new
  // mode.
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " at " << c.units);
    _source->_playMode = c.mode;
    const float x = static_cast<float>(c.units) * 0.000262144f;
    EXPECT_NEAR(xAt(static_cast<int64_t>(c.units) << 18), c.expected(x), 1e-4f);
  }
  // The stream time is kept for the last absolute time asked for.
  const float kept = xAt(int64_t{8100} << 18);
  // At 8100 units MANUAL gave 0, while REPEAT would give about 2.123. Getting 0 again shows that
  // the new mode is not applied until a different time is asked for.
  _source->_playMode = Utils::IG_UTILS_PLAY_MODE_REPEAT;
  EXPECT_EQ(xAt(int64_t{8100} << 18), kept);
}

TEST_F(KeyflowPlaying, TheMatrixCarriesTheRotationAndTheTranslationAndTheMethodsChooseTheBlend) {
  _source->_playMode = Utils::IG_UTILS_PLAY_MODE_CLAMP;
  const int64_t time = int64_t{5000} << 18;  // 1.31072 s
  Math::igMatrix44f matrix{};
  EXPECT_EQ(_source->getMatrix(matrix, time, 0), 1);
  // Elements 0, 5 and 10 are the diagonal of the rotation part. With the identity rotation they
  // are 1, and the other nine up to element 11 are 0. The translation starts at element 12.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(matrix.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_NEAR(matrix.m[12], 1.31072f, 1e-5f);
  EXPECT_EQ(matrix.m[15], 1.0f);
  _source->_interpolationMethod[0] = 0;  // none: the later record
  // The time is about 1.311 s, between samples 1 and 2. Without blending the later record is used
  // whole, which gives exactly 2.
  EXPECT_EQ(xAt(time + (1 << 18)), 2.0f);
  // Durations and times are in nanoseconds here, while the stream's own duration is 4 seconds.
  EXPECT_EQ(_source->getDuration(), 4000000000);
  auto* keyflow = static_cast<igKeyflowTransformSource*>(_state->_animation->getTrack(0)->_source);
  EXPECT_EQ(keyflow->getStartTime(), 0);
  EXPECT_EQ(keyflow->getEndTime(), 4000000000);
  EXPECT_EQ(_source->getMatrix(matrix, time, 1), 0) << "no track 1";
}

// Decoding reads the stream and keeps what loading would patch beside it:
// the bytes stay as read, and a source writes them back unchanged.
TEST_F(KeyflowPlaying, TheStreamIsNeverWrittenAndASourceWritesItBackUnchanged) {
  // Decodes up to about 2.359 s before the comparison, so that the bytes are checked after the
  // decoder has worked on them.
  EXPECT_NEAR(xAt(int64_t{9000} << 18), 9000 * 0.000262144f, 1e-5f);
  const std::vector<uint8_t> original = _stream.bytes();
  EXPECT_EQ(std::memcmp(_source->_keyflowAnimationStream, original.data(), original.size()), 0);
  for (bool swap : {false, true}) {
    sgt::igSgRoundTrip trip(_source, swap);
    auto* read = trip.get<igKeyflowAnimationSource>();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->_keyflowAnimationStream, nullptr);
    EXPECT_EQ(std::memcmp(read->_keyflowAnimationStream, original.data(), original.size()), 0) << swap;
    // A matching byte copy is not enough: the source that was read must also know its stream well
    // enough to pass it to the decoder's check.
    igKeyflowStreamInfo info;
    EXPECT_TRUE(read->prepareStream(info)) << "the read stream passes the check";
  }
}

class KeyflowPlayingNoDuration : public KeyflowPlaying {
 protected:
  // Runs before SetUp, which is when the bytes are made from _stream, so the header gets a
  // duration of 0.
  KeyflowPlayingNoDuration() { _stream.duration = 0.0f; }
};

TEST_F(KeyflowPlayingNoDuration, AStreamOfNoDurationStaysAtItsStart) {
  // A duration of 0 passes the stream check, so the state has a context and the zeros below are
  // real samples; without one, xAt would return -1.
  ASSERT_NE(_state->_context, nullptr);
  for (auto mode :
       {Utils::IG_UTILS_PLAY_MODE_REPEAT, Utils::IG_UTILS_PLAY_MODE_BOUNCE, Utils::IG_UTILS_PLAY_MODE_REVERSE_CLAMP}) {
    _source->_playMode = mode;
    // Adding the mode shifts the time by a few nanoseconds, so that no mode asks for a time that
    // an earlier one has used and gets its kept stream time.
    for (int64_t time : {int64_t{0}, int64_t{1} << 30, int64_t{-1} << 28})
      EXPECT_EQ(xAt(time + mode), 0.0f) << mode << " " << time;
  }
}

// The game replaces the shared pool and drops it: a state gives its context
// back to the pool it came from.
TEST(igKeyflowTest, AStateGivesItsContextBackToThePoolItCameFromAfterThePoolIsReplaced) {
  sgt::startSgCore();
  // The test keeps this reference until the end, so the pool's lists can still be read after it
  // has stopped being the shared pool.
  auto* own = sgt::createByName<igKeyflowContextPool>("igKeyflowContextPool");
  igKeyflowAnimationState::setContextPool(own);
  EXPECT_EQ(igKeyflowAnimationState::getContextPool(), own);
  auto* state = sgt::createByName<igKeyflowAnimationState>("igAnimationState");
  state->_animation = clipWithKeyflowTracks(2, sourceWithStream(HandStream::still(2).bytes()));
  state->prepare();
  ASSERT_NE(state->_context, nullptr);
  EXPECT_EQ(state->_contextPool, own);
  auto lent = [own] { return static_cast<unsigned int*>(own->_freeIndexList->getData())[0]; };
  EXPECT_EQ(lent(), 1u);
  // The state is still holding its context when the shared pool goes. It stored the lending pool
  // in _contextPool at prepare, and unprepare uses that pointer, not the shared pool, which is
  // null by then.
  igKeyflowAnimationState::setContextPool(nullptr);
  EXPECT_EQ(igKeyflowAnimationState::getContextPool(), nullptr);
  state->unprepare();
  EXPECT_EQ(lent(), 0u);
  EXPECT_EQ(state->_contextPool, nullptr);
  // The state keeps its clip and can be prepared again, but a new context comes from the shared
  // pool, and there is none now.
  state->prepare();
  EXPECT_EQ(state->_context, nullptr) << "no shared pool, no context";
  // A state let go of while it holds a context gives it back too.
  igKeyflowAnimationState::setContextPool(own);
  state->prepare();
  EXPECT_EQ(lent(), 1u);
  // No unprepare comes first: letting go of the last reference has to return the context by
  // itself, so the pool must still exist here and is released after it.
  state->release();
  EXPECT_EQ(lent(), 0u);
  own->release();
}

}  // namespace
