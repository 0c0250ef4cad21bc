/*
 * Drives the window through opening, closing, resizing and context changes, with a test context
 * that records what it is asked to do. The fixture makes one window per test. Opening finds or
 * makes a visual context, gives it a render destination if it has none, and configures it; the
 * tests read this back from the context's reference count, its configure count and the shared list
 * of destination descriptions. The last test reaches the window through an interface manager and
 * its close function.
 */
#include "engine/core/io/igPSPWindow.h"

#include <gtest/gtest.h>

#include "tests/engine/core/io/igInputTestSupport.h"

namespace Gap::Core::testing {
namespace {

class WindowTest : public InputTestBase {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    // The cast rests on igWindow being created as the platform's own class, which the first test
    // checks with isOfType.
    window_ = static_cast<igPSPWindow*>(make<igWindow>());
  }
  igTestVisualContext* context() { return static_cast<igTestVisualContext*>(window_->getVisualContext()); }
  // A context of the window's, which the test no longer holds.
  igTestVisualContext* giveContext() {
    // After the release the window holds the one reference, so the returned pointer is good only
    // until the window closes or takes another context.
    auto* made = make<igTestVisualContext>(false);
    EXPECT_EQ(window_->setVisualContext(made), 1);
    made->release();
    return made;
  }

  igPSPWindow* window_ = nullptr;
};

TEST_F(WindowTest, ACreatedWindowIsTheClosedScreen) {
  ASSERT_TRUE(window_->isOfType(igPSPWindow::getClassMeta()));
  EXPECT_FALSE(window_->isOpen());
  EXPECT_EQ(window_->getVisualContext(), nullptr);
  // The origin starts at 1 so that the zeros below prove getOrigin wrote them.
  int width = 0, height = 0, x = 1, y = 1;
  window_->getSize(&width, &height);
  window_->getOrigin(&x, &y);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 272);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(WindowTest, OpeningMakesAConfiguredContextWithAScreenDestination) {
  // The size asked for exceeds the screen, so 640 by 480 ends as 480 by 272, both in the
  // destination and in the client size.
  EXPECT_EQ(window_->open("MAIN WINDOW", 640, 480), 1);
  EXPECT_TRUE(window_->isOpen());
  ASSERT_NE(context(), nullptr);
  EXPECT_EQ(context()->getRefCount(), 1);  // the window's only
  EXPECT_EQ(context()->getMemoryPool(), window_->getMemoryPool());
  EXPECT_EQ(context()->_configureCount, 1);
  // The eighth word is the float 1.0 as its bits. Comparing with a list of one description also
  // proves that only one destination was made.
  const std::vector<int32_t> expected = {1, 480, 272, 24, 8, 16, 0, 0x3F800000, -1, -1, -1, 0, 0};
  EXPECT_EQ(igTestVisualContext::_descriptions, std::vector<std::vector<int32_t>>{expected});
  int width = 0, height = 0;
  window_->getClientSize(&width, &height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 272);
}

TEST_F(WindowTest, AGivenContextWithoutDestinationGetsOneOfTheWindowsSize) {
  igTestVisualContext* given = giveContext();
  EXPECT_EQ(window_->open(nullptr, 200, 100), 1);
  EXPECT_EQ(context(), given);
  EXPECT_EQ(given->_configureCount, 1);
  // The size is below the screen's and passes unchanged. The four words after it are -1 here,
  // where a context the window made itself gets 24, 8, 16 and 0.
  const std::vector<int32_t> expected = {1, 200, 100, -1, -1, -1, -1, 0x3F800000, -1, -1, -1, 0, 0};
  EXPECT_EQ(igTestVisualContext::_descriptions, std::vector<std::vector<int32_t>>{expected});
}

TEST_F(WindowTest, AGivenContextsCurrentDestinationSetsTheSize) {
  igTestVisualContext* given = giveContext();
  // The test context reads thirteen words, as the window passes them.
  struct {
    Gfx::RenderDestinationDesc description;
    int32_t trailing[5];
  } block = {{0, 320, 240, 16, 0, 16, 0, 1.0f}, {}};
  given->createRenderDestination(&block.description);
  // Forgets the destination the test made itself, so that an empty list after open proves the
  // window added none.
  igTestVisualContext::_descriptions.clear();
  EXPECT_EQ(window_->open(nullptr, 480, 272), 1);
  EXPECT_TRUE(igTestVisualContext::_descriptions.empty());
  int width = 0, height = 0;
  window_->getSize(&width, &height);
  // The existing destination wins over the 480 by 272 passed to open.
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  // Reopening keeps the context and its destination.
  EXPECT_EQ(window_->reopen(), 1);
  EXPECT_EQ(context(), given);
  EXPECT_EQ(given->_configureCount, 2);
}

TEST_F(WindowTest, ClosingDropsTheContext) {
  window_->open("MAIN WINDOW", 480, 272);
  window_->close();
  EXPECT_FALSE(window_->isOpen());
  EXPECT_EQ(window_->getVisualContext(), nullptr);
  // The window held the only reference, so closing destroys the context.
  EXPECT_EQ(igTestVisualContext::_releasedCount, 1);
  // Reopening makes a new one.
  EXPECT_EQ(window_->reopen(), 1);
  EXPECT_NE(window_->getVisualContext(), nullptr);
}

TEST_F(WindowTest, WithoutAContextClassTheWindowStaysClosed) {
  // Without the proxy there is no concrete class to make a context from, so open returns 0 and
  // leaves nothing half open.
  Gfx::igVisualContext::_Meta->_abstractProxy = nullptr;
  EXPECT_EQ(window_->open("MAIN WINDOW", 480, 272), 0);
  EXPECT_FALSE(window_->isOpen());
  EXPECT_EQ(window_->getVisualContext(), nullptr);
}

TEST_F(WindowTest, SetSizeKeepsWithinTheScreen) {
  struct Case {
    int width, height, storedWidth, storedHeight;
  };
  // A size beyond the screen is cut to it and still reported as success; the last case is the
  // exact limit.
  const Case cases[] = {{100, 100, 100, 100}, {1000, 1000, 480, 272}, {480, 272, 480, 272}};
  for (const Case& c : cases) {
    EXPECT_EQ(window_->setSize(0, c.width, c.height), 1);
    int width = 0, height = 0;
    window_->getSize(&width, &height);
    EXPECT_EQ(width, c.storedWidth);
    EXPECT_EQ(height, c.storedHeight);
  }
}

TEST_F(WindowTest, FullScreenWritesOnlyWhereAsked) {
  window_->setSize(0, 300, 200);
  bool full = false;
  int width = 0, height = 0;
  window_->getFullScreen(&full, &width, &height);
  EXPECT_TRUE(full);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  full = false;
  window_->getFullScreen(&full, nullptr, nullptr);
  EXPECT_TRUE(full);
}

TEST_F(WindowTest, SetVisualContextRetainsAndReplaces) {
  EXPECT_EQ(window_->setVisualContext(nullptr), 0);
  auto* first = make<igTestVisualContext>();
  auto* second = make<igTestVisualContext>();
  EXPECT_EQ(window_->setVisualContext(first), 1);
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(window_->setVisualContext(first), 1);  // the same again
  // Setting the held context again must not add a reference: the two are the test's and the
  // window's.
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(window_->setVisualContext(second), 1);
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(second->getRefCount(), 2);
  EXPECT_EQ(window_->getVisualContext(), second);
}

TEST_F(WindowTest, WindowCloseAsksTheInstalledFunction) {
  // Both are static because a lambda without captures can use them; the list is cleared since
  // statics outlive one run of the test.
  static std::vector<std::pair<igWindow*, int>> asked;
  static bool answer;
  asked.clear();
  auto* manager = make<igDefaultInterfaceManager>();
  window_->open("MAIN WINDOW", 480, 272);
  // No function: the window closes.
  manager->windowClose(window_);
  EXPECT_FALSE(window_->isOpen());

  window_->open("MAIN WINDOW", 480, 272);
  manager->_windowCloseFunction = [](igWindow* window, int request) {
    asked.emplace_back(window, request);
    return answer;
  };
  // The function's answer decides: false keeps the window open, true closes it. Each time it is
  // asked with request 1.
  answer = false;
  manager->windowClose(window_);
  EXPECT_TRUE(window_->isOpen());
  answer = true;
  manager->windowClose(window_);
  EXPECT_FALSE(window_->isOpen());
  EXPECT_EQ(asked, (std::vector<std::pair<igWindow*, int>>{{window_, 1}, {window_, 1}}));
}

}  // namespace
}  // namespace Gap::Core::testing
