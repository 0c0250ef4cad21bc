// What the setup pages share beside their session routines
// (CKruEditSession::RunExtraScan and its siblings, EditSetupShared.cpp): the
// extra-content kinds of the pages and the tables they stand for, the banner
// of each kind's extra-content list, and the addresses of the edit's change
// lists.
#pragma once

#include <cstdint>

class CKruEditData;
struct ExtraContentScan;

namespace edit {

// The pages' extra-content kinds.
enum ExtraKind : int32_t {
  kExtraKindModules = 0,
  kExtraKindMotions = 1,
  kExtraKindHandItems = 2,
  kExtraKindStages = 3,
  kExtraKindEffects = 4,
};
inline constexpr int32_t kExtraKindCount = 5;

// The edit's extra table (ExtraTable) a kind reads: modules 4, the others
// one below their kind; -1 outside the kinds.
int32_t ExtraKindTable(int32_t kind);

// The notice banner ids over a kind's extra-content list; unused places
// are -1.
struct ExtraListBanner {
  int32_t ids[8];
};
ExtraListBanner GetExtraListBanner(int32_t kind, bool twoSingers);

// The scan state has not been made ready (its ready byte is 0).
bool IsExtraScanUnready(const ExtraContentScan& scan);

// The edit's time-signature and tempo change lists.
int32_t* GetEditTimeSignatureList(CKruEditData& edit);
int32_t* GetEditTempoList(CKruEditData& edit);

}  // namespace edit
