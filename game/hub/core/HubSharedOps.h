// Operations the hub's states share that need no hub object: the singer
// files of a module, the choice of a second singer's module, the singers'
// face and placement, their two layouts on the room view, and the top
// menu's entries. The hub object's members call these with its pieces.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "game/app/save/ContentTables.h"
#include "game/stage/CharaTables.h"

struct SaveEntry;
class CKruSaveData;

namespace stage {
class CKruCharacter;
class CKruPvChara;
}  // namespace stage

namespace MyRoom {

class CRoomView;

// --- Singer files ------------------------------------------------------------
inline constexpr int32_t kSingerCount = 9;
// A module's variant is its face value: the one without a face file has no
// head motions either.
inline constexpr int32_t kNoHeadMotionVariant = stage::kNoModuleFace;
inline constexpr int32_t kHubMotionSetBase = 263;
inline constexpr int32_t kHeadMotionBase = 670;
// Module ids of the reset selection.
inline constexpr int32_t kDefaultFirstModule = 0;
inline constexpr int32_t kDefaultSecondModule = 75;

struct SingerFiles {
  int32_t character;   // 0 to 8
  int32_t variant;     // 0 to 3
  int32_t body;        // actor file
  int32_t bodyMotion;  // hub motion set 263 + character
  int32_t head;        // actor file
  int32_t headMotion;  // 670 + 3 character + variant; -1 for variant 3
};
// Whether module `module` is extra content (above 105).
inline bool IsExtraModule(int32_t module) { return module >= kBuiltInModules; }
// The motion files of character `character` and variant `variant` into
// `out`; false (nothing written) for a character outside 0 to 8 or a
// variant outside 0 to 3.
bool GetSingerMotions(int32_t character, int32_t variant, SingerFiles& out);
// A built-in module's files (body m + 157, head m + 564); false outside
// 0 to 105.
bool GetBuiltInSingerFiles(int32_t module, SingerFiles& out);
// An extra module's files from its entry's character and variant values and
// its catalogue body and head files; false when a value is out of range (the
// content counts as missing).
bool GetExtraSingerFiles(const SaveEntry& entry, int32_t body, int32_t head, SingerFiles& out);
// The entry's character and variant values (words 40 and 44).
int32_t GetEntryCharacter(const SaveEntry& entry);
int32_t GetEntryVariant(const SaveEntry& entry);
// The character of module `module`: the module table's for a built-in
// module, its entry's for an extra one; -1 when the singer tables cannot
// use it.
int32_t GetModuleCharacter(int32_t module, const SaveEntry& entry);

// When the two modules are equal: with both flags the first becomes 0 (75
// when the second is 0), otherwise the second becomes 75 (0 when the first
// is 75). True when one changed.
bool ChooseSecondModule(int32_t& first, int32_t& second, bool firstKeeps, bool secondKeeps);

// --- Singer face -------------------------------------------------------------
struct FaceRecord {
  float eyeTime;
  int32_t eyeShape;  // negative: unchanged
  float expressionTime;
  float expressionWeight;
  int32_t expression;  // negative: unchanged
  int32_t blinkType;   // negative: unchanged
  float blinkTime;
  int32_t mouthShape;  // negative: unchanged
  float mouthTime;
  int32_t firstPartShape;   // negative: unchanged
  int32_t secondPartShape;  // negative: unchanged
  int32_t decoration;       // below -1: unchanged
};
inline constexpr int32_t kHubMotionCount = 9;
// The face of every hub motion.
extern const FaceRecord kHubFace;
// The face of hub motion `motion` (the same for all nine).
const FaceRecord& GetHubFace(int32_t motion);
// Eye, expression, blink, mouth and part shapes of `record` on `singer`;
// returns the decoration kind to set, or below -1 for none.
int32_t ApplyFaceRecord(const FaceRecord& record, stage::CKruPvChara& singer);

// --- Singer placement --------------------------------------------------------
// Position from the transform's translation, angles from its rotation (in
// degrees), scale 1.
void PlaceSinger(stage::CKruCharacter& singer, const Gap::Math::igMatrix44f& transform);

// The from and to transforms of both singers in layout 0 (first base to
// main, second sub to base) or 1 (first main to base, second base to sub).
struct SingerLayout {
  const Gap::Math::igMatrix44f* firstFrom;
  const Gap::Math::igMatrix44f* firstTo;
  const Gap::Math::igMatrix44f* secondFrom;
  const Gap::Math::igMatrix44f* secondTo;
};
// Layout `layout` (anything but 1 reads as 0).
SingerLayout GetSingerLayout(int32_t layout, const CRoomView& view);

// A move of both singers between their layout transforms.
struct SingerMove {
  float elapsed;
  float duration;
  Gap::Math::igMatrix44f firstFrom, firstTo;
  Gap::Math::igMatrix44f secondFrom, secondTo;
};
inline constexpr float kSingerMoveTime = 0.2f;
// The layout's transforms, elapsed 0 and duration 0.2 s.
void StartSingerMove(SingerMove& move, int32_t layout, const CRoomView& view);
// Adds the frame time; the fraction elapsed / duration within [0, 1] (1 for
// a duration of 0).
float AdvanceSingerMove(SingerMove& move, float frameTime);
// The first (or second) singer's transform at fraction t.
void SingerMoveTransform(const SingerMove& move, bool first, float t, Gap::Math::igMatrix44f& out);

// --- Top menu ----------------------------------------------------------------
inline constexpr int32_t kMenuEntryCount = 10;
// Shift targets the menu's entries lead to.
struct MenuEntryRow {
  int8_t icon;
  int8_t lineCount;
  int8_t target;
  int8_t altTarget;  // with TRIANGLE; -1 none
  uint8_t leaves;    // leaves the hub after a confirmation
  int8_t confirmWidth;
  int8_t confirmRows;
};
extern const MenuEntryRow kMenuEntries[kMenuEntryCount];
// The row of entry `entry`; null outside 0 to 9.
const MenuEntryRow* GetMenuEntry(int32_t entry);
// The shift target of choosing `entry` (with TRIANGLE when `alt`); 0 when
// the entry has none.
int32_t GetMenuTarget(int32_t entry, bool alt);

}  // namespace MyRoom
