#include "game/play/UnlockNames.h"

#include <cstdio>

namespace play {
namespace {

// One name table: its entry count and the label its placeholder names
// carry ("MODULE 012").
struct NameTable {
  int32_t entries;
  const char* label;
};

NameTable TableOf(GrantKind kind) {
  switch (kind) {
    case GrantKind::kModule:
    case GrantKind::kListModule:
      return {106, "MODULE"};
    case GrantKind::kList16:
      return {9, "LIST A"};
    case GrantKind::kList24:
      return {16, "LIST B"};
    case GrantKind::kItemA:
      return {14, "ITEM A"};
    case GrantKind::kItemB:
      return {51, "ITEM B"};
    case GrantKind::kItemC:
      return {49, "ITEM C"};
    default:
      return {0, ""};
  }
}

}  // namespace

void FormatRewardName(GrantKind kind, int32_t n, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  const NameTable table = TableOf(kind);
  if (n < 0 || n >= table.entries) return;
  std::snprintf(out, size, "%s %03d", table.label, static_cast<int>(n));
}

void FormatNameNotice(const char* name, char* out, size_t size) {
  if (size == 0) return;
  // The name format, plain single-byte game text.
  std::snprintf(out, size, "  %s", name != nullptr ? name : "");
}

void FormatRangeNotice(int32_t first, int32_t last, char* out, size_t size) {
  if (size == 0) return;
  // The range format: two two-digit numbers.
  std::snprintf(out, size, "  No.%02d - No.%02d", static_cast<int>(first), static_cast<int>(last));
}

}  // namespace play
