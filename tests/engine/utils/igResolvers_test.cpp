/*
 * Tests resolvers, which turn names into results: a field resolver looks up a symbol and yields
 * the object held by one of its fields, and a text file resolver loads a file's contents as a
 * string. Results are preset to a marker object or the string "before", so a failed resolve can be
 * seen to leave them alone. The file tests redirect igFile to memory files while they run. The
 * last two tests check the defaults of new records and how unresolved symbols pass through files.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/utils/igObjectRefResolver.h"
#include "engine/utils/igObjectRegistryMap.h"
#include "engine/utils/igPSPPerformanceCounter.h"
#include "engine/utils/igStringRefResolver.h"
#include "engine/utils/igUnresolvedSymbol.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {

// A memory file that cannot tell its size.
class igSizelessMemoryFile : public Core::igMemoryFile {
  IG_DECLARE_META(igSizelessMemoryFile)

 public:
  int getSize() override { return -1; }
};

IG_DEFINE_META(igSizelessMemoryFile, Core::igMemoryFile)

namespace {

using namespace Core;

class ResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startUtils();
    symbols = igObjectStringMap::instantiateFromPool(nullptr);
    held = igIntObject::instantiateFromPool(nullptr);
    symbol = igUnresolvedSymbol::instantiateFromPool(nullptr);
    symbol->_object = held;
    // The symbol's _object needs a reference of its own, so held stands at 2: one for the fixture
    // and one for the symbol.
    held->addRef();
    symbols->add("symbol", symbol);
    marker = igIntObject::instantiateFromPool(nullptr);
  }
  void TearDown() override {
    for (igObject* object : {static_cast<igObject*>(symbols), static_cast<igObject*>(held),
                             static_cast<igObject*>(symbol), static_cast<igObject*>(marker)})
      object->release();
  }
  // A field resolver against the symbols, its result preset to the marker.
  igFieldRefResolver* fieldResolver(const char* symbolName, const char* key) {
    auto* resolver = igFieldRefResolver::instantiateFromPool(nullptr);
    resolver->_loadedSymbols = symbols;
    resolver->_symbol = igPooledString(symbolName);
    resolver->_key = igPooledString(key);
    // The resolver gives up the reference in _resolvedObject when the result is replaced or the
    // resolver is released, so the marker needs one more for each resolver.
    marker->addRef();
    resolver->_resolvedObject = marker;
    return resolver;
  }

  igObjectStringMap* symbols = nullptr;
  igIntObject* held = nullptr;
  igUnresolvedSymbol* symbol = nullptr;
  igIntObject* marker = nullptr;
};

TEST_F(ResolverTest, FieldResolverYieldsTheObjectANamedFieldHolds) {
  // The symbol's _object field is found with or without its underscore. The index field exists but
  // holds no object, so it fails just like an unknown field, an unknown symbol or a null name.
  struct Case {
    const char* symbol;
    const char* key;
    bool found;
    bool heldResult;  // the result: the held object, else the marker unchanged
  } cases[] = {
      {"symbol", "object", true, true},    {"symbol", "_object", true, true},  {"symbol", "index", false, false},
      {"symbol", "missing", false, false}, {"absent", "object", false, false}, {nullptr, "object", false, false},
      {"symbol", nullptr, false, false},
  };
  for (const Case& c : cases) {
    igFieldRefResolver* resolver = fieldResolver(c.symbol, c.key);
    EXPECT_EQ(resolver->resolve(), c.found) << (c.symbol ? c.symbol : "-") << " " << (c.key ? c.key : "-");
    EXPECT_EQ(resolver->_resolvedObject, c.heldResult ? static_cast<igObject*>(held) : marker);
    resolver->release();
  }
  EXPECT_EQ(held->getRefCount(), 2) << "results were released with their resolvers";
  EXPECT_EQ(marker->getRefCount(), 1);

  // The fixture leaves the symbol's _field unset, so resolving it succeeds and replaces the marker
  // with null.
  igFieldRefResolver* resolver = fieldResolver("symbol", "field");
  EXPECT_TRUE(resolver->resolve()) << "a null reference is a result too";
  EXPECT_EQ(resolver->_resolvedObject, nullptr);
  resolver->release();

  auto* base = igObjectRefResolver::instantiateFromPool(nullptr);
  base->_loadedSymbols = symbols;
  // The base class resolves nothing, even with symbols to search.
  EXPECT_FALSE(base->resolve());
  base->release();
}

class TextFileResolverTest : public ResolverTest {
 protected:
  void SetUp() override {
    ResolverTest::SetUp();
    // The proxy belongs to igFile's class meta and outlives this test, so the old one is kept for
    // TearDown to put back.
    proxy = igFile::getClassMeta()->_abstractProxy;
    // With this proxy in place, creating an igFile gives a memory file, which finds its contents
    // by registered name.
    igFile::getClassMeta()->_abstractProxy = &igProxyTo<igMemoryFile>;
    igMemoryFile::registerMemoryFile("text.txt", text, sizeof text - 1);
    igMemoryFile::registerMemoryFile("empty.txt", text, 0);
    resolver = igTextFileResolver::instantiateFromPool(nullptr);
    resolver->_resolvedString = igPooledString("before");
  }
  void TearDown() override {
    resolver->release();
    igMemoryFile::unregisterMemoryFile("text.txt");
    igMemoryFile::unregisterMemoryFile("empty.txt");
    igFile::getClassMeta()->_abstractProxy = proxy;
    ResolverTest::TearDown();
  }
  const char* resolved() { return resolver->_resolvedString.getString(); }

  igAbstractProxy proxy = nullptr;
  char text[12] = "two\nlines\n";
  igTextFileResolver* resolver = nullptr;
};

TEST_F(TextFileResolverTest, ReadsTheWholeFile) {
  // An empty file counts as found and gives an empty string, while a missing file, an empty name
  // and a null name fail and leave the old string.
  struct Case {
    const char* file;
    bool found;
    const char* result;
  } cases[] = {
      {"text.txt", true, "two\nlines\n"}, {"empty.txt", true, ""},
      {"missing.txt", false, "before"},   {"", false, "before"},
      {nullptr, false, "before"},
  };
  for (const Case& c : cases) {
    // Set again in each pass, since a successful case replaces the string and a later failure must
    // find "before".
    resolver->_resolvedString = igPooledString("before");
    resolver->_filename = igPooledString(c.file);
    EXPECT_EQ(resolver->resolve(), c.found) << (c.file ? c.file : "-");
    ASSERT_NE(resolved(), nullptr);
    EXPECT_STREQ(resolved(), c.result);
  }
}

TEST_F(TextFileResolverTest, AFileOfUnknownSizeIsRefused) {
  // text.txt is still registered, so the refusal comes from the size of -1. TearDown restores the
  // proxy saved in SetUp, not the one replaced here.
  igFile::getClassMeta()->_abstractProxy = &igProxyTo<igSizelessMemoryFile>;
  resolver->_filename = igPooledString("text.txt");
  EXPECT_FALSE(resolver->resolve());
  EXPECT_STREQ(resolved(), "before");
}

TEST(UtilsRecords, FreshObjectsHoldTheirDefaults) {
  // This test has no fixture, so it starts the library itself.
  startUtils();
  auto* map = igObjectRegistryMap::instantiateFromPool(nullptr);
  auto* other = igObjectRegistryMap::instantiateFromPool(nullptr);
  EXPECT_TRUE(map->_resolveSymbols);
  EXPECT_FALSE(map->_forceReload);
  EXPECT_TRUE(map->_processObjectRefFields);
  EXPECT_FALSE(map->_setDefaultValue);
  ASSERT_NE(map->_loadedSymbols, nullptr);
  EXPECT_NE(map->_loadedSymbols, other->_loadedSymbols) << "each map its own";
  map->release();
  other->release();

  auto* counter = igPSPPerformanceCounter::instantiateFromPool(nullptr);
  EXPECT_FALSE(counter->_bGlobalProfiler || counter->_running || counter->_init);
  counter->release();
}

TEST(UtilsRecords, UnresolvedSymbolsTravelThroughFiles) {
  startUtils();
  for (bool swap : {false, true}) {
    auto* list = igUnresolvedSymbolList::instantiateFromPool(nullptr);
    auto* symbol = igUnresolvedSymbol::instantiateFromPool(nullptr);
    auto* target = igIntObject::instantiateFromPool(nullptr);
    symbol->setName("name");
    // The symbol takes over the creator's reference to target, so the test does not release
    // target. The field still belongs to its class, which is why it gets an extra reference below.
    symbol->_object = target;
    symbol->_field = igIntObject::getClassMeta()->getMetaFieldByName("_value");
    symbol->_field->addRef();
    symbol->_index = 3;
    list->append(symbol);
    // After append the list keeps the symbol alive, so the test's own reference can go before the
    // file is written.
    symbol->release();
    target->_value = 11;
    igRoundTrip trip(list, swap);
    auto* read = trip.get<igUnresolvedSymbolList>();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getCount(), 1);
    auto* readSymbol = static_cast<igUnresolvedSymbol*>(read->get(0));
    EXPECT_STREQ(readSymbol->getName(), "name");
    EXPECT_EQ(readSymbol->_index, 3);
    ASSERT_NE(readSymbol->_object, nullptr);
    EXPECT_EQ(static_cast<igIntObject*>(readSymbol->_object)->_value, 11);
    ASSERT_NE(readSymbol->_field, nullptr);
    EXPECT_STREQ(readSymbol->_field->getFieldName(), "_value");
    // Letting go of the list also lets go of the symbol, and through it of target and the extra
    // reference to the field.
    list->release();
  }
}

}  // namespace
}  // namespace Gap::Utils::testing
