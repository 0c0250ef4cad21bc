// scripts/check-layers.sh on a scratch copy of the checkout's sources: silent
// on the copy as it is, and failing, naming the file and the rule, for an
// upward include planted in each floor of the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/test_paths.h"

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs `command` in a shell: its exit status (-1 when it did not exit), with
// what it wrote to its standard output and error in `output`.
int runShell(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t count = 0;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class CheckLayersTest : public testing::Test {
 protected:
  // The script reads the tracked files through git grep, so the copy is a
  // repository of its own holding the sources as the work tree has them;
  // they are only marked as tracked, which spares hashing them.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "koru2-layers-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _copy = pattern;
    std::string output;
    ASSERT_EQ(runShell("cd " + quoted(koru2SourcePath("")) +
                           " && git ls-files -z -- platform engine game scripts/check-layers.sh"
                           " | xargs -0 cp --parents -t " +
                           quoted(_copy) + " && cd " + quoted(_copy) + " && git init -q && git add --intent-to-add .",
                       output),
              0)
        << output;
  }
  void TearDown() override { fs::remove_all(_copy); }

  int check(std::string& output) { return runShell("bash " + quoted(_copy / "scripts/check-layers.sh"), output); }

  fs::path _copy;
};

TEST_F(CheckLayersTest, PassesOnTheTreeAndNamesEachUpwardInclude) {
  std::string output;
  ASSERT_EQ(check(output), 0) << output;
  EXPECT_EQ(output, "");

  const struct {
    const char* file;
    const char* include;
    const char* why;
  } cases[] = {
      {"game/app/ModeSlots.cpp", "game/ui/CUiContext.h", "game/app is below game/ui"},
      {"game/app/system/SharingLink.cpp", "game/app/main/BootMode.h", "game/app is below game/app/main"},
      {"game/ui/CUiContext.cpp", "game/stage/CStageManager.h", "game/ui is below game/stage"},
      {"game/stage/CStageManager.cpp", "game/play/PlayMode.h", "game/stage is below game/play"},
      {"game/play/PlayMode.cpp", "game/edit/session/EditModeEntry.h", "game/play is below game/edit"},
      {"game/edit/session/EditModeEntry.cpp", "game/room/activities/PvTheaterMode.h",
       "game/edit and game/room stand side by side"},
      {"game/room/activities/PvTheaterMode.cpp", "game/staffroll/StaffRollMode.h",
       "game/room and game/staffroll stand side by side"},
      {"game/staffroll/StaffRollMode.cpp", "game/hub/scenes/MyRoomScene.h", "game/staffroll is below game/hub"},
      {"game/hub/scenes/MyRoomScene.cpp", "game/app/main/BootMode.h", "game/hub is below game/app/main"},
  };
  // One planted include a floor, all checked in one run.
  for (const auto& c : cases) {
    const fs::path file = _copy / c.file;
    const std::string original = readFile(file);
    ASSERT_FALSE(original.empty()) << c.file;
    writeFile(file, original + "#include \"" + c.include + "\"\n");
  }
  EXPECT_EQ(check(output), 1);
  for (const auto& c : cases) {
    EXPECT_NE(output.find(std::string(c.file) + ": includes \"" + c.include + "\" (" + c.why + ")\n"),
              std::string::npos)
        << c.file << "\n"
        << output;
  }
  EXPECT_NE(output.find(std::to_string(std::size(cases)) + " include(s) break the layering"), std::string::npos)
      << output;
}

}  // namespace
