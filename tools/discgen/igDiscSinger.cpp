/*
 * Turns constant tables of bones, boxes and flat quads into two actors, a body and a head. A
 * builder first has makeSkin hang the boxes and morph parts under one node per bone, then passes
 * the skin to makeActor, which builds the skeleton from the same bone table and stores both in a
 * database. The tables refer to each other by name: a piece or part reaches its bone through equal
 * text, and a part finds its quads through partSource. Coordinates stay in table units until
 * world() converts them.
 */
#include "tools/discgen/igDiscSinger.h"

#include <string_view>

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igAABox.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscSingerMorph.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igMatrix44f;
using Math::igVec3f;

constexpr uint32_t kSkin = rgba(245, 205, 175);
constexpr uint32_t kLegs = rgba(50, 50, 80);
constexpr uint32_t kShoes = rgba(240, 240, 250);
constexpr uint32_t kLine = rgba(60, 30, 30);
// Darker than kSkin, so that a lid drawn over an eye still shows against the face.
constexpr uint32_t kLid = rgba(215, 170, 145);
constexpr uint32_t kMouth = rgba(170, 30, 50);
constexpr uint32_t kBlush = rgba(250, 150, 160);
constexpr uint32_t kWhite = rgba(250, 250, 250);
constexpr uint32_t kIris = rgba(30, 90, 120);

// What colours a piece: a fixed colour, or one of the module's look.
enum class Paint { kSkin, kLegs, kShoes, kDress, kSkirt, kHair };

uint32_t paintColour(Paint paint, const SingerLook& look) {
  switch (paint) {
    case Paint::kSkin:
      return kSkin;
    case Paint::kLegs:
      return kLegs;
    case Paint::kShoes:
      return kShoes;
    case Paint::kDress:
      return look.dress;
    case Paint::kSkirt:
      return look.skirt;
    case Paint::kHair:
      return look.hair;
  }
  // Each enumerator returns above, so only a value outside the enum gets here, and it is drawn as
  // skin.
  return kSkin;
}

// A box drawn by a bone, in the bone's own frame.
struct SingerPiece {
  // Compared as text with SingerBone::name in makeSkin. A name that matches no bone, or only bone
  // 0, draws nothing and gives no message.
  const char* bone;
  // Opposite corners in table units, relative to the bone; makeSkin converts them.
  igVec3f min, max;
  // Kept as a kind and not as a colour, since one table serves every look; makeSkin resolves it
  // for the look at hand.
  Paint paint;
};

// The boxes fit the rest pose of kSingerBodyBones. The leg bones rest at y = 0.85, so shoes
// reaching down to -0.85 put the soles on y = 0. The skirt ends 0.28 below the hip while the legs
// begin 0.2 below it, and this overlap covers the tops of the legs.
constexpr SingerPiece kBodyPieces[] = {
    {"hip", {-0.17f, -0.05f, -0.1f}, {0.17f, 0.5f, 0.1f}, Paint::kDress},
    {"hip", {-0.21f, -0.28f, -0.14f}, {0.21f, 0.0f, 0.14f}, Paint::kSkirt},
    {"neck", {-0.04f, 0.0f, -0.04f}, {0.04f, 0.1f, 0.04f}, Paint::kSkin},
    {"L_arm", {-0.04f, -0.45f, -0.04f}, {0.04f, 0.0f, 0.04f}, Paint::kSkin},
    {"R_arm", {-0.04f, -0.45f, -0.04f}, {0.04f, 0.0f, 0.04f}, Paint::kSkin},
    {"L_leg", {-0.05f, -0.8f, -0.05f}, {0.05f, -0.2f, 0.05f}, Paint::kLegs},
    {"L_leg", {-0.06f, -0.85f, -0.06f}, {0.06f, -0.8f, 0.1f}, Paint::kShoes},
    {"R_leg", {-0.05f, -0.8f, -0.05f}, {0.05f, -0.2f, 0.05f}, Paint::kLegs},
    {"R_leg", {-0.06f, -0.85f, -0.06f}, {0.06f, -0.8f, 0.1f}, Paint::kShoes},
};
// The first box's front at z = 0.1 is the plane the flat features are layered on: cheeks at
// 0.1005, mouth at 0.101, eye white at 0.102 and iris at 0.103 (eye bone at 0.11, less 0.008 and
// 0.007), lids at 0.104. Moving that front means moving the quads and the eye bones too, or the
// box hides them.
constexpr SingerPiece kHeadPieces[] = {
    {"head_ref", {-0.1f, -0.11f, -0.1f}, {0.1f, 0.11f, 0.1f}, Paint::kSkin},
    {"head_ref", {-0.11f, 0.06f, -0.12f}, {0.11f, 0.14f, 0.1f}, Paint::kHair},
    {"head_ref", {-0.11f, -0.16f, -0.12f}, {0.11f, 0.1f, -0.07f}, Paint::kHair},
    {"head_ref", {0.11f, -0.3f, -0.11f}, {0.16f, 0.08f, -0.05f}, Paint::kHair},
    {"head_ref", {-0.16f, -0.3f, -0.11f}, {-0.11f, 0.08f, -0.05f}, Paint::kHair},
};

// Hands, in the hand bone's frame (the hand hangs down from the bone):
// palm, fingers, thumb.
constexpr MorphQuad kHandQuads[] = {{-0.035f, -0.08f, 0.035f, 0.0f, 0.041f, kSkin},
                                    {-0.035f, -0.14f, 0.035f, -0.08f, 0.041f, kSkin},
                                    {0.035f, -0.07f, 0.05f, -0.03f, 0.041f, kSkin}};
// Hand shapes 0-7: fist, open, relaxed, pointing, two fingers, thumb up,
// grip, spread.
constexpr MorphMove kHandMoves[] = {
    {0, 1, kLowerCorners, 0.0f, 0.05f},   {0, 2, kAllCorners, -0.012f, 0.0f},   {1, 1, kLowerLeft, -0.015f, -0.02f},
    {1, 1, kLowerRight, 0.015f, -0.02f},  {1, 2, kRightCorners, 0.015f, 0.0f},  {2, 1, kLowerCorners, 0.0f, 0.02f},
    {3, 1, kLeftCorners, 0.025f, 0.0f},   {3, 1, kLowerCorners, 0.0f, -0.015f}, {4, 1, kLeftCorners, 0.012f, 0.0f},
    {4, 1, kRightCorners, -0.012f, 0.0f}, {4, 1, kLowerCorners, 0.0f, -0.02f},  {5, 1, kLowerCorners, 0.0f, 0.05f},
    {5, 2, kUpperCorners, 0.0f, 0.045f},  {6, 1, kLowerCorners, 0.0f, 0.03f},   {6, 2, kAllCorners, -0.01f, -0.01f},
    {7, 0, kLeftCorners, -0.01f, 0.0f},   {7, 0, kRightCorners, 0.01f, 0.0f},   {7, 1, kLowerLeft, -0.03f, -0.01f},
    {7, 1, kLowerRight, 0.03f, -0.01f},
};

// The face, in the frame of "head_ref" (front at z = 0.1): the mouth's
// right and left halves, the left and right lids (a thin line above each
// eye), the left and right cheeks.
constexpr MorphQuad kFaceQuads[] = {
    {-0.035f, -0.065f, 0.0f, -0.057f, 0.101f, kMouth}, {0.0f, -0.065f, 0.035f, -0.057f, 0.101f, kMouth},
    {0.018f, 0.046f, 0.072f, 0.05f, 0.104f, kLid},     {-0.072f, 0.046f, -0.018f, 0.05f, 0.104f, kLid},
    {0.05f, -0.03f, 0.085f, -0.015f, 0.1005f, kBlush}, {-0.085f, -0.03f, -0.05f, -0.015f, 0.1005f, kBlush},
};
// The mouth's outer corners, per half.
constexpr unsigned kRightHalfOuter = kLeftCorners;
// The singer's left is +x, so the right half spans x from -0.035 to 0 and its outer edge is the
// quad's low x side; the left half mirrors it. The mouth stays closed at x = 0 because moves touch
// either the outer corners alone or the lower corners of both halves alike.
constexpr unsigned kLeftHalfOuter = kRightCorners;
// Rows of one target add up in makeMorphPart. In target 10 the right half's lower outer corner
// starts at (-0.035, -0.065), gets 0.015 in x and -0.015 in y, and ends at (-0.02, -0.08). Lids
// close by dropping their lower edge: in target 16 it goes from 0.046 to 0.012, just past the
// bottom of the eye white at 0.03 - 0.016 = 0.014. Target 3 drops it by half of that, to 0.029,
// which leaves the eye about half open.
constexpr MorphMove kFaceMoves[] = {
    // 0 smile, 1 frown, 2 surprise, 3 sleepy, 4 sad, 5 laughing eyes, 6 wink, 7 pout.
    {0, 0, kRightHalfOuter, 0.0f, 0.012f},
    {0, 1, kLeftHalfOuter, 0.0f, 0.012f},
    {0, 4, kAllCorners, 0.0f, 0.008f},
    {0, 5, kAllCorners, 0.0f, 0.008f},
    {1, 0, kRightHalfOuter, 0.0f, -0.012f},
    {1, 1, kLeftHalfOuter, 0.0f, -0.012f},
    {2, 0, kLowerCorners, 0.0f, -0.025f},
    {2, 1, kLowerCorners, 0.0f, -0.025f},
    {3, 2, kLowerCorners, 0.0f, -0.017f},
    {3, 3, kLowerCorners, 0.0f, -0.017f},
    {4, 0, kRightHalfOuter, 0.0f, -0.008f},
    {4, 1, kLeftHalfOuter, 0.0f, -0.008f},
    {4, 2, kLowerCorners, 0.0f, -0.008f},
    {4, 3, kLowerCorners, 0.0f, -0.008f},
    {5, 2, kLowerCorners, 0.0f, -0.03f},
    {5, 3, kLowerCorners, 0.0f, -0.03f},
    {5, 0, kRightHalfOuter, 0.0f, 0.006f},
    {5, 1, kLeftHalfOuter, 0.0f, 0.006f},
    {6, 2, kLowerCorners, 0.0f, -0.034f},
    {6, 0, kRightHalfOuter, 0.0f, 0.006f},
    {7, 0, kRightHalfOuter, 0.015f, 0.0f},
    {7, 1, kLeftHalfOuter, -0.015f, 0.0f},
    {7, 0, kLowerCorners, 0.0f, -0.005f},
    {7, 1, kLowerCorners, 0.0f, -0.005f},
    // Mouth shapes 8-15: a, i, u, e, o, closed grin, shout, small o.
    {8, 0, kLowerCorners, 0.0f, -0.03f},
    {8, 1, kLowerCorners, 0.0f, -0.03f},
    {9, 0, kRightHalfOuter, -0.01f, 0.0f},
    {9, 1, kLeftHalfOuter, 0.01f, 0.0f},
    {9, 0, kLowerCorners, 0.0f, -0.008f},
    {9, 1, kLowerCorners, 0.0f, -0.008f},
    {10, 0, kRightHalfOuter, 0.015f, 0.0f},
    {10, 1, kLeftHalfOuter, -0.015f, 0.0f},
    {10, 0, kLowerCorners, 0.0f, -0.015f},
    {10, 1, kLowerCorners, 0.0f, -0.015f},
    {11, 0, kRightHalfOuter, -0.006f, 0.0f},
    {11, 1, kLeftHalfOuter, 0.006f, 0.0f},
    {11, 0, kLowerCorners, 0.0f, -0.018f},
    {11, 1, kLowerCorners, 0.0f, -0.018f},
    {12, 0, kRightHalfOuter, 0.01f, 0.0f},
    {12, 1, kLeftHalfOuter, -0.01f, 0.0f},
    {12, 0, kLowerCorners, 0.0f, -0.025f},
    {12, 1, kLowerCorners, 0.0f, -0.025f},
    {13, 0, kRightHalfOuter, -0.008f, 0.006f},
    {13, 1, kLeftHalfOuter, 0.008f, 0.006f},
    {14, 0, kRightHalfOuter, -0.012f, 0.0f},
    {14, 1, kLeftHalfOuter, 0.012f, 0.0f},
    {14, 0, kLowerCorners, 0.0f, -0.04f},
    {14, 1, kLowerCorners, 0.0f, -0.04f},
    {15, 0, kRightHalfOuter, 0.02f, 0.0f},
    {15, 1, kLeftHalfOuter, -0.02f, 0.0f},
    {15, 0, kLowerCorners, 0.0f, -0.01f},
    {15, 1, kLowerCorners, 0.0f, -0.01f},
    // 16: the lids close over the eyes.
    {16, 2, kLowerCorners, 0.0f, -0.034f},
    {16, 3, kLowerCorners, 0.0f, -0.034f},
};

// An eye, in its eye bone's frame: the white and the iris.
constexpr MorphQuad kEyeQuads[] = {{-0.024f, -0.016f, 0.024f, 0.016f, -0.008f, kWhite},
                                   {-0.01f, -0.013f, 0.01f, 0.013f, -0.007f, kIris}};
// Eye targets 0-3: small iris, large iris, narrowed, widened.
constexpr MorphMove kEyeMoves[] = {
    {0, 1, kLowerLeft, 0.004f, 0.004f},   {0, 1, kLowerRight, -0.004f, 0.004f}, {0, 1, kUpperRight, -0.004f, -0.004f},
    {0, 1, kUpperLeft, 0.004f, -0.004f},  {1, 1, kLowerLeft, -0.005f, -0.002f}, {1, 1, kLowerRight, 0.005f, -0.002f},
    {1, 1, kUpperRight, 0.005f, 0.002f},  {1, 1, kUpperLeft, -0.005f, 0.002f},  {2, 0, kUpperCorners, 0.0f, -0.014f},
    {2, 1, kUpperCorners, 0.0f, -0.011f}, {3, 0, kUpperCorners, 0.0f, 0.006f},  {3, 0, kLowerCorners, 0.0f, -0.006f},
};

// The brows, in the frame of "head_ref": left, right.
constexpr MorphQuad kBrowQuads[] = {{0.02f, 0.068f, 0.07f, 0.076f, 0.103f, kLine},
                                    {-0.07f, 0.068f, -0.02f, 0.076f, 0.103f, kLine}};
// Brow targets 0-5: raised, lowered, angry, worried, left raised, knit.
constexpr MorphMove kBrowMoves[] = {
    {0, 0, kAllCorners, 0.0f, 0.012f},      {0, 1, kAllCorners, 0.0f, 0.012f},
    {1, 0, kAllCorners, 0.0f, -0.008f},     {1, 1, kAllCorners, 0.0f, -0.008f},
    {2, 0, kLeftCorners, 0.0f, -0.012f},    {2, 1, kRightCorners, 0.0f, -0.012f},
    {3, 0, kLeftCorners, 0.0f, 0.012f},     {3, 1, kRightCorners, 0.0f, 0.012f},
    {4, 0, kAllCorners, 0.0f, 0.015f},      {5, 0, kLeftCorners, -0.008f, -0.006f},
    {5, 1, kRightCorners, 0.008f, -0.006f},
};

// Each row gives a part's name, quads, target count and moves; left and right share their tables.
// The count must be one above the highest target number in the moves, since makeMorphPart never
// reaches a move beyond it: the face has targets 0 to 16, hence 17. The same counts stand in
// kSingerBodyParts and kSingerHeadParts, so a new target has to be entered there as well.
const MorphPartSource kPartSources[] = {
    {"LhandShape", kHandQuads, 8, kHandMoves}, {"RhandShape", kHandQuads, 8, kHandMoves},
    {"faceShape", kFaceQuads, 17, kFaceMoves}, {"LeyeShape", kEyeQuads, 4, kEyeMoves},
    {"ReyeShape", kEyeQuads, 4, kEyeMoves},    {"mayuShape", kBrowQuads, 6, kBrowMoves},
};

// Finds a part's row by comparing text, null when there is none. makeSkin dereferences the result
// directly, so each name in the part tables of the header needs a row in kPartSources.
const MorphPartSource* partSource(const char* name) {
  for (const MorphPartSource& source : kPartSources)
    if (std::string_view(source.name) == name) return &source;
  return nullptr;
}

// Each bone's model-space rest position.
igVec3f restPosition(std::span<const SingerBone> bones, int i) {
  // Adds up the translations from bone `i` to bone 0, whose parent of -1 ends the walk. Plain sums
  // are enough because the rest pose has no rotations. For "L_hand" the heights are -0.45 - 0.05 +
  // 0.5 + 0.85 = 0.85 and x is 0.2. The result is still in table units.
  igVec3f position(0.0f, 0.0f, 0.0f);
  for (; i >= 0; i = bones[static_cast<std::size_t>(i)].parent) {
    const SingerBone& bone = bones[static_cast<std::size_t>(i)];
    position = igVec3f(position.x + bone.x, position.y + bone.y, position.z + bone.z);
  }
  return position;
}

// The skin: a group holding, for every bone but bone 0, a bone-select
// node of the bone's name with the bone's pieces and parts; its bound the
// box `min` to `max` of the figure in model space.
igSkin* makeSkin(const char* name, std::span<const SingerBone> bones, std::span<const SingerPiece> pieces,
                 const SingerLook& look, std::span<const SingerPart> parts, const igVec3f& min, const igVec3f& max) {
  auto* skin = makeNamed<igSkin>("igSkin", name);
  auto* graph = makeNamed<igGroup>("igGroup", name);
  auto* bound = Math::igAABox::instantiateFromPool(nullptr);
  // Whichever of the three objects exist are given back together, so that a partial failure leaves
  // nothing behind.
  if (!skin || !graph || !bound) {
    for (Core::igObject* object :
         {static_cast<Core::igObject*>(skin), static_cast<Core::igObject*>(graph), static_cast<Core::igObject*>(bound)})
      Core::igObject::releaseIfSet(object);
    return nullptr;
  }
  // Starts at 1 because bone 0 has no blend matrix and draws nothing.
  for (std::size_t i = 1; i < bones.size(); ++i) {
    auto* select = makeNode<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect", bones[i].name, graph);
    select->_matrixIndex = static_cast<int>(i);
    // Several pieces may name the same bone; each becomes a geometry of its own under the one
    // select node, as the dress and the skirt do under "hip".
    for (const SingerPiece& piece : pieces)
      if (std::string_view(piece.bone) == bones[i].name)
        makeGeometry(piece.bone, makeBoxAttr(world(piece.min), world(piece.max), paintColour(piece.paint, look)),
                     select);
    for (const SingerPart& part : parts)
      if (std::string_view(part.boneSelect) == bones[i].name) makeMorphPart(*partSource(part.name), select);
  }
  // Neither the graph nor the bound is released after these stores: the skin's fields take over
  // the makers' references.
  skin->_skinnedGraph = graph;
  // The box comes from the caller and is not measured from the pieces, so larger pieces need a
  // larger box there.
  bound->_min = world(min);
  bound->_max = world(max);
  skin->_bound = bound;
  return skin;
}

// Takes over the caller's reference to `skin` whether it succeeds or not, so callers can pass the
// result of makeSkin straight in and need no cleanup.
igAnimationDatabase* makeActor(const char* name, const char* skeletonName, std::span<const SingerBone> bones,
                               igSkin* skin) {
  auto* database = makeNamed<igAnimationDatabase>("igAnimationDatabase", name);
  igSkeleton* skeleton = buildSingerSkeleton(skeletonName, bones);
  auto* appearance = makeNamed<igAppearance>("igAppearance", name);
  // A null skin from makeSkin is caught here too, together with the objects made above.
  if (!database || !skeleton || !skin || !appearance) {
    for (Core::igObject* object : {static_cast<Core::igObject*>(database), static_cast<Core::igObject*>(skeleton),
                                   static_cast<Core::igObject*>(skin), static_cast<Core::igObject*>(appearance)})
      Core::igObject::releaseIfSet(object);
    return nullptr;
  }
  // The skin gets two holders, the appearance and the skin list, but arrives with a single
  // reference; this adds the second.
  skin->addRef();
  appearance->_skin = skin;
  // adopt hands the maker's reference to the list, which leaves the caller with only the database
  // to release.
  adopt(database->_skeletonList, skeleton);
  adopt(database->_skinList, skin);
  adopt(database->_appearanceList, appearance);
  return database;
}

}  // namespace

igSkeleton* buildSingerSkeleton(const char* name, std::span<const SingerBone> bones) {
  auto* skeleton = makeNamed<igSkeleton>("igSkeleton", name);
  if (!skeleton) return nullptr;
  // The table must hold at least bone 0, since the array below is sized one less than this. The
  // body's 11 bones give 11 translations, 10 inverse matrices and a joint count of 10.
  const int count = static_cast<int>(bones.size());
  auto* rest = allocateFieldBlock<igVec3f>(skeleton, "_boneTranslationArray", count);
  auto* inverses = allocateFieldBlock<igMatrix44f>(skeleton, "_invJointArray", count - 1);
  if (!rest || !inverses) {
    skeleton->release();
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    const SingerBone& bone = bones[static_cast<std::size_t>(i)];
    auto* info = makeNamed<igSkeletonBoneInfo>("igSkeletonBoneInfo", bone.name);
    info->_parentIdx = bone.parent;
    // Bone 0 gets -1, no blend matrix; the others count from 0, in step with the inverse matrices
    // filled below.
    info->_bmIdx = i - 1;
    adopt(skeleton->_boneInfoList, info);
    // Relative to the parent, unlike the inverse matrix, which needs the position summed up to
    // bone 0.
    rest[i] = world(igVec3f(bone.x, bone.y, bone.z));
    // Without this, bone 0 would write to slot -1 of the inverses.
    if (i == 0) continue;
    const igVec3f model = world(restPosition(bones, i));
    // The rest pose only translates, so negating the position inverts it. "L_hand", bone 6, rests
    // at (0.2, 0.85, 0), and slot 5 moves by (-0.2, -0.85, 0), each scaled by world().
    igMatrix44f::makeTranslation(inverses[i - 1], igVec3f(-model.x, -model.y, -model.z));
  }
  skeleton->_jointCount = count - 1;
  return skeleton;
}

// The bound starts at the soles, y = 0, and its top at 1.85 leaves room above the body's own
// boxes, which end with the neck at 1.45.
igAnimationDatabase* buildSingerBody(const SingerLook& look) {
  return makeActor(kSingerBodyName, kSingerBodySkeleton, kSingerBodyBones,
                   makeSkin(kSingerBodyName, kSingerBodyBones, kBodyPieces, look, kSingerBodyParts,
                            igVec3f(-0.4f, 0.0f, -0.3f), igVec3f(0.4f, 1.85f, 0.3f)));
}

// The bound is relative to the head's own root, 0.12 below "head_ref". The side hair thus reaches
// down to -0.3 + 0.12 = -0.18 and the top hair up to 0.14 + 0.12 = 0.26, both inside the box.
igAnimationDatabase* buildSingerHead(const SingerLook& look) {
  return makeActor(kSingerHeadName, kSingerHeadSkeleton, kSingerHeadBones,
                   makeSkin(kSingerHeadName, kSingerHeadBones, kHeadPieces, look, kSingerHeadParts,
                            igVec3f(-0.2f, -0.2f, -0.2f), igVec3f(0.2f, 0.3f, 0.2f)));
}

}  // namespace Gap::Sg::discgen
