// The hub's states: the interface every state offers the hub object, its
// base with the owning hub, the nine state indices and the shift targets.
// A state never makes another current itself: it asks the hub to shift to a
// target (CMyRoom::RequestShift), and the shift state prepares and enters
// the destination or leaves the hub.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"

namespace MyRoom {

class CMyRoom;

// Indices of CMyRoom::states.
enum StateIndex : int32_t {
  kStateShift = 0,
  kStateMenu = 1,
  kStateFree = 2,
  kStateModuleCategory = 3,
  kStateModule = 4,
  kStateRoom = 5,
  kStateOption = 6,
  kStateFreeCategory = 7,
  kStateHelp = 8,
};
constexpr int32_t kStateCount = 9;

// Shift targets, 1 to 19; any other value makes the shift do nothing.
enum ShiftTarget : int32_t {
  kShiftNone = 0,
  kShiftMenu = 1,
  kShiftEdit = 2,
  kShiftFree = 3,
  kShiftPlay = 4,
  kShiftModule = 5,
  kShiftRoomEntry = 6,
  kShiftRoomMode = 7,
  kShiftProfile = 8,
  kShiftCatalogue = 9,
  kShiftSharing = 10,
  kShiftSystemSave = 11,
  kShiftSaveDelete = 12,
  kShiftOption = 13,
  kShiftTitle = 14,
  kShiftFreeCategory = 15,
  kShiftModuleCategory = 16,
  kShiftHelp = 17,
  kShiftSystemData = 18,
  kShiftStartNotice = 19,
};
constexpr int32_t kShiftTargetCount = 19;

class ITaskState {
 public:
  virtual ~ITaskState() = default;
  // Back to the state's first handlers and values.
  virtual void Reset() = 0;
  // One frame of the state's logic.
  virtual bool Update(ModeRecord& record) = 0;
  // The frame's drawing work (text lines through the screen print).
  virtual bool Draw(ModeRecord& record) = 0;
  // Hides the state's sprites when it stops being current.
  virtual bool Hide() = 0;
  // Releases the state's windows, thumbnails and texts when it stops being
  // current.
  virtual void Leave() = 0;
  // Polled by the shift state before the switch: true when the state may be
  // entered.
  virtual bool Prepare(ModeRecord& record) = 0;
  // Called once by the shift state right after the state became current.
  virtual void Enter(ModeRecord& record) = 0;
};

class CTaskState : public ITaskState {
 public:
  explicit CTaskState(CMyRoom* owner) : owner(owner) {}

  void Reset() override {}
  bool Hide() override { return true; }
  void Leave() override {}
  bool Prepare(ModeRecord&) override { return true; }
  void Enter(ModeRecord&) override {}

  CMyRoom* owner;
};

// The states that run as a chain of handlers: the slots call onUpdate and
// onDraw, and a null handler makes its slot return false. A handler that
// ends its phase stores the next one.
template <class State>
class CHandlerState : public CTaskState {
 public:
  using Handler = bool (State::*)(ModeRecord& record);

  explicit CHandlerState(CMyRoom* owner) : CTaskState(owner) {}

  bool Update(ModeRecord& record) override {
    return onUpdate != nullptr && (static_cast<State*>(this)->*onUpdate)(record);
  }
  bool Draw(ModeRecord& record) override { return onDraw != nullptr && (static_cast<State*>(this)->*onDraw)(record); }

  Handler onUpdate = nullptr;
  Handler onDraw = nullptr;
};

}  // namespace MyRoom
