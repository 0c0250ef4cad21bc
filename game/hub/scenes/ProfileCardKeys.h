// What a button does on the received card's view and on its detail page,
// decided apart from the pages so that a table can check it.
#pragma once

#include <cstdint>

namespace hub {

enum class CardAction : int32_t {
  kNone,
  kBack,         // CROSS: back to the list
  kEndEmbedded,  // CROSS in embedded mode: the embedding scene goes on
  kDetail,       // CIRCLE on the view
  kView,         // CIRCLE on the detail page
  kProtect,      // SQUARE
  kDelete,       // TRIANGLE
  kMemo,         // START
  kPrevious,     // LEFT or L, with repeat
  kNext,         // RIGHT or R, with repeat
};

// `pressed` and `repeated` are pad masks (1 << PadButton). The first of
// CROSS, CIRCLE, SQUARE, TRIANGLE and START pressed acts; embedded, only
// CROSS and CIRCLE do. Otherwise a repeated direction steps, when there
// are at least two cards.
CardAction DecideCardKeys(uint16_t pressed, uint16_t repeated, bool embedded, bool detail, int32_t cards);

}  // namespace hub
