// The GE side of the console's vertex arrays and streams, against a running
// console context: locks of arrays the GE may read wait for the display list
// that last drew them and write through the uncached view, releases wait
// too, and a prepared stream array is bound to stream slot 0.
#include "engine/gfx/psp/igGESequenceWait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/math/igMathLists.h"
#include "platform/memory/console_memory.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

class PSPArraysOnTheGE : public testing::PSPContextFixture {
 protected:
  // A display list under construction that holds one command: what a draw
  // leaves behind.
  void writeCommand() {
    uint32_t* words = context->getWritePointer();
    *words++ = 0;  // no operation
    context->setWritePointer(words);
  }

  igPSPVertexArray1_1* positionsArray(unsigned int usage) {
    auto* array = static_cast<igPSPVertexArray1_1*>(igMetaObject::createInstance(igVertexArray1_1::getClassMeta()));
    igVertexFormat format;
    format._value = igVertexFormat::kPositions;
    EXPECT_GT(array->configureFormat(&format, 4, usage), 0);
    return array;
  }

  static uintptr_t address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
};

TEST_F(PSPArraysOnTheGE, ALockOfAnArrayTheGEMayReadWaitsAndAnswersTheUncachedView) {
  ASSERT_TRUE(platform::hasUncachedView(platform::kMainMemoryBase));
  igPSPVertexArray1_1* array = positionsArray(igVertexArray::kUsageUncached);
  writeCommand();
  array->_iSequence = static_cast<int>(currentGESequence());
  const uint32_t drawn = context->_currentFifoTailSequence + 1;
  EXPECT_EQ(static_cast<uint32_t>(array->_iSequence), drawn);

  igVertexComponentAccess access;
  access._componentType = igVertexComponentAccess::kPosition;
  access._firstVertex = 1;
  array->lockComponent(&access, 1);
  // The list that drew the array was submitted and the GE has finished it.
  EXPECT_GE(context->_currentFifoTailSequence, drawn);
  EXPECT_GE(context->_currentFifoHeadSequence, drawn);
  EXPECT_EQ(address(access._data), address(array->getPositionPointer(1)) | platform::kUncachedBit);
  // What is written through the uncached view is what the array holds.
  const float moved[3] = {1.5f, -2.0f, 8.0f};
  std::memcpy(access._data, moved, sizeof moved);
  array->unlockComponent(&access, 0);
  Math::igVec3f position;
  array->getPosition(1, &position);
  EXPECT_EQ(position.x, 1.5f);
  EXPECT_EQ(position.y, -2.0f);
  EXPECT_EQ(position.z, 8.0f);
  array->release();
}

TEST_F(PSPArraysOnTheGE, AnArrayTheGEDoesNotReadWhileWrittenLocksAtOnceAndPlain) {
  igPSPVertexArray1_1* array = positionsArray(0);
  writeCommand();
  array->_iSequence = static_cast<int>(currentGESequence());
  const uint32_t tail = context->_currentFifoTailSequence;
  igVertexComponentAccess access;
  access._componentType = igVertexComponentAccess::kPosition;
  array->lockComponent(&access, 1);
  EXPECT_EQ(context->_currentFifoTailSequence, tail);  // nothing submitted
  EXPECT_EQ(access._data, array->getPositionPointer(0));
  array->unlockComponent(&access, 0);
  // Its release still waits: the GE may be reading the buffer it frees.
  array->release();
  EXPECT_GT(context->_currentFifoHeadSequence, tail);
}

TEST_F(PSPArraysOnTheGE, AStreamWaitsForItsLastDrawBeforeItsBufferGoes) {
  auto* array = static_cast<igPSPVertexArray2*>(igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  auto* data = static_cast<igVertexData*>(igMetaObject::createInstance(igVertexData::getClassMeta()));
  auto* list = static_cast<igDataList*>(igMetaObject::createInstance(Math::igVec3fList::getClassMeta()));
  list->setCount(12, list->getElementSize());
  std::memset(list->getData(), 0, 12u * list->getElementSize());
  data->_data = list;
  data->_componentType = IG_VERTEX_COMPONENT_POSITION;
  array->_objList->append(data);
  data->release();
  auto* lengths = static_cast<igPrimLengthArray*>(igMetaObject::createInstance(igPrimLengthArray::getClassMeta()));
  lengths->configure(3, 32);
  for (unsigned int k = 0; k < 3; ++k) lengths->setLength(k, 4);

  // Three strips: drawn as one run, with the array in stream slot 0.
  ASSERT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0, lengths, context), 1);
  EXPECT_EQ(context->getVertexArray2(0), array);
  auto* stream = static_cast<igPSPVertexStream*>(array->_vertexStream);
  EXPECT_EQ(stream->_primitive, 8193);
  EXPECT_EQ(stream->_primitiveCount, 6u);  // (4 - 2) a strip

  writeCommand();
  stream->_iSequence = currentGESequence();
  const uint32_t drawn = stream->_iSequence;
  array->unprepare();
  EXPECT_GE(context->_currentFifoHeadSequence, drawn);
  EXPECT_EQ(stream->_vbuffer, nullptr);

  context->setVertexArray2(nullptr, 0);
  lengths->release();
  array->release();
}

}  // namespace
}  // namespace Gap::Gfx
