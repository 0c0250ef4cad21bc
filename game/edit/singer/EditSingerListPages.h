// The row orders of the singer pages' two name lists (no sprites, no
// sound): an expression page row and a mouth shape page row to their
// values and back.
#pragma once

#include <cstdint>

// Rows 0..21 show presets 21, 0..13, 15..20, 22: preset 14 is not offered
// and opens on the row of 13; a value outside the presets opens on row 0.
int32_t ExpressionForRow(int32_t row);
int32_t RowForExpression(int32_t value);
// Rows 0..8 show shapes 8, 0, 1, 2, 5, 3, 4, 6, 7; another value opens on
// row 0.
int32_t MouthForRow(int32_t row);
int32_t RowForMouth(int32_t value);
