// The names the singer pages show for an expression preset and a mouth
// shape value: two fixed tables of the game's own text.
#pragma once

#include <cstdint>

// Expression preset 0..22; "" outside.
const char* GetTableEntry23(int32_t value);
// Mouth shape 0..8; "" outside.
const char* GetTableValue9(int32_t value);
