/*
 * Loads the text table in polled steps through the shared file loader and answers lookups from a
 * copy of its own. Step 0 waits for an idle loader and starts the read, step 1 waits for its end,
 * and step 2 is final, with or without a table.
 */
#include "game/app/files/ProgramTexts.h"

#include <cstdio>
#include <vector>

#include "game/app/files/CKruFile.h"
#include "game/app/files/TextTable.h"

namespace File {
namespace {

std::vector<char> gTable;
int32_t gLoadStep = 0;

}  // namespace

int32_t LoadProgramTexts() {
  CKruFile* loader = CKruFile::GetInstance();
  switch (gLoadStep) {
    case 0:
      if (!loader->IsIdle()) return 0;
      // A refused request (no loader, no archive) leaves the table empty.
      if (loader->Request(0, kProgramTextFile) == 0) {
        gLoadStep = 1;
        return 0;
      }
      break;
    case 1:
      if (!loader->IsDone()) return 0;
      if (loader->IsLoadOk() && loader->GetData() != nullptr) {
        SetProgramTexts(static_cast<const char*>(loader->GetData()), loader->GetSize());
        gLoadStep = 2;
      }
      // The table was copied above, so the loader's buffer can go; a failed read gives it back
      // too.
      loader->FreeBuffer();
      break;
    default:
      return 1;
  }
  // Only a read that ended well and with data has set step 2 by now.
  if (gLoadStep != 2) std::fprintf(stderr, "koru2: text table (file %d) missing\n", static_cast<int>(kProgramTextFile));
  gLoadStep = 2;
  return 1;
}

void SetProgramTexts(const char* data, int32_t size) {
  if (data == nullptr || size <= 0) {
    gTable.clear();
    return;
  }
  gTable.assign(data, data + size);
}

const char* GetProgramText(int32_t id) {
  const char* text = FindTableText(gTable.data(), static_cast<int32_t>(gTable.size()), id);
  return text != nullptr ? text : "";
}

}  // namespace File
