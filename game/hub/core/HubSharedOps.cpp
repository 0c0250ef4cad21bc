/*
 * Works out a singer's files, face and place and the menu's targets from values and tables,
 * keeping no changing state of its own. Module lookups for built-in and extra content meet in one
 * range check, and differ only in where character, variant and file numbers come from. A singer
 * move is started once, advanced each frame, and the fraction that returns is then used to blend
 * each singer's transform. Lookups answer a bad index with false, -1, null or 0.
 */
#include "game/hub/core/HubSharedOps.h"

#include <algorithm>

#include "engine/math/igVec3f.h"
#include "game/app/save/SaveRecords.h"
#include "game/hub/core/HubRoomView.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"
#include "game/ui/InterpolateMatrix.h"

namespace MyRoom {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// The entry's value words: the character at byte 40, the variant at 44.
constexpr int32_t kEntryCharacterValue = 1;
constexpr int32_t kEntryVariantValue = 2;
// Expression 21 clears every weight; blink modes of the face.
constexpr int32_t kNeutralExpression = 21;
constexpr int32_t kBlinkClose = 1;
constexpr int32_t kBlinkOther = 2;

}  // namespace

// Leaves body and head alone on success too; the callers that need them fill them in afterwards.
bool GetSingerMotions(int32_t character, int32_t variant, SingerFiles& out) {
  if (character < 0 || character >= kSingerCount || variant < 0 || variant > kNoHeadMotionVariant) return false;
  out.character = character;
  out.variant = variant;
  out.bodyMotion = kHubMotionSetBase + character;
  // Three head motions per character: character 2, variant 1 gives 670 + 6 + 1 = 677. Variant 3
  // would give 679, which is character 3's variant 0, hence the -1.
  out.headMotion = variant == kNoHeadMotionVariant ? -1 : kHeadMotionBase + 3 * character + variant;
  return true;
}

bool GetBuiltInSingerFiles(int32_t module, SingerFiles& out) {
  if (module < 0 || module >= kBuiltInModules) return false;
  // The table's values pass the same range check as an entry's, so a row outside it makes the
  // module unusable.
  if (!GetSingerMotions(stage::GetSongTableValue(module), stage::GetSongTableValueB(module), out)) return false;
  out.body = module + stage::kModuleBodyFileBase;
  out.head = module + stage::kModuleHeadFileBase;
  return true;
}

int32_t GetEntryCharacter(const SaveEntry& entry) { return entry.values[kEntryCharacterValue]; }
int32_t GetEntryVariant(const SaveEntry& entry) { return entry.values[kEntryVariantValue]; }

int32_t GetModuleCharacter(int32_t module, const SaveEntry& entry) {
  SingerFiles files{};
  // The entry is read only for an extra module; for a built-in one its contents don't matter.
  const bool known = IsExtraModule(module) ? GetSingerMotions(GetEntryCharacter(entry), GetEntryVariant(entry), files)
                                           : GetBuiltInSingerFiles(module, files);
  return known ? files.character : -1;
}

bool GetExtraSingerFiles(const SaveEntry& entry, int32_t body, int32_t head, SingerFiles& out) {
  if (!GetSingerMotions(GetEntryCharacter(entry), GetEntryVariant(entry), out)) return false;
  out.body = body;
  out.head = head;
  return true;
}

// The two defaults differ, so picking the one the other singer doesn't hold is sure to separate
// them. With both on 75, the second becomes 0, or the first does when both flags are set.
bool ChooseSecondModule(int32_t& first, int32_t& second, bool firstKeeps, bool secondKeeps) {
  if (first != second) return false;
  if (firstKeeps && secondKeeps)
    first = second == kDefaultFirstModule ? kDefaultSecondModule : kDefaultFirstModule;
  else
    second = first == kDefaultSecondModule ? kDefaultFirstModule : kDefaultSecondModule;
  return true;
}

const FaceRecord kHubFace = {
    .eyeTime = 0.0f,
    .eyeShape = 8,
    .expressionTime = 0.0f,
    .expressionWeight = 1.0f,
    .expression = kNeutralExpression,
    .blinkType = 0,
    .blinkTime = 0.0f,
    .mouthShape = 8,
    .mouthTime = 0.0f,
    .firstPartShape = 2,
    .secondPartShape = 0,
    .decoration = -1,
};

const FaceRecord& GetHubFace(int32_t) { return kHubFace; }

int32_t ApplyFaceRecord(const FaceRecord& record, stage::CKruPvChara& singer) {
  if (record.eyeShape >= 0) singer.SetEyeShape(record.eyeShape, record.eyeTime, record.expressionWeight);
  if (record.expression >= 0) singer.SetExpression(record.expression);
  if (record.blinkType >= 0) {
    // Comes after the expression step and replaces its result, so a record with a blink ends on
    // the neutral expression whatever it names.
    singer.SetExpression(kNeutralExpression);
    singer.Blink(record.blinkType == 1 ? kBlinkClose : kBlinkOther, record.blinkTime);
  }
  if (record.mouthShape >= 0) singer.SetMouthShape(record.mouthShape, record.mouthTime);
  if (record.firstPartShape >= 0) singer.SelectPartShape(0, record.firstPartShape);
  if (record.secondPartShape >= 0) singer.SelectPartShape(1, record.secondPartShape);
  // Here -1 is a real answer and passes through; anything lower is folded into -2, so callers must
  // test for below -1, not below 0.
  return record.decoration >= -1 ? record.decoration : -2;
}

void PlaceSinger(stage::CKruCharacter& singer, const Gap::Math::igMatrix44f& transform) {
  Gap::Math::igVec3f position;
  Gap::Math::igMatrix44f::getTranslation(transform, position);
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  Gap::Math::igMatrix44f::getEulerAngles(transform, x, y, z);
  singer.SetPosition(position.x, position.y, position.z);
  // The angles come out in radians while the singer takes degrees: 1.5708 becomes about 90.
  singer.SetRotation(x * kDegreesPerRadian, y * kDegreesPerRadian, z * kDegreesPerRadian);
  singer.SetScale(1.0f, 1.0f, 1.0f);
}

// The pointers refer into the view, so they must not outlive it, and they show new places once it
// is loaded again.
SingerLayout GetSingerLayout(int32_t layout, const CRoomView& view) {
  // Layout 1 is layout 0 run backwards, with each singer's from and to exchanged.
  if (layout == 1) return {&view.main, &view.base, &view.base, &view.sub};
  return {&view.base, &view.main, &view.sub, &view.base};
}

void StartSingerMove(SingerMove& move, int32_t layout, const CRoomView& view) {
  const SingerLayout places = GetSingerLayout(layout, view);
  move.elapsed = 0.0f;
  move.duration = kSingerMoveTime;
  // Copies the matrices, so a running move is not disturbed if the view is reset or reloaded.
  move.firstFrom = *places.firstFrom;
  move.firstTo = *places.firstTo;
  move.secondFrom = *places.secondFrom;
  move.secondTo = *places.secondTo;
}

float AdvanceSingerMove(SingerMove& move, float frameTime) {
  move.elapsed += frameTime;
  // A zero duration counts as finished, which also avoids dividing by zero. Otherwise 0.1 s into a
  // 0.2 s move gives 0.5, and the clamp holds 1 as elapsed keeps growing.
  if (move.duration == 0.0f) return 1.0f;
  return std::clamp(move.elapsed / move.duration, 0.0f, 1.0f);
}

void SingerMoveTransform(const SingerMove& move, bool first, float t, Gap::Math::igMatrix44f& out) {
  if (first)
    ui::InterpolateMatrix(out, move.firstFrom, move.firstTo, t);
  else
    ui::InterpolateMatrix(out, move.secondFrom, move.secondTo, t);
}

// Icon, lines, target, TRIANGLE target, leaves, confirmation width and rows.
const MenuEntryRow kMenuEntries[kMenuEntryCount] = {
    {0, 2, 15, -1, 0, 0, 0},   // free-play categories
    {1, 2, 16, -1, 0, 0, 0},   // module categories
    {2, 3, 6, -1, 0, 0, 0},    // room entry
    {8, 2, 9, -1, 1, 11, 1},   // catalogue
    {6, 3, 8, -1, 1, 14, 1},   // profile cards
    {3, 3, 2, -1, 1, 15, 1},   // edit mode
    {7, 4, 10, -1, 1, 12, 1},  // wireless sharing
    {5, 3, 13, -1, 0, 0, 0},   // options
    {4, 3, 11, 12, 0, 0, 0},   // system save; TRIANGLE: delete to make room
    {9, 2, 14, -1, 1, 17, 3},  // title
};

const MenuEntryRow* GetMenuEntry(int32_t entry) {
  return entry >= 0 && entry < kMenuEntryCount ? &kMenuEntries[entry] : nullptr;
}

int32_t GetMenuTarget(int32_t entry, bool alt) {
  const MenuEntryRow* row = GetMenuEntry(entry);
  if (row == nullptr) return 0;
  // Turns the table's -1 into 0, the target for no shift: entry 8 with TRIANGLE gives 12, entry 0
  // gives 0.
  return alt ? (row->altTarget > 0 ? row->altTarget : 0) : row->target;
}

}  // namespace MyRoom
