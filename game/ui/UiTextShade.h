// The greys of UI text on the screen print queue: texts and their shadows
// are drawn darker while the UI context is dimmed.
#pragma once

namespace ui {

constexpr float TextGrey(bool dimmed) { return dimmed ? 0.3f : 1.0f; }
constexpr float ShadowGrey(bool dimmed) { return dimmed ? 0.09f : 0.3f; }

}  // namespace ui
