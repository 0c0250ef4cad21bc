/*
 * Checks the order in which a tree of tasks is initialised, updated, stored and ended. Probe tasks
 * write each of these calls to one shared log, and a test compares the log with the expected order
 * after each walk. Tasks are linked with AddChild or InsertSibling, must pass InitTree before
 * UpdateTree runs them, and are ended by KillTree. Tasks with the delete flag set are deleted by
 * the tree; the others are only detached and the test deletes them.
 */
#include "game/room/core/IVRTask.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/room/core/VRTaskFactory.h"
#include "tests/game/room/core/RoomTaskProbe.h"

namespace {

using LumisongRoom::IVRTask;
using room_test::ProbeTask;
using Log = ProbeTask::Log;

class RoomTaskTree : public ::testing::Test {
 protected:
  // Runs once before all tests, since the tasks are allocated from a pool that the engine start
  // has to provide.
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }

  // A task built in the game pool; `keep` clears its delete flag.
  ProbeTask* Make(const std::string& name, int16_t priority, int16_t id = 100, bool deleteFlag = true,
                  int32_t notReady = 0) {
    // A notReady of n makes the first n Init calls report not ready, and call n + 1 succeeds.
    auto* task = new ProbeTask(log, name, priority, id, deleteFlag, notReady);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(task, nullptr);
    return task;
  }
  // Lists direct children only. The cast holds because every task in these trees is a probe.
  static std::vector<std::string> Children(const IVRTask* parent) {
    std::vector<std::string> names;
    for (const IVRTask* child = parent->firstChild; child != nullptr; child = child->next) {
      names.push_back(static_cast<const ProbeTask*>(child)->name);
    }
    return names;
  }
  // Starts with the given task itself and goes along its siblings, without going down into
  // children.
  static std::vector<std::string> Chain(const IVRTask* first) {
    std::vector<std::string> names;
    for (const IVRTask* task = first; task != nullptr; task = task->next) {
      names.push_back(static_cast<const ProbeTask*>(task)->name);
    }
    return names;
  }
  // The log since the last call.
  Log Take() {
    // Emptying the log here lets each expectation cover just the calls made since the previous
    // one.
    Log taken = log;
    log.clear();
    return taken;
  }

  Log log;
};

TEST_F(RoomTaskTree, ChildrenGoByPriorityNewBeforeEqualWhileTopLevelChainsKeepInsertionOrder) {
  struct Case {
    std::vector<int16_t> priorities;    // attached in this order as children "0", "1", ...
    std::vector<std::string> expected;  // the child chain afterwards
  };
  // Lower priorities come first. In the last case 0 (1) and 1 (9) give 0, 1; then 2 (0) goes to
  // the front, and 3 (9) goes before the equal 1, giving 2, 0, 3, 1.
  const Case cases[] = {
      {{8, 8, 7}, {"2", "1", "0"}},
      {{3, 5, 4}, {"0", "2", "1"}},
      {{5, 5, 5}, {"2", "1", "0"}},
      {{1, 9, 0, 9}, {"2", "0", "3", "1"}},
  };
  for (const Case& c : cases) {
    ProbeTask* parent = Make("parent", 0);
    for (size_t i = 0; i < c.priorities.size(); ++i)
      IVRTask::AddChild(parent, Make(std::to_string(i), c.priorities[i]));
    EXPECT_EQ(Children(parent), c.expected);
    for (const IVRTask* child = parent->firstChild; child != nullptr; child = child->next) {
      EXPECT_EQ(child->parent, parent);
      // Checks the backward links too, as an insertion in the middle has to mend both directions.
      if (child->next != nullptr) { EXPECT_EQ(child->next->previous, child); }
    }
    IVRTask::KillTree(parent);
  }
  // The sequence (0) before the room base (3) only because it came first.
  ProbeTask* base = Make("base", 3);
  // InsertSibling appends at the end of the chain and ignores priority: 0 lands behind 3.
  IVRTask::InsertSibling(base, Make("sequence", 0));
  IVRTask::InsertSibling(base, Make("checker", 0));
  EXPECT_EQ(Chain(base), (std::vector<std::string>{"base", "sequence", "checker"}));
  // Top-level siblings have no parent, unlike the children above.
  EXPECT_EQ(base->next->parent, nullptr);
}

TEST_F(RoomTaskTree, ATreeInitialisesInOrderAndBecomesActiveAllAtOnce) {
  ProbeTask* root = Make("root", 0);
  ProbeTask* slow = Make("slow", 1, 100, true, 3);
  ProbeTask* after = Make("after", 2);
  ProbeTask* sibling = Make("sibling", 3);
  IVRTask::AddChild(root, slow);
  IVRTask::AddChild(root, after);
  IVRTask::InsertSibling(root, sibling);
  for (int frame = 1; frame <= 3; ++frame) {
    // The walk stops at the first task that is not ready and returns 0. Tasks already initialised
    // are skipped on the next call, so root logs its init only once.
    EXPECT_EQ(IVRTask::InitTree(root), 0) << frame;
    // The root once, then the slow task each frame; nothing after it.
    EXPECT_EQ(Take(), frame == 1 ? Log({"init root", "init slow"}) : Log({"init slow"})) << frame;
    for (IVRTask* task : std::initializer_list<IVRTask*>{root, slow, after, sibling})
      EXPECT_EQ(task->state, 0) << frame;
    // Root is initialised by now, but its state is still 0, and UpdateTree passes over tasks in
    // that state.
    IVRTask::UpdateTree(root);
    EXPECT_TRUE(Take().empty()) << frame;
  }
  // The fourth call: slow has used up its three refusals, so the walk gets past it and sets all
  // four states to 1 together.
  EXPECT_EQ(IVRTask::InitTree(root), 1);
  EXPECT_EQ(Take(), Log({"init slow", "init after", "init sibling"}));
  for (IVRTask* task : std::initializer_list<IVRTask*>{root, slow, after, sibling}) {
    EXPECT_EQ(task->state, 1);
    EXPECT_TRUE(task->IsInitialized());
  }
  IVRTask::UpdateTree(root);
  EXPECT_EQ(Take(), Log({"update root", "update slow", "update after", "update sibling"}));
  // An initialized tree walked again: no Init, every state back to 1.
  IVRTask::SetStateTree(root, 2);
  EXPECT_EQ(IVRTask::InitTree(root), 1);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(after->state, 1);
  IVRTask::KillTree(root);
}

TEST_F(RoomTaskTree, ATaskThatEndsItselfExitsInTheNextWalkAfterItsChildren) {
  ProbeTask* root = Make("root", 0);
  ProbeTask* self = Make("self", 1);
  ProbeTask* child = Make("child", 1);
  ProbeTask* later = Make("later", 2);
  IVRTask::AddChild(root, self);
  IVRTask::AddChild(root, later);
  IVRTask::AddChild(self, child);
  ASSERT_EQ(IVRTask::InitTree(root), 1);
  Take();
  // The request only marks the task. Its turn in this walk has already come, so the exit waits for
  // the next walk.
  self->onUpdate = [](ProbeTask& task) { IVRTask::RequestTerminate(&task, false, false); };
  IVRTask::UpdateTree(root);
  // The child is still updated in the same walk as the request.
  EXPECT_EQ(Take(), Log({"update root", "update self", "update child", "update later"}));
  IVRTask::UpdateTree(root);
  // Self gets no second update. Its child is updated first, and the exit and deletion come at the
  // end of the walk.
  EXPECT_EQ(Take(), Log({"update root", "update child", "update later", "exit self", "delete self"}));
  // The child that did not end goes to the parent, by priority.
  EXPECT_EQ(Children(root), (std::vector<std::string>{"child", "later"}));
  // Self is deleted by now, so a parent pointer left unchanged would dangle.
  EXPECT_EQ(child->parent, root);
  IVRTask::KillTree(root);
}

TEST_F(RoomTaskTree, ATerminationRequestedForALaterTaskIsHonouredInTheSameWalk) {
  ProbeTask* root = Make("root", 0);
  ProbeTask* first = Make("first", 1);
  ProbeTask* second = Make("second", 2);
  IVRTask::AddChild(root, first);
  IVRTask::AddChild(root, second);
  ASSERT_EQ(IVRTask::InitTree(root), 1);
  Take();
  // The mark is set before the walk reaches second, which is therefore ended without being
  // updated. The captured pointer is dead after that, so this callback must not run again.
  first->onUpdate = [second](ProbeTask&) { IVRTask::RequestTerminate(second, false, false); };
  IVRTask::UpdateTree(root);
  EXPECT_EQ(Take(), Log({"update root", "update first", "exit second", "delete second"}));
  IVRTask::KillTree(root);
}

TEST_F(RoomTaskTree, AChildAttachedToAnEmptyChainDuringItsParentsUpdateRunsFromTheNextFrame) {
  ProbeTask* root = Make("root", 0);
  ProbeTask* added = Make("added", 1);
  // The task is attached after InitTree has passed, so it has to be marked initialised and active
  // by hand or it would not be updated.
  added->initialized = 1;
  added->state = 1;
  root->onUpdate = [added](ProbeTask& task) {
    // Attaches once only: from the second update on, the child chain is no longer empty.
    if (task.firstChild == nullptr) IVRTask::AddChild(&task, added);
  };
  ASSERT_EQ(IVRTask::InitTree(root), 1);
  Take();
  IVRTask::UpdateTree(root);
  // The walk does not go down into a chain that was empty when the parent's update began.
  EXPECT_EQ(Take(), Log({"update root"}));
  IVRTask::UpdateTree(root);
  EXPECT_EQ(Take(), Log({"update root", "update added"}));
  IVRTask::KillTree(root);
}

TEST_F(RoomTaskTree, KillTreeEndsTheChainStartingTaskLastAndKeepsOwnedTasksDetached) {
  ProbeTask* root = Make("root", 0);
  // The delete flag is false for menu and fade, the two tasks expected to survive.
  ProbeTask* menu = Make("menu", 7, 5, false);
  ProbeTask* inner = Make("inner", 1);
  ProbeTask* fade = Make("fade", 5, 3, false);
  ProbeTask* base = Make("base", 3);
  IVRTask::AddChild(root, menu);
  IVRTask::AddChild(root, fade);
  IVRTask::AddChild(menu, inner);
  IVRTask::InsertSibling(root, base);
  ASSERT_EQ(IVRTask::InitTree(root), 1);
  Take();
  IVRTask::KillTree(root);
  // For each starting task the children end first, then the siblings after it, then the task
  // itself. Root's children are fade (5) and menu (7), so menu and its child go before fade; base
  // goes before root. Menu and fade log an exit but no delete.
  EXPECT_EQ(Take(), Log({"exit inner", "delete inner", "exit menu", "exit fade", "exit base", "delete base",
                         "exit root", "delete root"}));
  // Not updated, detached, every flag cleared; owned by whoever made them.
  for (ProbeTask* kept : {menu, fade}) {
    EXPECT_EQ(kept->parent, nullptr);
    EXPECT_EQ(kept->next, nullptr);
    EXPECT_EQ(kept->previous, nullptr);
    EXPECT_EQ(kept->firstChild, nullptr);
    EXPECT_EQ(kept->state, 0);
    EXPECT_FALSE(kept->IsInitialized());
    EXPECT_EQ(kept->terminateFlag, 0);
  }
  delete menu;
  delete fade;
}

TEST_F(RoomTaskTree, AnOwnedTaskAttachedAgainRunsItsInitFromTheStart) {
  ProbeTask* root = Make("root", 0);
  ProbeTask* menu = Make("menu", 8, 8, false, 1);
  for (int visit = 0; visit < 2; ++visit) {
    IVRTask::AddChild(root, menu);
    // The walk starts at menu, so root is not initialised here and does not show up in the log.
    EXPECT_EQ(IVRTask::InitTree(menu), 0) << visit;
    EXPECT_EQ(IVRTask::InitTree(menu), 1) << visit;
    EXPECT_EQ(Take(), Log({"init menu", "init menu"})) << visit;
    EXPECT_EQ(menu->state, 1);
    // Ending the child also unlinks it from root, which leaves root ready to take it again.
    IVRTask::KillTree(root->firstChild);
    EXPECT_EQ(Take(), Log({"exit menu"})) << visit;
    EXPECT_EQ(root->firstChild, nullptr);
    // The first visit has used up the one refusal, so it is renewed for the second. That visit
    // sees Init again only because KillTree cleared the initialised flag.
    menu->notReady = 1;
  }
  IVRTask::KillTree(root);
  delete menu;
}

TEST_F(RoomTaskTree, SetStateTreeActivatesOnlyInitialisedTasksAndFindByIdWalksInPreOrder) {
  ProbeTask* root = Make("root", 0, 0);
  ProbeTask* ready = Make("ready", 1, 8);
  ProbeTask* waiting = Make("waiting", 2, 9, true, 5);
  ProbeTask* deep = Make("deep", 1, 9);
  ProbeTask* sibling = Make("sibling", 3, 9);
  IVRTask::AddChild(root, ready);
  IVRTask::AddChild(root, waiting);
  IVRTask::AddChild(ready, deep);
  IVRTask::InsertSibling(root, sibling);
  // The walk reaches root, ready and deep, then stops at waiting, so sibling is never tried. Three
  // tasks are initialised, but all states are still 0.
  EXPECT_EQ(IVRTask::InitTree(root), 0);
  IVRTask::SetStateTree(root, 1);
  EXPECT_EQ(root->state, 1);
  EXPECT_EQ(ready->state, 1);
  EXPECT_EQ(deep->state, 1);
  // State 1 is withheld from tasks that are not initialised, so they cannot be updated too early.
  EXPECT_EQ(waiting->state, 0);
  EXPECT_EQ(sibling->state, 0);
  IVRTask::SetStateTree(ready, 2);
  EXPECT_EQ(ready->state, 2);
  EXPECT_EQ(deep->state, 2);
  EXPECT_EQ(waiting->state, 2);  // a later sibling is walked too
  // The walk goes down and along the siblings but never up, so the parent keeps its state.
  EXPECT_EQ(root->state, 1);

  // Three tasks have id 9. Pre-order goes down below ready before moving on to waiting, so deep is
  // found first.
  EXPECT_EQ(IVRTask::FindById(root, 9), deep);
  EXPECT_EQ(IVRTask::FindById(waiting, 9), waiting);
  EXPECT_EQ(IVRTask::FindById(root, 12), nullptr);
  EXPECT_EQ(IVRTask::FindById(nullptr, 0), nullptr);
  // An empty tree counts as ready, so a caller waiting for it does not wait for ever.
  EXPECT_EQ(IVRTask::InitTree(nullptr), 1);

  Take();
  IVRTask::StoreStateTree(root);
  // Storing also visits waiting and sibling, which were never initialised.
  EXPECT_EQ(Take(), Log({"store root", "store ready", "store deep", "store waiting", "store sibling"}));
  IVRTask::KillTree(root);
}

// A task with a member that asks for more than plain new promises (the
// room base's 16-byte vectors did, under clang on i386: found by fuzzing).
struct alignas(64) WideTask : ProbeTask {
  using ProbeTask::ProbeTask;
  float lanes[16] = {};
};

TEST_F(RoomTaskTree, ATaskAskingForAWiderAlignmentIsBuiltOnItAndFreedBackToThePool) {
  std::vector<WideTask*> tasks;
  for (int32_t i = 0; i < 8; ++i) {
    // Odd sizes between them, so that the pool's next block is not aligned by chance.
    delete new ProbeTask(log, "between", 0, 100, true);
    // All eight stay alive until the loop ends, so eight different addresses are tested.
    tasks.push_back(LumisongRoom::CreateVRTask<WideTask>(log, "wide" + std::to_string(i), 1, 100, true));
    ASSERT_NE(tasks.back(), nullptr);
    // A remainder of 0 means that the address is a multiple of the type's 64-byte alignment.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(tasks.back()) % alignof(WideTask), 0u) << i;
  }
  // Tasks made by CreateVRTask are handed back through its counterpart, not through a plain
  // delete.
  for (WideTask* task : tasks) LumisongRoom::DestroyVRTask(task);
  Take();
  // The blocks went back: as many again fit.
  for (int32_t i = 0; i < 8; ++i) {
    WideTask* task = LumisongRoom::CreateVRTask<WideTask>(log, "again", 1, 100, true);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(task) % alignof(WideTask), 0u);
    LumisongRoom::DestroyVRTask(task);
  }
}

}  // namespace
