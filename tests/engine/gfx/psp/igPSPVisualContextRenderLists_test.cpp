// Render lists of the console context: recording into chained buffers,
// where the buffers come from, moves that keep every address valid, calls,
// and the waits that protect what the GE may still read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

class RenderListTest : public testing::PSPStateTest {
 protected:
  // A bound console array of `count` positions; the context holds it.
  igPSPVertexArray1_1* bindVertices(unsigned count) {
    auto* array =
        static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igPSPVertexArray1_1::getClassMeta()));
    array->configure(0x1, count, 0);
    context->setVertexArray(array);
    array->release();
    context->flushState();
    return array;
  }

  // Draw k: one triangle strip from vertex k.
  void drawFrom(int k) { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 1, k); }

  // The words `draws` strips drawn straight into the frame's list write.
  std::vector<uint32_t> directWords(int draws) {
    context->finish();
    const uint32_t* begin = context->getWritePointer();
    for (int k = 0; k < draws; ++k) drawFrom(k);
    return std::vector<uint32_t>(begin, static_cast<const uint32_t*>(context->getWritePointer()));
  }

  // A geometry-mode list of `draws` strips.
  int recordDraws(int draws) {
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    for (int k = 0; k < draws; ++k) drawFrom(k);
    EXPECT_EQ(context->endRenderList(), 1);
    return handle;
  }

  // The words the GE runs from `address` up to the return (not included),
  // following the jumps that join buffers (their base and jump words left
  // out). Empty when it leaves the chain's buffers or never returns.
  std::vector<uint32_t> runWords(int handle, uint32_t address) {
    std::vector<uint32_t> words;
    uint32_t base = geBaseWord(0);
    for (int step = 0; step < 100000; ++step) {
      if (!insideChain(handle, address)) return {};
      const uint32_t word = *reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(address));
      if (word == kGeReturnWord) return words;
      if (word >> 24 == 0x10) base = word;
      if (word >> 24 == 0x08) {
        if (!words.empty() && words.back() >> 24 == 0x10) words.pop_back();
        address = geWordTarget(base, word);
        continue;
      }
      words.push_back(word);
      address += 4;
    }
    return {};
  }

  // Whether the address lies in the used part of a buffer of the chain.
  bool insideChain(int handle, uint32_t address) {
    for (RenderListRecord* record = context->renderListRecord(handle); record;
         record = context->renderListRecord(record->next))
      if (address >= record->buffer && address < record->buffer + record->used) return true;
    return false;
  }

  std::vector<RenderListRecord> chain(int handle) {
    std::vector<RenderListRecord> records;
    for (RenderListRecord* record = context->renderListRecord(handle); record;
         record = context->renderListRecord(record->next))
      records.push_back(*record);
    return records;
  }
};

TEST_F(RenderListTest, AGeometryListHoldsTheDrawWordsChainedPastOneBufferAndEndsWithAReturn) {
  bindVertices(200);
  const struct {
    const char* name;
    int draws;
    size_t records;
  } cases[] = {
      {"one buffer", 3, 1},
      // 16 bytes a draw: past 1024 - 140 bytes the list goes on in another
      // record.
      {"two buffers", 60, 2},
      {"three buffers", 120, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> direct = directWords(c.draws);
    const int handle = recordDraws(c.draws);
    const std::vector<RenderListRecord> records = chain(handle);
    ASSERT_EQ(records.size(), c.records);
    for (size_t i = 0; i + 1 < records.size(); ++i) {
      // Full buffers are cut to what they hold, the last two words a base
      // and a jump to the next buffer.
      EXPECT_EQ(records[i].capacity, records[i].used);
      EXPECT_GT(records[i].used, 1024u - 140u);
      const auto* link = reinterpret_cast<const uint32_t*>(records[i].buffer + records[i].used - 8);
      EXPECT_EQ(link[0], geBaseWord(records[i + 1].buffer));
      EXPECT_EQ(link[1], geAddressWord(0x08, records[i + 1].buffer));
    }
    const RenderListRecord& last = records.back();
    EXPECT_EQ(last.capacity, last.used);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(last.buffer)[last.used / 4 - 1], kGeReturnWord);
    EXPECT_EQ(records[0].vertexCount, 3u * c.draws);
    EXPECT_EQ(records[0].primitiveCount, 1u * c.draws);
    EXPECT_EQ(records[0].isCommandList, 0u);

    // Run through its jumps, the list gives the words of the direct draws.
    EXPECT_EQ(runWords(handle, records[0].buffer), direct);
    context->destroyRenderList(handle);
  }
}

// Blocks of `size` bytes taken from video memory until it has none left.
std::vector<void*> takeVideoMemory(unsigned size) {
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  std::vector<void*> taken;
  while (void* block = vram->mallocAligned(size, 16)) taken.push_back(block);
  return taken;
}

void giveBack(const std::vector<void*>& blocks) {
  for (void* block : blocks) Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM)->free(block);
}

TEST_F(RenderListTest, BuffersComeFromVideoMemoryWhenAskedAndItHasRoomElseFromTheVertexPool) {
  bindVertices(200);
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  ASSERT_NE(vram, nullptr);
  const struct {
    const char* name;
    bool inVram;
    bool vramFull;
    bool fromVram;
  } cases[] = {
      {"vertex pool", false, false, false},
      {"video memory", true, false, true},
      {"video memory full", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    context->_renderListInVram = c.inVram;
    std::vector<void*> taken;
    if (c.vramFull) {
      taken = takeVideoMemory(0x10000);
      for (void* block : takeVideoMemory(64)) taken.push_back(block);
    }
    const int handle = recordDraws(60);
    for (const RenderListRecord& record : chain(handle)) {
      void* buffer = reinterpret_cast<void*>(static_cast<uintptr_t>(record.buffer));
      EXPECT_EQ(Core::igGetPoolOfPointer(buffer), c.fromVram ? vram : context->getVertexMemoryPool());
      EXPECT_EQ(record.videoBlock, c.fromVram ? record.buffer : 0u);
    }
    EXPECT_FALSE(runWords(handle, context->renderListRecord(handle)->buffer).empty());
    context->destroyRenderList(handle);
    giveBack(taken);
  }
}

TEST_F(RenderListTest, ABufferThatMovesWhenItIsCutKeepsTheChainRunnable) {
  bindVertices(200);
  const std::vector<uint32_t> direct = directWords(120);
  // The size the middle buffer of three is cut to.
  int handle = recordDraws(120);
  const uint32_t middleSize = chain(handle)[1].used;
  context->destroyRenderList(handle);

  // Holes of just that size in video memory: the cut buffers fit them best
  // and move there, the first buffer into one, the middle one (which the
  // first one's jump reaches) into the other.
  context->_renderListInVram = true;
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  void* holes[2];
  void* fences[2];
  for (int i = 0; i < 2; ++i) {
    holes[i] = vram->mallocAligned(middleSize, 64);
    fences[i] = vram->mallocAligned(64, 64);
    ASSERT_NE(holes[i], nullptr);
    ASSERT_NE(fences[i], nullptr);
  }
  for (void* hole : holes) vram->free(hole);
  handle = recordDraws(120);
  const std::vector<RenderListRecord> records = chain(handle);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].buffer, geAddress(holes[0]));
  EXPECT_EQ(records[1].buffer, geAddress(holes[1]));
  EXPECT_EQ(runWords(handle, records[0].buffer), direct);
  context->destroyRenderList(handle);
  for (void* fence : fences) vram->free(fence);
}

TEST_F(RenderListTest, DestroyingOrRecordingAgainWaitsUntilTheGEHasRunTheLastCall) {
  bindVertices(200);
  for (const bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroy" : "record again");
    const int handle = recordDraws(120);
    context->finish();
    EXPECT_EQ(context->callRenderList(handle), 1);
    // The call is in the list being written, not yet handed to the GE.
    const uint32_t calledIn = context->renderListRecord(handle)->lastSequence;
    EXPECT_EQ(calledIn, context->_currentFifoTailSequence + 1);
    if (destroy) {
      context->destroyRenderList(handle);
      EXPECT_EQ(context->renderListRecord(handle), nullptr);
    } else {
      context->beginRenderList(handle);
      drawFrom(7);
      EXPECT_EQ(context->endRenderList(), 1);
      EXPECT_EQ(chain(handle).size(), 1u);
      EXPECT_EQ(context->renderListRecord(handle)->vertexCount, 3u);
      context->destroyRenderList(handle);
    }
    EXPECT_GE(context->_currentFifoHeadSequence, calledIn);
  }
}

TEST_F(RenderListTest, ACallWritesBaseAndCallWordsCountsTheListAndAppliesItsDequantisation) {
  igPSPVertexArray1_1* array = bindVertices(200);
  array->_vertScale = 0.5f;
  array->_texScale = 2.0f;
  const int handle = recordDraws(2);
  const uint32_t buffer = context->renderListRecord(handle)->buffer;
  EXPECT_EQ(context->renderListRecord(handle)->vertScale.x, 0.5f);
  context->setVertexArray(nullptr);
  context->flushState();

  const int64_t vertices = igPSPVisualContext::statisticValue(igPSPVisualContext::kStatRenderListVertices);
  const int64_t primitives = igPSPVisualContext::statisticValue(igPSPVisualContext::kStatRenderListPrimitives);
  context->finish();
  const uint32_t* begin = context->getWritePointer();
  EXPECT_EQ(context->callRenderList(handle), 1);
  const std::vector<uint32_t> words(begin, static_cast<const uint32_t*>(context->getWritePointer()));
  ASSERT_GE(words.size(), 2u);
  // The flush of the list's dequantisation comes first, the call last.
  EXPECT_EQ(std::vector<uint32_t>(words.end() - 2, words.end()),
            (std::vector<uint32_t>{geBaseWord(buffer), geAddressWord(0x0A, buffer)}));
  EXPECT_EQ(context->_currentVertexScale.x, 0.5f);
  EXPECT_EQ(context->_currentTexStageScale.x, 2.0f);
  EXPECT_EQ(igPSPVisualContext::statisticValue(igPSPVisualContext::kStatRenderListVertices) - vertices, 6);
  EXPECT_EQ(igPSPVisualContext::statisticValue(igPSPVisualContext::kStatRenderListPrimitives) - primitives, 2);
  context->destroyRenderList(handle);
}

TEST_F(RenderListTest, AFailedRecordingLeavesAnEmptyListThatCallsWriteNothingFor) {
  igPSPVertexArray1_1* array = bindVertices(200);
  const struct {
    const char* name;
    bool skinned;
    int draws;
  } cases[] = {
      {"nothing drawn", false, 0},
      {"skinned by the processor", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    array->_softwareSkinning = c.skinned;
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    for (int k = 0; k < c.draws; ++k) drawFrom(k);
    EXPECT_EQ(context->endRenderList(), 0);
    EXPECT_EQ(context->_currentDListHandle, -1);
    EXPECT_EQ(context->renderListRecord(handle)->buffer, 0u);
    const uint32_t* before = context->getWritePointer();
    EXPECT_EQ(context->callRenderList(handle), 0);
    EXPECT_EQ(context->getWritePointer(), before);
    context->destroyRenderList(handle);
  }
  array->_softwareSkinning = false;
  // Nor is a handle that is not live, or the list being recorded, called.
  EXPECT_EQ(context->callRenderList(-1), 0);
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  drawFrom(0);
  EXPECT_EQ(context->callRenderList(handle), 0);
  EXPECT_EQ(context->endRenderList(), 1);
  context->destroyRenderList(handle);
}

TEST_F(RenderListTest, RoomMadeWhileRecordingChainsABufferForTheBytesAndItsClosingJump) {
  // Command mode keeps the tail on the list for the whole recording.
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  const struct {
    const char* name;
    uint32_t bytes;
    size_t records;
    uint32_t capacity;
  } cases[] = {
      {"room enough", 100, 1, 1024},
      // Chunks of 1024 bytes that hold the bytes and, behind the limit, the
      // jump that closes the buffer.
      {"just under a chunk", 1020, 2, 2048},
      {"two chunks", 2000, 2, 3072},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    context->reserve(c.bytes);
    EXPECT_EQ(context->lastRenderListRecord(handle)->capacity, c.capacity);
    uint32_t* out = context->getWritePointer();
    for (uint32_t i = 0; i < c.bytes / 4; ++i) *out++ = 0;
    context->setWritePointer(out);
    EXPECT_EQ(chain(handle).size(), c.records);
    EXPECT_EQ(context->endRenderList(), 1);
    context->destroyRenderList(handle);
  }

  // Submitting goes on in a new chunk and answers no sequence.
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  const uint32_t sequence = context->_currentFifoTailSequence;
  EXPECT_EQ(context->submit(), 0u);
  EXPECT_EQ(context->_currentFifoTailSequence, sequence);
  EXPECT_EQ(chain(handle).size(), 2u);
  EXPECT_EQ(context->lastRenderListRecord(handle)->capacity, 1024u);
  EXPECT_EQ(context->endRenderList(), 1);
  context->destroyRenderList(handle);
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
}

}  // namespace
}  // namespace Gap::Gfx
