// koru2 --headless --play 0,1 on the generated disc, from a save that owns
// seven of help item 2 and four of each other: the song is missed until it
// fails; the result menu's first choice opens the help-item window, whose
// CIRCLE makes item 2 the play condition and whose CROSS closes it; the
// menu's retry starts the song over under the condition, using one of its
// stock; the song fails again, and the window opened again counts six.
//
// Heavy (the disc's generation and a run of the whole program): it runs only
// in the optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/save/SaveRecordFile.h"
#include "game/app/save/UnlockKinds.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;

constexpr const char* kGoldenFolder = "tests/game/play/fixtures/koru2HelpItem";
constexpr int32_t kChosenItem = 2;
constexpr int8_t kChosenStock = 7;
constexpr int8_t kOtherStock = 4;

// The notice window's CIRCLE and the intro card's, as in the other runs of
// song 0. The missed song's result menu stands from about frame 1400: LEFT
// to its first choice, CIRCLE; the window is open by frame 1450 on its first
// row; DOWN twice (each press one frame: a held direction repeats from its
// second frame) to item 2, CIRCLE decides it, CROSS closes the window; the
// menu is back on its first choice by frame 1540: RIGHT to "retry", CIRCLE.
// The retried song has failed and its menu stands by frame 2400.
constexpr unsigned int kNoticeCircleFrame = 330;
constexpr unsigned int kCardCircleFrame = 560;
constexpr unsigned int kFirstMenuFrame = 1410;
constexpr unsigned int kWindowFrame = 1460;
constexpr unsigned int kRetryFrame = 1550;
constexpr unsigned int kSecondMenuFrame = 2420;
constexpr const char* kRunFrames = "2520";

// The window on item 2 just decided (marked, seven owned); the retried song
// with the condition's five markers; the window again, six owned (the
// condition ended with the song, so nothing is marked).
const std::vector<GoldenFrame> kGoldens = {
    {2990, "item_decided.png"},
    {3400, "retried.png"},
    {4960, "one_used.png"},
};

CKruSaveData StockedSave() {
  CGameData data;
  CKruSaveData& save = data.GetSaveData();
  const UnlockKindLayout& layout = LayoutOf(UnlockKind::kSixKind);
  auto* counts = reinterpret_cast<int8_t*>(&save) + layout.counts;
  for (int32_t item = 0; item < layout.entries; ++item) counts[item] = item == kChosenItem ? kChosenStock : kOtherStock;
  return save;
}

std::string PadScript() {
  return padPress(kNoticeCircleFrame, "CIRCLE", 2) + padPress(kCardCircleFrame, "CIRCLE") + "# the window\n" +
         padPress(kFirstMenuFrame, "LEFT") + padPress(kFirstMenuFrame + 10, "CIRCLE") + padPress(kWindowFrame, "DOWN") +
         padPress(kWindowFrame + 10, "DOWN") + padPress(kWindowFrame + 20, "CIRCLE") +
         padPress(kWindowFrame + 40, "CROSS") + "# retry\n" + padPress(kRetryFrame, "RIGHT") +
         padPress(kRetryFrame + 10, "CIRCLE") + "# the window again\n" + padPress(kSecondMenuFrame, "LEFT") +
         padPress(kSecondMenuFrame + 10, "CIRCLE");
}

using Koru2HelpItemTest = koru2::testing::WholeProgramTest;

TEST_F(Koru2HelpItemTest, AnItemChosenAtTheResultMenuIsUsedByTheRetry) {
  const std::string runFolder = folder + "/run";
  std::vector<std::string> args = headlessArguments(runFolder, kRunFrames, kGoldens);
  ASSERT_TRUE(WriteSaveRecordFile(runFolder + "/save.bin", StockedSave()));
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  args.insert(args.end(), {"--pad", "pad.txt", "--play", "0,1", "--save", "save.bin"});
  runSideBySide(KORU2_PROGRAM, {{"run", std::move(args)}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);
}

}  // namespace
