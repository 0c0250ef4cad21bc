// The number reader behind the text forms of the math value types.
#pragma once

namespace Gap::Math {

// Reads `count` numbers of `width` bytes each into `destination` (floating:
// "%lg" values stored as floats for width 4 or doubles for width 8; else "%d"
// values stored as their low 1, 2 or 4 bytes, or sign-extended to 8). The
// list may be enclosed in {}, [], <> or (), and its numbers separated by
// blanks, or by commas when the first separator is one. Answers the
// characters consumed (leading blanks and the closer included; nothing after
// them is looked at), 0 on failure; values stored before a failure stay.
int igParseNumberList(const char* text, void* destination, int count, int width, bool floating);

}  // namespace Gap::Math
