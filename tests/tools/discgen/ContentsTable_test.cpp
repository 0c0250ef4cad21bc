// data/contents.tsv against the content ids the game asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/test_paths.h"

namespace {

// The two columns of a table row that the test checks. The id is the key of the map that holds it.
struct Row {
  std::string name, kind;
};

// Reads the table into a map from content id to row, for the archive "data" alone. Blank lines and
// lines that start with '#' are skipped anywhere in the file.
std::map<int, Row> dataArchiveRows() {
  std::ifstream in(koru2SourcePath("data/contents.tsv"));
  std::map<int, Row> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      EXPECT_EQ(line, "archive\tid\tname\tkind\twhat");
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string archive, id, name, kind;
    std::getline(fields, archive, '\t');
    std::getline(fields, id, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, kind, '\t');
    // Dropped before the id is used, so that the same id in another archive does not count as a
    // duplicate here.
    if (archive != "data") continue;
    EXPECT_TRUE(rows.emplace(std::stoi(id), Row{name, kind}).second) << "id " << id << " twice";
  }
  return rows;
}

TEST(ContentsTable, HoldsTheIdsOfTheStartUpPictureTheEffectsAndTheLogos) {
  const std::map<int, Row> rows = dataArchiveRows();
  struct Expected {
    int first, last;
    const char* kind;  // for even ids; sprite sets alternate description and texture
    const char* oddKind;
  };
  // Sprite set n is description n - 1 and texture n: sets 1, 31, 33 and 35.
  for (const Expected& e :
       {Expected{0, 1, "sprite-set description", "sprite-set texture"}, Expected{2, 8, "sound effect", "sound effect"},
        Expected{30, 35, "sprite-set description", "sprite-set texture"},
        Expected{36, 41, "sound effect", "sound effect"}}) {
    for (int id = e.first; id <= e.last; ++id) {
      SCOPED_TRACE(id);
      const auto row = rows.find(id);
      // Stops the test at a missing id, since the next line reads through the iterator.
      ASSERT_NE(row, rows.end());
      // Id 30 is even and must be a description, id 31 is odd and must be a texture.
      EXPECT_EQ(row->second.kind, id % 2 ? e.oddKind : e.kind);
    }
  }
  std::set<std::string> names;
  for (const auto& [id, row] : rows) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_FALSE(row.name.empty());
    // KruArchiveWriter takes names of up to 255 bytes.
    EXPECT_LE(row.name.size(), 255u);
  }
}

}  // namespace
