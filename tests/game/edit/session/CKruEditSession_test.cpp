// The edit session's handler list, its screen ids, the exit choices of edit
// mode and the footer counter's text.
#include "game/edit/session/CKruEditSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/CGameData.h"
#include "game/edit/session/EditFooterText.h"
#include "game/edit/session/EditModeEntry.h"

namespace {

// A session whose handlers note their calls; B asks the loop to stop on
// its first call only.
struct ProbeSession : CKruEditSession {
  std::string calls;
  int32_t stops = 1;
  void A() { calls += 'A'; }
  void B() {
    calls += 'B';
    if (stops-- > 0) StopHandlers();
  }
  void C() { calls += 'C'; }
  // A screen that hands over: the list becomes C alone for the next frame.
  void HandOver() {
    calls += 'H';
    ClearHandlers();
    AddHandler(static_cast<Handler>(&ProbeSession::C));
    StopHandlers();
  }
};

CKruEditSession::Handler H(void (ProbeSession::*handler)()) { return static_cast<CKruEditSession::Handler>(handler); }

TEST(EditSessionHandlers, AStopEndsTheLoopForThatFrameOnly) {
  struct Case {
    std::initializer_list<void (ProbeSession::*)()> list;
    const char* frames[2];
  } cases[] = {
      {{&ProbeSession::A, &ProbeSession::B, &ProbeSession::C}, {"AB", "ABC"}},
      {{&ProbeSession::B, &ProbeSession::A}, {"B", "BA"}},
      {{&ProbeSession::A, nullptr, &ProbeSession::C}, {"AC", "AC"}},
      {{&ProbeSession::A, &ProbeSession::HandOver, &ProbeSession::B}, {"AH", "C"}},
  };
  for (const Case& c : cases) {
    auto session = std::make_unique<ProbeSession>();
    session->SetHandlerObject(session.get());
    for (auto handler : c.list) session->AddHandler(H(handler));
    for (const char* expected : c.frames) {
      session->calls.clear();
      session->RunHandlers();
      EXPECT_EQ(session->calls, expected) << c.frames[0];
      EXPECT_EQ(session->stopHandlers, 0) << "the stop byte is cleared where it stops the loop";
    }
  }
}

TEST(EditSessionHandlers, TheListHoldsSixteenAndClearsWhole) {
  auto session = std::make_unique<ProbeSession>();
  session->SetHandlerObject(session.get());
  for (int32_t i = 0; i < CKruEditSession::kMaxHandlers + 2; ++i) session->AddHandler(H(&ProbeSession::A));
  EXPECT_EQ(session->handlerCount, CKruEditSession::kMaxHandlers);
  session->RunHandlers();
  EXPECT_EQ(session->calls, std::string(CKruEditSession::kMaxHandlers, 'A'));
  session->ClearHandlers();
  EXPECT_EQ(session->handlerCount, 0);
  for (CKruEditSession::Handler handler : session->handlers) EXPECT_EQ(handler, nullptr);
}

TEST(EditSessionScreens, SetScreenShiftsTheCurrentIntoThePrevious) {
  auto session = std::make_unique<CKruEditSession>();
  session->SetScreen(0, -1);
  session->SetScreen(2, 7);
  EXPECT_EQ(session->currentScreen, 2);
  EXPECT_EQ(session->previousScreen, 0);
  EXPECT_EQ(session->screenParameter, 7);
}

TEST(EditModeExits, EachChoiceHasItsPlayTypeAndSuccessor) {
  struct Case {
    int32_t exitCode;
    int32_t playType;
    bool frees;
    ModeId successor;
  } cases[] = {
      {1, 0, true, ModeId::kHub},
      {2, kPlayEditTest, false, ModeId::kPlay},
      {3, kPlayEditPreview, false, ModeId::kPlay},
      {4, kPlayEditNoIntro, false, ModeId::kPlay},
      {5, kPlayEditToEnd, false, ModeId::kPlay},
  };
  for (const Case& c : cases) {
    const EditExitRow* row = FindEditExit(c.exitCode);
    ASSERT_NE(row, nullptr) << c.exitCode;
    EXPECT_EQ(row->playType, c.playType) << c.exitCode;
    EXPECT_EQ(row->freeEditObjects, c.frees) << c.exitCode;
    EXPECT_EQ(row->successor, c.successor) << c.exitCode;
  }
  for (int32_t none : {0, -1, 6}) EXPECT_EQ(FindEditExit(none), nullptr) << none;
}

TEST(EditFooter, TheCounterShowsThePendingCostOnlyWhileOneIsPending) {
  struct Case {
    int32_t value, freed, used;
    const char* text;
  } cases[] = {
      {30175, 40, 0, "Events:30175(40)"},
      {30175, -1, 0, "Events:30175"},
      {12, 0, 30, "Events:   12(-30)"},
      {-5, -1, -1, "Events:   -5"},
  };
  for (const Case& c : cases) {
    char text[32];
    FormatFooterCounter(text, sizeof text, "Events", c.value, c.freed, c.used);
    EXPECT_STREQ(text, c.text);
  }
  char small[8];
  FormatFooterCounter(small, sizeof small, "Events", 30175, 40, 0);
  EXPECT_STREQ(small, "Events:");
}

}  // namespace
