/*
 * Links tasks into a tree of sibling chains and walks it depth first, a task's subtree before its
 * next sibling. Insertion places children by priority, which fixes the order in which the walks
 * set up, update and search them. Ending a task takes two steps: a request only sets a flag, and
 * the next update walk that reaches the task unlinks it, runs its Exit and deletes it if the tree
 * owns it. A task must have null links before it is inserted.
 */
#include "game/room/core/IVRTask.h"

#include "game/app/GamePool.h"

namespace LumisongRoom {

IVRTask::IVRTask(int16_t priority, int16_t id, bool deleteFlag)
    : priority(priority),
      id(id),
      firstChild(nullptr),
      parent(nullptr),
      previous(nullptr),
      next(nullptr),
      deleteFlag(deleteFlag ? 1 : 0),
      terminateFlag(0),
      initialized(0),
      state(kTaskInactive) {}

// The id is the kind itself, not the row's: a kind missing from the table keeps its own id but
// takes the sequence's priority 0 and delete flag 1.
IVRTask::IVRTask(VRTaskKind kind) : IVRTask(GetVRTaskKind(kind).priority, kind, GetVRTaskKind(kind).deleteFlag != 0) {}

IVRTask::~IVRTask() = default;

// Because this is noexcept, a null result makes the new-expression skip the constructor and yield
// null.
void* IVRTask::operator new(std::size_t size) noexcept {
  return AllocateAlignedFromGamePool(static_cast<uint32_t>(size), __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void* IVRTask::operator new(std::size_t size, std::align_val_t alignment) noexcept {
  return AllocateAlignedFromGamePool(static_cast<uint32_t>(size), static_cast<uint32_t>(alignment));
}

void IVRTask::operator delete(void* block) { FreeToGamePool(block); }

void IVRTask::operator delete(void* block, std::align_val_t) { FreeToGamePool(block); }

void IVRTask::AddChild(IVRTask* parent, IVRTask* task) {
  if (parent == nullptr || task == nullptr) return;
  task->parent = parent;
  if (parent->firstChild == nullptr) {
    parent->firstChild = task;
    return;
  }
  InsertSibling(parent->firstChild, task);
}

void IVRTask::InsertSibling(IVRTask* first, IVRTask* task) {
  if (first == nullptr || task == nullptr) return;
  IVRTask* last = first;
  for (IVRTask* sibling = first; sibling != nullptr; sibling = sibling->next) {
    last = sibling;
    // Top-level chains keep insertion order.
    if (first->parent == nullptr || sibling->priority < task->priority) continue;
    // With priorities 3, 8, 8 under a parent, a new 8 stops at the first 8 and goes between it and
    // the 3. The sibling's previous link is used here and below before it is pointed at the new
    // task.
    task->previous = sibling->previous;
    task->next = sibling;
    if (sibling->previous != nullptr) {
      sibling->previous->next = task;
    } else if (sibling->parent != nullptr) {
      sibling->parent->firstChild = task;
    }
    sibling->previous = task;
    task->parent = first->parent;
    return;
  }
  last->next = task;
  task->previous = last;
  task->parent = first->parent;
}

void IVRTask::AddChildren(IVRTask* parent, IVRTask* first) {
  if (parent == nullptr) return;
  // Each remaining child goes back by priority, detached first.
  IVRTask* child = first;
  while (child != nullptr) {
    // AddChild may overwrite next, so the following child is read first. Children of equal
    // priority come out reversed: A then B, both 8, end as B, A.
    IVRTask* following = child->next;
    child->previous = nullptr;
    child->next = nullptr;
    AddChild(parent, child);
    child = following;
  }
}

void IVRTask::RequestTerminate(IVRTask* task, bool children, bool siblings) {
  if (task == nullptr) return;
  task->terminateFlag = 1;
  if (children) RequestTerminate(task->firstChild, true, true);
  if (siblings) {
    for (IVRTask* sibling = task->next; sibling != nullptr; sibling = sibling->next) {
      // The loop already covers the siblings, so the nested call leaves them out.
      RequestTerminate(sibling, true, false);
    }
  }
}

void IVRTask::UpdateTree(IVRTask* task) {
  if (task == nullptr) return;
  // Read before the task runs: its Update may relink or end tasks.
  const int32_t state = task->state;
  const bool terminating = task->terminateFlag != 0;
  IVRTask* child = task->firstChild;
  IVRTask* sibling = task->next;
  if (state == kTaskActive && !terminating) task->Update();
  UpdateTree(child);
  UpdateTree(sibling);
  // Comes last because Terminate may delete the task, and so that children also asked to end are
  // gone before the rest are handed to the parent.
  if (terminating) task->Terminate();
}

int32_t IVRTask::InitTree(IVRTask* task) {
  if (task == nullptr) return 1;
  int32_t result = 1;
  if (task->initialized == 0) {
    result = task->Init();
    if (result == 1) task->initialized = 1;
  }
  if (result != 1) return 0;
  if (InitTree(task->firstChild) == 0) return 0;
  if (InitTree(task->next) == 0) return 0;
  // Reached only on the way back: a ready task with a ready child and an unready next sibling
  // stays inactive, while the child is already active. A suspended task becomes active here too.
  task->state = kTaskActive;
  return 1;
}

void IVRTask::KillTree(IVRTask* task) {
  if (task == nullptr) return;
  RequestTerminate(task, true, true);
  UpdateTree(task);
}

void IVRTask::SetStateTree(IVRTask* task, int32_t state) {
  for (; task != nullptr; task = task->next) {
    if (state != kTaskActive || task->initialized != 0) task->state = state;
    SetStateTree(task->firstChild, state);
  }
}

void IVRTask::StoreStateTree(IVRTask* task) {
  for (; task != nullptr; task = task->next) {
    task->StoreState();
    StoreStateTree(task->firstChild);
  }
}

IVRTask* IVRTask::FindById(IVRTask* task, int32_t id) {
  for (; task != nullptr; task = task->next) {
    if (task->id == id) return task;
    if (IVRTask* found = FindById(task->firstChild, id)) return found;
  }
  return nullptr;
}

void IVRTask::ResetLinks(IVRTask* task) {
  if (task == nullptr) return;
  task->firstChild = nullptr;
  task->parent = nullptr;
  task->previous = nullptr;
  task->next = nullptr;
  task->terminateFlag = 0;
  task->initialized = 0;
  task->state = kTaskInactive;
}

void IVRTask::Terminate() {
  if (previous == nullptr) {
    // No previous link means the task is first in its chain, so the parent's pointer has to move
    // on.
    if (parent != nullptr) parent->firstChild = next;
    if (next != nullptr) next->previous = nullptr;
  } else {
    previous->next = next;
    if (next != nullptr) next->previous = previous;
  }
  IVRTask* remaining = firstChild;
  firstChild = nullptr;
  if (parent != nullptr) {
    AddChildren(parent, remaining);
  } else {
    // A top-level task has no parent to take its children: they stay
    // detached for their owners.
    while (remaining != nullptr) {
      IVRTask* following = remaining->next;
      ResetLinks(remaining);
      remaining = following;
    }
  }
  // Exit still sees the old parent and next links. ResetLinks then clears them but keeps
  // deleteFlag, which decides the deletion.
  Exit();
  ResetLinks(this);
  if (deleteFlag != 0) delete this;
}

}  // namespace LumisongRoom
