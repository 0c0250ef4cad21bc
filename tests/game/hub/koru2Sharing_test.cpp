// Two koru2 --headless runs side by side on the generated disc share over
// the loopback ad-hoc link, each a console of its own (its MAC address and
// memory stick, the test's link ports), their links in lock step so that
// the runs repeat frame for frame. Each starts from a crafted save, loads
// it at the title and enters the sharing scene from the hub's menu:
// - a card exchange stores each card on the other side, and both save;
// - an edit exchange saves the chart area byte for byte;
// - a second sender, a slot taken meanwhile, a receiver's cancel, a failed
//   link, a failed module load and a receiver's time-out each end as the
//   exchanges say, nothing stored;
// - against a hand-written sender in lock step, a block longer than it
//   announced, or one of a card's size, is refused and nothing is saved.
//
// Heavy (two programs at once, twice): it runs only in the optimised build
// with debug information.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/app/save/CKruEditSave.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveKeys.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/cards/SharingPeerRecord.h"
#include "game/hub/core/CMyRoomOptionItems.h"
#include "platform/net/adhoc_wire.h"
#include "platform/utility/savedata_store.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/platform/net/wire_peer.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruEditSave.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::LoadToHub;
using koru2::testing::NewGameRecord;
using koru2::testing::padPress;
using koru2::testing::ReadSystemSave;
using koru2::testing::testLinkPortBase;
using koru2::testing::WriteCraftedSave;

constexpr const char* kGoldenFolder = "tests/game/hub/fixtures/koru2Sharing";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 netconf connect\n";

// The hub's menu from its first entry: DOWN six times to the sharing
// entry, CIRCLE, CIRCLE for yes; the sharing menu stands by frame 1050.
std::string ToSharing() {
  std::string script = LoadToHub();
  for (unsigned int k = 0; k < 6; ++k) script += padPress(650 + 10 * k, "DOWN");
  return script + padPress(780, "CIRCLE", 2) + padPress(880, "CIRCLE", 2);
}

class Koru2SharingTest : public koru2::testing::WholeProgramTest {
 protected:
  // Console `console`'s run in folder `name`: its stick holds a loaded save
  // whose own card bears `cardName`, with automatic saving on.
  ProgramRun Console(int console, const std::string& name, const char* frames, std::span<const GoldenFrame> goldens,
                     const std::string& pad, const char* cardName) {
    ProgramRun run = scriptedRun(name, frames, goldens, pad, kDialogScript);
    std::unique_ptr<CKruSaveData> record = NewGameRecord();
    record->GetOwnCard().SetName(cardName);
    MyRoom::SetOptionValue(*record, MyRoom::kOptionAutoSave, 1);
    EXPECT_TRUE(WriteCraftedSave(folder + "/" + name, *record));
    const std::vector<std::string> adhoc = adhocArguments(console, 2);
    run.args.insert(run.args.end(), adhoc.begin(), adhoc.end());
    return run;
  }
};

// Console 0 sends its card, console 1 receives it; both enter the sharing
// menu by frame 1050. The sender: DOWN twice to SEND A CARD, CIRCLE; its
// scan and the slot list stand by frame 1200: CIRCLE on slot 1, which it
// makes and waits in. The receiver: DOWN three times to RECEIVE A CARD,
// CIRCLE at frame 1400 (the sender waits by then); CIRCLE on slot 1 of its
// list at frame 1550; it finds the sender, pairs and shows the sender's
// details. The sender's transfer question stands by frame 1650: CIRCLE
// (yes) at frame 1800. Both stores and saves follow:
// - the receiver: CIRCLE on "complete" (2050), on "saved" (2150), which
//   shows the stored card; CROSS leaves it (2250) and CIRCLE on the
//   closing message (2350) brings the menu;
// - the sender: CIRCLE on "the connection has ended" (2050), which waits
//   again; CROSS (2150) and yes (2250) stop it; CIRCLE on "stored"
//   (2350), on "saved" (2450), CROSS out of the card (2550), and CIRCLE on
//   the closing message (2650).
std::string CardSender() {
  return ToSharing() + padPress(1100, "DOWN") + padPress(1110, "DOWN") + padPress(1150, "CIRCLE", 2) +
         padPress(1300, "CIRCLE", 2) + padPress(1800, "CIRCLE", 2) + padPress(2050, "CIRCLE", 2) +
         padPress(2150, "CROSS", 2) + padPress(2250, "CIRCLE", 2) + padPress(2350, "CIRCLE", 2) +
         padPress(2450, "CIRCLE", 2) + padPress(2550, "CROSS", 2) + padPress(2650, "CIRCLE", 2);
}
std::string CardReceiver() {
  return ToSharing() + padPress(1100, "DOWN") + padPress(1110, "DOWN") + padPress(1120, "DOWN") +
         padPress(1400, "CIRCLE", 2) + padPress(1550, "CIRCLE", 2) + padPress(2050, "CIRCLE", 2) +
         padPress(2150, "CIRCLE", 2) + padPress(2250, "CROSS", 2) + padPress(2350, "CIRCLE", 2);
}
constexpr const char* kCardFrames = "2850";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kDetailsBlank = 3500;
constexpr unsigned int kQuestionBlank = 3600;
constexpr unsigned int kReceivedBlank = 4000;
constexpr unsigned int kStoredBlank = 4600;
constexpr unsigned int kMenuBlank = 5600;
const std::vector<GoldenFrame> kSenderGoldens = {
    {kQuestionBlank, "card_sender_question.png"},
    {kStoredBlank, "card_sender_stored.png"},
    {kMenuBlank, "card_sender_menu.png"},
};
const std::vector<GoldenFrame> kReceiverGoldens = {
    {kDetailsBlank, "card_receiver_details.png"},
    {kReceivedBlank, "card_receiver_complete.png"},
    {kMenuBlank, "card_receiver_menu.png"},
};

// The print's white; the box of the windows' text lines (the backgrounds
// hold no white there: a short line alone passes 40 pixels).
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr int kTextBox[4] = {150, 100, 330, 170};
// The band of the scene's title (SENDING, RECEIVING) and the white of its
// letters when nothing stands over it (the shorter title, SENDING, has
// 1,824 such pixels; a window over it leaves about 400); the box of a slot
// list's rows below it.
constexpr int kTitleBand[4] = {100, 25, 380, 70};
constexpr int kTitleWhite = 1700;
constexpr int kListRowsBox[4] = {140, 75, 330, 240};

// The received cards of the system save a run left: their names in list
// order.
std::vector<std::string> ReceivedNames(const std::string& runFolder) {
  std::vector<std::string> names;
  std::unique_ptr<CKruSaveData> save = ReadSystemSave(runFolder);
  if (!save) return {"(no save)"};
  for (int32_t n = 0; n < CountReceivedCards(*save); ++n) names.emplace_back(save->GetReceivedCard(n)->GetName());
  return names;
}

TEST_F(Koru2SharingTest, ACardExchangeStoresEachCardOnTheOtherSideAndBothSave) {
  // The pair twice: the second must show the same frames and leave the
  // same saves.
  for (const char* pass : {"", "again_"}) {
    SCOPED_TRACE(pass);
    const std::string sender = std::string(pass) + "alice";
    const std::string receiver = std::string(pass) + "bob";
    runSideBySide(KORU2_PROGRAM, {Console(0, sender, kCardFrames, kSenderGoldens, CardSender(), "alice"),
                                  Console(1, receiver, kCardFrames, kReceiverGoldens, CardReceiver(), "bob")});
    EXPECT_EQ(ReceivedNames(folder + "/" + sender), std::vector<std::string>{"bob"}) << printed(sender);
    EXPECT_EQ(ReceivedNames(folder + "/" + receiver), std::vector<std::string>{"alice"}) << printed(receiver);
  }
  expectReviewedFrames(folder + "/alice", folder + "/again_alice", kGoldenFolder, kSenderGoldens);
  expectReviewedFrames(folder + "/bob", folder + "/again_bob", kGoldenFolder, kReceiverGoldens);
  // Each window's lines are printed: the question naming the receiver, the
  // sender's details, the stored and received messages.
  for (const auto& [run, blank] : std::vector<std::pair<std::string, unsigned int>>{
           {"alice", kQuestionBlank}, {"alice", kStoredBlank}, {"bob", kDetailsBlank}, {"bob", kReceivedBlank}}) {
    SCOPED_TRACE(run + " " + std::to_string(blank));
    const koru2::testing::Picture picture = koru2::testing::Captured(folder + "/" + run, blank);
    EXPECT_GT(picture.Count(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3], kWhite, 40), 40);
  }
}

// Console 0 sends the sample edit, console 1 receives it. The sender:
// CIRCLE on SEND AN EDIT (1150) loads EDIT00 through the save utility's
// list (answered: the first), scans; CIRCLE on slot 1 (1300); the transfer
// question stands by frame 1650: yes (1800); the 73 pieces go by frame
// 1900. CIRCLE on "the connection has ended" (2050), CROSS and yes stop
// it (2150, 2250), CIRCLE on the closing message (2350). The receiver:
// DOWN to RECEIVE AN EDIT, CIRCLE (1400); slot 1 (1550); the sender's
// details; CIRCLE on "complete" (2050) brings the save menu: CIRCLE saves
// (2150) through the list (answered: the first free name, EDIT00); DOWN
// twice and CIRCLE leave (2300 to 2350), CIRCLE on the closing message.
std::string EditSender() {
  return ToSharing() + padPress(1150, "CIRCLE", 2) + padPress(1300, "CIRCLE", 2) + padPress(1800, "CIRCLE", 2) +
         padPress(2050, "CIRCLE", 2) + padPress(2150, "CROSS", 2) + padPress(2250, "CIRCLE", 2) +
         padPress(2350, "CIRCLE", 2);
}
std::string EditReceiver() {
  return ToSharing() + padPress(1100, "DOWN") + padPress(1400, "CIRCLE", 2) + padPress(1550, "CIRCLE", 2) +
         padPress(2050, "CIRCLE", 2) + padPress(2150, "CIRCLE", 2) + padPress(2300, "DOWN") + padPress(2310, "DOWN") +
         padPress(2350, "CIRCLE", 2) + padPress(2450, "CIRCLE", 2);
}
constexpr const char* kEditFrames = "2700";
constexpr unsigned int kEditDetailsBlank = 3300;
constexpr unsigned int kEditSendingBlank = 3700;
constexpr unsigned int kSaveMenuBlank = 4200;
constexpr unsigned int kEditMenuBlank = 5200;
const std::vector<GoldenFrame> kEditSenderGoldens = {
    {kEditSendingBlank, "edit_sender_sending.png"},
    {kEditMenuBlank, "edit_sender_menu.png"},
};
const std::vector<GoldenFrame> kEditReceiverGoldens = {
    {kEditDetailsBlank, "edit_receiver_details.png"},
    {kSaveMenuBlank, "edit_receiver_save_menu.png"},
};

// The data of the edit save EDIT00 on a run's stick: its chart area; empty
// when it cannot be read.
std::vector<uint8_t> EditChartArea(const std::string& runFolder) {
  const std::vector<uint8_t> file =
      koru2::testing::readFileBytes(koru2::discgen::EditSaveFolder(runFolder + "/ms", koru2::discgen::kSampleEditSave) +
                                    "/" + platform::utility::kSavedataSecureFile);
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!platform::utility::DecodeSecureFile(kSaveKeyK, file.data(), file.size(), &data, &size)) return {};
  return std::vector<uint8_t>(data, data + size);
}

TEST_F(Koru2SharingTest, AnEditExchangeSavesTheChartAreaByteForByte) {
  for (const char* pass : {"", "again_"}) {
    SCOPED_TRACE(pass);
    const std::string sender = std::string(pass) + "alice";
    const std::string receiver = std::string(pass) + "bob";
    ProgramRun sending = Console(0, sender, kEditFrames, kEditSenderGoldens, EditSender(), "alice");
    std::string message;
    ui_test::RegisterDiscTextTables();
    ASSERT_TRUE(
        koru2::discgen::WriteSampleEditSave(folder + "/" + sender + "/ms", koru2SourcePath("data").string(), message))
        << message;
    runSideBySide(KORU2_PROGRAM,
                  {sending, Console(1, receiver, kEditFrames, kEditReceiverGoldens, EditReceiver(), "bob")});
    const std::vector<uint8_t> sent = EditChartArea(folder + "/" + sender);
    ASSERT_EQ(sent.size(), static_cast<size_t>(kEditChartBytes)) << printed(sender);
    const std::vector<uint8_t> received = EditChartArea(folder + "/" + receiver);
    ASSERT_EQ(received.size(), sent.size()) << printed(receiver);
    EXPECT_TRUE(received == sent) << "the saved chart area differs from the sender's";
    // No card travels with an edit.
    EXPECT_TRUE(ReceivedNames(folder + "/" + sender).empty());
    EXPECT_TRUE(ReceivedNames(folder + "/" + receiver).empty());
  }
  expectReviewedFrames(folder + "/alice", folder + "/again_alice", kGoldenFolder, kEditSenderGoldens);
  expectReviewedFrames(folder + "/bob", folder + "/again_bob", kGoldenFolder, kEditReceiverGoldens);
  for (const auto& [run, blank] : std::vector<std::pair<std::string, unsigned int>>{
           {"alice", kEditSendingBlank}, {"bob", kEditDetailsBlank}, {"bob", kSaveMenuBlank}}) {
    SCOPED_TRACE(run + " " + std::to_string(blank));
    const koru2::testing::Picture picture = koru2::testing::Captured(folder + "/" + run, blank);
    EXPECT_GT(picture.Count(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3], kWhite, 40), 40);
  }
  // The sender's indicator at (384, 240) while the pieces go.
  EXPECT_GT(koru2::testing::Captured(folder + "/alice", kEditSendingBlank).Count(376, 236, 440, 252, kWhite, 40), 40);
}

// The ways an exchange ends short of a transfer. Both consoles enter the
// sharing menu by frame 1050; console 0 makes slot 1 as a card sender
// (SEND A CARD at 1150, slot 1 at 1300) unless said otherwise.
std::string SendCardInSlot1(unsigned int start = 1150) {
  return ToSharing() + padPress(1100, "DOWN") + padPress(1110, "DOWN") + padPress(start, "CIRCLE", 2) +
         padPress(start + 150, "CIRCLE", 2);
}
std::string ReceiveCard(unsigned int start) {
  return ToSharing() + padPress(1100, "DOWN") + padPress(1110, "DOWN") + padPress(1120, "DOWN") +
         padPress(start, "CIRCLE", 2);
}

struct ShortEnd {
  const char* name;
  std::string sender, other;
  // Console 0's extra options.
  std::vector<std::string> senderOptions;
  const char* frames;
  std::vector<GoldenFrame> senderGoldens, otherGoldens;
  // Times console 0's hub stood (the scene left for it).
  size_t senderHubStarts = 1;
};

std::vector<ShortEnd> ShortEnds() {
  return {
      // Console 1 sends too, into slot 1: console 0 made it on channel 6, and
      // an automatic console takes a group found off channel 11 for free.
      // Console 0 hears a second sender in its group and ends with the
      // two-line message (CIRCLE, then CIRCLE on the closing message);
      // console 1 waits on until CROSS and yes stop it.
      {"second_sender",
       SendCardInSlot1() + padPress(1750, "CIRCLE", 2) + padPress(1850, "CIRCLE", 2),
       SendCardInSlot1(1400) + padPress(1750, "CROSS", 2) + padPress(1850, "CIRCLE", 2) + padPress(1950, "CIRCLE", 2),
       {"--adhoc-channel", "6"},
       "2100",
       {{3400, "second_sender_message.png"}, {4100, "second_sender_menu.png"}},
       {{3400, "second_sender_other_waits.png"}, {4100, "second_sender_other_menu.png"}}},
      // Console 1 sends a card from 1150, its list standing by 1200; console 0
      // makes slot 1 at 1400; console 1 decides on slot 1 at 1500, which its
      // new scan finds taken: the message (CIRCLE), a new scan whose list
      // marks slot 1 taken, CROSS back to the menu.
      {"taken_slot",
       SendCardInSlot1(1250),
       ToSharing() + padPress(1100, "DOWN") + padPress(1110, "DOWN") + padPress(1150, "CIRCLE", 2) +
           padPress(1500, "CIRCLE", 2) + padPress(1700, "CIRCLE", 2) + padPress(1850, "CROSS", 2),
       {},
       "2000",
       {{3300, "taken_slot_waiting.png"}},
       {{3300, "taken_slot_message.png"}, {3600, "taken_slot_list_again.png"}, {3900, "taken_slot_menu.png"}}},
      // Console 1 receives a card: its list shows slot 1 with a sender; CROSS
      // leaves it for the menu without connecting.
      {"cancel",
       SendCardInSlot1(),
       ReceiveCard(1400) + padPress(1550, "CROSS", 2),
       {},
       "1700",
       {},
       {{3000, "cancel_list.png"}, {3300, "cancel_menu.png"}}},
      // Console 0's link fails while it waits in slot 1: the error dialog
      // (answered yes), the one-line message, CIRCLE, the menu.
      {"adhoc_error",
       SendCardInSlot1() + padPress(1700, "CIRCLE", 2),
       ToSharing(),
       {"--adhoc-error", "1500"},
       "1900",
       {{3200, "adhoc_error_message.png"}, {3700, "adhoc_error_menu.png"}},
       {}},
      // Console 0's ad-hoc module cannot be loaded: the scene says so and
      // goes back to the hub (CIRCLE), whose menu stands again.
      {"module_failure",
       ToSharing() + padPress(1150, "CIRCLE", 2),
       ToSharing(),
       {"--fail-module", "0x101"},
       "1700",
       {{2200, "module_failure_message.png"}, {3300, "module_failure_hub.png"}},
       {},
       2},
      // Console 1 receives a card: its list shows console 0 in slot 1; console
      // 0 stops (CROSS, yes) before console 1 decides on slot 1, which it
      // joins alone: no sender answers in 3,600 frames, the time-out message
      // (CIRCLE), the closing message (CIRCLE), the menu.
      {"receiver_timeout",
       SendCardInSlot1() + padPress(1460, "CROSS", 2) + padPress(1520, "CIRCLE", 2) + padPress(1600, "CIRCLE", 2),
       ReceiveCard(1400) + padPress(1650, "CIRCLE", 2) + padPress(5450, "CIRCLE", 2) + padPress(5500, "CIRCLE", 2),
       {},
       "5650",
       {},
       {{3600, "receiver_timeout_waiting.png"},
        {10800, "receiver_timeout_message.png"},
        {11200, "receiver_timeout_menu.png"}}},
  };
}

class Koru2SharingShortEnd : public Koru2SharingTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(Koru2SharingShortEnd, EndsAsTheExchangeSays) {
  const ShortEnd end = ShortEnds()[GetParam()];
  SCOPED_TRACE(end.name);
  const std::string sender = std::string(end.name) + "_0";
  const std::string other = std::string(end.name) + "_1";
  std::vector<GoldenFrame> senderCaptures = end.senderGoldens, otherCaptures = end.otherGoldens;
  const char* discover = std::getenv("KORU2_SHARING_DISCOVER");
  if (discover) {
    for (unsigned int blank = 2200; blank <= 11200; blank += 100) {
      senderCaptures.push_back({blank, "x"});
      otherCaptures.push_back({blank, "x"});
    }
  }
  ProgramRun first = Console(0, sender, end.frames, senderCaptures, end.sender, "alice");
  first.args.insert(first.args.end(), end.senderOptions.begin(), end.senderOptions.end());
  runSideBySide(KORU2_PROGRAM, {first, Console(1, other, end.frames, otherCaptures, end.other, "bob")});
  if (discover) {
    std::filesystem::rename(folder, std::string(discover) + "/" + end.name);
    folder.clear();
    return;
  }
  expectGoldenFrames(folder + "/" + sender, kGoldenFolder, end.senderGoldens);
  expectGoldenFrames(folder + "/" + other, kGoldenFolder, end.otherGoldens);
  // Each message shown is printed in its window.
  for (const auto& [run, goldens] : {std::pair{sender, end.senderGoldens}, std::pair{other, end.otherGoldens}}) {
    for (const GoldenFrame& golden : goldens) {
      if (std::string(golden.file).find("message") == std::string::npos) continue;
      SCOPED_TRACE(golden.file);
      const koru2::testing::Picture picture = koru2::testing::Captured(folder + "/" + run, golden.blank);
      EXPECT_GT(picture.Count(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3], kWhite, 40), 40);
    }
  }
  // A slot list stands below the title: the title's letters whole, the
  // list's rows printed apart, no text over another.
  for (const GoldenFrame& golden : end.otherGoldens) {
    if (std::string(golden.file).find("list") == std::string::npos) continue;
    SCOPED_TRACE(golden.file);
    const koru2::testing::Picture picture = koru2::testing::Captured(folder + "/" + other, golden.blank);
    EXPECT_GT(picture.Count(kTitleBand[0], kTitleBand[1], kTitleBand[2], kTitleBand[3], kWhite, 40), kTitleWhite);
    EXPECT_GT(picture.Count(kListRowsBox[0], kListRowsBox[1], kListRowsBox[2], kListRowsBox[3], kWhite, 40), 200);
    for (int y = kListRowsBox[1]; y < kListRowsBox[3]; ++y)
      EXPECT_LE(picture.LongestLightRun(y, kListRowsBox[0], kListRowsBox[2], 200), 12) << "row " << y;
  }
  EXPECT_EQ(koru2::testing::countOf(printed(sender), "koru2: the hub is ready at frame"), end.senderHubStarts);
  // Nothing travelled: no card stored on either side.
  EXPECT_TRUE(ReceivedNames(folder + "/" + sender).empty()) << printed(sender);
  EXPECT_TRUE(ReceivedNames(folder + "/" + other).empty()) << printed(other);
}

INSTANTIATE_TEST_SUITE_P(Ends, Koru2SharingShortEnd, ::testing::Range<size_t>(0, 6),
                         [](const ::testing::TestParamInfo<size_t>& info) { return ShortEnds()[info.param].name; });

// A sending console written by hand, in lock step with one koru2 run
// (console 1 of 2): each frame it takes what the run sent before its frame
// mark, answers, and sends its own mark. It announces slot 1 of an edit
// exchange ("Edit01"), says hello as a sender, accepts the run's join, and
// once paired sends a block as the matching library frames one (its size
// in 4 bytes, then pieces of at most 4,096 bytes, each after the last was
// confirmed) whose pieces hold `sent` bytes against the `announced` size.
class LockstepSender {
 public:
  LockstepSender(int portBase, uint32_t announced, size_t sent)
      : _peer(portBase, "Edit01"), _announced(announced), _block(sent, 0x5A) {
    hub::tagSharingPeerRecord record{};
    record.role = hub::kSharingSender;
    std::memcpy(record.name, "peer", 4);
    std::memcpy(record.editFirstName, "Song", 4);
    std::memcpy(record.editSecondName, "Edit", 4);
    tagMatchingOption option{};
    option.mode = kMatchingPeerToPeer;
    option.peerLimit = 2;
    std::memcpy(option.user, &record, sizeof record);
    _hello.assign(reinterpret_cast<const uint8_t*>(&option), reinterpret_cast<const uint8_t*>(&option) + sizeof option);
    _thread = std::thread([this] { Run(); });
  }
  ~LockstepSender() {
    _stop = true;
    _thread.join();
  }
  // Pieces sent and confirmed.
  int confirmed() const { return _confirmed.load(); }

 private:
  static constexpr uint8_t kOwn[6] = {0x02, 0x4B, 0x52, 0x00, 0x00, 0x01};

  void Send(platform::net::WireKind kind, const uint8_t* to, const std::vector<uint8_t>& payload,
            uint32_t sequence = 0) {
    _peer.send(kind, kOwn, to, payload, sequence, kind == platform::net::WireKind::kBeacon ? 11 : 0);
  }
  void SendPiece() {
    if (_offset == 0 && !_announcedSent) {
      std::vector<uint8_t> size(4);
      std::memcpy(size.data(), &_announced, 4);
      Send(platform::net::WireKind::kData, _partner, size, ++_sequence);
      _announcedSent = true;
      return;
    }
    if (_offset >= _block.size()) return;
    const size_t length = std::min<size_t>(kMatchingChunkSize, _block.size() - _offset);
    Send(platform::net::WireKind::kData, _partner,
         std::vector<uint8_t>(_block.begin() + static_cast<long>(_offset),
                              _block.begin() + static_cast<long>(_offset + length)),
         ++_sequence);
    _offset += length;
  }
  // What the run sent in one of its frames: answered.
  void Take(const platform::net::WireMessage& message) {
    using platform::net::WireKind;
    if (std::memcmp(message.destination, kOwn, 6) != 0) return;
    if (message.kind == WireKind::kJoin) {
      std::memcpy(_partner, message.source, 6);
      Send(WireKind::kAccept, _partner, _hello);
    } else if (message.kind == WireKind::kComplete && !_paired) {
      _paired = true;
      SendPiece();
    } else if (message.kind == WireKind::kDataAck && message.sequence == _sequence) {
      ++_confirmed;
      SendPiece();
    }
  }
  void Run() {
    using platform::net::WireKind;
    for (uint32_t frame = 0; !_stop.load(); ++frame) {
      // The run's frame: everything it sent before its mark.
      bool marked = false;
      while (!marked && !_stop.load()) {
        platform::net::WireMessage message;
        std::vector<uint8_t> bytes;
        if (!_peer.receive(message, bytes)) {
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          continue;
        }
        if (message.kind != WireKind::kFrameMark) {
          Take(message);
        } else if (message.sequence == platform::net::kWireFramesEnded) {
          return;
        } else {
          marked = message.sequence >= frame;
        }
      }
      if (frame % 3 == 0) Send(WireKind::kBeacon, platform::net::kWireBroadcast, {});
      if (frame % 10 == 0) Send(WireKind::kHello, platform::net::kWireBroadcast, _hello);
      _peer.send(WireKind::kFrameMark, kOwn, platform::net::kWireBroadcast, {}, frame);
    }
  }

  koru2::testing::WirePeer _peer;
  uint32_t _announced;
  std::vector<uint8_t> _block;
  std::vector<uint8_t> _hello;
  uint8_t _partner[6] = {};
  bool _paired = false;
  bool _announcedSent = false;
  size_t _offset = 0;
  uint32_t _sequence = 0;
  std::atomic<int> _confirmed{0};
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

// A block that does not fit: the run receives an edit from the hand-written
// sender (RECEIVE AN EDIT at 1400, slot 1 at 1550), whose pieces carry more
// bytes than it announced, or fewer than a chart area. The receiver refuses
// it: the exchange fails (CIRCLE on its message, CIRCLE on the closing
// message), the menu, and no edit on its stick.
struct BadBlock {
  const char* name;
  uint32_t announced;
  size_t sent;
  // Pieces the run's link confirmed (the size announcement among them), as
  // it confirms each on receipt, whether or not its game takes it.
  int confirmed;
};
constexpr unsigned int kBadBlockBlank = 3500;
const std::vector<GoldenFrame> kBadBlockGoldens = {{kBadBlockBlank, "bad_block_failed.png"}};

class Koru2SharingBadBlock : public Koru2SharingTest, public ::testing::WithParamInterface<BadBlock> {};

TEST_P(Koru2SharingBadBlock, IsRefusedAndNothingIsSaved) {
  const BadBlock bad = GetParam();
  const std::string run = std::string("bad_") + bad.name;
  std::vector<GoldenFrame> captures = kBadBlockGoldens;
  const char* discover = std::getenv("KORU2_SHARING_DISCOVER");
  if (discover)
    for (unsigned int blank = 2200; blank <= 4600; blank += 100) captures.push_back({blank, "x"});
  ProgramRun receiver =
      Console(0, run, "2300", captures,
              ToSharing() + padPress(1100, "DOWN") + padPress(1400, "CIRCLE", 2) + padPress(1550, "CIRCLE", 2) +
                  padPress(1900, "CIRCLE", 2) + padPress(2000, "CIRCLE", 2),
              "bob");
  int confirmed = 0;
  {
    LockstepSender sender(testLinkPortBase(getpid()), bad.announced, bad.sent);
    runSideBySide(KORU2_PROGRAM, {receiver});
    confirmed = sender.confirmed();
  }
  if (discover) {
    std::filesystem::rename(folder, std::string(discover) + "/" + run);
    folder.clear();
    return;
  }
  EXPECT_EQ(confirmed, bad.confirmed) << "the whole block reached the run";
  expectGoldenFrames(folder + "/" + run, kGoldenFolder, kBadBlockGoldens);
  const koru2::testing::Picture picture = koru2::testing::Captured(folder + "/" + run, kBadBlockBlank);
  EXPECT_GT(picture.Count(kTextBox[0], kTextBox[1], kTextBox[2], kTextBox[3], kWhite, 40), 40) << "the failure";
  EXPECT_EQ(picture.Count(376, 236, 440, 252, kWhite, 40), 0) << "the receiving indicator went with the exchange";
  // Nothing was offered for saving: no edit on the stick, no card.
  EXPECT_FALSE(std::filesystem::exists(koru2::discgen::EditSaveFolder(folder + "/" + run + "/ms", "EDIT00")));
  EXPECT_TRUE(ReceivedNames(folder + "/" + run).empty()) << printed(run);
}

INSTANTIATE_TEST_SUITE_P(Blocks, Koru2SharingBadBlock,
                         // The 73rd piece carries 4,096 bytes where 1,028 are left:
                         // it reaches the run, which stops there.
                         ::testing::Values(BadBlock{"oversized", kEditChartBytes, kEditChartBytes + 4096, 1 + 73},
                                           BadBlock{"card_sized", 512, 512, 1 + 1}),
                         [](const ::testing::TestParamInfo<BadBlock>& info) { return info.param.name; });

}  // namespace
