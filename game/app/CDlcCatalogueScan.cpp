// Discovery of one category's packages and the reading of their
// descriptive entries.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CPadState.h"
#include "game/app/MemoryStick.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/TextCells.h"
#include "game/app/sound/CSoundManager.h"
#include "platform/kernel/thread.h"

namespace {

enum ScanStep : int32_t { kScanTest = 0, kScanBind = 1, kScanRead = 2, kScanTake = 3 };
enum EntryStep : int32_t { kEntryRequest = 0, kEntryWait = 1 };

constexpr int32_t kCancelSound = 4;
// The end of a discovery waits this many 1 ms sleeps for the stick to settle.
constexpr int32_t kSettleChecks = 500;
constexpr uint32_t kSettleSleepUs = 1000;
// Numbers in entries are read from at most this many characters.
constexpr int32_t kNumberLength = 32;

// Every value of the game's items (tempos, levels, module ids, counts) lies
// within this bound; a value beyond it, or one that is no finite number, is
// a damaged package.
constexpr double kValueBound = 99999.0;

// The first characters (at most kNumberLength) of `text` as a zero-ended string.
void CopyNumberText(const char* text, int32_t length, char (&out)[kNumberLength + 1]) {
  std::memset(out, 0, sizeof out);
  if (text && length > 0) std::memcpy(out, text, std::min(length, kNumberLength));
}

// The second line of a check entry reads as `number`.
bool CheckLineNames(const char* data, int32_t size, int32_t number) {
  int32_t length = 0;
  const char* line = File::FindTextCell(data, size, 1, &length);
  if (!line) return false;
  char text[kNumberLength + 1];
  CopyNumberText(line, length, text);
  char* end = nullptr;
  const long read = std::strtol(text, &end, 10);
  return end != text && read == number;
}

// The end of a discovery that ran through every number: up to 500 checks
// 1 ms apart while the stick stays; a stick that goes meanwhile leaves
// nothing found.
void SettleAfterScan(CDlcCatalogue& catalogue) {
  for (int32_t check = 0; check < kSettleChecks; ++check) {
    if (!IsMemoryStickReady()) {
      catalogue.foundAny = 0;
      return;
    }
    sceKernelDelayThreadCB(kSettleSleepUs);
  }
}

}  // namespace

bool CDlcCatalogue::HasEntryData() {
  const File::CKruFile& loader = GetKruFile();
  return loader.IsDone() && loader.IsLoadOk() && loader.GetData() != nullptr;
}

void CDlcCatalogue::TakeEntry(int32_t item, int32_t entry, const char* data, int32_t size) {
  if (entry == GetCheckEntry(category)) {
    belongs = size > 0 && data[0] == GetLetter(category) && CheckLineNames(data, size, item);
  } else if (entry == GetNameEntry(category)) {
    DlcItemRecord& record = items[item];
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, data, std::min(size, kNameLength));
  } else if (entry >= 0 && entry < static_cast<int32_t>(std::size(items[item].values))) {
    char text[kNumberLength + 1];
    CopyNumberText(data, size, text);
    const double value = std::strtod(text, nullptr);
    // Also false for NaN: the item is refused, as one that does not belong.
    if (!(std::fabs(value) <= kValueBound)) {
      std::memset(items[item].values, 0, sizeof items[item].values);
      belongs = 0;
      return;
    }
    items[item].values[entry] = static_cast<float>(value);
  }
}

bool CDlcCatalogue::ReadItemEntry(int32_t item, int32_t entry) {
  File::CKruFile& loader = GetKruFile();
  if (entryStep == kEntryRequest) {
    // A read still running keeps the request for the next frame.
    if (loader.Request(3, entry) == -2) return false;
    entryStep = kEntryWait;
    return false;
  }
  if (!loader.IsDone() && loader.GetState() != File::CTovPspFile::kNotInitialised) return false;
  entryStep = kEntryRequest;
  if (!HasEntryData()) {
    foundAny = 0;
    return true;
  }
  TakeEntry(item, entry, static_cast<const char*>(loader.GetData()), loader.GetSize());
  return true;
}

bool ScanDlc() {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  File::CKruFile& loader = GetKruFile();
  if (GetPadState()->IsHeld(kPadCross) && !catalogue.aborted) {
    GetSoundManager().PlaySe(kCancelSound, 0);
    catalogue.aborted = 1;
  }
  const int32_t limit = CDlcCatalogue::GetNumberLimit(catalogue.category);
  if (limit < 0) {
    catalogue.foundAny = 0;
    return true;
  }
  while (catalogue.scanNumber < limit) {
    switch (catalogue.scanStep) {
      case kScanTest: {
        char path[CDlcCatalogue::kPathSize];
        const bool present = MakeDlcPath(catalogue.category, catalogue.scanNumber, path, sizeof path);
        if (!IsMemoryStickReady() || catalogue.aborted) {
          catalogue.foundAny = 0;
          return true;
        }
        if (!present) {
          ++catalogue.scanNumber;
          continue;
        }
        CDlcCatalogue::SetPackagePath(path);
        catalogue.scanStep = kScanBind;
        return false;
      }
      case kScanBind:
        if (!loader.BindExtraArchive()) {
          ++catalogue.scanNumber;
          catalogue.scanStep = kScanTest;
          return false;
        }
        catalogue.entryCount = CDlcCatalogue::GetEntryCount(catalogue.category);
        catalogue.entryIndex = 0;
        catalogue.scanStep = kScanRead;
        return false;
      case kScanRead:
        if (!catalogue.ReadItemEntry(catalogue.scanNumber, catalogue.entryIndex)) return false;
        if (!CDlcCatalogue::HasEntryData()) {
          loader.UnbindExtraArchive();
          catalogue.foundAny = 0;
          catalogue.scanStep = kScanTest;
          return true;
        }
        if (!catalogue.belongs) {
          loader.UnbindExtraArchive();
          catalogue.scanStep = kScanTest;
          ++catalogue.scanNumber;
          return false;
        }
        if (++catalogue.entryIndex >= catalogue.entryCount) catalogue.scanStep = kScanTake;
        return false;
      case kScanTake:
        loader.UnbindExtraArchive();
        // Each number is taken once, so a full category fills the list at
        // its last number and ends through the loop's end, found-any set.
        if (catalogue.foundCount < limit) catalogue.foundList[catalogue.foundCount++] = catalogue.scanNumber;
        catalogue.scanStep = kScanTest;
        ++catalogue.scanNumber;
        return false;
      default:
        catalogue.scanStep = kScanTest;
        return false;
    }
  }
  catalogue.foundAny = catalogue.foundCount > 0 ? 1 : 0;
  SettleAfterScan(catalogue);
  return true;
}
