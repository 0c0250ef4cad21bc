// The edit's tempo and time-signature change lists.
#include "game/app/CKruEditData.h"

namespace {

constexpr int32_t kChangeEntries = 600;

}  // namespace

int32_t CKruEditData::ChangeValueAt(const int32_t* list, int32_t m) {
  int32_t value = 0;
  for (int32_t i = 0; i < kChangeEntries; ++i) {
    const int32_t start = list[i];
    if (start == -1 || m < start) return value;
    if (m == start) return list[kChangeEntries + i];
    value = list[kChangeEntries + i];
  }
  return value;
}
