// Pool contexts configured from the settings text: the game's default text
// on the main context, the default definitions, scopes, aliases, arena types
// and sources, handle names and levels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igStackMemoryPool.h"
#include "game/app/DefaultSettingsText.h"
#include "tests/engine/core/memory/igPoolConfigurationTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Tests that need the main context call configuredMain(); the others build contexts of their own
// with stackedContext() from the base. Configuring main changes statics that outlive a test, such
// as igMemoryPool's defaults and igMetaObject::_noAutoAlign, so the fixture saves them before
// configure() and TearDown puts them back. A new test that changes another process-wide default
// has to add it to Defaults and to TearDown.
class PoolConfigurationTest : public PoolConfigurationTestBase {
 protected:
  // The main context, configured from the game's text as the Core's option
  // step does it; put back as the Core's registration left it at the end of
  // the test.
  igMemoryPoolContext* configuredMain() {
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    // Negative means configure() has not run in this test. Without this check a second call would
    // save the already configured values as the defaults, and TearDown would restore the wrong
    // state.
    if (mainResult_ < 0) {
      // Taken before the text is installed and configure() runs. The braces fill Defaults by
      // position, so the order here must match the order of its members.
      defaults_ = {igMemoryPool::_defaultPoolOptionFlags,
                   igMemoryPool::_defaultMessageLevel,
                   igMemoryPool::_defaultHeapIntegrityCheckLevel,
                   igMemoryPool::_defaultUpdateStatistics,
                   igMetaObject::_noAutoAlign,
                   main->getFlags()};
      // configure() takes no text itself, so the settings have to be in place first.
      useSettings(kDefaultSettingsText);
      mainResult_ = main->configure();
    }
    return main;
  }
  void TearDown() override {
    PoolConfigurationTestBase::TearDown();
    // A test that never asked for main must not shut it down, and its defaults_ holds only zeros
    // that must not be written back.
    if (mainResult_ < 0) return;
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    main->shutdown();
    main->clearMemoryPoolInfos();
    // Read after the shutdown, because this pool goes into the other slots below. The loop starts
    // at NonTracked, so Bootstrap's own slot is not rewritten.
    igMemoryPool* bootstrap = main->getSlot(kIGMemoryPoolHandleBootstrap).pool;
    for (int handle = kIGMemoryPoolHandleNonTracked; handle < igMemoryPoolContext::kSlotCount; ++handle)
      main->setMemoryPool(handle, bootstrap);
    // The flags saved before configure() replace the configured ones, so the next test starts from
    // main's earlier state.
    main->setFlags(defaults_.contextFlags);
    igMemoryPool::_defaultPoolOptionFlags = defaults_.optionFlags;
    igMemoryPool::_defaultMessageLevel = defaults_.messageLevel;
    igMemoryPool::_defaultHeapIntegrityCheckLevel = defaults_.checkLevel;
    igMemoryPool::_defaultUpdateStatistics = defaults_.updateStatistics;
    igMetaObject::_noAutoAlign = defaults_.noAutoAlign;
    // The core state keeps direct pointers to pools beside the slots; _driverDataPool was main's
    // DriverData pool. The slots no longer hold those pools, so the pointers are cleared with
    // them.
    state_->_driverDataPool = nullptr;
    state_->_fastPool = nullptr;
  }

  // Member order is part of the contract: configuredMain() fills this struct by position.
  struct Defaults {
    int optionFlags;
    igMemoryPool::MessageLevel messageLevel;
    igMemoryPool::HeapIntegrityCheckLevel checkLevel;
    bool updateStatistics;
    bool noAutoAlign;
    int contextFlags;
  };
  Defaults defaults_{};
  // Result of main's configure(), and at the same time the mark that it has run: -1 is "not yet",
  // 0 is success.
  int mainResult_ = -1;
};

// One expected row: the slot's short name, its handle number and the size in bytes that the game's
// text gives it.
struct SizedPool {
  const char* slot;
  int handle;
  unsigned int size;
};

// Checks the whole path from text to pools: the definition's size, the pool built from it, the
// name and handle look-ups, and the pointers the core state keeps. A changed pool size in the
// game's text needs the same change in the table below.
TEST_F(PoolConfigurationTest, TheGameTextGivesMainTwelveSizedPoolsAndEveryOtherSlotAnArenaOfItsOwn) {
  igMemoryPoolContext* main = configuredMain();
  ASSERT_EQ(mainResult_, 0);
  EXPECT_TRUE(main->getFlags() & igMemoryPoolContext::kConfigured);
  const SizedPool sized[] = {
      {"Default", 7, 1073152}, {"Statistics", 20, 4096}, {"Attribute", 29, 16384},   {"Node", 30, 4096},
      {"Texture", 39, 8192},   {"Clut", 40, 4096},       {"DriverData", 41, 241664}, {"User0", 44, 12976128},
      {"User1", 45, 679936},   {"User2", 46, 1318912},   {"User3", 47, 266240},      {"User4", 48, 1060864},
  };
  for (const SizedPool& row : sized) {
    SCOPED_TRACE(row.slot);
    // getSlot() shows the slot as it is and builds nothing, so a pool found here was made by
    // configure() and not by this look-up.
    igMemoryPool* pool = main->getSlot(row.handle).pool;
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(main->getHandleFromName(row.slot), row.handle);
    EXPECT_STREQ(pool->getClassName(), "igArenaMemoryPool");
    EXPECT_EQ(std::string(pool->getName()), std::string("Main.") + row.slot);
    // A dynamic arena reports its configured size as the pre-size and leaves the fixed size at 0.
    // For Default that is 1073152 and 0.
    EXPECT_EQ(pool->getPreSize(), row.size);
    EXPECT_EQ(pool->getFixedSize(), 0u) << "dynamic";
    EXPECT_TRUE(pool->_isActive);
    // The definition stores its size as a signed int and the pool reports an unsigned one, hence
    // the cast.
    EXPECT_EQ(main->getSlot(row.handle).definition->_size, static_cast<int>(row.size));
    // As the built-in arenas: freed small blocks wait in the front cache.
    EXPECT_TRUE(static_cast<igArenaMemoryPool*>(pool)->isFreeCacheOn());
  }
  igMemoryPool* bootstrap = main->getSlot(kIGMemoryPoolHandleBootstrap).pool;
  for (int handle = kIGMemoryPoolHandleNonTracked; handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPool* pool = main->getSlot(handle).pool;
    ASSERT_NE(pool, nullptr) << handle;
    EXPECT_NE(pool, bootstrap) << handle;
    // The way back from pool to handle catches sharing: if two slots held the same pool, the
    // look-up could give only one handle and the other slot would fail.
    EXPECT_EQ(main->getHandleOfPool(pool), handle) << "one slot per pool";
    // -1 stands for no alias, so these slots use their own pool and forward to none.
    EXPECT_EQ(main->getSlot(handle).alias, -1);
  }
  // POOL_VERTEX names no section: Vertex keeps an unsized arena.
  EXPECT_EQ(main->getSlot(kIGMemoryPoolHandleVertex).pool->getPreSize(), 0u);
  EXPECT_STREQ(main->getSlot(kIGMemoryPoolHandleVertex).pool->getName(), "Main.Vertex");
  // The core state's shortcut and igGetDefaultMemoryPool() must follow the slots after
  // configuring; otherwise allocations through them would go to a pool other than the configured
  // one.
  EXPECT_EQ(state_->_driverDataPool, main->getSlot(kIGMemoryPoolHandleDriverData).pool);
  EXPECT_EQ(igGetDefaultMemoryPool(), main->getSlot(kIGMemoryPoolHandleDefault).pool);
  // igFree files a Default block in that cache, and igMalloc hands it out
  // again.
  auto* defaultPool = static_cast<igArenaMemoryPool*>(igGetDefaultMemoryPool());
  // Stays allocated until the end, so the Default pool still has a block in use while the other
  // one is freed and handed out again.
  void* kept = igMalloc(24);
  void* block = igMalloc(40);
  ASSERT_NE(block, nullptr);
  // Read just before igFree, because only the difference counts: the cache may already hold
  // blocks. One more held block shows that the free went to the cache.
  const uint32_t held = igArenaCacheOf(defaultPool->_arenaState)->held;
  igFree(block);
  EXPECT_EQ(igArenaCacheOf(defaultPool->_arenaState)->held, held + 1);
  void* again = igMalloc(40);
  EXPECT_EQ(again, block);
  igFree(again);
  igFree(kept);
}

// A definition's index equals its handle, and the slot points at that same object. An entry of the
// text whose name matches a default updates that default instead of adding a second one, so the
// count stays at kSlotCount.
TEST_F(PoolConfigurationTest, MainKeepsOneDefinitionPerSlotInReadingOrder) {
  igMemoryPoolContext* main = configuredMain();
  igMemoryPoolContextInfo* definitions = main->_memoryPoolContextInfo;
  ASSERT_NE(definitions, nullptr);
  EXPECT_EQ(definitions->getCount(), igMemoryPoolContext::kSlotCount) << "the entries re-read the defaults in place";
  for (int handle = 0; handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPoolInfo* definition = definitions->getInfo(handle);
    EXPECT_STREQ(definition->getHandleName(), igMemoryPoolContext::getBuiltInName(handle));
    EXPECT_EQ(main->getSlot(handle).definition, definition);
  }
  EXPECT_EQ(definitions->findInfoByName("Vertex")->_size, 0);
  // The handle name is given here with its full prefix, while getHandleName() returns the short
  // form. The look-up accepts both.
  EXPECT_EQ(definitions->findInfoByHandleName("kIGMemoryPoolHandleUser0")->_size, 12976128);
}

// ---------------------------------------------------------------- default definitions

struct DefaultAliasRow {
  // The range first to last is inclusive, and target is the handle that each slot in it forwards
  // to directly.
  int first;
  int last;
  int target;
};

// With context flags of 0 the built-in definitions stop before the user slots, and most slots
// forward to a few general pools. Slots 3 to 7 get pools of their own; slot 2 and slots 8 to 43
// are aliases.
TEST_F(PoolConfigurationTest, WithoutSeparatePoolsTheDefaultsForwardAndBuildOnDemand) {
  useSettings("");
  igMemoryPoolContext* context = stackedContext(0);
  // The empty section name adds no entries from the text, so what is counted next are the built-in
  // definitions.
  ASSERT_EQ(context->readMemoryPoolsSection(state_->_registry, "", true), 0);
  EXPECT_EQ(context->_memoryPoolContextInfo->getCount(), igMemoryPoolContext::kFirstUserHandle);
  EXPECT_STREQ(igTextOf(context->_memoryPoolContextInfo->getInfo(0)->_releaseOptions), "InhibitEventTracker");
  EXPECT_EQ(context->applyOwnMemoryPoolInfos(), 0);

  // Targets may be aliases themselves. Slot 39 goes to 16, 16 to 12 and 12 to 7, so changing the
  // row of a middle slot moves all the slots behind it.
  const DefaultAliasRow rows[] = {{2, 2, 7},    {8, 8, 7},    {9, 14, 7},   {15, 16, 12}, {20, 20, 12}, {17, 19, 16},
                                  {36, 37, 16}, {39, 42, 16}, {21, 34, 13}, {38, 38, 13}, {43, 43, 13}, {35, 35, 14}};
  for (const DefaultAliasRow& row : rows) {
    for (int handle = row.first; handle <= row.last; ++handle) {
      SCOPED_TRACE(igMemoryPoolContext::getBuiltInName(handle));
      // An on-demand alias leaves its slot empty, and getAlias() gives only the next hop: for slot
      // 39 it is 16, not 7.
      EXPECT_EQ(context->getSlot(handle).pool, nullptr);
      EXPECT_EQ(context->getAlias(handle), row.target);
      EXPECT_EQ(context->getSlot(handle).scopeFlags, static_cast<uint32_t>(igMemoryPoolContext::kScopeOnDemand));
    }
  }
  for (int handle : {3, 4, 5, 6, 7}) {
    EXPECT_NE(context->getSlot(handle).pool, nullptr) << handle;
    EXPECT_EQ(context->getAlias(handle), -1) << handle;
  }
  // getMemoryPool() follows the whole chain where getAlias() gives one step, so slots with
  // different direct targets still end at the same pool object.
  igMemoryPool* defaultPool = context->getMemoryPool(kIGMemoryPoolHandleDefault);
  EXPECT_STREQ(defaultPool->getName(), "Test.Default");
  EXPECT_EQ(context->getMemoryPool(kIGMemoryPoolHandleVertex), defaultPool) << "Vertex, MediumTerm, Default";
  EXPECT_EQ(context->getMemoryPool(kIGMemoryPoolHandleTexture), defaultPool) << "Texture, VisualContext, LongTerm";
}

// The requested 65536 bytes are cut to 16384, and the 100 of scratchPoolSize is not the size this
// definition gets. Only the definition is checked; no pool is built from it here.
TEST_F(PoolConfigurationTest, AScratchPadSizeGivesTheFastDefinitionAClampedFixedArena) {
  useSettings("[CORE]\nscratchPoolSize = 100\nscratchPadPoolSize = 65536\n");
  igMemoryPoolContext* context = stackedContext(0);
  context->readMemoryPoolsSection(state_->_registry, "", true);
  // Reading already links the definition to its slot, so it can be looked at without
  // applyOwnMemoryPoolInfos().
  igMemoryPoolInfo* fast = context->getSlot(8).definition;
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->_size, 16384);
  EXPECT_EQ(fast->_address, 0x10000);
  EXPECT_STREQ(igTextOf(fast->_arenaType), "Fixed");
  EXPECT_STREQ(igTextOf(fast->_source), "HighSpeed");
  // Without a scratch pad size slot 8 is an alias of slot 7, as in the test before. The size
  // removes the alias but keeps the on-demand scope.
  EXPECT_STREQ(igTextOf(fast->_aliasedTo), "");
  EXPECT_STREQ(igTextOf(fast->_scope), "OnDemand");
}

// ---------------------------------------------------------------- handles and names

TEST_F(PoolConfigurationTest, AHandleNamedWithItsPrefixReplacesTheSlotsEarlierDefinition) {
  // The entry's key gives the definition its name and the Handle line gives it its slot, so the
  // two can differ.
  useSettings(
      "[MEMORYPOOLS]\nScratch = POOL_SCRATCH\n"
      "[POOL_SCRATCH]\nHandle = kIGMemoryPoolHandleUser3\nSize = 8192\n");
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  ASSERT_EQ(context->readMemoryPoolsSection(state_->_registry, "MEMORYPOOLS", true), 0);
  igMemoryPoolContextInfo* definitions = context->_memoryPoolContextInfo;
  // One slot keeps one definition. The default for User3 is removed when Scratch claims its
  // handle, so the count goes down by one and up by one.
  EXPECT_EQ(definitions->getCount(), igMemoryPoolContext::kSlotCount) << "User3's default went, Scratch came";
  igMemoryPoolInfo* scratch = definitions->findInfoByHandleName("User3");
  ASSERT_NE(scratch, nullptr);
  EXPECT_STREQ(scratch->getName(), "Scratch");
  // The slot is still found by its handle name, but the old definition's own name must be gone, or
  // two definitions would compete for one slot.
  EXPECT_EQ(definitions->findInfoByName("User3"), nullptr);

  EXPECT_EQ(context->applyOwnMemoryPoolInfos(), 0);
  // The slot takes over the definition's name, and the pool's name is the context's name plus
  // that: Test.Scratch, not Test.User3.
  EXPECT_STREQ(context->getSlot(kIGMemoryPoolHandleUser3).name, "Scratch");
  igMemoryPool* pool = context->getSlot(kIGMemoryPoolHandleUser3).pool;
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->getName(), "Test.Scratch");
  EXPECT_EQ(pool->getPreSize(), 8192u);
}

// Without a Handle line, and with a key that is no built-in name, the definition gets the first
// free user handle. Here that is User0, because a context with flags 0 has no default definitions
// for the user slots.
TEST_F(PoolConfigurationTest, ADefinitionWithoutAHandleTakesTheNextUserSlot) {
  useSettings("[MEMORYPOOLS]\nScratch = POOL_SCRATCH\n[POOL_SCRATCH]\nSize = 4096\n");
  igMemoryPoolContext* context = stackedContext(0);
  // The rest of the test depends on this start: if a user slot were already taken, Scratch would
  // land after User0.
  ASSERT_EQ(context->getNextUserHandle(), igMemoryPoolContext::kFirstUserHandle);
  context->readMemoryPoolsSection(state_->_registry, "MEMORYPOOLS", true);
  EXPECT_EQ(context->applyOwnMemoryPoolInfos(), 0);
  igMemoryPoolInfo* scratch = context->_memoryPoolContextInfo->findInfoByName("Scratch");
  EXPECT_STREQ(scratch->getHandleName(), "User0");
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser0).definition, scratch);
  EXPECT_STREQ(context->getSlot(kIGMemoryPoolHandleUser0).pool->getName(), "Test.Scratch");
  // The counter has moved past the slot just given out, so the next definition without a handle
  // would get User1.
  EXPECT_EQ(context->getNextUserHandle(), kIGMemoryPoolHandleUser0 + 1);
}

TEST_F(PoolConfigurationTest, ReadingDefinitionsIntoAContextBuildsTheirPoolsAtOnce) {
  igRegistry* registry = useSettings("[EXTRA]\nUser6 = POOL_SIX\n[POOL_SIX]\nSize = 2048\n");
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  // A missing section is reported as 1, which lets a caller tell it from a section that was read,
  // which gives 0.
  EXPECT_EQ(context->readMemoryPoolInfos(registry, "NO_SUCH_SECTION"), 1);
  ASSERT_EQ(context->readMemoryPoolInfos(registry, "EXTRA"), 0);
  const int six = kIGMemoryPoolHandleUser0 + 6;
  // No applyOwnMemoryPoolInfos() in between: unlike the section reads in the tests above,
  // readMemoryPoolInfos() leaves the pool already built. The key User6 is a built-in name, so it
  // also picks the slot.
  igMemoryPool* pool = context->getSlot(six).pool;
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->getName(), "Test.User6");
  EXPECT_EQ(pool->getPreSize(), 2048u);
  // The next user handle moves past the highest slot filled, not to the first gap: with User6 in
  // use it is User0 + 7.
  EXPECT_EQ(context->getNextUserHandle(), six + 1);
}

// An entry without a section name changes nothing, so Default keeps its built-in size of 0. For
// User1 the key still chooses the slot, while the Name line in its section replaces the
// definition's name.
TEST_F(PoolConfigurationTest, AnEntryWithAnEmptyValueIsSkippedAndAKeyMayRenameItsDefinition) {
  useSettings(
      "[MEMORYPOOLS]\nDefault =\nUser1 = POOL_ONE\n"
      "[POOL_ONE]\nName = Models\nSize = 1024\n");
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  context->readMemoryPoolsSection(state_->_registry, "MEMORYPOOLS", true);
  igMemoryPoolContextInfo* definitions = context->_memoryPoolContextInfo;
  EXPECT_EQ(definitions->findInfoByName("Default")->_size, 0);
  igMemoryPoolInfo* models = definitions->findInfoByName("Models");
  ASSERT_NE(models, nullptr);
  EXPECT_STREQ(models->getHandleName(), "User1");
  EXPECT_EQ(models->_size, 1024);
}

// ---------------------------------------------------------------- scopes

struct ScopeRow {
  // A scope text as the settings would hold it, and the exact flags expected from it.
  const char* scope;
  uint32_t flags;
};

// Words are matched without regard to case and may be separated by a blank or a bar. "Level" gives
// 1, the number that changeLevel() is called with in a later test, and Create, Reset and OnDemand
// add their bits. With LongTerm in front, Level no longer counts and the result is 0.
TEST_F(PoolConfigurationTest, ScopeTextsSetTheSlotsScopeFlags) {
  constexpr uint32_t kCreate = igMemoryPoolContext::kScopeCreate;
  constexpr uint32_t kReset = igMemoryPoolContext::kScopeReset;
  constexpr uint32_t kOnDemand = igMemoryPoolContext::kScopeOnDemand;
  const ScopeRow rows[] = {
      {"Level", 1},
      {"level OnDemand", 1 | kOnDemand},
      {"LongTerm Level", 0},
      {"CREATE|reset", kCreate | kReset},
      {"Level Create Reset", 1 | kCreate | kReset},
      {"ondemand", kOnDemand},
  };
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  // Each row gets a slot of its own, because a slot keeps its earlier flags when a definition
  // brings no scope text. The six rows take User0 to User5.
  int handle = kIGMemoryPoolHandleUser0;
  for (const ScopeRow& row : rows) {
    SCOPED_TRACE(row.scope);
    igMemoryPoolInfo* info = definition("Scoped");
    setText(info->_scope, row.scope);
    ASSERT_EQ(context->setMemoryPoolInfo(handle, info, false), 0);
    // setMemoryPoolInfo() was told with false not to build, so the build is a separate call here,
    // and the flags are read after it.
    context->buildMemoryPool(handle, false);
    EXPECT_EQ(context->getSlot(handle).scopeFlags, row.flags);
    ++handle;
  }
  // No scope text keeps the flags.
  igMemoryPoolInfo* plain = definition("Plain");
  // User0 still has the 1 from the first row, "Level". The plain definition has no scope text, so
  // that 1 must survive the new definition and the build.
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser0, plain, false);
  context->buildMemoryPool(kIGMemoryPoolHandleUser0, false);
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser0).scopeFlags, 1u);
}

// The definition is set with true, which elsewhere builds the pool at once, but OnDemand puts it
// off. getMemoryPool() then builds it, and a second look-up must return the same object, not
// another pool.
TEST_F(PoolConfigurationTest, ALevelOnDemandSlotIsBuiltByItsFirstLookUp) {
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolInfo* info = definition("Later");
  setText(info->_scope, "level|OnDemand");
  info->_size = 2048;
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser2, info, true);
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser2).pool, nullptr);
  igMemoryPool* pool = context->getMemoryPool(kIGMemoryPoolHandleUser2);
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->getName(), "Test.Later");
  EXPECT_EQ(pool->getPreSize(), 2048u);
  EXPECT_EQ(context->getMemoryPool(kIGMemoryPoolHandleUser2), pool);
}

// Create ties the pool to its level: setting the definition builds nothing, changeLevel(1, false)
// builds the pool and changeLevel(1, true) releases it. changeLevel() returns false in all three
// calls, so the slot's pool is what shows the effect.
TEST_F(PoolConfigurationTest, LevelsBuildAndReleaseTheirCreateSlots) {
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolInfo* info = definition("Stage");
  setText(info->_scope, "Level Create Reset");
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser1, info, true);
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser1).pool, nullptr);
  EXPECT_FALSE(context->changeLevel(2, false)) << "another level";
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser1).pool, nullptr);
  EXPECT_FALSE(context->changeLevel(1, false));
  igMemoryPool* pool = context->getSlot(kIGMemoryPoolHandleUser1).pool;
  ASSERT_NE(pool, nullptr);
  void* block = pool->malloc(64);
  ASSERT_NE(block, nullptr);
  // Given back before the level ends, since the release takes the pool away and the block with it.
  pool->free(block);
  EXPECT_FALSE(context->changeLevel(1, true));
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser1).pool, nullptr);
}

// ---------------------------------------------------------------- arenas, classes and aliases

struct ArenaRow {
  // The type and source texts with the sizes expected for a definition of 5000 bytes. preSize is
  // exact; fixedSize is the lower end of a range of 8 bytes.
  const char* arenaType;
  const char* source;
  unsigned int preSize;
  unsigned int fixedSize;
};

// An empty type counts as Dynamic and turns the 5000 into a pre-size. "Fixed" makes it a fixed
// size, rounded up to 8192 when the source is SystemMemory or empty. Raw and Custom sources take
// no size from the definition. Unlike scope words, the type depends on case: "fixed" gives neither
// size.
TEST_F(PoolConfigurationTest, ArenaTypeAndSourceDecideHowASizeIsApplied) {
  const ArenaRow rows[] = {
      {"", "", 5000, 0},
      {"Dynamic", "", 5000, 0},
      {"fixed", "", 0, 0},
      {"Fixed", "Raw", 0, 0},
      {"Fixed", "Custom", 0, 0},
      {"Fixed", "HighSpeed", 0, 5000},
      {"Fixed", "Default", 0, 5000},
      {"Fixed", "NoSuchSlot", 0, 5000},
      {"Fixed", "SystemMemory", 0, 8192},
      {"Fixed", "", 0, 8192},
  };
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  int handle = kIGMemoryPoolHandleUser0;
  for (const ArenaRow& row : rows) {
    SCOPED_TRACE(std::string(row.arenaType) + "/" + row.source);
    igMemoryPoolInfo* info = definition("Sized");
    info->_size = 5000;
    setText(info->_arenaType, row.arenaType);
    setText(info->_source, row.source);
    ASSERT_EQ(context->setMemoryPoolInfo(handle, info, true), 0);
    igMemoryPool* pool = context->getSlot(handle).pool;
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->getPreSize(), row.preSize);
    // Leaves room for rounding by less than 8 bytes: 5000 allows 5000 to 5007, and 0 allows 0 to
    // 7.
    EXPECT_GE(pool->getFixedSize(), row.fixedSize);
    EXPECT_LT(pool->getFixedSize(), row.fixedSize + 8);
    // Also run for the rows where both sizes are 0: an arena without a configured size must still
    // serve a request.
    void* block = pool->malloc(100);
    EXPECT_NE(block, nullptr);
    pool->free(block);
    ++handle;
  }
  // Releasing gives every arena back to where it came from.
  for (int h = kIGMemoryPoolHandleUser0; h < handle; ++h) context->releaseMemoryPool(h);
}

struct ClassRow {
  // The class name written in the definition, and the class of the pool that must come out of it.
  const char* className;
  const char* created;
};

// An empty name, an unknown one, and a class that is no memory pool all fall back to
// igArenaMemoryPool, and setMemoryPoolInfo() still returns 0. A misspelled class in the settings
// therefore shows only in the pool's class name.
TEST_F(PoolConfigurationTest, AClassMustNameARegisteredPoolClass) {
  // Classes are found by name among the registered ones, so without this call the last row could
  // fall back to the arena.
  igStackMemoryPool::registerClass();
  const ClassRow rows[] = {{"", "igArenaMemoryPool"},
                           {"NoSuchClass", "igArenaMemoryPool"},
                           {"igRegistry", "igArenaMemoryPool"},
                           {"igStackMemoryPool", "igStackMemoryPool"}};
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  int handle = kIGMemoryPoolHandleUser0;
  for (const ClassRow& row : rows) {
    igMemoryPoolInfo* info = definition("Classy");
    setText(info->_class, row.className);
    ASSERT_EQ(context->setMemoryPoolInfo(handle, info, true), 0) << row.className;
    EXPECT_STREQ(context->getSlot(handle).pool->getClassName(), row.created) << row.className;
    ++handle;
  }
}

// A plain alias leaves its slot empty and forwards each look-up to the target's handle. A direct
// alias stores the target's pool pointer in its own slot. An alias whose target does not exist is
// treated as an ordinary definition and gets its own pool.
TEST_F(PoolConfigurationTest, AliasesForwardByHandleOrShareThePoolObject) {
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolInfo* owner = definition("Owner");
  owner->_size = 1024;
  // The owner goes in first, so that its name can be resolved and its pool exists when the direct
  // alias wants to share it.
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser0, owner, true);
  igMemoryPool* ownerPool = context->getSlot(kIGMemoryPoolHandleUser0).pool;

  igMemoryPoolInfo* byHandle = definition("ByHandle");
  setText(byHandle->_aliasedTo, "Owner");
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser1, byHandle, true);
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser1).pool, nullptr);
  EXPECT_EQ(context->getAlias(kIGMemoryPoolHandleUser1), kIGMemoryPoolHandleUser0);
  EXPECT_EQ(context->getMemoryPool(kIGMemoryPoolHandleUser1), ownerPool);

  igMemoryPoolInfo* shared = definition("Shared");
  setText(shared->_aliasedTo, "Owner");
  shared->_directAlias = true;
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser2, shared, true);
  EXPECT_EQ(context->getSlot(kIGMemoryPoolHandleUser2).pool, ownerPool);

  igMemoryPoolInfo* nowhere = definition("Nowhere");
  setText(nowhere->_aliasedTo, "NoSuchSlot");
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser3, nowhere, true);
  igMemoryPool* own = context->getSlot(kIGMemoryPoolHandleUser3).pool;
  ASSERT_NE(own, nullptr) << "an alias to nothing gets a pool of its own";
  EXPECT_STREQ(own->getName(), "Test.Nowhere");
}

// First points to Second and Second back to First. OnDemand keeps both slots from being built
// while they are set, so the look-up of User0 is what meets the complete cycle. It must end in a
// real pool, which both slots then return.
TEST_F(PoolConfigurationTest, ACycleOfOnDemandDirectAliasesEndsInPoolsOfTheirOwn) {
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  igMemoryPoolInfo* first = definition("First");
  igMemoryPoolInfo* second = definition("Second");
  // std::pair deduces const char* for both texts although the literals differ in length, so the
  // two pairs have one type and can stand in one list.
  for (auto [info, target] : {std::pair{first, "Second"}, std::pair{second, "First"}}) {
    setText(info->_aliasedTo, target);
    setText(info->_scope, "Level OnDemand");
    info->_directAlias = true;
  }
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser0, first, true);
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser1, second, true);
  igMemoryPool* pool = context->getMemoryPool(kIGMemoryPoolHandleUser0);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(context->getMemoryPool(kIGMemoryPoolHandleUser1), pool) << "the second shares what the first got";
}

// With kAliasPools the slot holds an igAliasMemoryPool that stores the target's handle. Without
// the flag the same definition leaves the slot's pool null.
TEST_F(PoolConfigurationTest, WithAliasPoolsAnAliasIsAPoolObjectThatForwards) {
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools | igMemoryPoolContext::kAliasPools);
  igMemoryPoolInfo* owner = definition("Owner");
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser0, owner, true);
  igMemoryPoolInfo* alias = definition("Forward");
  setText(alias->_aliasedTo, "Owner");
  context->setMemoryPoolInfo(kIGMemoryPoolHandleUser1, alias, true);
  igMemoryPool* pool = context->getSlot(kIGMemoryPoolHandleUser1).pool;
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->getClassName(), "igAliasMemoryPool");
  EXPECT_EQ(static_cast<igAliasMemoryPool*>(pool)->getAliasedMemoryPoolHandle(), kIGMemoryPoolHandleUser0);
}

// ---------------------------------------------------------------- missing input

TEST_F(PoolConfigurationTest, WithoutARegistryNothingIsDefined) {
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  // With no registry even the built-in definitions are not made, which is why the list stays null
  // and not just empty.
  EXPECT_EQ(context->readMemoryPoolContexts(nullptr), 1);
  EXPECT_EQ(context->_memoryPoolContextInfo, nullptr);
  EXPECT_EQ(context->buildMemoryPool(kIGMemoryPoolHandleUser0, true), 1) << "a slot without a definition";
  // A registry that has no pool sections is enough to get the defaults. With kSeparatePools they
  // cover the user slots too, so the count is kSlotCount, not kFirstUserHandle.
  useSettings("[GFX]\nIG_GFX_VC_TEXTURE_ARRAY_SIZE = 400\n");
  EXPECT_EQ(context->readMemoryPoolContexts(state_->_registry), 0);
  EXPECT_EQ(context->_memoryPoolContextInfo->getCount(), igMemoryPoolContext::kSlotCount) << "the defaults only";
}

// The first entry renames the context that reads the section and fills it; the next one creates a
// new context from its own section. An entry without a value creates none, so three entries add
// one context.
TEST_F(PoolConfigurationTest, MemoryPoolContextsRenamesTheReaderAndMakesFurtherContexts) {
  useSettings(
      "[MEMORYPOOLCONTEXTS]\nGame = GAME_POOLS\nSide = SIDE_POOLS\nEmpty =\n"
      "[GAME_POOLS]\nUser0 = POOL_A\n[POOL_A]\nSize = 4096\n"
      "[SIDE_POOLS]\nUser1 = POOL_B\n[POOL_B]\nSize = 2048\n");
  igMemoryPoolContext* context = stackedContext(igMemoryPoolContext::kSeparatePools);
  const int before = igMemoryPoolContext::getContextCount();
  ASSERT_EQ(context->readMemoryPoolContexts(state_->_registry), 0);
  EXPECT_STREQ(context->getContextName(), "Game");
  EXPECT_EQ(context->_memoryPoolContextInfo->findInfoByName("User0")->_size, 4096);
  if (before > 0) {
    ASSERT_EQ(igMemoryPoolContext::getContextCount(), before + 1);
    // The old count is the index of the first context added after it, which is Side.
    igMemoryPoolContext* side = igMemoryPoolContext::getContextByIndex(before);
    EXPECT_STREQ(side->getContextName(), "Side");
    EXPECT_EQ(side->_memoryPoolContextInfo->findInfoByName("User1")->_size, 2048);
    // Side was not made through stackedContext(), so it has to be added to the base's list by
    // hand.
    made_.push_back(side);
  }
}

}  // namespace
}  // namespace Gap::Core::testing
