// libFuzzer harness of the profile cards a peer sends. The input is a run of
// steps, each an operation byte and the 288 bytes of a card (a short tail
// is zero-filled): the card is copied, read through its getters, drawn as
// the card view draws it (its sprites' frames stay within the card sets,
// its printed lines within their fields) and stored,
// looked up or removed in the received list, or the player protects a slot
// as the card scene allows. After every step each stored card is bounded as
// the copy bounds it, the list is filled from its start, no more cards are
// protected than the player may protect, and a received card is always
// stored and found at its place.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/cards/ProfileCardView.h"
#include "game/hub/cards/ProfileStatistics.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/igbUseHarness.h"
#include "tools/fuzz/saveRecordHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using fuzz::Check;
using fuzz::CheckText;
using fuzz::WorkRecord;

constexpr size_t kStepBytes = 1 + sizeof(tagProfileCard);

enum Operation : uint8_t { kStore, kFind, kRemove, kProtect };

bool Rate(float value) { return value >= 0.0f && value <= 100.0f; }

void CheckBounded(const tagProfileCard& card) {
  CheckText(card.name);
  CheckText(card.songText);
  CheckText(card.comment);
  CheckText(card.memo);
  Check(card.points <= 99999999 && card.counterTotal <= 9999);
  Check(Rate(card.overallRate) && Rate(card.roomRate) && Rate(card.moduleRate));
  Check(Rate(card.collectionRate) && Rate(card.titleRate));
  for (float rate : card.difficultyRate) Check(Rate(rate));
}

// The getters read within the fields and tables, whatever the card holds.
void Read(const tagProfileCard& card) {
  Check(card.GetName().size() <= 30 && card.GetSongText().size() <= 36);
  Check(card.GetComment().size() <= 60 && card.GetMemo().size() <= 60);
  Check(card.GetFirstChoiceEntry() >= 0 && card.GetFirstChoiceEntry() < kCardFirstChoices);
  Check(card.GetTitleEntry() >= 0 && card.GetTitleEntry() < kCardTitles);
  Check(card.GetSingerPortrait() >= -1 && card.GetSingerPortrait() < kCardSingers);
  static_cast<void>(card.AverageDifficultyRate());
}

// A failed drawing check names itself before the abort.
#define DRAW_CHECK(condition)                                    \
  do {                                                           \
    if (!(condition)) {                                          \
      std::fprintf(stderr, "card_fuzz: %s fails\n", #condition); \
      std::abort();                                              \
    }                                                            \
  } while (0)

constexpr const char* kHarness = "card_fuzz";

// Frames of the card sets as loaded from data/sprites (LoadCardSets).
int32_t gPartFrames = 0;
int32_t gPortraitFrames = 0;

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }

// The card drawn as the card view and the detail page draw it: the face's
// indices within the sets, its texts within their fields, the sprites'
// frames within the sets, and the printed lines those texts.
void Draw(const tagProfileCard& card, int32_t slot) {
  hub::ProfileCardFace face;
  std::memset(&face, 0x5A, sizeof face);
  hub::DescribeProfileCard(card, face);
  DRAW_CHECK(face.portraitFrame == hub::kNoPortrait ||
             (face.portraitFrame >= 1 && face.portraitFrame < gPortraitFrames));
  DRAW_CHECK(face.choiceFrame >= hub::kFrameFirstChoice &&
             face.choiceFrame < hub::kFrameFirstChoice + kCardFirstChoices);
  DRAW_CHECK(face.badgeFrame == hub::kNoBadge ||
             (face.badgeFrame >= hub::kFrameBadge30 && face.badgeFrame < gPartFrames));
  DRAW_CHECK(face.titleRate >= 0 && face.titleRate <= 100);
  DRAW_CHECK(Terminated(face.name, sizeof face.name) && Terminated(face.title, sizeof face.title));
  DRAW_CHECK(Terminated(face.songText, sizeof face.songText) && Terminated(face.comment, sizeof face.comment));
  DRAW_CHECK(std::string(face.name) == std::string(card.GetName().substr(0, card.GetName().find('\0'))));
  ScreenPrintClear();
  hub::DrawProfileCard(face, slot, kReceivedCards);
  const ScreenPrintLine* lines = ScreenPrintGetEntries();
  DRAW_CHECK(ScreenPrintGetCount() == (slot >= 0 ? 5 : 4) && std::string(lines[0].text) == face.name);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id : {hub::kSpritePortrait, hub::kSpriteFirstChoice, hub::kSpriteBadge, hub::kSpriteProtected}) {
    ui::SpriteRecord record{};
    if (sprites.GetSpriteIndex(hub::kProfileSpriteGroup, id) < 0) continue;
    sprites.GetSpriteRecord(hub::kProfileSpriteGroup, id, record);
    DRAW_CHECK(record.frame >= 0 && record.frame < (id == hub::kSpritePortrait ? gPortraitFrames : gPartFrames));
  }
  if (sprites.GetSpriteIndex(hub::kProfileSpriteGroup, hub::kSpritePortrait) >= 0) {
    DRAW_CHECK(sprites.IsVisible(hub::kProfileSpriteGroup, hub::kSpritePortrait) ==
               (face.portraitFrame != hub::kNoPortrait));
  }
  hub::HideProfileCard();
  hub::ProfileStatistics statistics;
  hub::StatisticsOfCard(card, statistics);
  ScreenPrintClear();
  hub::PrintStatistics(statistics);
  DRAW_CHECK(ScreenPrintGetCount() == hub::kStatisticsRows);
  ScreenPrintClear();
}

void CheckList(const CKruSaveData& save) {
  int32_t protectedCards = 0;
  bool emptySeen = false;
  for (int32_t n = 0; n < kReceivedCards; ++n) {
    const tagProfileCard& card = *save.GetReceivedCard(n);
    CheckBounded(card);
    Check(!emptySeen || card.IsEmpty());
    emptySeen |= card.IsEmpty();
    protectedCards += card.IsProtected() ? 1 : 0;
  }
  Check(protectedCards <= kProtectedCardLimit);
}

void Step(CKruSaveData& save, uint8_t operation, const tagProfileCard& card) {
  static auto* copy = new tagProfileCard;
  std::memset(copy, 0xA5, sizeof *copy);
  copy->Clear();
  CopyProfileCard(*copy, card);
  CheckBounded(*copy);
  Read(card);
  Read(*copy);
  Draw(card, operation % kReceivedCards);
  Draw(*copy, -1);
  int32_t slot = -1;
  int32_t isProtected = -1;
  switch (operation & 3) {
    case kStore: {
      // Never more than ten protected cards: a card is always stored.
      Check(StoreReceivedCard(save, card) == 1);
      Check(FindReceivedCard(save, card, slot, isProtected) == 1);
      Check(save.GetReceivedCard(slot)->GetName() == copy->GetName());
      break;
    }
    case kFind:
      if (FindReceivedCard(save, card, slot, isProtected) == 1) {
        Check(slot >= 0 && slot < kReceivedCards && (isProtected == 0 || isProtected == 1));
        Check(save.GetReceivedCard(slot)->HasSameIdentity(card));
      }
      break;
    case kRemove:
      slot = static_cast<int32_t>(operation >> 3) - 1;  // -1..30
      Check(RemoveReceivedCard(save, slot, (operation >> 2) & 1) == 1 || slot < 0 || slot >= kReceivedCards ||
            save.GetReceivedCard(slot)->IsProtected());
      break;
    case kProtect: {
      // The card scene protects only below the limit, and unprotects freely.
      tagProfileCard* target = save.GetReceivedCard((operation >> 3) % kReceivedCards);
      if ((operation & 4) == 0) {
        target->SetProtected(0);
      } else if (!save.IsProtectLimitReached() && !target->IsEmpty()) {
        target->SetProtected(1);
      }
      break;
    }
  }
  CheckList(save);
}

void Steps(const uint8_t* data, size_t size) {
  CKruSaveData& save = WorkRecord();
  static auto* card = new tagProfileCard;
  for (size_t at = 0; at < size; at += kStepBytes) {
    const size_t count = std::min(kStepBytes, size - at);
    std::memset(card, 0, sizeof *card);
    if (count > 1) std::memcpy(card, data + at + 1, count - 1);
    Step(save, data[at], *card);
  }
}

std::string StepBytes(Operation operation, const tagProfileCard& card, uint8_t argument = 0) {
  std::string bytes(1, static_cast<char>(operation | argument));
  bytes.append(reinterpret_cast<const char*>(&card), sizeof card);
  return bytes;
}

tagProfileCard Sent(int32_t id) {
  tagProfileCard card;
  card.Init();
  card.SetCreationTime(1000 + static_cast<uint64_t>(id));
  card.SetPoints(static_cast<uint32_t>(id) * 1000);
  return card;
}

int WriteSeeds(const char* folder) {
  std::vector<std::string> seeds;
  seeds.push_back(StepBytes(kStore, Sent(0)));
  // A card received again after the player protected it, then removed.
  seeds.push_back(StepBytes(kStore, Sent(0)) + StepBytes(kStore, Sent(1)) + StepBytes(kProtect, Sent(0), 4) +
                  StepBytes(kStore, Sent(0)) + StepBytes(kFind, Sent(0)) + StepBytes(kRemove, Sent(0), 2 << 3));
  // A full list with two protected cards, then one more.
  std::string full;
  for (int32_t id = 0; id < 50; ++id) full += StepBytes(kStore, Sent(id));
  full += StepBytes(kProtect, Sent(0), 4) + StepBytes(kProtect, Sent(0), 4 | 8);
  full += StepBytes(kStore, Sent(50));
  seeds.push_back(full);
  // A card whose every byte is set.
  tagProfileCard hostile;
  std::memset(&hostile, 0xFF, sizeof hostile);
  seeds.push_back(StepBytes(kStore, hostile) + StepBytes(kStore, hostile));
  return fuzzseed::writeFiles("card_fuzz", folder,
                              fuzzseed::numbered(
                                  seeds, [](const std::string& seed) { return seed; }, ".bin"));
}

// The scene's two card sets from data/sprites in their slots, and the
// number of frames each holds; aborts when one cannot be made.
int32_t LoadCardSet(int32_t slot, const char* file) {
  koru2::discgen::SpriteSetFiles files;
  std::string message;
  const std::string path = std::string(KORU2_SOURCE_DIR) + "/data/sprites/" + file;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t index =
      koru2::discgen::WriteSpriteSetFile(path, files, message)
          ? sprites.LoadSpriteSetFromData(
                hub::kProfileSpriteGroup, slot, reinterpret_cast<const uint8_t*>(files.description.data()),
                files.description.size(), reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size())
          : -1;
  if (index < 0) {
    std::fprintf(stderr, "%s: %s cannot be loaded %s\n", kHarness, file, message.c_str());
    std::abort();
  }
  return sprites.GetSetRecord(index).frameCount;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("CARD_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  Gap::Core::fuzzharness::startEngine(kHarness);
  Gap::Sg::igSgLibraryInit();
  if (!Gap::Core::igbuse::startContext()) {
    std::fprintf(stderr, "%s: the console rendering context did not start\n", kHarness);
    std::abort();
  }
  ui::GetSpriteManager().Init(Gap::Core::igbuse::stage().context);
  // The card's sets and sprites, as the scene makes them.
  gPartFrames = LoadCardSet(hub::kProfilePartsSlot, "set2283_card_parts.txt");
  gPortraitFrames = LoadCardSet(hub::kProfilePortraitSlot, "set2285_card_portraits.txt");
  hub::CreateProfileCardSprites();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Steps(data, size);
  return 0;
}
