// The sharing scene run frame by frame in this process against a second
// console scripted on a raw loopback socket (ScriptedSharingPeer): card
// and edit exchanges in both roles, a second sender, a slot taken meanwhile,
// the receiver's time-out, a cancel and an ad-hoc error, each ending as the
// scene's menu expects; a stored card shown through the profile-card
// scene's card view; and what the receiver refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/app/SystemCallbacks.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/hub/cards/CSharingScene.h"
#include "game/hub/cards/ProfileCardView.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/cards/SharingSlots.h"
#include "game/hub/core/CMyRoomOptionItems.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CProfileScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "platform/net/adhocctl.h"
#include "platform/power/power.h"
#include "platform/utility/module.h"
#include "platform/utility/netconf.h"
#include "platform/utility/system_param.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/hub/cards/ScriptedSharingPeer.h"
#include "tests/game/hub/scenes/NewGameSceneFixture.h"

namespace {

using hub::CSharingScene;
using hub::GetSharingScene;
using hub_test::ScriptedSharingPeer;
using namespace hub;  // the texts

constexpr int kTimeDivisor = 10;
// The values are row indices handed to Decide, so their order has to match the rows of the sharing
// menu.
enum MenuItem : int32_t { kSendEdit = 0, kReceiveEdit = 1, kSendCard = 2, kReceiveCard = 3, kLeave = 4 };

// The chart area of an edit, its bytes from `seed`, with valid names.
std::vector<uint8_t> Chart(int seed, int32_t firstLength = 5, int32_t secondLength = 7) {
  std::vector<uint8_t> chart(kEditChartBytes);
  // i * 31 alone repeats every 256 bytes, so all 4096-byte stretches would look the same. Adding i
  // / 4096 tells them apart: with seed 5, byte 0 is 5 and byte 4096 is 6. A piece that arrives
  // twice, or in the wrong place, then breaks the byte comparison.
  for (size_t i = 0; i < chart.size(); ++i) chart[i] = static_cast<uint8_t>(i * 31 + i / 4096 + seed);
  std::memcpy(chart.data() + hub::kChartFirstName, "Song!", 5);
  std::memcpy(chart.data() + hub::kChartSecondName, "My edit", 7);
  // The names are written without a terminator and pattern bytes follow them, so these lengths
  // alone say where each name ends. Passing 41 or -1 leaves the text as it is and makes just the
  // length invalid.
  std::memcpy(chart.data() + hub::kChartFirstNameLength, &firstLength, 4);
  std::memcpy(chart.data() + hub::kChartSecondNameLength, &secondLength, 4);
  return chart;
}

// The partner's record: its role, name and card.
hub::tagSharingPeerRecord PeerRecord(int32_t role, const char* name, int32_t attach) {
  // The record starts out zeroed. The name is copied without its NUL, so a name shorter than the
  // field is ended by the zeros behind it, and an empty name copies nothing.
  hub::tagSharingPeerRecord record{};
  record.role = role;
  std::memcpy(record.name, name, std::strlen(name));
  record.card.Init();
  record.card.SetName(name);
  // Each record gets the same creation time and console identity. Tests that fill the list with
  // several cards therefore set a different time on each one.
  record.card.SetCreationTime(77);
  const uint8_t identity[8] = {0x02, 0x66, 0, 0, 0, 7, 0, 0};
  record.card.SetConsoleIdentity(identity);
  // The card is sent as protected so that a test can see the stored copy lose the flag.
  record.card.SetProtected(1);
  record.attach = attach;
  return record;
}

// Drives the scene with one frame per Tick, while the scripted peer plays the other console. A
// test normally goes through ToMenu, then ReceiveAt or SendAt, and then lets the peer pair and
// transfer. The helpers use ASSERT inside void functions, which ends the helper and not the test,
// so a failed step can be followed by further failures in the same test.
class SharingSceneTest : public hub_test::NewGameSceneFixture {
 protected:
  void SetUp() override {
    LoadDataProgramTexts();
    NewGameSceneFixture::SetUp();
    // Test processes running side by side need separate port ranges. Process 1234 takes block 234,
    // which starts at 30000 + 234 * kLinkPortCount. Two processes share a range only when their
    // ids are equal modulo 500.
    portBase = 30000 + static_cast<int>(getpid() % 500) * platform::net::kLinkPortCount;
    platform::net::setLinkPortBase(portBase);
    platform::net::setLinkTimeDivisor(kTimeDivisor);
    platform::utility::resetNetconf();
    // Automatic saving starts switched off, so a stored card leads to the save reminder. The test
    // for automatic saving switches it on itself.
    MyRoom::SetOptionValue(Save(), MyRoom::kOptionAutoSave, 0);
    // The peer comes last because it is built on the port base chosen above.
    peer = std::make_unique<ScriptedSharingPeer>(portBase);
  }
  // The card view's sets: a stored card is drawn from them.
  void MountDisc() override {
    ui_test::MountGeneratedSets(devices, {hub::kProfileSpriteSets[0], hub::kProfileSpriteSets[1]});
    ASSERT_EQ(File::CKruFile::GetInstance()->Init(), 1);
  }
  void TearDown() override {
    // The partner goes before the base fixture takes down the rest.
    peer.reset();
    NewGameSceneFixture::TearDown();
    // The channel is set outside the fixture's own objects, so a test that changes it would
    // otherwise pass its value on to the next one.
    platform::utility::setAdhocChannel(0);
  }

  // This is the game's live save data and not a copy: what a test writes here is what the scene
  // reads, and cards the scene stores show up here.
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  static CSharingScene& Scene() { return GetSharingScene(); }
  // -1 means that no matching context exists. The lock is looked up first, so the object is not
  // asked for its state once the context has ended.
  static int32_t Matching() { return MatchingGetLock() != nullptr ? MatchingGetObject()->GetState() : -1; }

  // One frame as the program runs it (the system dialogs step every frame),
  // the peer pumped before it, and a moment for the link's thread.
  void Tick(std::initializer_list<int32_t> presses = {}) {
    peer->Pump();
    Frame(presses);
    if (!CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    // The link works on its own thread in real time while frames run as fast as they can. Without
    // this pause a frame limit could run out before an answer arrives; with it, 3000 frames last
    // at least 0.9 seconds.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  // Frames until `done`: false after `limit`.
  bool Until(const std::function<bool()>& done, int32_t limit = 3000) {
    // The condition is checked before each frame, so one that already holds costs no frame, and
    // once more after the last. A condition with side effects, such as polling a save's Update,
    // therefore runs once per frame.
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  static bool WindowOpen() { return ui::CUiContext::GetWindowState(0) == ui::kWindowOpen; }
  // Window 0 open with its first line `text`.
  bool Showing(int32_t textId) { return WindowOpen() && Line(0) == GetHubText(textId); }
  // Polls every frame, so a message that stays up only briefly is still caught, provided the test
  // awaits the messages in the order they appear.
  void AwaitShowing(int32_t textId, const char* what) {
    ASSERT_TRUE(Until([&] { return Showing(textId); })) << what << ": line 0 is \"" << Line(0) << "\"";
  }
  // The open list's row `row` decided.
  void Decide(int32_t row) {
    // An open window is not enough, since a plain message has no list. Both are awaited before the
    // cursor is touched.
    ASSERT_TRUE(Until([] { return WindowOpen() && ui::CUiContext::GetWindowList(0, 0) != nullptr; }));
    // The cursor is put on the row directly instead of being moved there with the direction
    // buttons. One frame then passes without input before CIRCLE decides the row.
    const_cast<ui::CUiListMenu*>(ui::CUiContext::GetWindowList(0, 0))->SetSelected(row);
    Tick();
    Tick({kPadCircle});
  }
  void Press(int32_t button) {
    // Waits for the window so that the button is not spent on a frame where nothing can take it.
    // Where no window is up, as in the card view, use Tick with the button instead, because this
    // wait would fail.
    ASSERT_TRUE(Until(WindowOpen));
    Tick({button});
  }
  // Entered and at the menu.
  void ToMenu() {
    Enter(&SharingScene);
    // The state and the window are both awaited, because the callers go on to decide a row or
    // press a button at once.
    ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopMenu && WindowOpen(); })) << Scene().topState;
    EXPECT_EQ(LineCount(), hub::kSharingMenuItems);
  }
  // Back at the menu through the one-line closing message.
  void BackToMenuThroughClosing() {
    // The closing message is where the exchanges that got as far as a connection end up. By the
    // time the menu is back, the matching context has to be gone.
    AwaitShowing(kTextSharingClosing1, "the closing message");
    Press(kPadCircle);
    ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopMenu && WindowOpen(); }));
    EXPECT_EQ(Matching(), -1) << "the matching context ended";
  }
  // The scene as receiver (`item`) at the slot list, the peer announcing
  // `group`, and slot 1 chosen.
  void ReceiveAt(int32_t item, const char* group) {
    // The group must be on the air before the slots are scanned, since a receiver joins a slot
    // that a sender has already created. Card exchanges use names such as Prof01, edits use
    // Edit01.
    peer->SetGroup(group, true);
    ToMenu();
    Decide(item);
    // Step 3 is the receiver's slot list; the sender's list is step 9.
    ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopReceive && Scene().exchangeStep == 3 && WindowOpen(); }))
        << Scene().exchangeStep;
    EXPECT_EQ(Line(0), "SLOT 01");
    // Rows count from 0, so row 0 is SLOT 01.
    Decide(0);
    ASSERT_TRUE(Until([] { return Matching() == kMatchingWaiting; })) << "joined and matching";
  }
  // The scene as sender (`item`) in slot 1, waiting for a receiver.
  void SendAt(int32_t item, const char* group) {
    // The opposite of the receiver's case: the group must not be announced, because a sender needs
    // a free slot to create its own.
    peer->SetGroup(group, false);
    ToMenu();
    Decide(item);
    ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopSend && Scene().exchangeStep == 9 && WindowOpen(); }))
        << Scene().exchangeStep;
    Decide(0);
    ASSERT_TRUE(Until([] { return Matching() == kMatchingWaiting; })) << "created and matching";
  }
  // The peer (a receiver) asks the waiting scene to pair; connected.
  void PeerJoins(const hub::tagSharingPeerRecord& record) {
    // Needs a scene that is already waiting, as SendAt leaves it, because the matching object is
    // used below without a check. The join request is sent only after each side has seen the
    // other: the peer has heard the scene, and the scene lists the peer.
    peer->Hello(record);
    ASSERT_TRUE(Until([&] { return peer->heardScene; }));
    ASSERT_TRUE(Until([&] { return MatchingGetObject()->GetPeerCount() > 0; }));
    peer->Join();
    ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected; })) << Matching();
  }

  // Runs `operation` of an edit save of slot 0 on `data` to its end: the
  // result class.
  int32_t RunEditSave(int32_t operation, std::vector<uint8_t>& data) {
    // The buffer must hold at least kEditChartBytes: a save reads that many bytes from it and a
    // load fills it. The result is -1 when the operation does not start and -2 when it does not
    // end within the frame limit.
    CKruEditSave edit;
    edit.SetData(data.data(), kEditChartBytes);
    edit.SetSlot(0);
    if (!edit.Start(operation)) return -1;
    if (!Until([&] { return edit.Update() == 1; })) return -2;
    return edit.GetResultClass();
  }

  // The card plate's sprite stands for the whole view, so this works whether or not the scene has
  // a view object at the moment.
  static bool CardShown() {
    return ui::GetSpriteManager().IsVisible(hub::kProfileSpriteGroup, hub::kSpriteCardPlate) != 0;
  }
  // The card view shows slot `slot`, holding the card named `name`, with no
  // window of the scene over it; CROSS closes it.
  void CloseCardView(int32_t slot, const char* name) {
    ASSERT_TRUE(Until(CardShown)) << "the card view";
    // Checked with ASSERT because the lines below go through the pointer.
    ASSERT_NE(Scene().cardView, nullptr);
    EXPECT_EQ(Scene().cardView->cardSlot, slot);
    EXPECT_EQ(Save().GetReceivedCard(slot)->GetName(), name);
    EXPECT_FALSE(ui::CUiContext::WindowExists(0));
    // It waits for the player.
    for (int i = 0; i < 30; ++i) Tick();
    // Still shown after 30 frames without input, so the view does not close by itself.
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Scene().cardView->embeddedStep, hub::CProfileScene::kEmbeddedRunning);
    // Uses Tick because Press waits for an open window, and none exists while the card is shown.
    Tick({kPadCross});
    ASSERT_TRUE(Until([] { return !CardShown(); }));
  }

  // The sender's card exchange into the waiting receiver, up to its
  // success message.
  void ReceiveCardFrom(const char* name) {
    // Leaves the success message open, so the caller decides when to go on and can look at the
    // state before that.
    ReceiveAt(kReceiveCard, "Prof01");
    peer->Hello(PeerRecord(hub::kSharingSender, name, 1));
    ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected; })) << Matching();
    hub::tagSharingPeerRecord block = PeerRecord(hub::kSharingSender, name, 1);
    // A card block is the partner's record once more, sent as 512 bytes. This is the same size the
    // scene sends when it is the sender.
    peer->SendBlock(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&block), reinterpret_cast<uint8_t*>(&block) + 512));
    AwaitShowing(kTextSharingReceived0, "the success message");
  }

  // Kept after SetUp so that a test can build a second peer on the same ports.
  int portBase = 0;
  std::unique_ptr<ScriptedSharingPeer> peer;
};

// The leave question is answered both ways: CROSS returns to the menu, CIRCLE leaves. The modules
// are checked only after the next scene has been requested, because unloading is part of leaving.
TEST_F(SharingSceneTest, LeavingFromTheMenuFadesToWhiteAndUnloadsTheNetwork) {
  ToMenu();
  EXPECT_TRUE(platform::utility::isModuleLoaded(PSP_MODULE_NET_ADHOC));
  Tick({kPadCross});
  AwaitShowing(kTextSharingLeave, "the leave question");
  Press(kPadCross);
  ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopMenu && WindowOpen(); })) << "no: the menu again";
  Tick({kPadCross});
  AwaitShowing(kTextSharingLeave, "the leave question");
  Press(kPadCircle);
  ASSERT_TRUE(Until([&] { return record.function == &MyRoomScene; }));
  EXPECT_FALSE(platform::utility::isModuleLoaded(PSP_MODULE_NET_ADHOC));
  EXPECT_FALSE(platform::utility::isModuleLoaded(PSP_MODULE_NET_COMMON));
}

TEST_F(SharingSceneTest, NetworkModulesThatCannotLoadShowAMessageAndReturnToTheHub) {
  // Loaded already: the scene's own load of it fails, and the first module
  // goes again.
  ASSERT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), 0);
  Enter(&SharingScene);
  AwaitShowing(kTextSharingNoNetwork, "the message");
  // The module that did load is unloaded again, so a failed start leaves nothing of the scene's
  // own behind.
  EXPECT_FALSE(platform::utility::isModuleLoaded(PSP_MODULE_NET_COMMON));
  Press(kPadCircle);
  ASSERT_TRUE(Until([&] { return record.function == &MyRoomScene; }));
  // The ad-hoc module was loaded by the test and not by the scene, so the test has to remove it.
  // Left loaded, it would make the next scene's load fail in the same way.
  platform::utility::unloadAllModules();
}

// Calls the receive function directly, without a peer, and sets the exchange kind by hand. A
// return of 0 takes the block; any other value fails the exchange.
TEST_F(SharingSceneTest, TheReceiverTakesOnlyAWholeChartArea) {
  ToMenu();
  CSharingScene& scene = Scene();
  scene.cardMode = 0;
  const std::vector<uint8_t> chart = Chart(3);
  // As long as the largest size tried below, so each call has real bytes behind the size it
  // states.
  std::vector<uint8_t> larger(kEditChartBytes + 4096, 0x11);
  // The buffer starts with a chart of another seed, so even a partly copied block would show in
  // the comparison.
  std::memcpy(scene.editBuffer, Chart(9).data(), kEditChartBytes);
  for (int32_t size : {0, 1, 512, kEditChartBytes - 1, kEditChartBytes + 1, kEditChartBytes + 4096}) {
    SCOPED_TRACE(size);
    EXPECT_NE(hub::SharingReceiveData(larger.data(), size), 0) << "refused: the exchange fails";
    EXPECT_EQ(std::memcmp(scene.editBuffer, Chart(9).data(), kEditChartBytes), 0) << "nothing written";
  }
  EXPECT_NE(hub::SharingReceiveData(nullptr, kEditChartBytes), 0);
  EXPECT_EQ(hub::SharingReceiveData(chart.data(), kEditChartBytes), 0);
  EXPECT_EQ(std::memcmp(scene.editBuffer, chart.data(), kEditChartBytes), 0);
  EXPECT_EQ(scene.editValid, 1);
  // Names the receiver cannot show are taken but not offered for saving.
  EXPECT_EQ(hub::SharingReceiveData(Chart(3, 41, 7).data(), kEditChartBytes), 0);
  // The return value and the flag answer different questions: the block was whole, so it was
  // taken, but a length of 41 is over the limit of 40 and the edit may not be saved.
  EXPECT_EQ(scene.editValid, 0);
  EXPECT_EQ(hub::SharingReceiveData(Chart(3, 7, -1).data(), kEditChartBytes), 0);
  EXPECT_EQ(scene.editValid, 0);
  // A card exchange takes its card from the hello data: any block passes.
  scene.cardMode = 1;
  EXPECT_EQ(hub::SharingReceiveData(larger.data(), 512), 0);
}

// Follows a received card to the end: pairing, block, storing, save reminder, card view and
// closing message. The card goes into slot 0 because the list is empty at the start.
TEST_F(SharingSceneTest, ACardExchangeAsReceiverStoresTheSendersCard) {
  ReceiveAt(kReceiveCard, "Prof01");
  // The sender's hello: the scene selects it and pairs.
  peer->Hello(PeerRecord(hub::kSharingSender, "Sender", 1));
  ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected; })) << Matching();
  ASSERT_TRUE(Until(WindowOpen));
  EXPECT_EQ(Line(1), "From: Sender");
  EXPECT_EQ(Line(2), GetHubText(kTextSharingCardOnly));
  // The sender's block: its record again.
  hub::tagSharingPeerRecord block = PeerRecord(hub::kSharingSender, "Sender", 1);
  peer->SendBlock(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&block), reinterpret_cast<uint8_t*>(&block) + 512));
  AwaitShowing(kTextSharingReceived0, "the success message");
  EXPECT_EQ(CountReceivedCards(Save()), 1);
  EXPECT_EQ(Save().GetReceivedCard(0)->GetName(), "Sender");
  EXPECT_FALSE(Save().GetReceivedCard(0)->IsProtected()) << "the sender's protection is not kept";
  // The goodbye comes while the success message is still open, before the player presses anything.
  EXPECT_TRUE(Until([&] { return peer->byeSeen; })) << "the receiver stops";
  Press(kPadCircle);
  // The card was stored with automatic saving off: the player is told.
  AwaitShowing(kTextSharingCardKept0, "the save reminder");
  Press(kPadCircle);
  CloseCardView(0, "Sender");
  BackToMenuThroughClosing();
}

// Checks the moment of storing. The receiver's card is known from the pairing on, but it may enter
// the list only when the receiver has confirmed the sender's block, so the peer holds its
// confirmations back and releases them one at a time.
TEST_F(SharingSceneTest, ACardExchangeAsSenderStoresTheReceiversCardOnlyOnceItsBlockIsConfirmed) {
  SendAt(kSendCard, "Prof01");
  PeerJoins(PeerRecord(hub::kSharingReceiver, "Receiver", 0));
  // The attach field is 1 when the sender offers its card. The receiver's record has 0, and so
  // does the sender's in an edit exchange.
  EXPECT_EQ(peer->sceneRecord.role, hub::kSharingSender);
  EXPECT_EQ(peer->sceneRecord.attach, 1);
  EXPECT_EQ(peer->sceneRecord.card.GetName(), Save().GetOwnCard().GetName());
  // The transfer question names the receiver; yes sends.
  ASSERT_TRUE(Until([&] { return WindowOpen() && Line(0) == "Receiver: Receiver"; })) << Line(0);
  EXPECT_EQ(Line(1), GetHubText(kTextSharingStartSending));
  // Must be set before the player agrees to send, or the announcement could be confirmed
  // automatically and the held state would be missed.
  peer->confirmData = false;
  Press(kPadCircle);
  // The announcement, confirmed; then the one chunk, held.
  ASSERT_TRUE(Until([&] { return peer->hasUnconfirmed; }));
  // Entry 0 is the announcement of the size and entry 1 is the 512-byte record itself.
  ASSERT_EQ(peer->received.size(), 1u);
  peer->ConfirmLast();
  ASSERT_TRUE(Until([&] { return peer->received.size() == 2 && peer->hasUnconfirmed; }));
  EXPECT_EQ(peer->received[1].size(), 512u);
  hub::tagSharingPeerRecord sent;
  std::memcpy(&sent, peer->received[1].data(), sizeof sent);
  EXPECT_EQ(sent.card.GetName(), Save().GetOwnCard().GetName());
  for (int i = 0; i < 30; ++i) Tick();
  // After 30 more frames the state is still sending. This gives a card that is stored too early
  // time to show up in the count below.
  EXPECT_EQ(Matching(), kMatchingSending);
  EXPECT_EQ(CountReceivedCards(Save()), 0) << "nothing stored before the block is confirmed";
  peer->ConfirmLast();
  ASSERT_TRUE(Until([&] { return CountReceivedCards(Save()) == 1; }));
  EXPECT_EQ(Save().GetReceivedCard(0)->GetName(), "Receiver");
  // The receiver leaves: the completion for a second, then the ended
  // connection, and the sender waits again.
  peer->StopHello();
  // The peer stops its hellos before the goodbye, because the scene goes back to waiting and is
  // meant to find nobody there.
  peer->Bye();
  AwaitShowing(kTextSharingSent0, "the completion");
  AwaitShowing(kTextSharingConnectionLost, "after a second");
  Press(kPadCircle);
  // A lost partner does not end the sender: it waits for the next receiver until the player stops
  // it.
  ASSERT_TRUE(Until([] { return Matching() == kMatchingWaiting && WindowOpen(); }));
  // The player stops: the card was stored, so its message and the save
  // reminder come before the menu.
  Press(kPadCross);
  AwaitShowing(kTextSharingStopSending, "the stop question");
  Press(kPadCircle);
  AwaitShowing(kTextSharingCardStored, "the stored message");
  Press(kPadCircle);
  AwaitShowing(kTextSharingCardKept0, "the save reminder");
  Press(kPadCircle);
  CloseCardView(0, "Receiver");
  BackToMenuThroughClosing();
}

TEST_F(SharingSceneTest, AnEditExchangeAsReceiverSavesTheChartAreaByteForByte) {
  ReceiveAt(kReceiveEdit, "Edit01");
  // Names that fill their fields without a terminator.
  hub::tagSharingPeerRecord sender = PeerRecord(hub::kSharingSender, "", 0);
  // All 128 bytes are set, so nothing in the field ends the name. The window has to show just the
  // first 31 characters, while both 40-byte edit names appear in full.
  std::memset(sender.name, 'N', sizeof sender.name);
  std::memset(sender.editFirstName, 'F', sizeof sender.editFirstName);
  std::memset(sender.editSecondName, 'S', sizeof sender.editSecondName);
  peer->Hello(sender);
  ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected && WindowOpen(); }));
  EXPECT_EQ(Line(0), "SLOT 01");
  EXPECT_EQ(Line(1), "From: " + std::string(31, 'N'));
  EXPECT_EQ(Line(2), "Edit: " + std::string(40, 'S'));
  EXPECT_EQ(Line(3), "Song: " + std::string(40, 'F'));
  EXPECT_EQ(Line(4), GetHubText(kTextSharingWaitData));
  EXPECT_EQ(LineCount(), 5) << "no card comes with it";
  const std::vector<uint8_t> chart = Chart(5);
  peer->SendBlock(chart);
  // A whole chart area goes over as many small pieces, so this wait gets more than the usual 3000
  // frames.
  ASSERT_TRUE(Until([&] { return peer->BlockDone(); }, 5000));
  AwaitShowing(kTextSharingReceived0, "the success message");
  Press(kPadCircle);
  AwaitShowing(kTextSharingSaveEdit, "the save menu");
  EXPECT_EQ(LineCount(), 3);
  // It cannot be cancelled.
  Tick({kPadCross});
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_TRUE(Showing(kTextSharingSaveEdit));
  Decide(0);
  // The save menu is already on the screen before the save. Waiting for this step first keeps the
  // next check from being met by the old menu.
  ASSERT_TRUE(Until([] { return Scene().exchangeStep == 15; }));
  AwaitShowing(kTextSharingSaveEdit, "the save menu after saving");
  // Row 2 ends the save menu without saving again.
  Decide(2);
  BackToMenuThroughClosing();
  // The edit is read back from slot 0 into a zeroed buffer through a separate load, so the
  // comparison covers what was written to storage and not the scene's own buffer.
  std::vector<uint8_t> saved(kEditChartBytes, 0);
  ASSERT_EQ(RunEditSave(CTovPspSave::kAutoLoad, saved), CTovPspSave::kClassOk);
  EXPECT_TRUE(saved == chart) << "the chart area saved byte for byte";
  EXPECT_EQ(CountReceivedCards(Save()), 0) << "an edit brings no card";
}

// The block has the right size, so the transfer itself succeeds and its message appears. The edit
// is turned down only afterwards, because its first name claims 41 bytes. The load at the end
// fails because slot 0 was never written.
TEST_F(SharingSceneTest, AReceivedEditWithNamesOutOfRangeIsNotOfferedForSaving) {
  ReceiveAt(kReceiveEdit, "Edit01");
  peer->Hello(PeerRecord(hub::kSharingSender, "Sender", 0));
  ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected; }));
  peer->SendBlock(Chart(5, 41, 3));
  AwaitShowing(kTextSharingReceived0, "the success message");
  Press(kPadCircle);
  AwaitShowing(kTextSharingBadEdit, "the refusal");
  Press(kPadCircle);
  BackToMenuThroughClosing();
  std::vector<uint8_t> saved(kEditChartBytes, 0);
  EXPECT_NE(RunEditSave(CTovPspSave::kAutoLoad, saved), CTovPspSave::kClassOk) << "nothing saved";
}

TEST_F(SharingSceneTest, AShortBlockFailsTheEditExchangeWithNothingTaken) {
  ReceiveAt(kReceiveEdit, "Edit01");
  peer->Hello(PeerRecord(hub::kSharingSender, "Sender", 0));
  ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected; }));
  // A fill value that differs from the block's 0x99, so a single byte copied from the refused
  // block would be found.
  std::memset(Scene().editBuffer, 0x44, kEditChartBytes);
  peer->SendBlock(std::vector<uint8_t>(9000, 0x99));
  AwaitShowing(kTextSharingReceiveFailed, "the failure");
  for (int32_t i = 0; i < kEditChartBytes; ++i) ASSERT_EQ(Scene().editBuffer[i], 0x44) << i;
  Press(kPadCircle);
  BackToMenuThroughClosing();
}

TEST_F(SharingSceneTest, ABlockLongerThanAnnouncedFailsTheReceiveAndItsIndicatorGoes) {
  ReceiveAt(kReceiveEdit, "Edit01");
  peer->Hello(PeerRecord(hub::kSharingSender, "Sender", 0));
  ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected; }));
  // The second argument is the size announced, and the data runs 4096 bytes past it. The
  // announcement is acceptable, so the transfer starts and fails only while the pieces come in.
  peer->SendBlock(std::vector<uint8_t>(kEditChartBytes + 4096, 0x99), kEditChartBytes);
  ASSERT_TRUE(Until([] { return Scene().receiving != 0; })) << "the indicator while the pieces come";
  AwaitShowing(kTextSharingReceiveFailed, "the failure");
  EXPECT_EQ(Scene().receiving, 0);
  EXPECT_EQ(Scene().editReceived, 0);
  Press(kPadCircle);
  BackToMenuThroughClosing();
  EXPECT_EQ(Scene().receiving, 0);
}

// Here the announcement itself is too large, unlike the case where only the data runs over. The
// scene starts no transfer, shows no failure and stays connected, and the player can leave with
// CROSS.
TEST_F(SharingSceneTest, AnOversizedBlockIsNeverTakenAndTheReceiverCanLeave) {
  ReceiveAt(kReceiveEdit, "Edit01");
  peer->Hello(PeerRecord(hub::kSharingSender, "Sender", 0));
  ASSERT_TRUE(Until([&] { return peer->paired && Matching() == kMatchingConnected; }));
  std::memset(Scene().editBuffer, 0x44, kEditChartBytes);
  peer->SendBlock(std::vector<uint8_t>(kEditChartBytes + 4096, 0x99));
  ASSERT_TRUE(Until([&] { return peer->BlockDone(); }, 5000));
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(Matching(), kMatchingConnected) << "no transfer started";
  EXPECT_EQ(Scene().editReceived, 0);
  for (int32_t i = 0; i < kEditChartBytes; ++i) ASSERT_EQ(Scene().editBuffer[i], 0x44) << i;
  Press(kPadCross);
  BackToMenuThroughClosing();
}

TEST_F(SharingSceneTest, AnEditExchangeAsSenderSendsTheSavedChartArea) {
  std::vector<uint8_t> chart = Chart(8);
  // The scene sends the edit stored in slot 0 and not one from memory, so it has to be saved
  // before the exchange starts.
  ASSERT_EQ(RunEditSave(CTovPspSave::kAutoSave, chart), CTovPspSave::kClassOk);
  SendAt(kSendEdit, "Edit01");
  PeerJoins(PeerRecord(hub::kSharingReceiver, "Receiver", 0));
  // The chart's names have no terminator. They reach the record as clean strings because the
  // stored lengths, 7 and 5, limit the copy.
  EXPECT_EQ(std::string(peer->sceneRecord.editSecondName), "My edit");
  EXPECT_EQ(std::string(peer->sceneRecord.editFirstName), "Song!");
  EXPECT_EQ(peer->sceneRecord.attach, 0);
  ASSERT_TRUE(Until([&] { return WindowOpen() && Line(0) == "Receiver: Receiver"; })) << Line(0);
  Press(kPadCircle);
  ASSERT_TRUE(Until([] { return Matching() == kMatchingSent; }, 5000)) << Matching();
  ASSERT_EQ(peer->received.size(), 1u + 73u) << "the size, then 73 pieces";
  std::vector<uint8_t> arrived;
  // Starts at 1 to skip the announcement. The pieces are joined in the order they arrived, so a
  // missing, repeated or swapped piece makes the result differ from the chart.
  for (size_t i = 1; i < peer->received.size(); ++i) {
    EXPECT_LE(peer->received[i].size(), 4096u);
    arrived.insert(arrived.end(), peer->received[i].begin(), peer->received[i].end());
  }
  EXPECT_TRUE(arrived == chart);
  EXPECT_EQ(CountReceivedCards(Save()), 0);
  peer->StopHello();
  peer->Bye();
  AwaitShowing(kTextSharingSent0, "the completion");
  AwaitShowing(kTextSharingConnectionLost, "after a second");
  Press(kPadCircle);
  ASSERT_TRUE(Until([] { return Matching() == kMatchingWaiting && WindowOpen(); }));
  Press(kPadCross);
  AwaitShowing(kTextSharingStopSending, "the stop question");
  Press(kPadCircle);
  // No card: the two-line closing message.
  AwaitShowing(kTextSharingClosing0, "the closing message");
  Press(kPadCircle);
  ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopMenu && WindowOpen(); }));
}

// The save succeeds, as it does not look at the names. The scene checks them when it loads the
// edit and asks about a retry before any slot list appears; CROSS gives up and returns to the menu
// without a closing message.
TEST_F(SharingSceneTest, AnEditWhoseNameIsTooLongCannotBeSent) {
  std::vector<uint8_t> chart = Chart(8, 41, 3);
  ASSERT_EQ(RunEditSave(CTovPspSave::kAutoSave, chart), CTovPspSave::kClassOk);
  ToMenu();
  Decide(kSendEdit);
  AwaitShowing(kTextSharingLoadFailed, "the retry question");
  Press(kPadCross);
  ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopMenu && WindowOpen(); }));
}

// A group has room for one sender. Another console that greets with the sender's role ends the
// exchange, and the matching context is gone by the time the message shows.
TEST_F(SharingSceneTest, ASecondSenderInTheGroupEndsTheSender) {
  SendAt(kSendCard, "Prof01");
  peer->Hello(PeerRecord(hub::kSharingSender, "Other", 1));
  AwaitShowing(kTextSharingOtherSender0, "the message");
  EXPECT_EQ(Line(1), GetHubText(kTextSharingOtherSender1));
  EXPECT_EQ(Matching(), -1);
  Press(kPadCircle);
  BackToMenuThroughClosing();
  EXPECT_EQ(CountReceivedCards(Save()), 0);
}

TEST_F(SharingSceneTest, ASlotTakenBeforeTheConnectIsReportedAndScannedAgain) {
  platform::utility::setAdhocChannel(1);
  // The slot is free during the scan and taken only after the list is shown. The scene therefore
  // has to check again when the slot is chosen, and cannot rely on the list.
  peer->SetGroup("Prof01", false);
  ToMenu();
  Decide(kSendCard);
  ASSERT_TRUE(Until([] { return Scene().exchangeStep == 9 && WindowOpen(); }));
  EXPECT_EQ(Line(0), "SLOT 01");
  // Another console creates slot 1 meanwhile.
  peer->SetGroup("Prof01", true);
  Decide(0);
  AwaitShowing(kTextSharingSlotTaken, "the message");
  EXPECT_EQ(Matching(), -1) << "no connection";
  Press(kPadCircle);
  // The scan runs again and step 9 returns with a fresh list, in which SLOT 01 is marked as taken.
  ASSERT_TRUE(Until([] { return Scene().exchangeStep == 9 && WindowOpen(); }));
  EXPECT_EQ(Line(0), "SLOT 01  (not available)");
  EXPECT_EQ(Line(1), "SLOT 02");
  // A taken row cannot be chosen.
  Decide(0);
  for (int i = 0; i < 10; ++i) Tick();
  // Still at the list ten frames after the decision, so choosing the taken row started nothing.
  EXPECT_EQ(Scene().exchangeStep, 9);
  Press(kPadCross);
  ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopMenu && WindowOpen(); }));
}

TEST_F(SharingSceneTest, TheReceiverGivesUpAfter3600FramesWithoutASender) {
  ReceiveAt(kReceiveCard, "Prof01");
  // Counts checks, one before each frame. Counting begins only once the scene is matching, and the
  // limit is raised to 5000 because the default of 3000 is below the 3600 frames waited for.
  int32_t frames = 0;
  ASSERT_TRUE(Until(
      [&] {
        ++frames;
        return Showing(kTextSharingTimedOut);
      },
      5000));
  EXPECT_GE(frames, hub::kReceiverWaitFrames);
  EXPECT_EQ(Matching(), -1);
  Press(kPadCircle);
  BackToMenuThroughClosing();
}

// A waiting receiver stops at once on CROSS, while a sender is asked first whether to stop.
TEST_F(SharingSceneTest, CancellingTheWaitReturnsToTheMenu) {
  ReceiveAt(kReceiveCard, "Prof01");
  AwaitShowing(kTextSharingWaitSender, "the waiting window");
  Press(kPadCross);
  BackToMenuThroughClosing();
}

TEST_F(SharingSceneTest, AnAdhocErrorEndsTheExchangeThroughItsDialog) {
  ReceiveAt(kReceiveCard, "Prof01");
  platform::net::adhocctlPostError(static_cast<int>(0x80410B0C));
  ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopError; }));
  EXPECT_EQ(Matching(), -1);
  // The error is shown by a system dialog, so the scene must have closed its own window by then.
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  BackToMenuThroughClosing();
  // The flag is cleared on the way back, so the next exchange does not start with the old error.
  EXPECT_EQ(Scene().errorPending, 0);
}

TEST_F(SharingSceneTest, ASuspendDuringTheConnectEndsTheExchangeOnceTheSystemIsBack) {
  peer->SetGroup("Prof01", true);
  ToMenu();
  Decide(kReceiveCard);
  ASSERT_TRUE(Until([] { return Scene().exchangeStep == 3 && WindowOpen(); }));
  // The suspend is reported before the slot is chosen, so it is already in force when the
  // connection is attempted.
  PowerCallback(PSP_POWER_CB_SUSPENDING);
  Decide(0);
  ASSERT_TRUE(Until([] { return Scene().exchangeStep == -1; }));
  for (int i = 0; i < 20; ++i) Tick();
  // The exchange has failed internally at step -1, but the error state waits for the resume
  // callback, so the player gets the message when the console is awake again.
  EXPECT_EQ(Scene().topState, hub::kTopReceive) << "nothing told while suspended";
  EXPECT_EQ(Matching(), -1) << "no matching started";
  PowerCallback(PSP_POWER_CB_RESUME_COMPLETE);
  ASSERT_TRUE(Until([] { return Scene().topState == hub::kTopError; }));
  BackToMenuThroughClosing();
}

TEST_F(SharingSceneTest, WithAutomaticSavingOnAStoredCardIsSavedBeforeTheMenu) {
  MyRoom::SetOptionValue(Save(), MyRoom::kOptionAutoSave, 1);
  // The stick holds this player's system save in slot 0.
  {
    CKruSystemSave system;
    system.SetData(&Save(), static_cast<int32_t>(sizeof(CKruSaveData)));
    system.SetSlot(0);
    ASSERT_TRUE(system.Start(CTovPspSave::kAutoSave));
    ASSERT_TRUE(Until([&] { return system.Update() == 1; }));
    ASSERT_TRUE(system.IsSucceeded());
    // The automatic save writes to the current slot, so the slot prepared here is made current.
    // Slot 0 is also the one loaded at the end.
    CKruSystemSave::SetCurrentSlot(0);
  }
  ReceiveCardFrom("Sender");
  EXPECT_FALSE(CardShown());
  Press(kPadCircle);
  AwaitShowing(kTextSharingSaved, "the saved message");
  EXPECT_FALSE(CardShown()) << "saved before it is shown";
  Press(kPadCircle);
  CloseCardView(0, "Sender");
  BackToMenuThroughClosing();
  // Loaded into a separate object, so the count comes from the stored file and not from the live
  // save data.
  CKruSaveData stored;
  CKruSystemSave system;
  system.SetData(&stored, static_cast<int32_t>(sizeof stored));
  system.SetSlot(0);
  ASSERT_TRUE(system.Start(CTovPspSave::kAutoLoad));
  ASSERT_TRUE(Until([&] { return system.Update() == 1; }));
  ASSERT_TRUE(system.IsSucceeded());
  EXPECT_EQ(CountReceivedCards(stored), 1) << "saved with the card";
}

TEST_F(SharingSceneTest, ACardForAListOfFiftyProtectedCardsIsNotStoredAndNothingIsSaved) {
  for (int32_t n = 0; n < 50; ++n) {
    tagProfileCard card = PeerRecord(hub::kSharingSender, "kept", 1).card;
    // Different times keep the fifty cards distinct, since they share name and identity.
    card.SetCreationTime(1000 + static_cast<uint64_t>(n));
    CopyProfileCard(*Save().GetReceivedCard(n), card);
    // The flag is set on the stored card after the copy, so the test does not depend on the copy
    // carrying it over. With each card protected, none may be replaced.
    Save().GetReceivedCard(n)->SetProtected(1);
  }
  ReceiveCardFrom("Sender");
  Press(kPadCircle);
  // No card stored: no reminder and no card view, straight to the closing
  // message.
  BackToMenuThroughClosing();
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(CountReceivedCards(Save()), 50);
  int32_t slot = -1, isProtected = 0;
  // A result of 0 means the card was not found. The count of 50 alone would not show whether a
  // kept card had been replaced.
  EXPECT_EQ(FindReceivedCard(Save(), PeerRecord(hub::kSharingSender, "Sender", 1).card, slot, isProtected), 0);
}

TEST_F(SharingSceneTest, TheCardViewStartsAtTheLastCardOfTheListOrAtTheFirstOfAFullOne) {
  // Cards already kept, none protected: the new one goes after them, or
  // into a full list in place of the oldest, and the view then starts at
  // the first slot. LEFT steps to the card before, wrapping.
  const struct {
    int32_t kept, shown;
    const char* shownName;
    int32_t left;
    const char* leftName;
  } cases[] = {{2, 2, "Sender", 1, "kept 1"}, {50, 0, "kept 1", 49, "Sender"}};
  // With 2 kept, Sender goes to slot 2 and LEFT shows kept 1 in slot 1. With 50 kept, kept 0 is
  // dropped and the others move up one, so slot 0 holds kept 1, Sender is in slot 49, and LEFT
  // from slot 0 wraps round to it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    // Both rounds use the same save data, so the cards of the first are removed before the second.
    for (int32_t n = 0; n < kReceivedCards; ++n) Save().GetReceivedCard(n)->Clear();
    for (int32_t n = 0; n < c.kept; ++n) {
      const std::string name = "kept " + std::to_string(n);
      tagProfileCard card = PeerRecord(hub::kSharingSender, name.c_str(), 1).card;
      card.SetCreationTime(1000 + static_cast<uint64_t>(n));
      // The record's card comes protected. It has to be unprotected here, or the full list would
      // refuse the new card.
      card.SetProtected(0);
      CopyProfileCard(*Save().GetReceivedCard(n), card);
    }
    ReceiveCardFrom("Sender");
    Press(kPadCircle);
    AwaitShowing(kTextSharingCardKept0, "the save reminder");
    Press(kPadCircle);
    ASSERT_TRUE(Until(CardShown));
    // Both sprite sets must be in use while the card is shown; otherwise finding them free after
    // leaving would prove nothing.
    for (int32_t slot = 0; slot < 2; ++slot) {
      EXPECT_NE(ui::GetSpriteManager().GetSetSlot(hub::kProfileSpriteGroup, slot), ui::kFreeSetSlot) << slot;
    }
    EXPECT_EQ(Scene().cardView->cardSlot, c.shown);
    EXPECT_EQ(Save().GetReceivedCard(c.shown)->GetName(), c.shownName);
    Tick({kPadLeft});
    CloseCardView(c.left, c.leftName);
    BackToMenuThroughClosing();
    // Out of the scene: the view's sprites and sets are given back.
    Tick({kPadCross});
    AwaitShowing(kTextSharingLeave, "the leave question");
    Press(kPadCircle);
    ASSERT_TRUE(Until([&] { return record.function == &MyRoomScene; }));
    for (int32_t sprite = 0; sprite < hub::kProfileSpriteCount; ++sprite) {
      EXPECT_LT(ui::GetSpriteManager().GetSpriteIndex(hub::kProfileSpriteGroup, sprite), 0) << sprite;
    }
    for (int32_t slot = 0; slot < 2; ++slot) {
      EXPECT_EQ(ui::GetSpriteManager().GetSetSlot(hub::kProfileSpriteGroup, slot), ui::kFreeSetSlot) << slot;
    }
    // The next round needs a partner with no memory of this one. The old peer is destroyed first
    // because a plain assignment would build the new one while the old still holds the ports.
    peer.reset();
    peer = std::make_unique<ScriptedSharingPeer>(portBase);
  }
}

}  // namespace
