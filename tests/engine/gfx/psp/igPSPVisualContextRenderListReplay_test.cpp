// Command-mode render lists: the flush's matrix copies and state blocks, the
// replay's calls (this frame's copy, called lists, culling jumps) and the
// queries the scene graph asks of a recorded list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVolumeLists.h"
#include "engine/utils/igStacks.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

uint32_t* wordsAt(uint32_t address) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address)); }

// The word reached from `address` through the base and jump pairs that join
// a list's buffers.
uint32_t wordAfterLinks(uint32_t address) {
  const uint32_t* word = wordsAt(address);
  while (word[0] >> 24 == 0x10 && word[1] >> 24 == 0x08) word = wordsAt(geWordTarget(word[0], word[1]));
  return *word;
}

// One map entry of a hand-made list: kind, word offset in its buffer.
struct Entry {
  uint8_t type;
  uint32_t word;
  int32_t handle = -1;
  uint8_t conditional = 0;
  uint8_t copies = 0;
};

class RenderListReplayTest : public testing::PSPStateTest {
 protected:
  void TearDown() override {
    for (int handle : handles) context->destroyRenderList(handle);
    for (void* block : blocks) Core::igFree(block);
    PSPStateTest::TearDown();
  }

  // Records a command-mode list with `copies` transform buffers; `record`
  // sets state between begin and end.
  template <class F>
  int recordCommandList(unsigned copies, F record) {
    context->setTransformBufferCount(copies);
    context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
    const int handle = context->createRenderList();
    handles.push_back(handle);
    context->beginRenderList(handle);
    record();
    EXPECT_EQ(context->endRenderList(), 1);
    context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
    return handle;
  }

  // A list over `words` (in console memory, not owned by the list) with a
  // map of `entries`.
  int handMadeList(const std::vector<uint32_t>& words, const std::vector<Entry>& entries, unsigned copies = 1) {
    auto* buffer = static_cast<uint32_t*>(Core::igMalloc(static_cast<unsigned>(words.size() * 4 + 4)));
    blocks.push_back(buffer);
    std::copy(words.begin(), words.end(), buffer);
    const int handle = context->createRenderList();
    handles.push_back(handle);
    RenderListRecord* record = context->renderListRecord(handle);
    record->buffer = geAddress(buffer);
    record->capacity = record->used = static_cast<uint32_t>(words.size() * 4);
    record->externalBuffer = 1;
    auto* map = igRenderListMapList::instantiateFromPool(nullptr);
    map->_transformBufferCount = copies;
    for (const Entry& e : entries) {
      RenderListPatch patch{};
      patch.addr = geAddress(buffer + e.word);
      patch.handle = e.handle;
      patch.type = e.type;
      patch.bOffset = e.copies;
      patch.bConditionalJump = e.conditional;
      map->appendArraySized(1, &patch, igRenderListMapList::kElementSize);
    }
    record->map = map;
    return handle;
  }

  const RenderListPatch* patches(int handle) {
    return context->renderListPatches(context->renderListRecord(handle)->map);
  }
  int patchCount(int handle) { return context->renderListRecord(handle)->map->getCount(); }

  // The words `write` puts into the frame's list.
  template <class F>
  std::vector<uint32_t> frameWords(F write) {
    context->finish();
    const uint32_t* begin = context->getWritePointer();
    write();
    return std::vector<uint32_t>(begin, static_cast<const uint32_t*>(context->getWritePointer()));
  }

  // The targets of the calls among `words`.
  static std::vector<uint32_t> callTargets(const std::vector<uint32_t>& words) {
    std::vector<uint32_t> targets;
    uint32_t base = 0;
    for (uint32_t word : words) {
      if (word >> 24 == 0x10) base = word;
      if (word >> 24 == 0x0A) targets.push_back(geWordTarget(base, word));
    }
    return targets;
  }

  std::vector<int> handles;
  std::vector<void*> blocks;
};

void markMatricesDirty(igPSPVisualContext* context, std::initializer_list<unsigned> selects) {
  for (unsigned select : selects) markCommandDirty(select);
  context->_dirtyState |= igPSPVisualContext::kDirtyCommands;
}

TEST_F(RenderListReplayTest, AWorldMatrixKeptInThreeCopiesIsCalledCopyOneTwoZeroOne) {
  // A count set during the recording is for the lists recorded later.
  const int list = recordCommandList(3, [&] {
    context->setTransformBufferCount(2);
    markMatricesDirty(context, {0x3A});
  });

  ASSERT_GE(patchCount(list), 1);
  const RenderListPatch world = patches(list)[0];
  EXPECT_EQ(world.type, RenderListPatch::kWorldMatrix);
  EXPECT_EQ(world.bOffset, 1);
  // Three copies of 60 bytes: select, twelve placeholders, base and a jump
  // past the last copy.
  const uint32_t after = world.addr + 3 * 60;
  for (uint32_t c = 0; c < 3; ++c) {
    const uint32_t* copy = wordsAt(world.addr + c * 60);
    EXPECT_EQ(copy[0] >> 24, 0x3Au) << "copy " << c;
    for (int w = 1; w <= 12; ++w) EXPECT_EQ(copy[w], 0x3B3B3B3Bu) << "copy " << c;
    EXPECT_EQ(copy[13], geBaseWord(after));
    EXPECT_EQ(copy[14], geAddressWord(0x08, after));
  }
  // The block ends with a return (nothing else was dirty).
  EXPECT_EQ(*wordsAt(after), kGeReturnWord);

  // The call sequence written at the end used copy 0; the replays go on.
  for (uint32_t expected : {1u, 2u, 0u, 1u}) {
    const std::vector<uint32_t> targets = callTargets(frameWords([&] { context->callRenderList(list); }));
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets[0], world.addr + expected * 60);
    const igRenderListMapList* map = context->renderListRecord(list)->map;
    EXPECT_EQ(map->_transformBufferReadIndex, (expected + 1) % 3);
    EXPECT_EQ(map->_transformBufferWriteIndex, (expected + 1) % 3);
  }
}

TEST_F(RenderListReplayTest, MatrixGroupsAreSeparatedByReturnsAndBonesCopyAtMostEight) {
  Math::igMatrix44f bones[9];
  const int list = recordCommandList(2, [&] {
    context->setVertexBlendState(true);
    context->setBlendMatrices(9, bones);
    markMatricesDirty(context, {0x3A, 0x2A, 0x40});
  });
  ASSERT_GE(patchCount(list), 3);
  const RenderListPatch* p = patches(list);
  EXPECT_EQ(p[0].type, RenderListPatch::kWorldMatrix);
  EXPECT_EQ(p[1].type, RenderListPatch::kBoneMatrices);
  EXPECT_EQ(p[1].blendMatricesCount, 8);
  EXPECT_EQ(p[2].type, RenderListPatch::kTextureMatrix);
  // World copies, a return, the bone copies of 8 x 48 + 12 bytes, a return
  // (the buffer may go on in the next record between them).
  EXPECT_EQ(wordAfterLinks(p[0].addr + 2 * 60), kGeReturnWord);
  EXPECT_EQ(*wordsAt(p[1].addr) >> 24, 0x2Au);
  EXPECT_EQ(wordsAt(p[1].addr)[8 * 12], 0x2B2B2B2Bu);
  EXPECT_EQ(wordAfterLinks(p[1].addr + 2 * (8 * 48 + 12)), kGeReturnWord);
  EXPECT_EQ(wordsAt(p[2].addr)[1], 0x41414141u);
  // A replay calls copy 1 of each group.
  const std::vector<uint32_t> targets = callTargets(frameWords([&] { context->callRenderList(list); }));
  ASSERT_GE(targets.size(), 3u);
  EXPECT_EQ(targets[0], p[0].addr + 60);
  EXPECT_EQ(targets[1], p[1].addr + 8 * 48 + 12);
  EXPECT_EQ(targets[2], p[2].addr + 60);
}

TEST_F(RenderListReplayTest, WithoutCopiesAFlushIsAStateBlockClosedByAReturn) {
  const int list = recordCommandList(1, [&] {
    markMatricesDirty(context, {0x3A});
    context->setBlendingState(true);
  });
  ASSERT_GE(patchCount(list), 1);
  const RenderListPatch state = patches(list)[0];
  EXPECT_EQ(state.type, RenderListPatch::kState);
  // The world matrix inline, then the blend word, then the return.
  const uint32_t* block = wordsAt(state.addr);
  EXPECT_EQ(block[0] >> 24, 0x3Au);
  EXPECT_EQ(block[1] >> 24, 0x3Bu);
  EXPECT_NE(block[1], 0x3B3B3B3Bu);
  EXPECT_EQ(block[13], GeCommandShadow[0x21]);
  EXPECT_EQ(block[14], kGeReturnWord);
  // The call sequence calls the block and returns.
  const uint32_t* sequence = wordsAt(context->renderListRecord(list)->callSequence);
  EXPECT_EQ(sequence[1], geAddressWord(0x0A, state.addr));
  EXPECT_EQ(sequence[2], kGeReturnWord);
}

TEST_F(RenderListReplayTest, AFlushBeforeAVolumePushLeavesItsReturnToThePush) {
  auto* volumes = Math::igVolumeList::instantiateFromPool(nullptr);
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  const int list = context->createRenderList();
  handles.push_back(list);
  context->beginRenderList(list);
  for (bool setForNextDraw : {true, false}) {
    context->_volumeList = volumes;
    context->_dirtyState = setForNextDraw ? igPSPVisualContext::kDirtyCullingVolume : 0;
    context->setBlendingState(setForNextDraw);
    const uint32_t* begin = context->getWritePointer();
    context->flushState();
    const std::vector<uint32_t> words(begin, static_cast<const uint32_t*>(context->getWritePointer()));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back() == kGeReturnWord, setForNextDraw);
  }
  context->_volumeList = nullptr;
  context->_dirtyState = 0;
  context->endRenderList();
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
  volumes->release();
}

TEST_F(RenderListReplayTest, ACalledListIsAnEntryWhoseBufferTheReplayCalls) {
  const int called = handMadeList({kGeReturnWord}, {});
  const int list = recordCommandList(2, [&] { context->callRenderList(called); });
  const RenderListPatch* p = patches(list);
  const RenderListPatch* call =
      std::find_if(p, p + patchCount(list), [](const RenderListPatch& e) { return e.type == RenderListPatch::kCall; });
  ASSERT_NE(call, p + patchCount(list));
  EXPECT_EQ(call->handle, called);

  const std::vector<uint32_t> targets = callTargets(frameWords([&] { context->callRenderList(list); }));
  const uint32_t buffer = context->renderListRecord(called)->buffer;
  EXPECT_NE(std::find(targets.begin(), targets.end(), buffer), targets.end());
  // The GE reads the called list with this frame.
  EXPECT_EQ(context->renderListRecord(called)->lastSequence, context->_currentFifoTailSequence + 1);

  // A called command list runs whole, through its call sequence.
  const int commandList = recordCommandList(1, [&] { context->setBlendingState(true); });
  const int caller = recordCommandList(2, [&] { context->callRenderList(commandList); });
  const std::vector<uint32_t> nested = callTargets(frameWords([&] { context->callRenderList(caller); }));
  EXPECT_NE(std::find(nested.begin(), nested.end(), context->renderListRecord(commandList)->callSequence),
            nested.end());

  // Destroyed since, it is left out rather than called.
  context->destroyRenderList(called);
  handles.erase(std::find(handles.begin(), handles.end(), called));
  const std::vector<uint32_t> after = callTargets(frameWords([&] { context->callRenderList(list); }));
  EXPECT_EQ(after.size() + 1, targets.size());
}

TEST_F(RenderListReplayTest, VolumePushesAndConditionalBlocksAreAimedPastTheBlocksUpToTheirPop) {
  // Kind 3 push, a conditional state block, geometry, two pops.
  const int list = handMadeList(std::vector<uint32_t>(8, kGeReturnWord), {{RenderListPatch::kVolumePush, 0},
                                                                          {RenderListPatch::kState, 2, -1, 1},
                                                                          {RenderListPatch::kGeometry, 4},
                                                                          {RenderListPatch::kVolumePop, 6},
                                                                          {RenderListPatch::kVolumePop, 6}});
  const uint32_t buffer = context->renderListRecord(list)->buffer;
  const int depth = context->_volumePopAddrStack->getCount();
  std::vector<uint32_t> words;
  uint32_t start = 0;
  words = frameWords([&] {
    start = geAddress(context->getWritePointer());
    context->replayRenderList(list);
  });
  const uint32_t end = start + static_cast<uint32_t>(words.size()) * 4;
  ASSERT_EQ(words.size(), 10u);
  EXPECT_EQ(words[1], geAddressWord(0x0A, buffer));
  EXPECT_EQ(words[5], geAddressWord(0x0A, buffer + 8));
  EXPECT_EQ(words[9], geAddressWord(0x0A, buffer + 16));
  // Both pairs jump to the end when their box test fails.
  for (size_t pair : {2u, 6u}) {
    EXPECT_EQ(words[pair], geBaseWord(end)) << pair;
    EXPECT_EQ(words[pair + 1], geAddressWord(0x09, end)) << pair;
  }
  EXPECT_EQ(context->_volumePopAddrStack->getCount(), depth);
}

TEST_F(RenderListReplayTest, TheListCalledAfterTheMatricesFollowsTheMapsOrder) {
  using P = RenderListPatch;
  const struct {
    std::vector<Entry> entries;
    int afterMatrices;
    int afterTexture;
  } cases[] = {
      {{}, -1, -1},
      {{{P::kWorldMatrix, 0}, {P::kState, 0}, {P::kCall, 0, 7}}, 7, -1},
      {{{P::kBoneMatrices, 0}, {P::kCall, 0, 5}, {P::kCall, 0, 6}}, 5, -1},
      {{{P::kWorldMatrix, 0}, {P::kBoneMatrices, 0}, {P::kCall, 0, 7}}, -1, -1},
      {{{P::kWorldMatrix, 0}}, -1, -1},
      // Without matrices: a lone call, else the call after the first.
      {{{P::kCall, 0, 4}}, 4, -1},
      {{{P::kCall, 0, 4}, {P::kState, 0}, {P::kCall, 0, 9}}, 9, -1},
      {{{P::kCall, 0, 3}, {P::kTextureMatrix, 0}, {P::kCall, 0, 8}, {P::kCall, 0, 2}}, 8, 8},
      {{{P::kTextureMatrix, 0}, {P::kWorldMatrix, 0}}, -1, -1},
  };
  for (const auto& c : cases) {
    const int list = handMadeList({kGeReturnWord}, c.entries);
    EXPECT_EQ(context->calledListAfterMatrices(list), c.afterMatrices) << c.entries.size();
    EXPECT_EQ(context->calledListAfterTextureMatrix(list), c.afterTexture) << c.entries.size();
  }
  EXPECT_EQ(context->calledListAfterMatrices(-1), -1);
}

TEST_F(RenderListReplayTest, MatrixDataIsFoundByKindAndOrderInlineOrInTheFirstCopy) {
  Math::igMatrix44f bones[2];
  const int inlined = recordCommandList(1, [&] {
    context->setVertexBlendState(true);
    context->setBlendMatrices(2, bones);
    markMatricesDirty(context, {0x3A, 0x2A, 0x3E});
  });
  const struct {
    int kind;
    unsigned select;
  } kinds[] = {{1, 0x3A}, {10, 0x2A}, {0, 0x3E}};
  for (const auto& k : kinds) {
    const uint32_t* data = context->findMatrixData(inlined, k.kind, 0);
    ASSERT_NE(data, nullptr) << k.kind;
    EXPECT_EQ(*data >> 24, k.select + 1);
    // The word before is the select word (or the bones' padding after it).
    const uint32_t* select = data - 1;
    while (*select == 0) --select;
    EXPECT_EQ(*select >> 24, k.select);
    EXPECT_EQ(context->findMatrixData(inlined, k.kind, 1), nullptr);
  }
  EXPECT_EQ(context->findMatrixData(inlined, 2, 0), nullptr);

  // Copies count once: the data of the first.
  const int copied = recordCommandList(3, [&] { markMatricesDirty(context, {0x3A}); });
  EXPECT_EQ(context->findMatrixData(copied, 1, 0), wordsAt(patches(copied)[0].addr + 4));
  EXPECT_EQ(context->findMatrixData(copied, 1, 1), nullptr);
  EXPECT_EQ(context->findMatrixData(-1, 1, 0), nullptr);
}

TEST_F(RenderListReplayTest, CullingPointsMoveIntoTheCalledListsQuantisedSpace) {
  // A world copy jumping to a culling block: base and jump over 8 points,
  // then their address, the vertex type with float positions and the box
  // test.
  std::vector<uint32_t> words = {0x3A000000u};
  words.insert(words.end(), 12, 0x3B3B3B3Bu);
  words.insert(words.end(), {0, 0, 0, 0});  // base, jump; base, jump over the points
  const size_t points = words.size();
  for (int i = 0; i < 24; ++i) {
    const float value = static_cast<float>(i + 1);
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    words.push_back(bits);
  }
  const size_t test = words.size();
  words.insert(words.end(), {0, 0, 0x12000000u | 3u << 7, 0x07000008u, kGeReturnWord});
  const int list = handMadeList(words, {{RenderListPatch::kWorldMatrix, 0, -1, 1}});
  uint32_t* buffer = wordsAt(context->renderListRecord(list)->buffer);
  const uint32_t culling = geAddress(buffer + 15);
  buffer[13] = geBaseWord(culling);
  buffer[14] = geAddressWord(0x08, culling);
  buffer[15] = geBaseWord(geAddress(buffer + test));
  buffer[16] = geAddressWord(0x08, geAddress(buffer + test));
  buffer[test] = geBaseWord(geAddress(buffer + points));
  buffer[test + 1] = geAddressWord(0x01, geAddress(buffer + points));

  Math::igMatrix44f decode;
  const int other = handMadeList({kGeReturnWord}, {});
  RenderListRecord* source = context->renderListRecord(other);
  source->vertScale = {2.0f, 4.0f, 8.0f};
  source->vertOffset = {1.0f, 1.0f, 1.0f};
  source->vertScaleOffsetMatrix = &decode;

  context->dequantiseCullingPoints(list, other);
  const auto* p = reinterpret_cast<const float*>(buffer + points);
  const float scale[3] = {2.0f, 4.0f, 8.0f};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(p[i], (static_cast<float>(i + 1) - 1.0f) / scale[i % 3]) << i;

  // Without a box test after its world block a list's points stay.
  const int plain = handMadeList(words, {{RenderListPatch::kWorldMatrix, 0}});
  const uint32_t before = wordsAt(context->renderListRecord(plain)->buffer)[points + 1];
  context->dequantiseCullingPoints(plain, other);
  EXPECT_EQ(wordsAt(context->renderListRecord(plain)->buffer)[points + 1], before);
}

TEST_F(RenderListReplayTest, AListKeptInCopiesDrawsWithTheMatrixWrittenIntoTheCopyItCalls) {
  Core::igSmartPointer<igPSPVertexArray1_1> triangle;
  triangle.adopt(
      static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta())));
  igVertexFormat format;
  format._value = igVertexFormat::kPositions | igVertexFormat::kColors;
  ASSERT_GT(triangle->configureFormat(&format, 3, igVertexArray::kUsageUncached), 0);
  const float corners[3][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}};
  for (unsigned v = 0; v < 3; ++v) {
    triangle->setPosition(v, Math::igVec3f(corners[v][0], corners[v][1], 0.0f));
    triangle->setColor(v, 0xFF000000u | 0xFFu << (8 * v));
  }
  Math::igMatrix44f projection, world, turn;
  Math::igMatrix44f::makePerspective(projection, -1.0f, 1.0f, 480.0f / 272.0f, 0.5f, 100.0f);
  context->setMatrix(igPSPVisualContext::kMatrixStackProjection, projection);
  Math::igMatrix44f::makeRotation(turn, Math::igVec3f(0, 0, 1), 0.5f);
  Math::igMatrix44f::makeTranslation(world, Math::igVec3f(0.5f, 0.0f, -4.0f));
  Math::igMatrix44f::multiply(world, turn, world);
  auto draw = [&] {
    context->setVertexArray(triangle.get());
    context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, 0);
  };
  const std::vector<uint8_t> direct = testing::shownFrame(context, [&] {
    context->clear(3);
    context->setMatrix(igPSPVisualContext::kMatrixStackModelView, world);
    draw();
  });
  ASSERT_NE(std::count(direct.begin(), direct.end(), direct[0]), static_cast<long>(direct.size()));

  const int list = recordCommandList(3, [&] {
    context->setMatrix(igPSPVisualContext::kMatrixStackModelView, Math::igMatrix44f());
    draw();
  });
  // Twice, so that a second copy is written and called.
  for (int frame = 0; frame < 2; ++frame) {
    const std::vector<uint8_t> replayed = testing::shownFrame(context, [&] {
      context->clear(3);
      // As the scene graph does: the real matrix into this frame's copy.
      Math::igMatrix44f* decode = nullptr;
      const int copy = context->getRenderListAddress(list, -1, &decode);
      uint32_t* data = context->findMatrixData(list, 1, 0) + copy * 15;
      for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) *data++ = 0x3B000000u | geFloat24(world(row, column));
      context->callRenderList(list);
    });
    EXPECT_EQ(replayed, direct) << "frame " << frame;
  }
}

}  // namespace
}  // namespace Gap::Gfx
