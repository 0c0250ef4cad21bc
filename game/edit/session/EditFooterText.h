// The footer counter of the edit screens' help panel as text.
#pragma once

#include <cstddef>
#include <cstdint>

// `label` then ":%5d" of `value`; while a cost is pending (`freed` 0 or
// more) "(%d)" of freed - used follows. Always terminated inside `size`.
void FormatFooterCounter(char* out, size_t size, const char* label, int32_t value, int32_t freed, int32_t used);
