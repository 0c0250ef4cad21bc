// The program's own window texts: the disc's text table kProgramTextFile
// (File::FindTableText), loaded once at program start and kept for the
// program's life. The modes that show them name the rows (the hub's are in
// game/hub/core/HubTexts.h). Main thread only.
#pragma once

#include <cstdint>

namespace File {

inline constexpr int32_t kProgramTextFile = 2330;

// One step of the table's polled load from the data archive: 1 once done,
// loaded or not (a missing table leaves every text empty), else 0.
int32_t LoadProgramTexts();
// A copy of `size` bytes as the table; null or 0 bytes clears it.
void SetProgramTexts(const char* data, int32_t size);
// Text `id` as zero-ended game text; "" for an id outside the table or a
// text the table does not hold whole. The pointer stays valid until the
// table is set again.
const char* GetProgramText(int32_t id);

}  // namespace File
