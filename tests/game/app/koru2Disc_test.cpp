// The whole program on discs it cannot read: a missing or empty folder, each
// archive cut short at several points, an empty archive, an archive whose
// directory is damaged. Each run ends as its disc is bound, with status 1
// and a message that names each bad archive with its reason (and no other:
// one bad archive leaves the others readable), and leaves the memory stick
// as it was. The good disc is the plain disc (none of the game's contents):
// the runs end before anything is read from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/game/app/PlainDisc.h"
#include "tests/run_program.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const auto& kArchives = kPlainDiscArchives;

// What a case does to archive `archive` of a copy of the good disc.
enum class Damage { kNone, kCutTo, kCutToHalf, kCutBy, kBadDirectory };

struct Case {
  const char* what;
  // The disc: "good" (damaged as below), "empty" or "missing".
  const char* disc;
  int archive;
  Damage damage;
  size_t bytes;
  // Each bad archive's line: "<file name> <reason>".
  std::vector<std::pair<int, const char*>> expected;
};

const char* const kMissing = "is missing";
const char* const kNotArchive = "is not an archive (its header is wrong)";
const char* const kIndexCut = "is cut short: its directory runs past its end";
const char* const kContentCut = "is cut short: its contents run past its end";
const char* const kBadDirectory = "has a damaged directory";

const Case kCases[] = {
    {"missing folder", "missing", -1, Damage::kNone, 0, {}},
    {"empty folder", "empty", -1, Damage::kNone, 0, {{0, kMissing}, {1, kMissing}, {2, kMissing}}},
    {"data archive of 0 bytes", "good", 0, Damage::kCutTo, 0, {{0, "is empty"}}},
    {"data archive cut to 8 bytes", "good", 0, Damage::kCutTo, 8, {{0, kNotArchive}}},
    {"data archive cut to 100 bytes", "good", 0, Damage::kCutTo, 100, {{0, kIndexCut}}},
    {"data archive cut to half", "good", 0, Damage::kCutToHalf, 0, {{0, kContentCut}}},
    {"script archive cut to 20 bytes", "good", 1, Damage::kCutTo, 20, {{1, kIndexCut}}},
    {"script archive cut to half", "good", 1, Damage::kCutToHalf, 0, {{1, kContentCut}}},
    {"script archive with two entries of one id", "good", 1, Damage::kBadDirectory, 0, {{1, kBadDirectory}}},
    {"sound archive cut to half", "good", 2, Damage::kCutToHalf, 0, {{2, kContentCut}}},
    {"sound archive one byte short", "good", 2, Damage::kCutBy, 1, {{2, kContentCut}}},
    {"sound archive of 0 bytes", "good", 2, Damage::kCutTo, 0, {{2, "is empty"}}},
};

// Every file under `folder` with its bytes.
std::map<std::string, std::vector<uint8_t>> snapshot(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? readFileBytes(entry.path().string()) : std::vector<uint8_t>{};
  return files;
}

class Koru2DiscTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/koru2-disc-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
    disc = folder + "/good";
    ASSERT_TRUE(writePlainDisc(disc));
  }
  void TearDown() override {
    if (!folder.empty()) fs::remove_all(folder);
  }

  // A disc for case `c` in `runFolder`/disc: the good disc's files linked,
  // the damaged archive written anew.
  std::string makeDisc(const Case& c, const std::string& runFolder) {
    const std::string made = runFolder + "/disc";
    if (std::string(c.disc) == "missing") return made;
    fs::create_directories(made);
    if (std::string(c.disc) == "empty") return made;
    fs::copy(disc, made, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const std::string path = made + "/" + kArchives[c.archive].path;
    std::vector<uint8_t> bytes = readFileBytes(path);
    switch (c.damage) {
      case Damage::kNone:
        break;
      case Damage::kCutTo:
        bytes.resize(c.bytes);
        break;
      case Damage::kCutToHalf:
        bytes.resize(bytes.size() / 2);
        break;
      case Damage::kCutBy:
        bytes.resize(bytes.size() - c.bytes);
        break;
      case Damage::kBadDirectory:
        // The second entry takes the first one's id.
        bytes[32] = bytes[16];
        bytes[33] = bytes[17];
        break;
    }
    fs::remove(path);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return made;
  }

  std::string folder;
  std::string disc;
};

TEST_F(Koru2DiscTest, ABadDiscEndsTheRunWithItsReasonAndLeavesTheMemoryStickAlone) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string runFolder = folder + "/" + std::to_string(&c - kCases);
    const std::string stick = runFolder + "/ms";
    fs::create_directories(stick + "/PSP/SAVEDATA/KEEP");
    std::ofstream(stick + "/PSP/SAVEDATA/KEEP/DATA.BIN") << "a save the run must not touch";
    const auto before = snapshot(stick);
    const std::string badDisc = makeDisc(c, runFolder);

    const std::string command = std::string("exec '") + KORU2_PROGRAM + "' --headless --frames 3 --disc '" + badDisc +
                                "' --ms '" + stick + "' 2> err.txt";
    EXPECT_EQ(runProgram("/bin/sh", {"-c", command}, runFolder), 1);
    const std::vector<uint8_t> err = readFileBytes(runFolder + "/err.txt");
    const std::string printed(err.begin(), err.end());

    if (c.expected.empty()) {
      EXPECT_EQ(printed, "koru2: no disc: the disc's folder " + badDisc + " does not exist (--disc DIR names it)\n");
    } else {
      std::string expected = "koru2: the disc in " + badDisc + " cannot be read:";
      for (const auto& [archive, reason] : c.expected)
        expected += "\n" + std::string(kArchives[archive].name) + " " + reason;
      EXPECT_EQ(printed, expected + "\n");
    }
    EXPECT_TRUE(snapshot(stick) == before) << "the memory stick changed";
  }
}

}  // namespace
