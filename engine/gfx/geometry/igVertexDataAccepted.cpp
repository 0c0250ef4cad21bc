// The data-list classes that a drawing target accepts for each vertex
// component. Targets 0-8 each have a table; target 10 (the one the console
// classes ask for) reads as target 5.
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/math/igMathLists.h"

namespace Gap::Gfx {

namespace {

// One bit per list class a table can name.
enum AcceptedList : unsigned int {
  kFloat = 1u << 0,
  kVec2f = 1u << 1,
  kVec3f = 1u << 2,
  kVec4f = 1u << 3,
  kChar = 1u << 4,
  kUChar = 1u << 5,
  kShort = 1u << 6,
  kUShort = 1u << 7,
  kUInt = 1u << 8,
  kVec3uc = 1u << 9,
  kVec4uc = 1u << 10,
};
constexpr int kListKinds = 11;
constexpr int kTargets = 9;
constexpr int kReadAsTarget5 = 10;

constexpr unsigned int kIntegers = kChar | kUChar | kShort | kUShort;
constexpr unsigned int kFloats = kFloat | kVec2f | kVec3f | kVec4f;

// Per component type (IG_VERTEX_COMPONENT_TYPE up to STREAM_PSP), per target 0-8.
constexpr unsigned int kTables[][kTargets] = {
    /* NONE */ {},
    /* POSITION */
    {kVec3f, kVec3f | kVec4f, kVec3f | kVec4f, kVec3f | kIntegers, kVec3f | kIntegers, kVec3f | kIntegers, kVec3f,
     kVec3f, kVec3f | kIntegers},
    /* COLOR */
    {kUInt | kVec4uc, kUInt | kVec4uc, kUInt | kVec4uc, kUInt | kVec4uc | kUShort | kVec3uc, kUInt | kVec4uc | kShort,
     kUInt | kVec4uc | kUShort, kUInt | kVec4uc, kUInt | kVec4uc, kUInt | kVec4uc | kUShort | kVec3uc},
    /* NORMAL */
    {kVec3f, kVec3f, kVec3f, kVec3f | kIntegers, kVec3f | kIntegers, kVec3f | kIntegers, kVec3f | kUChar,
     kVec3f | kUChar, kVec3f | kIntegers},
    /* TEXCOORD */
    {kVec2f, kVec2f | kVec3f | kVec4f, kVec2f, kVec2f | kIntegers, kVec2f | kIntegers, kVec2f | kIntegers,
     kVec2f | kUChar | kVec3f | kVec4f, kVec2f | kUChar | kVec3f | kVec4f, kVec2f | kIntegers},
    /* WEIGHT */
    {kFloats, kFloats, kFloats, kFloats | kIntegers, kFloats | kIntegers, kFloats | kIntegers, kFloats | kUChar,
     kFloats | kUChar, kFloats | kIntegers},
    /* INDEX */
    {kUChar | kVec3uc | kVec4uc, kUChar | kVec3uc | kVec4uc, kUChar | kVec3uc | kVec4uc, kUChar | kVec3uc | kVec4uc,
     kUChar | kVec3uc | kVec4uc, kUChar | kVec3uc | kVec4uc, kUChar | kVec3uc | kVec4uc, kUChar | kVec3uc | kVec4uc,
     kUChar | kVec3uc | kVec4uc},
    /* BINORMAL */ {kVec3f, kVec3f, kVec3f, kVec3f, 0, 0, kVec3f | kUChar, kVec3f | kUChar, kVec3f},
    /* TANGENT */ {kVec3f, kVec3f, kVec3f, kVec3f, 0, 0, kVec3f | kUChar, kVec3f | kUChar, kVec3f},
    /* SIZE */
    {kFloat | kVec2f, kFloat | kVec2f, kFloat | kVec2f, kFloat | kVec2f, kFloat | kVec2f | kIntegers, kFloat | kVec2f,
     kFloat | kVec2f, kFloat | kVec2f, kFloat | kVec2f},
    /* CUSTOM */ {0, kFloats, kFloats, 0, 0, 0, kFloats, kFloats, 0},
    /* STREAM_PS2 */ {},
    /* STREAM_GC */ {},
    /* RADIAN */ {kFloat, kFloat, kFloat, kFloat, kFloat, kFloat, kFloat, kFloat, kFloat},
    /* STREAM_PSP */ {kUInt, kUInt, kUInt, kUInt, kUInt, kUInt, kUInt, kUInt, kUInt},
};
constexpr int kTableTypes = sizeof(kTables) / sizeof(kTables[0]);

// The bit of a list class, 0 for a class no table names. The classes are
// looked up on first use.
unsigned int acceptedListBit(Core::igMetaObject* listClass) {
  static Core::igMetaObject* classes[kListKinds] = {};
  static bool built = false;
  if (!built) {
    Core::igMetaObject* const known[kListKinds] = {
        Core::igFloatList::getClassMeta(),       Math::igVec2fList::getClassMeta(),
        Math::igVec3fList::getClassMeta(),       Math::igVec4fList::getClassMeta(),
        Core::igCharList::getClassMeta(),        Core::igUnsignedCharList::getClassMeta(),
        Core::igShortList::getClassMeta(),       Core::igUnsignedShortList::getClassMeta(),
        Core::igUnsignedIntList::getClassMeta(), Math::igVec3ucList::getClassMeta(),
        Math::igVec4ucList::getClassMeta(),
    };
    for (int k = 0; k < kListKinds; ++k) classes[k] = known[k];
    built = true;
  }
  for (int k = 0; k < kListKinds; ++k)
    if (listClass && classes[k] == listClass) return 1u << k;
  return 0;
}

}  // namespace

bool igVertexArray2::isVertexDataAccepted(igVertexData* data, int target) {
  if (target == kReadAsTarget5) target = 5;
  if (!data || !data->_data || target < 0 || target >= kTargets) return false;
  const int type = data->_componentType;
  if (type < 0 || type >= kTableTypes) return false;
  return (kTables[type][target] & acceptedListBit(data->_data->getMeta())) != 0;
}

}  // namespace Gap::Gfx
