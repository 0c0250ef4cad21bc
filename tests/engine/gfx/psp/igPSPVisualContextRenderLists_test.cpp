// Render lists of the console context: recording into chained buffers,
// where the buffers come from, moves that keep every address valid, calls,
// and the waits that protect what the GE may still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igBox.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVolumeLists.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

// Records render lists through the context, then reads the recorded GE words back from memory to
// check what would run. The helpers share one path: bindVertices supplies vertices and flushes
// state, recordDraws turns draws into a list and returns its handle, chain copies the linked
// records, and runWords follows base and jump words the way the GE does. Expected words come from
// directWords, which makes the same draws outside a list. Vertices must be bound before drawing,
// and the handles a test makes are destroyed in it. A second fixture repeats this in command mode,
// where lists also hold state, calls to other lists and a call sequence.
class RenderListTest : public testing::PSPStateTest {
 protected:
  // The shared bind, its state flushed before anything is recorded.
  igPSPVertexArray1_1* bindVertices(unsigned count) {
    // The base class name is needed: this method hides the inherited one, so an unqualified call
    // would recurse without end.
    igPSPVertexArray1_1* array = PSPStateTest::bindVertices(count);
    // State still pending from the bind would otherwise be written at the first draw and land
    // among the words a test records or compares.
    context->flushState();
    return array;
  }

  // Draw k: one triangle strip from vertex k.
  void drawFrom(int k) { context->drawPrimitives(IG_GFX_DRAW_TRIANGLE_STRIP, 1, k); }

  // The words `draws` strips drawn straight into the frame's list write.
  std::vector<uint32_t> directWords(int draws) {
    // Flushing first keeps state words out of the result, and finishing gives the draws a fresh
    // stretch of the frame's list. The copy runs from one write pointer to the other, so the words
    // between them must be contiguous.
    context->flushState();
    context->finish();
    const uint32_t* begin = context->getWritePointer();
    for (int k = 0; k < draws; ++k) drawFrom(k);
    return std::vector<uint32_t>(begin, static_cast<const uint32_t*>(context->getWritePointer()));
  }

  // A geometry-mode list of `draws` strips.
  int recordDraws(int draws) {
    // Needs vertices already bound, at least `draws` + 2 of them, since strip k reads vertices k
    // to k + 2. The caller owns the handle and destroys it.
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
    // A jump word carries only the low 24 bits of its target, so the last base word seen has to be
    // remembered to complete the address.
    uint32_t base = geBaseWord(0);
    // The step limit ends the walk when jumps form a loop; such a list then gives an empty result
    // like one that never returns.
    for (int step = 0; step < 100000; ++step) {
      // Checked before the word is read, so a wrong jump ends in an empty vector and a failed
      // comparison instead of a read from a stray address.
      if (!insideChain(handle, address)) return {};
      const uint32_t word = *reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(address));
      if (word == kGeReturnWord) return words;
      if (word >> 24 == 0x10) base = word;
      if (word >> 24 == 0x08) {
        // A base word is stored like any other word, because it may belong to a draw. Only when a
        // jump follows directly was it part of the link, and then it is taken out again so that
        // the result matches words written without a break.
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
    // The walk ends when a record's next handle has no live record. The range is half open and
    // uses the used size, not the capacity, so an address just behind the last written word counts
    // as outside.
    for (RenderListRecord* record = context->renderListRecord(handle); record;
         record = context->renderListRecord(record->next))
      if (address >= record->buffer && address < record->buffer + record->used) return true;
    return false;
  }

  // The records are copies: they stay readable after the list is destroyed, but do not follow
  // later changes, and the buffer addresses in them are valid only while the list lives.
  std::vector<RenderListRecord> chain(int handle) {
    std::vector<RenderListRecord> records;
    for (RenderListRecord* record = context->renderListRecord(handle); record;
         record = context->renderListRecord(record->next))
      records.push_back(*record);
    return records;
  }
};

// At 16 bytes a draw, 3 draws take 48 bytes and stay in one buffer, 60 take 960 and pass the 884
// byte mark once, and 120 take 1920, more than twice 884, and so need a third buffer.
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
    // Taken anew for the draw count of the case, so the list is compared with the same strips in
    // the same order.
    const std::vector<uint32_t> direct = directWords(c.draws);
    const int handle = recordDraws(c.draws);
    const std::vector<RenderListRecord> records = chain(handle);
    ASSERT_EQ(records.size(), c.records);
    // Written as i + 1 < size so that the last record, which ends in a return instead of a link,
    // is left to the checks after the loop.
    for (size_t i = 0; i + 1 < records.size(); ++i) {
      // Full buffers are cut to what they hold, the last two words a base
      // and a jump to the next buffer.
      EXPECT_EQ(records[i].capacity, records[i].used);
      // Shows that a buffer is left only once it is nearly full; a list that chained too early
      // would still run correctly and pass the other checks.
      EXPECT_GT(records[i].used, 1024u - 140u);
      const auto* link = reinterpret_cast<const uint32_t*>(records[i].buffer + records[i].used - 8);
      EXPECT_EQ(link[0], geBaseWord(records[i + 1].buffer));
      EXPECT_EQ(link[1], geAddressWord(0x08, records[i + 1].buffer));
    }
    // The return must be the very last used word. Three draws of 16 bytes and the return make 52
    // bytes, which puts it at index 52 / 4 - 1 = 12.
    const RenderListRecord& last = records.back();
    EXPECT_EQ(last.capacity, last.used);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(last.buffer)[last.used / 4 - 1], kGeReturnWord);
    // The head record counts for the whole chain, not for its own buffer: 60 strips of three
    // vertices give 180 vertices and 60 primitives although they lie in two buffers.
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
  // The loop stops at the first null, which means that no free block of this size is left; smaller
  // gaps may remain. The blocks belong to the caller, who hands them to giveBack.
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  std::vector<void*> taken;
  while (void* block = vram->mallocAligned(size, 16)) taken.push_back(block);
  return taken;
}

// An empty vector frees nothing, so a test can call this for cases that took no blocks as well.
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
    // Set before the recording starts, because the buffers are allocated while the list is being
    // recorded.
    context->_renderListInVram = c.inVram;
    std::vector<void*> taken;
    if (c.vramFull) {
      // Large blocks take most of the memory in few calls, then 64 byte blocks fill the gaps they
      // leave. After both passes no list buffer can fit, which forces the fallback.
      taken = takeVideoMemory(0x10000);
      for (void* block : takeVideoMemory(64)) taken.push_back(block);
    }
    // Sixty draws need two buffers, so the choice of pool is checked for a chained buffer as well
    // as for the first.
    const int handle = recordDraws(60);
    for (const RenderListRecord& record : chain(handle)) {
      void* buffer = reinterpret_cast<void*>(static_cast<uintptr_t>(record.buffer));
      EXPECT_EQ(Core::igGetPoolOfPointer(buffer), c.fromVram ? vram : context->getVertexMemoryPool());
      // The record keeps the block's address only when it came from video memory; zero marks a
      // buffer from the vertex pool.
      EXPECT_EQ(record.videoBlock, c.fromVram ? record.buffer : 0u);
    }
    // A non-empty result means the chain can be followed to its return, also when the buffers came
    // from the fallback pool.
    EXPECT_FALSE(runWords(handle, context->renderListRecord(handle)->buffer).empty());
    context->destroyRenderList(handle);
    // Without this the pool would stay exhausted for whatever allocates from it next.
    giveBack(taken);
  }
}

TEST_F(RenderListTest, ABufferThatMovesWhenItIsCutKeepsTheChainRunnable) {
  bindVertices(200);
  // The reference words are taken before any buffer can move; the chain must still run to exactly
  // these after both moves.
  const std::vector<uint32_t> direct = directWords(120);
  // The size the middle buffer of three is cut to.
  int handle = recordDraws(120);
  // Measured on a trial recording, because the holes made below must have exactly the size a full
  // buffer is cut to.
  const uint32_t middleSize = chain(handle)[1].used;
  context->destroyRenderList(handle);

  // Holes of just that size in video memory: the cut buffers fit them best
  // and move there, the first buffer into one, the middle one (which the
  // first one's jump reaches) into the other.
  context->_renderListInVram = true;
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  void* holes[2];
  void* fences[2];
  // The small block behind each hole stays allocated, so that the two holes cannot merge into one
  // larger free range when they are freed.
  for (int i = 0; i < 2; ++i) {
    holes[i] = vram->mallocAligned(middleSize, 64);
    fences[i] = vram->mallocAligned(64, 64);
    ASSERT_NE(holes[i], nullptr);
    ASSERT_NE(fences[i], nullptr);
  }
  // Both holes are opened before the recording, since a buffer moves when it is cut and the first
  // cut happens while later draws are still being recorded.
  for (void* hole : holes) vram->free(hole);
  handle = recordDraws(120);
  const std::vector<RenderListRecord> records = chain(handle);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].buffer, geAddress(holes[0]));
  EXPECT_EQ(records[1].buffer, geAddress(holes[1]));
  // Passes only if the jump in the first buffer was aimed again after the middle buffer moved; the
  // old address would lead outside the chain and give an empty result.
  EXPECT_EQ(runWords(handle, records[0].buffer), direct);
  context->destroyRenderList(handle);
  for (void* fence : fences) vram->free(fence);
}

// Moving a buffer means correcting the jumps that point into it. This test plants plain data that
// looks like such a jump, to show that the move does not go by the look of a word.
TEST_F(RenderListTest, CullingPointsThatReadLikeAJumpIntoTheBufferStayAsTheyWereWhenItMoves) {
  bindVertices(200);
  context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  context->_renderListInVram = true;
  // Holes of every size the cut buffer may have: it moves into one.
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  std::vector<void*> holes;
  std::vector<void*> fences;
  // The final size is not known here, so there is one hole for each multiple of four from 64 to
  // 1020, 240 in all, each fenced off from the next.
  for (uint32_t size = 64; size <= 1020; size += 4) {
    holes.push_back(vram->mallocAligned(size, 64));
    fences.push_back(vram->mallocAligned(64, 64));
  }
  for (void* hole : holes) vram->free(hole);

  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  // Read right after the recording begins, when the buffer is still where it was allocated; the
  // planted value must point into that place, not the later one.
  const uint32_t old = context->renderListRecord(handle)->buffer;
  // A corner coordinate whose bits read as a jump 64 bytes into the buffer.
  const uint32_t bits = 0x08000000u | ((old + 64) & 0x00FFFFFFu);
  float low;
  // Copies the bits unchanged; a conversion from integer to float would keep the value and lose
  // the pattern.
  std::memcpy(&low, &bits, 4);
  auto* box = Math::igBox::instantiateFromPool(nullptr);
  Math::igVolume::makeEmpty(box);
  // The low side's offset is entered negated. Negating a float flips only its sign bit, so the
  // coordinate that reaches the list has the planted bits exactly.
  const float offsets[6] = {1.0f, -low, 0.5f, 0.5f, 0.5f, 0.5f};
  for (int i = 0; i < 6; ++i) box->_planes[i]->_offset = offsets[i];
  auto* list = Math::igVolumeList::instantiateFromPool(nullptr);
  list->append(box);
  box->release();
  context->pushVolumeList(list);
  // Drawn while the volume list is pushed, so that the culling box's points are written into the
  // recording next to the strip.
  drawFrom(0);
  context->popVolumeList();
  EXPECT_EQ(context->endRenderList(), 1);
  list->release();

  const std::vector<RenderListRecord> records = chain(handle);
  ASSERT_EQ(records.size(), 1u);
  // If the buffer had not moved, the count below would hold without proving anything, so the test
  // stops here.
  ASSERT_NE(records[0].buffer, old);
  const auto* words = reinterpret_cast<const uint32_t*>(records[0].buffer);
  // The four corners on the low side of x.
  EXPECT_EQ(std::count(words, words + records[0].used / 4, bits), 4);
  context->destroyRenderList(handle);
  for (void* fence : fences) vram->free(fence);
  context->_renderListInVram = false;
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
}

// Both branches free buffers that the GE has been told to run, so the context has to submit the
// pending list and wait for it before letting go of them.
TEST_F(RenderListTest, DestroyingOrRecordingAgainWaitsUntilTheGEHasRunTheLastCall) {
  bindVertices(200);
  for (const bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroy" : "record again");
    const int handle = recordDraws(120);
    context->finish();
    EXPECT_EQ(context->callRenderList(handle), 1);
    // The call is in the list being written, not yet handed to the GE.
    const uint32_t calledIn = context->renderListRecord(handle)->lastSequence;
    // The tail is the last sequence handed over; the list still being written gets the next
    // number, and the called list remembers that number.
    EXPECT_EQ(calledIn, context->_currentFifoTailSequence + 1);
    if (destroy) {
      context->destroyRenderList(handle);
      EXPECT_EQ(context->renderListRecord(handle), nullptr);
    } else {
      context->beginRenderList(handle);
      drawFrom(7);
      EXPECT_EQ(context->endRenderList(), 1);
      // The three buffers of the first recording are gone and the record counts only the new
      // strip: one buffer, three vertices.
      EXPECT_EQ(chain(handle).size(), 1u);
      EXPECT_EQ(context->renderListRecord(handle)->vertexCount, 3u);
      context->destroyRenderList(handle);
    }
    // The head having reached the number of the calling list means that the GE is done with the
    // buffers the call used.
    EXPECT_GE(context->_currentFifoHeadSequence, calledIn);
  }
}

TEST_F(RenderListTest, ACallWritesBaseAndCallWordsCountsTheListAndAppliesItsDequantisation) {
  igPSPVertexArray1_1* array = bindVertices(200);
  array->_vertScale = 0.5f;
  array->_texScale = 2.0f;
  const int handle = recordDraws(2);
  const uint32_t buffer = context->renderListRecord(handle)->buffer;
  // The scales are copied into the record during recording, so the list no longer depends on the
  // array afterwards.
  EXPECT_EQ(context->renderListRecord(handle)->vertScale.x, 0.5f);
  // Unbinding the array first makes sure that the scales seen after the call come from the list's
  // record and not from a bound array.
  context->setVertexArray(nullptr);
  context->flushState();

  // The counters are cumulative, so the test compares differences: two strips add 2 * 3 = 6
  // vertices and 2 primitives.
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

// A recording or a call changes the dequantisation in force. Binding the very same array
// afterwards must therefore not be taken as no change, or its matrix would be missing from the
// next draw.
TEST_F(RenderListTest, AfterARecordingTheSameQuantisedArrayDrawsDequantisedAgain) {
  igPSPVertexArray1_1* array = bindVertices(200);
  // Recorded before the scale and matrix are set, so calling this list brings in a different
  // dequantisation from the array's.
  const int called = recordDraws(1);
  Math::igMatrix44f scale;
  array->_vertScale = 0.5f;
  array->_vertScaleOffsetMatrix = &scale;
  auto bindAgainAndDraw = [&] {
    context->setVertexArray(array);
    drawFrom(0);
  };
  const struct {
    const char* name;
    IG_GFX_RENDERLIST_MODE_PSP mode;
    bool call;  // else the array is bound again and drawn
  } cases[] = {
      {"command mode, the array drawn", IG_RENDERLIST_MODE_COMMAND_PSP, false},
      {"geometry mode, another list called", IG_RENDERLIST_MODE_GEOMETRY_PSP, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bindAgainAndDraw();
    // Sets the starting point: the array's matrix is in force before the recording disturbs it.
    EXPECT_EQ(context->_currentVertScaleOffsetMatrix, &scale);
    context->_renderlistMode = c.mode;
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    if (c.call) {
      EXPECT_EQ(context->callRenderList(called), 1);
      drawFrom(0);
    } else {
      bindAgainAndDraw();
    }
    EXPECT_EQ(context->endRenderList(), 1);
    // The mode is put back before the array is drawn into the frame's list, so that the check
    // behaves the same for both cases.
    context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
    bindAgainAndDraw();
    EXPECT_EQ(context->_currentVertScaleOffsetMatrix, &scale);
    context->destroyRenderList(handle);
  }
  // The matrix is a local of this test, so the array must drop its pointer before the matrix goes
  // out of scope.
  array->_vertScaleOffsetMatrix = nullptr;
  context->setVertexArray(nullptr);
  context->destroyRenderList(called);
}

// A recording that ends with 0 leaves the handle live but without a buffer. Calls on it answer 0
// and leave the write pointer alone, so callers need no check of their own.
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
    // Minus one means that no list is being recorded, so a failed recording must not leave the
    // context writing into it.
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
  // A list cannot call itself while it is recorded. The refusal does not spoil the recording,
  // which still ends with 1.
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
    // Capacities are multiples of 1024. The 2000 bytes would leave 48 free in two chunks, yet
    // three are expected: more than the two-word jump is kept free behind the limit, in line with
    // the 1024 - 140 seen in the first test.
    EXPECT_EQ(context->lastRenderListRecord(handle)->capacity, c.capacity);
    uint32_t* out = context->getWritePointer();
    // Fills exactly the reserved bytes with zero words, which the GE treats as no operation, and
    // then hands the advanced pointer back.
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
  // A list being recorded is not given to the GE, so there is no sequence to wait for: submit
  // answers 0 and the frame's tail number stays.
  EXPECT_EQ(context->submit(), 0u);
  EXPECT_EQ(context->_currentFifoTailSequence, sequence);
  EXPECT_EQ(chain(handle).size(), 2u);
  EXPECT_EQ(context->lastRenderListRecord(handle)->capacity, 1024u);
  EXPECT_EQ(context->endRenderList(), 1);
  context->destroyRenderList(handle);
  context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
}

class CommandListTest : public RenderListTest {
 protected:
  // The base must run first, because it provides the context whose mode is changed here.
  void SetUp() override {
    RenderListTest::SetUp();
    context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
  }

  // Only sets the matrix; its words are written at the next flush, so a caller that cares about
  // order must flush itself.
  void moveWorld(float x) {
    Math::igMatrix44f m;
    Math::igMatrix44f::makeTranslation(m, Math::igVec3f(x, 0.0f, 0.0f));
    context->setMatrix(igPSPVisualContext::kMatrixStackModelView, m);
  }

  // A geometry-mode list of one strip from an array with a position scale
  // of 0.5 and a texture scale of 2.
  int scaledGeometryList() {
    // Geometry mode is switched on just for this recording. Unbinding the array and flushing
    // afterwards keeps its scales from leaking into a command list recorded next. Must be called
    // with command mode in force, which is what it restores.
    igPSPVertexArray1_1* array = bindVertices(200);
    array->_vertScale = 0.5f;
    array->_texScale = 2.0f;
    context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
    const int handle = recordDraws(1);
    context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
    context->setVertexArray(nullptr);
    context->flushState();
    return handle;
  }
};

TEST_F(CommandListTest, TheCopyToWriteMovesOnPerAdvanceAndTheDequantisationMatricesAreAnswered) {
  for (const unsigned copies : {1u, 3u}) {
    SCOPED_TRACE(copies);
    context->setTransformBufferCount(copies);
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    drawFrom(0);
    EXPECT_EQ(context->endRenderList(), 1);
    // Writing the call sequence moved the copies on once already.
    std::vector<int> written;
    for (int frame = 0; frame < 4; ++frame) {
      written.push_back(context->getRenderListAddress(handle, -1, nullptr));
      context->advanceRenderListBuffer(handle);
    }
    // With three copies the index starts at 1, since ending the recording moved it on from 0, and
    // wraps modulo 3: 1, 2, 0, 1. With one copy it stays 0.
    EXPECT_EQ(written, copies == 3 ? (std::vector<int>{1, 2, 0, 1}) : (std::vector<int>{0, 0, 0, 0}));
    context->destroyRenderList(handle);
  }

  // The matrices come from `other`, or from the list itself for -1.
  Math::igMatrix44f position, texture;
  const int geometry = scaledGeometryList();
  RenderListRecord* record = context->renderListRecord(geometry);
  // The pointers are planted in the record by hand, to tell apart which matrix each query answers:
  // getRenderListAddress the position one, getRenderListHandle the texture one.
  record->vertScaleOffsetMatrix = &position;
  record->texScaleOffsetMatrix = &texture;
  const int list = context->createRenderList();
  Math::igMatrix44f* out = nullptr;
  context->getRenderListAddress(list, geometry, &out);
  EXPECT_EQ(out, &position);
  context->getRenderListHandle(list, geometry, &out);
  EXPECT_EQ(out, &texture);
  context->getRenderListHandle(geometry, -1, &out);
  EXPECT_EQ(out, &texture);
  // The list was never recorded and has no matrix. The output still holds the previous answer, so
  // null here proves that it is overwritten.
  context->getRenderListAddress(list, -1, &out);
  EXPECT_EQ(out, nullptr);
  // Both matrices are locals, so the record must not keep their addresses when the list is
  // destroyed.
  record->vertScaleOffsetMatrix = record->texScaleOffsetMatrix = nullptr;
  context->destroyRenderList(list);
  context->destroyRenderList(geometry);
}

// The texture scale is lent when a call follows the last world matrix. The position scale also
// needs a call before that matrix: world then call leaves 1, call, world, call gives 0.5.
TEST_F(CommandListTest, AListCalledAfterTheMatricesLendsItsDequantisation) {
  context->setTransformBufferCount(2);
  const int geometry = scaledGeometryList();
  const struct {
    const char* name;
    std::vector<char> steps;  // 'c' call the geometry list, 'w' a new world matrix
    float texScale;
    float vertScale;
  } cases[] = {
      {"a call only", {'c'}, 2.0f, 0.5f},
      {"world, then the call", {'w', 'c'}, 2.0f, 1.0f},
      {"a call before the world too", {'c', 'w', 'c'}, 2.0f, 0.5f},
      {"no call after the world", {'c', 'w'}, 1.0f, 1.0f},
  };
  // Keeps growing across the cases, so each world matrix differs from the one before it.
  float x = 1.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    for (const char step : c.steps) {
      if (step == 'c') {
        EXPECT_EQ(context->callRenderList(geometry), 1);
      } else {
        moveWorld(x += 1.0f);
        // Writes the matrix at this point of the list, which fixes its place relative to the calls
        // before and after it.
        context->flushState();
      }
    }
    EXPECT_EQ(context->endRenderList(), 1);
    const RenderListRecord* record = context->renderListRecord(handle);
    EXPECT_EQ(record->isCommandList, 1u);
    EXPECT_EQ(record->texScale.x, c.texScale);
    EXPECT_EQ(record->vertScale.x, c.vertScale);
    context->destroyRenderList(handle);
  }
  context->destroyRenderList(geometry);
}

TEST_F(CommandListTest, CallingAListCallsItsSequenceAndKeepsTheListsItCallsUntilTheGEHasRunThem) {
  context->setTransformBufferCount(1);
  const int geometry = scaledGeometryList();
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  EXPECT_EQ(context->callRenderList(geometry), 1);
  EXPECT_EQ(context->endRenderList(), 1);

  context->finish();
  const uint32_t* begin = context->getWritePointer();
  EXPECT_EQ(context->callRenderList(handle), 1);
  const std::vector<uint32_t> words(begin, static_cast<const uint32_t*>(context->getWritePointer()));
  const uint32_t sequence = context->renderListRecord(handle)->callSequence;
  ASSERT_GE(words.size(), 2u);
  // In command mode the call goes to the call sequence, not to the head buffer as for a geometry
  // list.
  EXPECT_EQ(std::vector<uint32_t>(words.end() - 2, words.end()),
            (std::vector<uint32_t>{geBaseWord(sequence), geAddressWord(0x0A, sequence)}));
  // The geometry list is read through the call: destroying it waits.
  const uint32_t calledIn = context->_currentFifoTailSequence + 1;
  // The frame calls only the outer list, but the mark has to reach the inner one too, or
  // destroying it would free words the GE is still going to read.
  EXPECT_EQ(context->renderListRecord(geometry)->lastSequence, calledIn);
  context->destroyRenderList(geometry);
  EXPECT_GE(context->_currentFifoHeadSequence, calledIn);
  context->destroyRenderList(handle);
}

// Runs four changes to a called list with one and with two copies, then collects what the GE would
// call. A caller must not hold on to an inner list's old buffer address, nor trust a handle that
// now names another list.
TEST_F(CommandListTest, ACallerNeverReachesTheBuffersOfAListItCallsOnceDestroyedOrRecordedAgain) {
  enum Change { kDestroyed, kBeingRecordedAgain, kRecordedAgain, kRecordedAgainInVideoMemory };
  const struct {
    const char* name;
    Change change;
  } changes[] = {
      {"destroyed, its handle then taken by another list", kDestroyed},
      {"half recorded again", kBeingRecordedAgain},
      {"recorded again", kRecordedAgain},
      {"recorded again into video memory", kRecordedAgainInVideoMemory},
  };
  for (const unsigned copies : {1u, 2u}) {
    for (const auto& c : changes) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << copies << " copies");
      // With one copy the caller's call sequence is called, with two replayed.
      context->setTransformBufferCount(copies);
      const int called = scaledGeometryList();
      const int caller = context->createRenderList();
      context->beginRenderList(caller);
      EXPECT_EQ(context->callRenderList(called), 1);
      EXPECT_EQ(context->endRenderList(), 1);

      int other = -1;
      context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
      if (c.change == kDestroyed) {
        context->destroyRenderList(called);
        // A new list takes over the freed handle, so a caller that checked only whether the handle
        // is live would call the wrong list.
        other = scaledGeometryList();
      } else {
        // Recording into the other pool makes the new buffer's address differ from the old one.
        context->_renderListInVram = c.change == kRecordedAgainInVideoMemory;
        bindVertices(200);
        context->beginRenderList(called);
        drawFrom(1);
        if (c.change != kBeingRecordedAgain) { EXPECT_EQ(context->endRenderList(), 1); }
        context->_renderListInVram = false;
      }
      context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;

      // What the GE calls from the frame's list, and from the caller's blocks.
      context->finish();
      const uint32_t* begin = context->getWritePointer();
      EXPECT_EQ(context->callRenderList(caller), 1);
      std::vector<uint32_t> calls;
      std::vector<uint32_t> pending(begin, static_cast<const uint32_t*>(context->getWritePointer()));
      uint32_t base = geBaseWord(0);
      // The vector grows while it is read, since words found behind inner calls are appended. An
      // index is used because an insert may invalidate iterators.
      for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i] >> 24 == 0x10) base = pending[i];
        if (pending[i] >> 24 != 0x0A) continue;
        const uint32_t target = geWordTarget(base, pending[i]);
        // A target inside the caller's own buffers is one of its blocks and is searched further; a
        // target outside is a call to another list and is noted.
        if (!insideChain(caller, target)) {
          calls.push_back(target);
          continue;
        }
        const std::vector<uint32_t> inner = runWords(caller, target);
        pending.insert(pending.end(), inner.begin(), inner.end());
      }
      // Only a list as it is now is called: never a buffer freed since.
      if (c.change == kRecordedAgain || c.change == kRecordedAgainInVideoMemory) {
        EXPECT_EQ(calls, std::vector<uint32_t>{context->renderListRecord(called)->buffer});
      } else {
        EXPECT_EQ(calls, std::vector<uint32_t>{});
      }

      // This recording was left open during the call on purpose and has to end before the lists
      // are destroyed.
      if (c.change == kBeingRecordedAgain) { EXPECT_EQ(context->endRenderList(), 1); }
      context->setVertexArray(nullptr);
      context->destroyRenderList(caller);
      context->destroyRenderList(c.change == kDestroyed ? other : called);
    }
  }
}

// The call sits in the frame's list, which is not submitted while writing goes to another list.
// Destroying must still submit and wait for the frame's list, without disturbing the recording.
TEST_F(CommandListTest, DestroyingAListWhileAnotherIsRecordedHandsTheFramesListToTheGE) {
  const int geometry = scaledGeometryList();
  context->finish();
  EXPECT_EQ(context->callRenderList(geometry), 1);
  const uint32_t calledIn = context->_currentFifoTailSequence + 1;
  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  context->destroyRenderList(geometry);
  EXPECT_GE(context->_currentFifoHeadSequence, calledIn);
  // The recording goes on where it was.
  drawFrom(0);
  EXPECT_EQ(context->endRenderList(), 1);
  // One buffer shows that the recording was not interrupted; a submit of the recording itself
  // would have chained a second one.
  EXPECT_EQ(chain(handle).size(), 1u);
  context->destroyRenderList(handle);
}

TEST_F(CommandListTest, MapEntriesAndTheCallSequenceStayInsideTheChainWhenItsBuffersMove) {
  bindVertices(200);
  context->_renderListInVram = true;
  // Holes that the cut buffers fit better than where they are.
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  std::vector<void*> fences;
  std::vector<void*> holes;
  // Sizes from 800 to 1020 in steps of four cover the sizes a full buffer may be cut to.
  for (uint32_t size = 800; size <= 1020; size += 4) {
    holes.push_back(vram->mallocAligned(size, 64));
    fences.push_back(vram->mallocAligned(64, 64));
  }
  for (void* hole : holes) vram->free(hole);

  const int handle = context->createRenderList();
  context->beginRenderList(handle);
  for (int k = 0; k < 120; ++k) drawFrom(k);
  EXPECT_EQ(context->endRenderList(), 1);
  const std::vector<RenderListRecord> records = chain(handle);
  ASSERT_GE(records.size(), 3u);
  int moved = 0;
  for (const RenderListRecord& record : records)
    for (void* hole : holes) moved += record.buffer == geAddress(hole);
  // Counts buffers that now start exactly at a former hole. At least two must have moved, or the
  // address checks below would not test a move.
  EXPECT_GE(moved, 2);

  const RenderListRecord& head = records[0];
  ASSERT_NE(head.map, nullptr);
  const RenderListPatch* patches = igPSPVisualContext::renderListPatches(head.map);
  int draws = 0;
  for (int i = 0; i < head.map->getCount(); ++i) {
    // The map stores absolute addresses, so each one has to be corrected when its buffer moves;
    // one left behind would point into freed memory.
    EXPECT_TRUE(insideChain(handle, patches[i].addr)) << i;
    draws += patches[i].type == RenderListPatch::kGeometry;
  }
  EXPECT_EQ(draws, 120);
  // Each call of the call sequence reaches a block of the chain.
  const std::vector<uint32_t> sequence = runWords(handle, head.callSequence);
  ASSERT_FALSE(sequence.empty());
  uint32_t base = geBaseWord(0);
  int calls = 0;
  for (const uint32_t word : sequence) {
    if (word >> 24 == 0x10) base = word;
    if (word >> 24 == 0x0A) {
      EXPECT_TRUE(insideChain(handle, geWordTarget(base, word)));
      ++calls;
    }
  }
  // The sequence calls one block for each map entry, whatever its type, so the two counts must
  // agree.
  EXPECT_EQ(calls, head.map->getCount());
  context->destroyRenderList(handle);
  for (void* fence : fences) vram->free(fence);
}

}  // namespace
}  // namespace Gap::Gfx
