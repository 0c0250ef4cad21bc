// The ini shader fuzz harness on its seeds (the checked-in fixtures as
// memory files) and on malformed inputs: each input builds the shader the
// description gives, or falls back, or loads nothing, and leaves no memory
// file behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/test_paths.h"
#include "tools/fuzz/iniShaderHarness.h"

namespace Gap::Sg::testing {
namespace {

using namespace inishaderharness;

// Reads the fixture byte for byte. A file that cannot be opened gives an empty string rather than
// an error, which is why the test asserts that gloss.ini is not empty before relying on it.
std::string fixture(const char* name) {
  std::ifstream in(koru2SourcePath("tests/engine/sg/fixtures/shaders") / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Passes the length separately, so zero bytes inside an input do not end it early. The answer is
// the pass count, or -1 when nothing loaded.
int runInput(const std::string& bytes) { return run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }

TEST(igIniShaderFuzzInputsTest, SeedsBuildTheirShadersAndMalformedInputsFallBackOrLoadNothing) {
  startSgCore();
  setUpSearchFolder();
  const std::string gloss = fixture("gloss.ini");
  const std::string interface = fixture("gloss_interface.ini");
  const std::string configuration = fixture("gloss.cfg");
  ASSERT_FALSE(gloss.empty());
  auto glossInput = [&](int stages, int passes) {
    return join(fixtureInput(stages, passes, gloss, interface, configuration, "gloss_interface.ini", "gloss.cfg"));
  };
  const std::string selfInterface = "[Interface]\nsection = S\n[S]\nattrs = a\na.type = int\n";
  struct Case {
    const char* name;
    std::string bytes;
    int passes;
  };
  // Inputs written out by hand begin with a zero byte, which a plain C string constructor would
  // take as the end. "no interface" therefore gives its length: 1 zero byte + 11 for "[Interface]"
  // + 1 newline + 11 for "section = S" + 1 newline = 25.
  const Case cases[] = {
      {"two passes", glossInput(1, 2), 2},
      {"one pass asked for", glossInput(1, 1), 1},
      {"two stages", glossInput(2, 2), 1},
      {"flat", join(fixtureInput(1, 0, fixture("gloss_flat.ini"), "", "", "", "")), 1},
      {"empty", "", -1},
      {"no interface", std::string("\x00[Interface]\nsection = S\n", 25), -1},
      {"no configuration: one empty pass", std::string(1, '\0') + selfInterface, 1},
      {"a ring",
       std::string(1, '\0') + selfInterface +
           "[configuration]\nimplementation = i\n[i]\npasses = p\n[p]\nattrs = x\n[x]\ntype = igGroup\n"
           "fields = _childList\n_childList.value = x\n",
       1},
      {"an unreadable configuration",
       std::string(1, '\0') + selfInterface + "[configuration]\nfileName = conf.cfg\nimplementation = i\n" +
           std::string(1, '\0') + std::string(1, '\0') + "USER_INT (passes) = { SETTINGS",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runInput(c.bytes), c.passes);
    for (const char* name : kFileNames) {
      void* buffer = nullptr;
      unsigned int size = 0;
      // buffer starts out null for each name, so a lookup that finds nothing and writes nothing
      // still passes. Looking after every input ties a leftover file to the case in the trace.
      Core::igMemoryFile::getMemoryFile(name, &buffer, &size);
      EXPECT_EQ(buffer, nullptr) << name;
    }
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
