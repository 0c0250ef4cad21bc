// The list window of the music-video theater's states: its columns and
// their buttons come from the theater. One object per column count (a state
// shows one to three lists).
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace LumisongRoom {

class CKruVRPvTheater;

class CPvTheaterWindow : public Window::CWindowBase {
 public:
  CPvTheaterWindow(CKruVRPvTheater& owner, int32_t columns);
  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  uint8_t GetSquareReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetTriangleReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetLReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetRReact(int32_t column, int32_t source, uint8_t available) override;
  // L and R go to the other list of music videos or modules from any row,
  // a locked one too.
  uint8_t GetLAllowed(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetRAllowed(int32_t column, int32_t source, uint8_t available) override;

 private:
  CKruVRPvTheater& owner_;
};

}  // namespace LumisongRoom
