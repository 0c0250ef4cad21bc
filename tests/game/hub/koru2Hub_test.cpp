// koru2 --headless on the generated disc, from the boot to the hub and
// round it, with the pad script and the utilities' scripted answers:
// - the title's attract loop runs on its own (the opening movie, then a
//   demo song, then the title again);
// - the title's NEW GAME makes the system save under "ms0:" and enters the
//   hub; FREE PLAY, the first category and song 22 on its first difficulty;
//   the song is missed until it fails; the result menu's BACK returns to
//   the song list; CROSS twice to the menu; OPTIONS, the music volume down
//   three steps (from the new record's 70 to 40), CROSS saves it and
//   returns to the menu.
// Run twice, with the same pictures. A third run on the first run's memory
// stick takes LOAD at the title, opens the options on the saved volume and
// leaves them with CROSS, which saves the loaded volume again.
//
// Heavy (the disc's generation and three runs of the whole program): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::countOf;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadToHub;
using koru2::testing::NewGameToHub;
using koru2::testing::padPress;
using koru2::testing::ReadSystemSave;

constexpr const char* kGoldenFolder = "tests/game/hub/fixtures/koru2Hub";
constexpr const char* kSystemSave = koru2::testing::kSystemSaveFile;
// The music volume after three steps down from a new record's 70.
constexpr int32_t kSavedBgm = 40;

// The round's pad script, by frame (the script counts frames; the captures
// count vertical blanks, two a frame outside the movie):
// - the boot's two CIRCLEs, as in the boot's own run;
// - no input through the attract loop's movie; CIRCLE ends its demo song
//   at frame 2200 (any key does, as the demo's own end does) and the title
//   stands again by frame 2310: START opens its menu (on LOAD), UP to NEW
//   GAME, CIRCLE;
// - a CIRCLE every 50 frames up to the song: the new game's notices, then
//   FREE PLAY, the category, song 22, its difficulty and the question; the
//   song's clock starts at frame 3404 and the song fails unplayed;
// - the result menu stands by frame 4110: RIGHT to BACK, CIRCLE; the song
//   list is back by frame 4310: CROSS to the categories, CROSS to the menu;
// - DOWN seven times to OPTIONS, CIRCLE; the options are open by frame
//   4760: LEFT three times, CROSS.
// The round from its result menu on, `earlier` frames before the round's
// own presses: BACK to the song list, CROSS twice to the menu, OPTIONS, the
// music three steps down, CROSS.
std::string ResultsToOptions(unsigned int earlier) {
  std::string script = "# back to the song list, the menu\n" + padPress(4140 - earlier, "RIGHT") +
                       padPress(4160 - earlier, "CIRCLE", 2) + padPress(4410 - earlier, "CROSS", 2) +
                       padPress(4460 - earlier, "CROSS", 2) + "# options\n";
  for (unsigned int k = 0; k < 7; ++k) script += padPress(4560 - earlier + 10 * k, "DOWN");
  script += padPress(4660 - earlier, "CIRCLE", 2);
  for (unsigned int k = 0; k < 3; ++k) script += padPress(4820 - earlier + 10 * k, "LEFT");
  return script + padPress(4880 - earlier, "CROSS", 2);
}

std::string RoundPadScript() {
  std::string script = padPress(35, "CIRCLE", 2) + padPress(250, "CIRCLE", 2) + "# the demo ends\n" +
                       padPress(2200, "CIRCLE", 2) + "# the title menu\n" + padPress(2330, "START", 2) +
                       padPress(2360, "UP") + padPress(2390, "CIRCLE", 2) + "# notices, free play, song 22\n";
  for (unsigned int frame = 2480; frame < 3460; frame += 50) script += padPress(frame, "CIRCLE", 2);
  return script + ResultsToOptions(0);
}
constexpr const char* kRoundFrames = "5160";

// The load run: START at the title, CIRCLE on LOAD; the hub stands by frame
// 600; DOWN seven times to OPTIONS, CIRCLE; CROSS saves and leaves. The
// controller's window run takes the same way through a game controller of
// the window (a frame later than straight into the controller), and turns
// the music down three more steps before CROSS.
std::string LoadPadScript(bool turnDown = false) {
  std::string script = LoadToHub();
  for (unsigned int k = 0; k < 7; ++k) script += padPress(650 + 10 * k, "DOWN");
  script += padPress(740, "CIRCLE", 2);
  for (unsigned int k = 0; turnDown && k < 3; ++k) script += padPress(800 + 10 * k, "LEFT");
  return script + padPress(turnDown ? 860 : 820, "CROSS", 2);
}
// The keyboard's window run: the round without the attract loop, on a new
// stick: NEW GAME straight from the title, CIRCLE on to song 22 as the round
// does, then the round's way from the result menu on, 1,880 frames earlier.
std::string WindowRoundPadScript() { return NewGameToHub(1500) + ResultsToOptions(1880); }
constexpr const char* kWindowRoundFrames = "3280";
// The volume after three more steps down.
constexpr int32_t kWindowSavedBgm = 10;
constexpr const char* kLoadFrames = "1000";

// Every save and install question is answered yes, every list with its
// first entry.
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";

const std::vector<GoldenFrame> kRoundGoldens = {
    {800, "press_start.png"},
    {1640, "attract_movie.png"},
    {4100, "attract_demo.png"},
    {4580, "title_menu.png"},
    {5760, "hub_menu.png"},
    {5960, "song_list.png"},
    {6040, "difficulty.png"},
    {6180, "question.png"},
    {7440, "play.png"},
    {8100, "results.png"},
    {8640, "song_list_again.png"},
    {9540, "options.png"},
    {10020, "hub_after_options.png"},
};
const std::vector<GoldenFrame> kLoadGoldens = {{1600, "loaded_options.png"}};

// The music volume of the system save on run `runFolder`'s memory stick;
// -1 when there is none or it cannot be read.
int32_t SavedBgmVolume(const std::string& runFolder) {
  const std::unique_ptr<CKruSaveData> record = ReadSystemSave(runFolder);
  return record ? record->GetBgmVolume() : -1;
}

// The menu entries are visited in three runs, each from a new game started
// straight from the title (NewGameToHub). Every visit after the first starts
// from the menu the previous one came back to, which opens on the entry
// chosen last.
std::string Down(unsigned int frame, int32_t count) {
  std::string script;
  for (int32_t k = 0; k < count; ++k) script += padPress(frame + 10 * k, "DOWN");
  return script;
}

// The hub's own states and the save: free play's categories, the module
// categories, the room entry and the options are left with CROSS; the save
// answers at once and the menu comes back.
std::string HubStatesPadScript() {
  return NewGameToHub() + padPress(1200, "CIRCLE", 2) + padPress(1350, "CROSS", 2) + Down(1450, 1) +
         padPress(1500, "CIRCLE", 2) + padPress(1650, "CROSS", 2) + Down(1750, 1) + padPress(1800, "CIRCLE", 2) +
         padPress(1950, "CROSS", 2) + Down(2050, 5) + padPress(2150, "CIRCLE", 2) + padPress(2300, "CROSS", 2) +
         Down(2400, 1) + padPress(2450, "CIRCLE", 2);
}
// The pixels of the box [x0, x1) x [y0, y1) that `match` takes.
template <class Match>
int CountPixels(const std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1, Match match) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (match(&rgb[3 * (static_cast<size_t>(y) * width + x)])) ++count;
    }
  }
  return count;
}
// Those whose channels are all at least 240: the hub's window and
// description texts.
int WhitePixels(const std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1) {
  return CountPixels(rgb, width, x0, y0, x1, y1,
                     [](const uint8_t* p) { return p[0] >= 240 && p[1] >= 240 && p[2] >= 240; });
}
// Those within 24 of the colour in every channel.
int PixelsNear(const std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1, int r, int g, int b) {
  return CountPixels(rgb, width, x0, y0, x1, y1, [&](const uint8_t* p) {
    return std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24;
  });
}

const std::vector<GoldenFrame> kHubStatesGoldens = {
    {2500, "entry0_free_play.png"}, {3100, "entry1_modules.png"}, {3760, "entry2_room.png"},
    {4540, "entry7_options.png"},   {4940, "entry8_save.png"},    {5780, "entry8_returned.png"},
};

// Profile cards (twice) and sharing: each question answered yes; the
// profile cards left at once (CROSS, and yes to their leave question), the
// sharing's menu likewise, then the hub again; edit mode's turn
// passes by: the cursor goes on over it. Then the catalogue: its question
// answered yes, CROSS at its group menu and yes to its leave question.
std::string ScenesPadScript() {
  std::string script = NewGameToHub() + Down(1100, 4) + padPress(1200, "CIRCLE", 2) + padPress(1300, "CIRCLE", 2) +
                       padPress(1400, "CROSS", 2) + padPress(1440, "CIRCLE", 2);
  // Each visit waits about a second for the singer's reaction first.
  for (auto [frame, steps] : {std::pair{1590u, 0}, std::pair{2370u, 2}}) {
    script += Down(frame, steps) + padPress(frame + 50, "CIRCLE", 2) + padPress(frame + 150, "CIRCLE", 2);
    if (steps == 0) script += padPress(frame + 260, "CROSS", 2) + padPress(frame + 300, "CIRCLE", 2);
  }
  // The wireless sharing's menu: CROSS asks to leave and CIRCLE says yes.
  script += padPress(2630, "CROSS", 2) + padPress(2670, "CIRCLE", 2);
  for (unsigned int k = 0; k < 3; ++k) script += padPress(3100 + 10 * k, "UP");
  return script + padPress(3200, "CIRCLE", 2) + padPress(3300, "CIRCLE", 2) + padPress(3550, "CROSS", 2) +
         padPress(3620, "CIRCLE", 2);
}
const std::vector<GoldenFrame> kSceneGoldens = {
    {3690, "entry4_cards.png"},
    {5256, "entry6_sharing_menu.png"},
    {6100, "entry6_returned.png"},
};

// Edit mode: the question answered yes, and edit mode loads.
const std::vector<GoldenFrame> kNoGoldens;
std::string EditModePadScript() {
  return NewGameToHub() + Down(1100, 5) + padPress(1200, "CIRCLE", 2) + padPress(1300, "CIRCLE", 2);
}

// The room: the room entry's first character chosen and confirmed; in the
// room TRIANGLE opens the main menu's window, CIRCLE chooses its fifth
// activity (the visual library) and CIRCLE answers its question yes; the
// room leaves for the gallery, where CROSS asks to leave and CIRCLE says
// yes; back in the room CROSS asks to leave and CIRCLE says yes, and the
// hub comes back.
// The room after its fade-in, before the main menu opens: the singer's
// theme, its furniture and the singers the idle script runs.
const std::vector<GoldenFrame> kRoomGoldens = {{3300, "room_idle.png"}};

std::string RoomModePadScript() {
  return NewGameToHub() + Down(1100, 2) + padPress(1200, "CIRCLE", 2) + padPress(1300, "CIRCLE", 2) +
         padPress(1400, "CIRCLE", 2) + padPress(1700, "TRIANGLE", 2) + Down(1730, 4) + padPress(1790, "CIRCLE", 2) +
         padPress(1830, "CIRCLE", 2) + padPress(2100, "CROSS", 2) + padPress(2140, "CIRCLE", 2) +
         padPress(2450, "CROSS", 2) + padPress(2490, "CIRCLE", 2);
}

// The title: the question answered yes, then START and LOAD at the title
// bring the hub back.
std::string TitlePadScript() {
  return NewGameToHub() + Down(1100, 9) + padPress(1200, "CIRCLE", 2) + padPress(1300, "CIRCLE", 2) +
         padPress(1450, "START", 2) + padPress(1490, "CIRCLE", 2);
}
const std::vector<GoldenFrame> kTitleGoldens = {{2800, "entry9_title.png"}, {4100, "entry9_returned.png"}};

class Koru2HubTest : public koru2::testing::WholeProgramTest {
 protected:
  // A run in folder `name` with the pad script `pad` and the dialog script.
  ProgramRun Scripted(const std::string& name, const char* frames, std::span<const GoldenFrame> goldens,
                      const std::string& pad) {
    return scriptedRun(name, frames, goldens, pad, kDialogScript);
  }
};

constexpr const char* kHubReady = "koru2: the hub is ready at frame";

TEST_F(Koru2HubTest, ANewGameGoesRoundTheHubAndItsSaveLoadsFromTheTitleAlsoInAWindow) {
  runSideBySide(KORU2_PROGRAM, {Scripted("first", kRoundFrames, kRoundGoldens, RoundPadScript()),
                                Scripted("second", kRoundFrames, kRoundGoldens, RoundPadScript())});
  const std::string first = folder + "/first";
  expectReviewedFrames(first, folder + "/second", kGoldenFolder, kRoundGoldens);
  EXPECT_NE(printed("first").find(kHubReady), std::string::npos) << printed("first");
  EXPECT_EQ(SavedBgmVolume(first), kSavedBgm);

  // The load run and the controller's window run on copies of the first
  // run's memory stick, the keyboard's window run on a new one, side by
  // side. The window runs test the window's input: like the others they
  // draw only what they capture, so their windows show undrawn frames.
  std::vector<ProgramRun> loads = {Scripted("load", kLoadFrames, kLoadGoldens, LoadPadScript())};
  const struct {
    const char* device;
    const char* frames;
    std::string pad;
  } windows[] = {{"keys", kWindowRoundFrames, WindowRoundPadScript()},
                 {"controller", kLoadFrames, LoadPadScript(true)}};
  for (const auto& window : windows) {
    const std::string name = std::string("window_") + window.device;
    const std::string runFolder = folder + "/" + name;
    std::filesystem::create_directories(runFolder + "/ms");
    std::ofstream(runFolder + "/pad.txt") << window.pad;
    std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
    loads.push_back({name,
                     {"--headless", "--frames", window.frames, "--disc", disc, "--ms", runFolder + "/ms",
                      "--window-input", window.device, "--pad", "pad.txt", "--dialogs", "dialogs.txt"}});
  }
  std::vector<std::filesystem::file_time_type> copied;
  for (const char* name : {"load", "window_controller"}) {
    std::filesystem::copy(first + "/ms", folder + "/" + name + "/ms",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    copied.push_back(std::filesystem::last_write_time(folder + "/" + name + kSystemSave));
  }
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  runSideBySide(KORU2_PROGRAM, loads);
  const std::string loaded = folder + "/load";
  expectGoldenFrames(loaded, kGoldenFolder, kLoadGoldens);
  for (const ProgramRun& run : loads) {
    SCOPED_TRACE(run.name);
    EXPECT_NE(printed(run.name).find(kHubReady), std::string::npos) << printed(run.name);
  }
  // Saved again, with the loaded volume (a new record would have saved its
  // own 70), three steps lower through the controller.
  EXPECT_GT(std::filesystem::last_write_time(loaded + kSystemSave), copied[0]) << "the load run's save";
  EXPECT_EQ(SavedBgmVolume(loaded), kSavedBgm);
  const std::string controller = folder + "/window_controller";
  EXPECT_GT(std::filesystem::last_write_time(controller + kSystemSave), copied[1]) << "the controller run's save";
  EXPECT_EQ(SavedBgmVolume(controller), kWindowSavedBgm);
  // The keyboard's run played song 22 and set the round's volume.
  EXPECT_NE(printed("window_keys").find("the song's clock starts"), std::string::npos) << printed("window_keys");
  EXPECT_EQ(SavedBgmVolume(folder + "/window_keys"), kSavedBgm);
}

TEST_F(Koru2HubTest, EveryMenuEntryReachesItsDestinationAndComesBackToTheHub) {
  const struct {
    const char* name;
    const char* frames;
    std::string pad;
    const std::vector<GoldenFrame>& goldens;
    size_t hubStarts;
  } chains[] = {
      {"hub_states", "2900", HubStatesPadScript(), kHubStatesGoldens, 1},
      {"scenes", "3800", ScenesPadScript(), kSceneGoldens, 5},
      {"edit_mode", "1700", EditModePadScript(), kNoGoldens, 1},
      {"room_mode", "2700", RoomModePadScript(), kRoomGoldens, 2},
      {"title", "2100", TitlePadScript(), kTitleGoldens, 2},
  };
  std::vector<ProgramRun> runs;
  for (const auto& chain : chains) runs.push_back(Scripted(chain.name, chain.frames, chain.goldens, chain.pad));
  runSideBySide(KORU2_PROGRAM, runs);
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.name);
    expectGoldenFrames(folder + "/" + chain.name, kGoldenFolder, chain.goldens);
    EXPECT_EQ(countOf(printed(chain.name), kHubReady), chain.hubStarts) << printed(chain.name);
  }
  EXPECT_EQ(countOf(printed("edit_mode"), "koru2: edit mode is ready at frame"), 1u) << printed("edit_mode");
  EXPECT_EQ(countOf(printed("scenes"), "koru2: the profile cards are ready at frame"), 2u) << printed("scenes");
  // The room entry lists the characters: the open room's description stands
  // right of the list, and nothing is printed at the top.
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  const std::string roomEntry = folder + "/hub_states/" + koru2::testing::capturedFrameName(3760);
  ASSERT_TRUE(platform::ge::readRgbPng(roomEntry.c_str(), rgb, width, height)) << roomEntry;
  ASSERT_EQ(width, 480);
  EXPECT_GT(WhitePixels(rgb, width, 306, 98, 440, 124), 50);
  EXPECT_EQ(WhitePixels(rgb, width, 10, 10, 250, 26), 0);
  // The wireless sharing's menu: its title on the background, and the five
  // rows in the window below it, nothing between them.
  const std::string sharing = folder + "/scenes/" + koru2::testing::capturedFrameName(5256);
  ASSERT_TRUE(platform::ge::readRgbPng(sharing.c_str(), rgb, width, height)) << sharing;
  EXPECT_GT(WhitePixels(rgb, width, 96, 34, 384, 64), 500) << "title";
  EXPECT_EQ(WhitePixels(rgb, width, 150, 64, 330, 72), 0) << "apart";
  for (int row = 0; row < 5; ++row)
    EXPECT_GT(WhitePixels(rgb, width, 184, 90 + 20 * row, 280, 102 + 20 * row), 10) << row;
  EXPECT_GT(PixelsNear(rgb, width, 0, 0, 480, 272, 0x1C, 0x2A, 0x48), 50000) << "the background";
  // The idle room: the singer stands in the middle of the view (her teal
  // hair, pink top and skin), the room's walls and floor around her.
  const std::string room = folder + "/room_mode/" + koru2::testing::capturedFrameName(3300);
  ASSERT_TRUE(platform::ge::readRgbPng(room.c_str(), rgb, width, height)) << room;
  EXPECT_GT(PixelsNear(rgb, width, 150, 40, 330, 272, 70, 180, 190), 300) << "hair";
  EXPECT_GT(PixelsNear(rgb, width, 150, 40, 330, 272, 230, 80, 140), 800) << "top";
  EXPECT_GT(PixelsNear(rgb, width, 150, 40, 330, 272, 245, 205, 175), 500) << "skin";
  EXPECT_GT(PixelsNear(rgb, width, 0, 0, 480, 272, 230, 220, 190), 10000) << "walls";
  EXPECT_GT(PixelsNear(rgb, width, 0, 0, 480, 272, 176, 128, 84), 10000) << "floor";
}

}  // namespace
