// Files found by fuzzing the IGB reader, kept next to this source: each must
// fail to read and give back every byte of pool memory the read took.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igObjectList.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"

namespace Gap::Core::testing {

namespace {

std::string fuzzFile(const char* name) {
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "fuzz_regressions" / name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes held by the distinct pools of the current context, in all and in each.
struct PoolUse {
  uint64_t bytes = 0;
  std::vector<unsigned int> perPool;
};

PoolUse poolUse() {
  PoolUse use;
  std::vector<igMemoryPool*> seen;
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  for (int handle = 0; context && handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPool* pool = context->hasMemoryPool(handle) ? context->getMemoryPool(handle) : nullptr;
    bool known = !pool;
    for (igMemoryPool* other : seen) known = known || other == pool;
    if (known) continue;
    seen.push_back(pool);
    use.bytes += pool->getNetAllocated();
    use.perPool.push_back(pool->getNetAllocated());
  }
  return use;
}

int readAndRelease(const std::string& bytes) {
  int result = 0;
  igObject::releaseIfSet(igReadIGBBytes(bytes, &result));
  return result;
}

}  // namespace

// A read that fails after memory blocks were made but before the object
// record that takes a block was read (or when that record is bad) must still
// free the block.
TEST(IGBReadRegressionTest, FailedReadsOfFuzzedFilesGiveBackEveryBlock) {
  igStartIGBReadModel();
  igObjectList::registerClass();
  for (const char* name : {"leak-objectlist-record-swapped.igb", "leak-block-record-of-wrong-class.igb",
                           "leak-block-truncated-object-section.igb"}) {
    SCOPED_TRACE(name);
    const std::string bytes = fuzzFile(name);
    ASSERT_FALSE(bytes.empty());
    // The first read may fill caches that last (interned strings).
    EXPECT_LT(readAndRelease(bytes), 0);
    const PoolUse before = poolUse();
    EXPECT_LT(readAndRelease(bytes), 0);
    const PoolUse after = poolUse();
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.perPool, before.perPool);
  }
}

}  // namespace Gap::Core::testing
