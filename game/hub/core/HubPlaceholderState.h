// The state that stands in for a hub state not built yet: one line saying
// so, and CIRCLE or CROSS shifts to where that state's cancel goes.
#pragma once

#include <cstdint>

#include "game/hub/core/HubTaskState.h"

namespace MyRoom {

// Where the placeholder's cancel goes: a shift target, or 0 for nowhere (the
// menu's cancel does nothing).
using PlaceholderCancel = int32_t (*)(const CMyRoom& room);

class CPlaceholderState : public CTaskState {
 public:
  CPlaceholderState(CMyRoom* owner, const char* name, PlaceholderCancel cancel)
      : CTaskState(owner), name_(name), cancel_(cancel) {}

  // CIRCLE or CROSS: a shift to the cancel's target (none for 0).
  bool Update(ModeRecord& record) override;
  // "<name>: not built yet".
  bool Draw(ModeRecord& record) override;

  const char* GetName() const { return name_; }
  int32_t GetCancelTarget() const { return cancel_(*owner); }

 private:
  const char* name_;
  PlaceholderCancel cancel_;
};

// A placeholder built in the game pool; null when the pool is full.
ITaskState* MakePlaceholderState(CMyRoom* owner, const char* name, PlaceholderCancel cancel);

}  // namespace MyRoom
