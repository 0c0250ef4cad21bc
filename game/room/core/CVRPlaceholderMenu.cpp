/*
 * Keeps the room usable where an activity has no task of its own: each frame it prints one line
 * and turns a button press into a request, so that the sequence can switch menus or the room can
 * be left.
 */
#include "game/room/core/CVRPlaceholderMenu.h"

#include <iterator>

#include "game/app/CPadState.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CScreenPrint.h"

namespace LumisongRoom {
namespace {

constexpr const char* kActivityNames[] = {"Main menu",   "Layout change",       "Presents",
                                          "MP3 theater", "Music-video theater", "Visual library",
                                          "Sleep timer", "Navigate timer",      "Alarm clock"};
static_assert(std::size(kActivityNames) == kMenuTaskCount + 1, "the main menu and the menu tasks");

}  // namespace

const char* GetMenuActivityName(int32_t menu) {
  if (menu < kMenuMain || menu >= kMenuTaskCount) return "";
  // The table starts at menu -1, hence the shift by one: menu 5 reads slot 6, "Sleep timer".
  return kActivityNames[menu + 1];
}

CVRPlaceholderMenu::CVRPlaceholderMenu(VRTaskKind kind, int32_t menu, const char* name)
    : IVRTask(GetVRTaskKind(kind).priority, kind, false), menu(menu), name(name) {}

int32_t CVRPlaceholderMenu::Init() {
  initialized = 1;
  return 1;
}

int32_t CVRPlaceholderMenu::Decide(uint32_t pressedMask) const {
  if (menu == kMenuMain) return (pressedMask & (1u << kPadCross)) != 0 ? kLeaveRoom : kMenuNone;
  return (pressedMask & (1u << kPadCircle)) != 0 ? kMenuMain : kMenuNone;
}

int32_t CVRPlaceholderMenu::Update() {
  ScreenPrintf(16, 16, "%s: not built yet", name);
  const CPadState* pad = GetPadState();
  // Narrowing to 16 bits first keeps the upper half of Decide's 32-bit mask clear. Without a pad
  // the frame asks for nothing.
  const int32_t decision = pad != nullptr ? Decide(static_cast<uint16_t>(pad->GetPressedMask())) : kMenuNone;
  if (decision == kLeaveRoom) {
    RequestLeave();
  } else if (decision != kMenuNone) {
    LumisongRoom::RequestMenu(decision);
  }
  return 1;
}

}  // namespace LumisongRoom
