// The title's attract loop and background choice as plain rules over a
// random source: which of the four backgrounds the next title shows, the
// idle count-down that starts the attract, and the deck of the five demo
// songs.
#pragma once

#include <cstdint>
#include <iterator>

#include "game/app/RandomRange.h"
#include "game/ui/CShuffleBag.h"

// Seconds without input before the attract starts.
inline constexpr float kTitleIdleSeconds = 15.0f;

// One title background: the stage file and the two looping models.
struct TitleBackground {
  int32_t stage;
  int32_t modelA;
  int32_t modelB;
};
inline constexpr TitleBackground kTitleBackgrounds[] = {
    {49, 47, 48},
    {52, 50, 51},
    {55, 53, 54},
    {58, 56, 57},
};
inline constexpr int32_t kTitleBackgroundCount = static_cast<int32_t>(std::size(kTitleBackgrounds));
static_assert(kTitleBackgroundCount == 4, "variants 0 to 3");

// One attract demo: the song, then the first and second singer's module
// (106: no second singer).
struct TitleDemo {
  int32_t song;
  int32_t firstModule;
  int32_t secondModule;
};
// Demo n (1 to 5) is row n - 1.
inline constexpr TitleDemo kTitleDemos[] = {
    {22, 0, 106}, {23, 0, 75}, {24, 0, 106}, {31, 0, 106}, {27, 0, 106},
};
inline constexpr int32_t kTitleDemoCount = static_cast<int32_t>(std::size(kTitleDemos));
static_assert(kTitleDemoCount == 5, "demos 1 to 5");

// The background of the next title: a draw r in 0..24 gives variant 3 when
// r is 13; otherwise variants 0, 1 and 2 are equally likely (a base b, then
// a draw in b..b + 2 less b).
int32_t ChooseTitleBackground(ui::IRandomSource& rng);

// The idle timer runs down by `frameTime`: true once it has reached 0 or
// less.
bool CountTitleIdle(float& timer, float frameTime);

// The deck starts with the demos 1 to 5 in a shuffled order.
void InitDemoDeck(ui::CShuffleBag& deck, ui::IRandomSource& rng);
// The demo to play now (the deck's front), the deck then advanced: after
// the fifth draw it is reshuffled without the last demo at its front.
int32_t DrawDemo(ui::CShuffleBag& deck, ui::IRandomSource& rng);
