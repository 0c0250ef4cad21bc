// The pool information records: definitions read from a registry, their
// prints, the context's record of definitions, statistics snapshots, and
// what a context reports about its slots and pools.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "tests/engine/core/memory/igPoolConfigurationTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Runs print while gtest holds stdout and returns all that was written, so a report can be
// compared as plain text. gtest allows one stdout capture at a time, so print must not start a
// capture itself.
std::string capture(const std::function<void()>& print) {
  ::testing::internal::CaptureStdout();
  print();
  return ::testing::internal::GetCapturedStdout();
}

class PoolInfoTest : public PoolConfigurationTestBase {};

// Covers both ways to name a section: an empty name goes through MEMORYPOOLS with the info's own
// name, any other name is the section itself. A key that is present replaces the member; a missing
// key leaves the member as it was.
TEST_F(PoolInfoTest, ADefinitionReadsEveryKeyAndKeepsWhatIsMissing) {
  igRegistry* registry = parsed(
      "[MEMORYPOOLS]\nModels = POOL_MODELS\n"
      "[POOL_MODELS]\nHandle = kIGMemoryPoolUser2\nAliasedTo = Default\nDirectAlias = true\nSize = 4096\n"
      "MaxSize = 8192\nMinimumIncrement = 512\nAddress = 0x10000\nClass = igArenaMemoryPool\n"
      "ArenaType = Fixed\nSource = HighSpeed\nScope = Level\nDebugOptions = Fill\nReleaseOptions = Zero\n"
      "DebugChecking = HeavyChecking\nReleaseChecking = LightChecking\nDebugMessages = Notifications\n"
      "ReleaseMessages = ErrorMessages\nEventTrackerCapacity = 64\n");
  igMemoryPoolInfo* info = definition("Models");
  // A value set beforehand, so the 64 printed below shows that a present key overwrites what the
  // member held.
  info->_eventTrackerCapacity = 7;
  ASSERT_EQ(info->readFromRegistry(registry, ""), 0) << "found through MEMORYPOOLS under its name";
  const std::string text = capture([&] { info->print(); });
  // The whole text is compared, so the order of the members, the column width and the number
  // formats are all fixed here. The address 0x10000 comes out padded to eight hex digits, as
  // 0x00010000.
  EXPECT_EQ(text,
            "igMemoryPoolInfo:          Models\n"
            "    _handleName:           kIGMemoryPoolUser2\n"
            "    _aliasedTo:            Default\n"
            "    _directAlias:          true\n"
            "    _size:                 4096\n"
            "    _maxSize:              8192\n"
            "    _minimumIncrement:     512\n"
            "    _address:              0x00010000\n"
            "    _class:                igArenaMemoryPool\n"
            "    _arenaType:            Fixed\n"
            "    _source:               HighSpeed\n"
            "    _scope:                Level\n"
            "    _debugOptions:         Fill\n"
            "    _releaseOptions:       Zero\n"
            "    _debugChecking:        HeavyChecking\n"
            "    _releaseChecking:      LightChecking\n"
            "    _debugMessages:        Notifications\n"
            "    _releaseMessages:      ErrorMessages\n"
            "    _eventTrackerCapacity: 64\n");

  igMemoryPoolInfo* partial = definition("Partial");
  // Neither _size nor _scope has a key in ONLY_MAX, so both must survive the read that sets
  // _maxSize to 10.
  partial->_size = 99;
  setText(partial->_scope, "OnDemand");
  igRegistry* sparse = parsed("[ONLY_MAX]\nMaxSize = 10\n");
  EXPECT_EQ(partial->readFromRegistry(sparse, "ONLY_MAX"), 0);
  EXPECT_EQ(partial->_size, 99);
  EXPECT_EQ(partial->_maxSize, 10);
  EXPECT_STREQ(igTextOf(partial->_scope), "OnDemand");
  // The read returns 1 when it finds no section to read: an unknown name, an empty name with no
  // MEMORYPOOLS to look in, or no registry at all.
  EXPECT_EQ(partial->readFromRegistry(sparse, "NO_SUCH_SECTION"), 1);
  EXPECT_EQ(partial->readFromRegistry(sparse, ""), 1) << "no MEMORYPOOLS";
  EXPECT_EQ(partial->readFromRegistry(nullptr, "ONLY_MAX"), 1);

  // reset() empties the definition back to zero numbers and null strings, but the info stays
  // findable because its name is kept.
  partial->reset();
  EXPECT_EQ(partial->_maxSize, 0);
  EXPECT_EQ(partial->_scope.getString(), nullptr);
  EXPECT_STREQ(partial->getName(), "Partial") << "the name is the info's, not the definition's";
}

TEST_F(PoolInfoTest, CopyingADefinitionKeepsItsSource) {
  igMemoryPoolInfo* source = definition("Source");
  source->_size = 1234;
  setText(source->_releaseOptions, "Zero AutoLock");
  igMemoryPoolInfo* copy = definition("Copy");
  // A number and a string are checked on both sides, since a string member is where a copy could
  // take the content away from its source.
  copy->deepCopy(source);
  EXPECT_EQ(copy->_size, 1234);
  EXPECT_STREQ(igTextOf(copy->_releaseOptions), "Zero AutoLock");
  EXPECT_EQ(source->_size, 1234) << "a copy must not empty its source";
  EXPECT_STREQ(igTextOf(source->_releaseOptions), "Zero AutoLock");
}

// One lookup: the handle name stored in the definition, the name asked for, and whether the two
// count as the same.
struct HandleNameRow {
  const char* stored;
  const char* query;
  bool found;
};

TEST_F(PoolInfoTest, HandleNamesMatchWithOrWithoutTheirPrefixes) {
  // The prefix may stand on either side and in either length, kIGMemoryPoolHandle or
  // kIGMemoryPool. For the query "kIGMemoryPoolHandle" the shorter prefix leaves "Handle", which
  // must match; taking off the longer one would leave nothing. Case matters, and an empty query
  // matches no definition.
  const HandleNameRow rows[] = {
      {"User0", "kIGMemoryPoolHandleUser0", true},
      {"kIGMemoryPoolHandleUser0", "User0", true},
      {"kIGMemoryPoolUser0", "User0", true},
      {"User0", "user0", false},
      {"Handle", "kIGMemoryPoolHandle", true},
      {"User0", "", false},
  };
  auto* definitions = make<igMemoryPoolContextInfo>();
  ASSERT_NE(definitions->_memoryPoolInfos, nullptr) << "created with the record";
  for (const HandleNameRow& row : rows) {
    SCOPED_TRACE(std::string(row.stored) + " / " + row.query);
    // Emptied for each row, so an info from an earlier row can't answer the query. After the loop
    // the record therefore holds just the info of the last row, which the checks below use as
    // entry 0.
    definitions->clear();
    igMemoryPoolInfo* info = definition("Any");
    setText(info->_handleName, row.stored);
    definitions->appendInfo(info);
    EXPECT_EQ(definitions->findInfoByHandleName(row.query), row.found ? info : nullptr);
  }
  EXPECT_EQ(definitions->findInfoByHandleName(nullptr), nullptr);
  EXPECT_EQ(definitions->findInfoByName("Any"), definitions->getInfo(0));
  EXPECT_EQ(definitions->findInfoByName("any"), nullptr);
  definitions->removeInfo(definitions->getInfo(0));
  EXPECT_EQ(definitions->getCount(), 0);
}

TEST_F(PoolInfoTest, AContextRecordPrintsEachDefinitionAfterABlankLine) {
  auto* definitions = make<igMemoryPoolContextInfo>();
  definitions->setName("Main");
  definitions->appendInfo(definition("Default"));
  const std::string text = capture([&] { definitions->print(); });
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with
  // this text". The other report tests use the same idiom where the rest of the output isn't
  // fixed.
  EXPECT_EQ(text.rfind("igMemoryPoolContextInfo:  Main\n\nigMemoryPoolInfo:          Default\n", 0), 0u) << text;
}

TEST_F(PoolInfoTest, AFreshlyResetSnapshotPrintsAnEmptyAddressRange) {
  auto* snapshot = make<igMemoryPoolStatisticsInfo>();
  EXPECT_TRUE(snapshot->_updateStatistics) << "the default";
  snapshot->setName("Main");
  // reset() turns the update flag off and sets the range inside out, with the low end at the
  // highest 32-bit address and the high end at 0. The first real addresses added to the snapshot
  // then replace both ends.
  snapshot->reset();
  const std::string text = capture([&] { snapshot->print(); });
  EXPECT_EQ(text.rfind("igMemoryPoolStatisticsInfo:    Main\n_allocated:                    0\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n_updateStatistics:             0\n"), std::string::npos);
  EXPECT_NE(text.find("\n_lowMemory:                    0xffffffff\n"), std::string::npos);
  EXPECT_NE(text.find("\n_highMemory:                   0x00000000\n"), std::string::npos);
}

// ---------------------------------------------------------------- context reports

class ContextReportTest : public PoolConfigurationTestBase {
 protected:
  // A context whose slots 7 and 20 share one arena named "Shared".
  igMemoryPoolContext* contextWithSharedPool() {
    igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
    igMemoryPoolInfo* info = definition("Default");
    info->_size = 4096;
    context->setMemoryPoolInfo(kIGMemoryPoolHandleDefault, info, true);
    // The pool is built from the definition by setMemoryPoolInfo, so it has to be read back from
    // the slot before it can be named and put into the second slot.
    shared_ = context->getSlot(kIGMemoryPoolHandleDefault).pool;
    shared_->setName("Shared");
    context->setMemoryPool(kIGMemoryPoolHandleStatistics, shared_);
    return context;
  }
  // Set by contextWithSharedPool() and not released by the tests.
  igMemoryPool* shared_ = nullptr;
};

// Without a title, the report writes one header for each slot that holds the pool and then a
// single block of numbers. The Handle line names the lower of the two slots, 7.
TEST_F(ContextReportTest, APoolInTwoSlotsPrintsTwoHeadersAndItsFirstHandle) {
  igMemoryPoolContext* context = contextWithSharedPool();
  const std::string text = capture([&] { context->printPoolStatistics(nullptr, shared_); });
  EXPECT_EQ(text.rfind("Pool statistics Default (igArenaMemoryPool Shared):\n"
                       "Pool statistics Statistics (igArenaMemoryPool Shared):\n"
                       "    Total allocated:",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("    Handle:                               Default (7)\n"), std::string::npos);

  // This arena is in no slot of the context, so the title is used as it stands and there is no
  // handle to print.
  igArenaMemoryPool* loose = igArenaMemoryPool::instantiateFromPool(igGetDefaultMemoryPool());
  const std::string alone = capture([&] { context->printPoolStatistics("Loose", loose); });
  EXPECT_EQ(alone.rfind("Loose:\n    Total allocated:", 0), 0u) << alone;
  EXPECT_EQ(alone.find("Handle:"), std::string::npos);
  loose->release();
}

TEST_F(ContextReportTest, StatisticsAddEachPoolOnceAndFollowAliasesToTheirPool) {
  igMemoryPoolContext* context = contextWithSharedPool();
  // Gives the pool counters that aren't zero; with zeros, a pool added two or three times would go
  // unnoticed.
  void* block = shared_->malloc(100);
  context->setAlias(kIGMemoryPoolHandleVertex, kIGMemoryPoolHandleDefault);
  auto* sum = make<igMemoryPoolStatisticsInfo>();
  EXPECT_FALSE(context->getStatistics(sum));
  EXPECT_STREQ(sum->getName(), "Test");
  // The record itself comes from the context's Default pool, the shared one.
  EXPECT_EQ(sum->_allocated, shared_->_localAllocated) << "slots 7, 20 and the alias 26 hold one pool";
  EXPECT_EQ(sum->_netAllocationCount, shared_->_localNetAllocationCount);
  // The pre-size comes from the definition's _size. Adding the pool once per slot would give 8192
  // or more.
  EXPECT_EQ(sum->_preSize, 4096u);
  shared_->free(block);
}

TEST_F(ContextReportTest, ASlotsInfoCarriesItsDefinitionUnderTheBuiltInHandleName) {
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolInfo* info = definition("Props");
  info->_size = 4096;
  setText(info->_releaseOptions, "Zero");
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser5, info, true);
  igMemoryPool* pool = context->getSlot(kIGMemoryPoolHandleUser5).pool;
  // 6000 bytes don't fit into the 4096 of the definition, so the pool has to grow, and the size
  // reported below can't be the one that was configured.
  void* big = pool->malloc(6000);

  auto* out = make<igMemoryPoolInfo>();
  EXPECT_EQ(context->getMemoryPoolInfo(kIGMemoryPoolHandleUser5, out), 0);
  EXPECT_STREQ(out->getName(), "Props");
  // The definition itself was given no handle name; the report fills it in from the slot that was
  // asked for.
  EXPECT_STREQ(out->getHandleName(), "kIGMemoryPoolHandleUser5");
  EXPECT_GT(out->_size, 6000) << "grown past its pre-size: the highest use";
  EXPECT_STREQ(igTextOf(out->_releaseOptions), "Zero");
  EXPECT_EQ(context->getMemoryPoolInfo(76, out), 1);
  pool->free(big);

  auto* all = make<igMemoryPoolContextInfo>();
  EXPECT_FALSE(context->getMemoryPoolInfos(all));
  // Only the User5 slot was given a pool, so the list has one entry. ASSERT stops the test here,
  // because getInfo(0) is read next.
  ASSERT_EQ(all->getCount(), 1);
  EXPECT_STREQ(all->getInfo(0)->getHandleName(), "kIGMemoryPoolHandleUser5");
}

TEST_F(ContextReportTest, ContextAndGlobalReportsVisitEachPoolOnce) {
  igMemoryPoolContext* context = contextWithSharedPool();
  const std::string report = capture([&] { context->printContextStatistics(nullptr); });
  EXPECT_EQ(report.rfind("\nTest memory pool context statistics:\n", 0), 0u) << report;
  // Counts the headers by searching on from one past each hit. One report writes two headers for
  // the shared pool, so visiting the pool once per slot would give four.
  std::size_t headers = 0;
  for (std::size_t at = report.find("(igArenaMemoryPool Shared)"); at != std::string::npos;
       at = report.find("(igArenaMemoryPool Shared)", at + 1))
    ++headers;
  EXPECT_EQ(headers, 2u) << "one report, headed by both slots";
  EXPECT_EQ(report.find("Object Allocation Statistics"), std::string::npos) << "only the main context";

  const std::string lines = capture([&] { context->printGlobalStatistics("Pools:\n"); });
  EXPECT_EQ(lines.rfind("\nPools:\nPool name ", 0), 0u) << lines;
  // Equal first and last positions mean that the name doesn't occur a second time among the lines.
  EXPECT_EQ(lines.find("Shared"), lines.rfind("Shared"));
}

}  // namespace
}  // namespace Gap::Core::testing
