// The reflection of every engine class against the catalogue texts checked
// in beside this file (catalogue/<library>.txt): one line per class and per
// field it declares, classes by name, fields in registration order (the order
// of their IGB records). A class or field that is missing, extra, moved or
// changed fails with the differing lines of both sides.
//
// After an intended change of a class's reflection, write the texts anew and
// review their diff before committing:
//
//   KORU2_UPDATE_CATALOGUE=1 core_tests --gtest_filter='MetaCatalogue*'
#include "engine/core/object/igMetaCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tests/test_paths.h"

namespace Gap::Core::testing {

namespace {

std::filesystem::path cataloguePath(const std::string& library) {
  return koru2SourcePath("tests/engine/core/object") / "catalogue" / (library + ".txt");
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text's lines, each field line followed by the class it is under, so
// that a field line moved under another class differs.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string owner;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("class ", 0) == 0) {
      owner = line.substr(6, line.find(' ', 6) - 6);
    } else if (!owner.empty()) {
      line += "  [" + owner + "]";
    }
    lines.push_back(line);
  }
  return lines;
}

// The lines only one side has (a line present n times on one side and m
// times on the other counts |n - m| times), with their line numbers; at most
// `limit` per side.
std::string lineDiff(const std::string& name, const std::string& expected, const std::string& printed, int limit = 30) {
  const std::vector<std::string> want = splitLines(expected);
  const std::vector<std::string> have = splitLines(printed);
  std::map<std::string, int> balance;
  for (const std::string& line : want) ++balance[line];
  for (const std::string& line : have) --balance[line];
  std::string diff;
  auto side = [&](const std::vector<std::string>& lines, int sign, const char* mark, const std::string& where) {
    std::map<std::string, int> left = balance;
    int shown = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int& count = left[lines[i]];
      if (count * sign <= 0) continue;
      count -= sign;
      if (shown++ < limit)
        diff += std::string(mark) + " " + where + ":" + std::to_string(i + 1) + ": " + lines[i] + "\n";
    }
    if (shown > limit) diff += std::string(mark) + " ... " + std::to_string(shown - limit) + " more\n";
  };
  side(want, 1, "-", name + " (checked in)");
  side(have, -1, "+", name + " (printed)");
  return diff;
}

// The catalogue of every registered class, by library, classes by name; a
// registered class no library lists is reported in `unlisted`.
std::map<std::string, std::string> printCatalogues(std::string* unlisted) {
  std::vector<igMetaObject*> classes = igRegisteredClasses();
  std::sort(classes.begin(), classes.end(),
            [](igMetaObject* a, igMetaObject* b) { return std::strcmp(a->getName(), b->getName()) < 0; });
  std::map<std::string, std::string> texts;
  for (const igLibraryClasses& library : igEveryLibrary()) texts[library.name];
  for (igMetaObject* meta : classes) {
    const char* library = igLibraryOf(meta);
    if (!library)
      *unlisted += std::string("class ") + meta->getName() + " is registered, but no library's list names it\n";
    else
      texts[library] += igMetaCatalogueEntry(meta, library);
  }
  return texts;
}

TEST(MetaCatalogue, EveryLibraryMatchesItsCheckedInText) {
  igRunWithEveryClass([] {
    std::string findings;
    const std::map<std::string, std::string> texts = printCatalogues(&findings);
    const char* update = std::getenv("KORU2_UPDATE_CATALOGUE");
    for (const auto& [library, text] : texts) {
      const std::filesystem::path path = cataloguePath(library);
      if (update && std::strcmp(update, "1") == 0) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        continue;
      }
      if (!std::filesystem::exists(path)) {
        findings += path.string() + " is missing (KORU2_UPDATE_CATALOGUE=1 writes it)\n";
        continue;
      }
      findings += lineDiff(path.filename().string(), readFile(path), text);
    }
    return findings;
  });
}

// The printed shape of descriptors that differ from their kind in the ways
// the catalogue must show.
TEST(MetaCatalogue, FieldShapesShowWhatDiffersFromTheKind) {
  igRunWithEveryClass([] {
    std::string findings;
    auto* counted = igObjectRefMetaField::instantiateFromPool(nullptr);
    counted->_metaObject = igMetaObject::getClassMeta();
    counted->_refCounted = false;
    counted->_persistent = false;
    auto* number = igIntMetaField::instantiateFromPool(nullptr);
    number->setDefault(7);
    number->_resetMethod = igMetaField::kResetNothing;
    const struct {
      igMetaField* field;
      const char* shape;
    } cases[] = {
        {counted, "igObjectRefMetaField persistent=false metaObject=igMetaObject refCounted=false"},
        {number, "igIntMetaField default=7 resetMethod=3"},
    };
    for (const auto& c : cases) {
      const std::string shape = igMetaCatalogueFieldShape(c.field);
      if (shape != c.shape) findings += "printed \"" + shape + "\", expected \"" + c.shape + "\"\n";
      c.field->release();
    }
    return findings;
  });
}

}  // namespace

}  // namespace Gap::Core::testing
