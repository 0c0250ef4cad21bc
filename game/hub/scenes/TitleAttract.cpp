#include "game/hub/scenes/TitleAttract.h"

namespace {

// The draw of 0..24 that shows the rare background.
constexpr int32_t kRareDraw = 13;
constexpr int32_t kDrawCount = 25;
constexpr int32_t kRareBackground = 3;
// The base of the second draw: any value works, the variant is the offset.
constexpr int32_t kBaseLimit = 1000;

}  // namespace

int32_t ChooseTitleBackground(ui::IRandomSource& rng) {
  if (ui::RandomRange(rng, 0, kDrawCount - 1) == kRareDraw) return kRareBackground;
  const int32_t base = ui::RandomRange(rng, 0, kBaseLimit);
  return ui::RandomRange(rng, base, base + kRareBackground - 1) - base;
}

bool CountTitleIdle(float& timer, float frameTime) {
  timer -= frameTime;
  return timer <= 0.0f;
}

void InitDemoDeck(ui::CShuffleBag& deck, ui::IRandomSource& rng) {
  int32_t numbers[kTitleDemoCount];
  for (int32_t i = 0; i < kTitleDemoCount; ++i) numbers[i] = i + 1;
  deck.Init(numbers, kTitleDemoCount, rng);
}

int32_t DrawDemo(ui::CShuffleBag& deck, ui::IRandomSource& rng) {
  const int32_t demo = deck.entries[0];
  deck.Next(rng);
  return demo;
}
