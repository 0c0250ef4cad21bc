// The build step that writes the built-in catalogue tables from
// data/catalogues: a table it cannot trust stops the build with the file,
// the line and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so line ends stay as they are. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test works on its own copy of the tables under the temporary folder, so edits never touch
// the checked-in files. The process id in the folder name keeps test processes running at the same
// time apart.
class BuiltInCatalogueTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) / ("catalogues." + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left: without options, fs::copy
    // fails on a file that already exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(koru2SourcePath("data/catalogues"), folder / "data");
    // The song rows take their titles and tempos from the charts beside the
    // catalogues.
    fs::create_directories(folder / "scripts");
    for (const char* table : {"charts.tsv", "reuse.tsv"})
      fs::copy(koru2SourcePath("data/scripts") / table, folder / "scripts" / table);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Replaces the first `from` of a table copy by `to`.
  void Edit(const char* table, const std::string& from, const std::string& to) {
    const fs::path path = folder / "data" / table;
    std::string text = ReadFile(path);
    // Only the first match is replaced, so the search text must reach far enough, with its tabs
    // and line breaks, to hit the intended row first. A text that is not found fails the test here
    // instead of running the writer on an unchanged table.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the writer reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  // Runs the writer over the copy: its exit status; its messages in `messages`.
  int Write(std::string& messages) {
    // The single quotes keep a path with spaces in one piece for the shell. Standard error goes to
    // a file for the caller to compare, and standard output is dropped.
    const std::string command = "cmake -DDATA='" + (folder / "data").string() + "' -DOUT='" +
                                (folder / "tables.cpp").string() + "' -P '" +
                                koru2SourcePath("tools/catalogues/WriteCatalogueTables.cmake").string() + "' 2>'" +
                                (folder / "messages").string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    messages = ReadFile(folder / "messages");
    return status;
  }

  fs::path folder;
};

TEST_F(BuiltInCatalogueTablesTest, TheCheckedInTablesAreWritten) {
  std::string messages;
  ASSERT_EQ(Write(messages), 0) << messages;
  const std::string code = ReadFile(folder / "tables.cpp");
  EXPECT_NE(code.find("kBuiltInStageRows[kBuiltInStageCount]"), std::string::npos);
  EXPECT_NE(code.find("kEditPosePresets[kEditPoseCount]"), std::string::npos);
  // The line break is part of the search, so this also pins that the row 0, 17, 3 comes first in
  // its table.
  EXPECT_NE(code.find("kSongBillboardRows[] = {\n    {0, 17, 3},"), std::string::npos);
}

TEST_F(BuiltInCatalogueTablesTest, ABadTableStopsWithItsLineAndReason) {
  // One byte more than the 36 that a name may have.
  const std::string tooLong(37, 'x');
  const struct {
    const char* table;
    std::string from;
    std::string to;
    // Part of the expected output. Most cases include the file and line, so a wrong line number
    // fails too.
    std::string message;
  } cases[] = {
      {"stages.tsv", "\n5\t724\t", "\n6\t724\t", "stages.tsv:12: id 6 where 5 comes next"},
      {"stages.tsv", "Stage 003", "Stage \"3\"", "stages.tsv:9: name must be printable ASCII without quotes"},
      {"stages.tsv", "Stage 003", tooLong, "stages.tsv:9: name must have 1 to 36 bytes"},
      {"stages.tsv", "\t-\tStage 006", "\tprops99\tStage 006", "stages.tsv:12: props 'props99' is neither"},
      {"stages.tsv", "\t114\t-\tStage 006", "\t114\tStage 006", "stages.tsv:12: 4 columns where the header names 5"},
      {"motions.tsv", "131\t2180\t6\t0\t243\tMotion 132\n", "",
       "motions.tsv: 131 rows where the program's ids need 132"},
      {"props.tsv", "props02\t1334\t1\t", "props02\t1334\t2\t", "props.tsv:15: clone 2 is outside -1 to 1"},
      {"handitems.tsv", "\n3\t1406\t", "\n3\t14x06\t", "left '14x06' is not an integer"},
      {"poses.tsv", "Pose 05", "Pose; 05", "the character ';' is not allowed"},
      {"effects.tsv", "id\tfile\t", "id\tfiles\t", "the header must name the columns: id file cost"},
      {"billboards.tsv", "0\t20\t3", "0\t23\t3", "billboards.tsv:11: group 23 is outside 0 to 22"},
      {"billboards.tsv", "1\t21\t3", "0\t17\t3", "billboards.tsv:12: song 0 group 17 is out of order or given twice"},
      {"billboards.tsv", "1\t22\t3", "47\t22\t3", "billboards.tsv:13: song 47 is outside 0 to 46"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Every case starts from fresh tables. Otherwise the edit of an earlier case would stop the
    // writer first, with the wrong message.
    fs::remove_all(folder / "data");
    fs::copy(koru2SourcePath("data/catalogues"), folder / "data");
    Edit(c.table, c.from, c.to);
    std::string messages;
    EXPECT_NE(Write(messages), 0);
    // CMake wraps long messages: compare with the line breaks and indents joined.
    std::string joined;
    // The stream holds its own copy of the text, so `messages` can be reused as the line buffer.
    for (std::istringstream lines(messages); std::getline(lines, messages);) {
      const size_t text = messages.find_first_not_of(' ');
      // Blank lines are dropped and the others are joined by one space, so a message broken over
      // two lines reads as one again.
      if (text != std::string::npos) joined += (joined.empty() ? "" : " ") + messages.substr(text);
    }
    EXPECT_NE(joined.find(c.message), std::string::npos) << joined;
    // A refused table must leave no output behind that a later build step could take for a
    // finished one.
    EXPECT_FALSE(fs::exists(folder / "tables.cpp"));
  }
}

}  // namespace
