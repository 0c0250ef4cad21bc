// A node of the room's task tree. Everything that runs while the player is
// in the room is a task: a staged Init called once a frame until it answers
// 1, an Update once a frame while active, termination by request honoured by
// the next walk that reaches the task, and deletion by the tree only for a
// task whose delete flag is set (otherwise its creator owns it).
//
// Tasks live in the game pool: `new` on a task class takes its storage from
// there and answers null when the pool is full (callers then keep their
// pointer null), `delete` gives it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "game/room/core/VRTaskKinds.h"

namespace LumisongRoom {

enum VRTaskState : int32_t { kTaskInactive = 0, kTaskActive = 1, kTaskSuspended = 2 };

class IVRTask {
 public:
  // Links null, flags and state 0.
  IVRTask(int16_t priority, int16_t id, bool deleteFlag);
  // The kind's row of kVRTaskKinds.
  explicit IVRTask(VRTaskKind kind);
  virtual ~IVRTask();
  IVRTask(const IVRTask&) = delete;
  IVRTask& operator=(const IVRTask&) = delete;

  // On the alignment plain new promises (16 with gcc, 8 with clang on
  // i386), which members such as a random generator's state rely on; a task
  // that asks for more (a 16-byte vector member under clang) gets its own.
  static void* operator new(std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment) noexcept;
  static void operator delete(void* block);
  static void operator delete(void* block, std::align_val_t alignment);

  // Staged set-up, once a frame until it answers 1 (ready); must leave the
  // task able to Update.
  virtual int32_t Init() = 0;
  // Clean-up, called once by Terminate after the task was unlinked.
  virtual void Exit() = 0;
  // One frame; called only while active and no termination is requested.
  virtual int32_t Update() = 0;
  // Writes what the task keeps into the kept room state before the room is
  // left with its state kept.
  virtual int32_t StoreState() = 0;
  virtual bool IsInitialized() const { return initialized != 0; }
  // Unlinks the task, hands any remaining children to its parent, calls
  // Exit, clears links, flags and state, and deletes a task whose delete
  // flag is set: `this` must not be used afterwards in that case.
  void Terminate();

  // --- Tree operations: every one takes the task it starts from; null does
  // nothing (InitTree answers 1, FindById null). ---------------------------
  // Inserts a detached task (links null) into the parent's child chain by
  // priority, before siblings of equal priority.
  static void AddChild(IVRTask* parent, IVRTask* task);
  // Inserts into the chain starting at `first`: by priority when the chain
  // has a parent, appended at the end for a top-level chain.
  static void InsertSibling(IVRTask* first, IVRTask* task);
  // Re-attaches a chain of children to `parent`, each by priority.
  static void AddChildren(IVRTask* parent, IVRTask* first);
  // Sets the terminate flag; with `children` over the whole subtree, with
  // `siblings` over every following sibling and its subtree.
  static void RequestTerminate(IVRTask* task, bool children, bool siblings);
  // The walks below cover the task, its subtree and its following siblings
  // with theirs, in pre-order.
  // One frame: Update of each active task not terminating, a task before
  // its children, children before later siblings; requested terminations
  // run after the task's subtree and later siblings were walked.
  static void UpdateTree(IVRTask* task);
  // Init of each task not yet initialized, in tree order, stopping at the
  // first that is not ready; a task becomes active only in the walk in
  // which its subtree and later siblings are all ready. 1 when all are.
  static int32_t InitTree(IVRTask* task);
  // Terminates everything walked in one update walk (no Update called); the
  // starting task's Exit comes last.
  static void KillTree(IVRTask* task);
  // Every task walked takes `state`; state 1 only initialized tasks.
  static void SetStateTree(IVRTask* task, int32_t state);
  // StoreState of every task walked, a parent before its children.
  static void StoreStateTree(IVRTask* task);
  // The first task walked whose id is `id`, or null.
  static IVRTask* FindById(IVRTask* task, int32_t id);
  // Links null, terminate and initialized flags 0, state 0.
  static void ResetLinks(IVRTask* task);

  int16_t priority;
  int16_t id;
  IVRTask* firstChild;
  IVRTask* parent;
  IVRTask* previous;
  IVRTask* next;
  uint8_t deleteFlag;
  uint8_t terminateFlag;
  uint8_t initialized;
  int32_t state;
};

}  // namespace LumisongRoom
