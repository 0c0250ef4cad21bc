/*
 * Turns a room context into a fixed row of message ids and queues that row in the notice banner.
 * SetBannerContext adds only the current menu and leaves the work to ApplyBannerContext, which
 * clears the banner before it queues.
 */
#include "game/room/support/RoomBanner.h"

#include <iterator>

#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CUiNoticeBanner.h"

namespace LumisongRoom {

namespace {

// Unused places in messages are zero, so count, not a marker value, tells where a row ends.
struct BannerContext {
  int8_t count;
  int8_t messages[7];
};

constexpr BannerContext kContexts[] = {
    {5, {37, 24, 2, 11, 64}},          // 0
    {3, {41, 2, 11}},                  // 1
    {4, {41, 88, 2, 11}},              // 2
    {2, {2, 13}},                      // 3
    {1, {3}},                          // 4
    {4, {54, 14, 2, 11}},              // 5
    {5, {54, 44, 14, 2, 11}},          // 6
    {3, {54, 2, 11}},                  // 7
    {4, {51, 88, 2, 11}},              // 8
    {4, {52, 25, 11, 68}},             // 9
    {3, {41, 2, 11}},                  // 10
    {3, {41, 2, 11}},                  // 11
    {6, {41, 37, 24, 2, 11, 64}},      // 12
    {7, {41, 88, 37, 24, 2, 11, 64}},  // 13
    {4, {41, 88, 2, 11}},              // 14
    {1, {13}},                         // 15
};
// The context is used directly as the row index, so rows must stay in context order.
static_assert(std::size(kContexts) == kBannerContextCount, "contexts 0 to 15");

}  // namespace

std::span<const int8_t> GetBannerContextMessages(int32_t context) {
  // A context out of range yields an empty row: the banner is still started and reset, but nothing
  // is queued.
  if (context < 0 || context >= kBannerContextCount) return {};
  const BannerContext& row = kContexts[context];
  return {row.messages, static_cast<size_t>(row.count)};
}

void SetBannerContext(int32_t context, bool slideIn) { ApplyBannerContext(context, slideIn, GetCurrentMenu()); }

void ApplyBannerContext(int32_t context, bool slideIn, int32_t currentMenu) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  if (currentMenu != kMenuMp3Theater) {
    banner.Start(0);
    banner.Reset();
    for (int8_t id : GetBannerContextMessages(context)) banner.Add(id);
  }
  if (slideIn) banner.SlideIn();
}

}  // namespace LumisongRoom
