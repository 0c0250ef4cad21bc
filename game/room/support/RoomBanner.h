// The room's button-help banner: each of sixteen room contexts fills the
// program's notice banner with its own row of messages. Main thread only.
#pragma once

#include <cstdint>
#include <span>

namespace LumisongRoom {

inline constexpr int32_t kBannerContextCount = 16;

// The notice-banner message ids of a context in queue order; empty for any
// other context.
std::span<const int8_t> GetBannerContextMessages(int32_t context);

// Refills the banner with the context's messages (start with style 0,
// reset, queue) and slides it in when `slideIn`. While the room's current
// menu is the MP3 theater, whose display owns the banner, only the
// slide-in is done, when asked.
void SetBannerContext(int32_t context, bool slideIn);
// The same for a given current menu.
void ApplyBannerContext(int32_t context, bool slideIn, int32_t currentMenu);

}  // namespace LumisongRoom
