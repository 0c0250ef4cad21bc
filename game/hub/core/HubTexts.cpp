#include "game/hub/core/HubTexts.h"

#include <cstdio>
#include <vector>

#include "game/app/files/CKruFile.h"
#include "game/app/files/TextTable.h"

namespace hub {
namespace {

std::vector<char> gTable;
int32_t gLoadStep = 0;

}  // namespace

int32_t LoadHubTexts() {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  switch (gLoadStep) {
    case 0:
      if (!loader->IsIdle()) return 0;
      // A refused request (no loader, no archive) leaves the table empty.
      if (loader->Request(0, kHubTextFile) == 0) {
        gLoadStep = 1;
        return 0;
      }
      break;
    case 1:
      if (!loader->IsDone()) return 0;
      if (loader->IsLoadOk() && loader->GetData() != nullptr) {
        SetHubTexts(static_cast<const char*>(loader->GetData()), loader->GetSize());
        gLoadStep = 2;
      }
      loader->FreeBuffer();
      break;
    default:
      return 1;
  }
  if (gLoadStep != 2) std::fprintf(stderr, "hub: text table (file %d) missing\n", static_cast<int>(kHubTextFile));
  gLoadStep = 2;
  return 1;
}

void SetHubTexts(const char* data, int32_t size) {
  if (data == nullptr || size <= 0) {
    gTable.clear();
    return;
  }
  gTable.assign(data, data + size);
}

const char* GetHubText(int32_t id) {
  const char* text = File::FindTableText(gTable.data(), static_cast<int32_t>(gTable.size()), id);
  return text != nullptr ? text : "";
}

void GetHubTexts(const int16_t* ids, int32_t count, const char** out) {
  for (int32_t i = 0; i < count; ++i) out[i] = ids[i] == kHubNoText ? nullptr : GetHubText(ids[i]);
}

}  // namespace hub
