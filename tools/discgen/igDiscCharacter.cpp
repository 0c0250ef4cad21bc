/*
 * Builds a small skinned character in code: a vertical chain of bones, a coloured strip that bends
 * with two of them, and the database that ties them together. The skeleton and the skin are made
 * independently and meet through blend matrix numbers: bone i drives matrix i - 1, the select node
 * lists those matrices, and the strip's vertices refer to them by index. A change to the number of
 * bones therefore has to be carried through the skeleton, the select node and the vertex weights
 * alike. buildCharacter returns the finished database with its creating reference, or null.
 */
#include "tools/discgen/igDiscCharacter.h"

#include <cstdint>
#include <iterator>

#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexFormat.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igMatrix44f;
using Math::igVec3f;

constexpr int kBoneCount = static_cast<int>(std::size(kCharacterBones));
// The root carries no blend matrix, so there is one joint fewer than there are bones.
constexpr int kJointCount = kBoneCount - 1;

// The root at the origin, each other bone one length above its parent;
// bone i > 0 carries blend matrix i - 1, whose inverse joint matrix undoes
// the bone's rest position in model space.
igSkeleton* makeSkeleton() {
  auto* skeleton = makeNamed<igSkeleton>("igSkeleton", kCharacterSkeleton);
  if (!skeleton) return nullptr;
  auto* rest = allocateFieldBlock<igVec3f>(skeleton, "_boneTranslationArray", kBoneCount);
  auto* inverses = allocateFieldBlock<igMatrix44f>(skeleton, "_invJointArray", kJointCount);
  if (!rest || !inverses) {
    skeleton->release();
    return nullptr;
  }
  for (int i = 0; i < kBoneCount; ++i) {
    auto* bone = makeNamed<igSkeletonBoneInfo>("igSkeletonBoneInfo", kCharacterBones[i]);
    // For the root both numbers become -1, meaning no parent and no blend matrix. The other bones
    // form a single chain, so the order of kCharacterBones is the order from the root upwards.
    bone->_parentIdx = i - 1;
    bone->_bmIdx = i - 1;
    adopt(skeleton->_boneInfoList, bone);
    // Rest positions are relative to the parent, while the inverse matrices work from the model's
    // origin. Bone 2 thus rests one length above bone 1, yet its inverse, at index 1, moves down
    // by two lengths.
    rest[i] = igVec3f(0.0f, i > 0 ? kCharacterBoneLength : 0.0f, 0.0f);
    if (i > 0) igMatrix44f::makeTranslation(inverses[i - 1], igVec3f(0.0f, -kCharacterBoneLength * i, 0.0f));
  }
  skeleton->_jointCount = kJointCount;
  return skeleton;
}

// The strip's geometry: positions, colours (red at the bottom to blue at
// the top) and two blend weights and indices a vertex.
Attrs::igAttr* makeStripAttr() {
  auto* attribute = Attrs::igGeometryAttr1_5::instantiateFromPool(nullptr);
  auto* vertices = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  Gfx::igVertexFormat format;
  // The format must be complete, weight and index counts included, before configureFormat lays out
  // the array that the setters below fill.
  format._value = Gfx::igVertexFormat::kPositions | Gfx::igVertexFormat::kColors;
  format.setWeightCount(2);
  format.setIndexCount(2);
  constexpr unsigned int kVertexCount = 6;
  vertices->configureFormat(&format, kVertexCount, 0);
  const uint32_t kColors[3] = {rgba(230, 40, 40), rgba(200, 60, 200), rgba(40, 60, 230)};
  // Weights of the two blend matrices at each height.
  const float kUpperWeight[3] = {1.0f, 0.5f, 0.0f};
  for (unsigned int v = 0; v < kVertexCount; ++v) {
    // Vertices come in left and right pairs from the bottom up, the zigzag a triangle strip needs.
    // Vertex 3 is on level 1, at the right edge, two bone lengths up, with weights 0.5 and 0.5.
    const unsigned int level = v / 2;
    const float x = (v % 2) ? kStripHalfWidth : -kStripHalfWidth;
    vertices->setPosition(v, igVec3f(x, kCharacterBoneLength * static_cast<float>(level + 1), 0.0f));
    vertices->setColor(v, kColors[level]);
    // The two weights of a vertex sum to 1. The bottom, at bone 1's rest height, follows matrix 0
    // alone; the middle, at bone 2's, is shared; the top, one length higher, follows matrix 1
    // alone.
    vertices->setBlendWeight(0, v, kUpperWeight[level]);
    vertices->setBlendIndex(0, v, 0);
    vertices->setBlendWeight(1, v, 1.0f - kUpperWeight[level]);
    vertices->setBlendIndex(1, v, 1);
  }
  attribute->_vertexArray = vertices;
  attribute->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, 0);
  // One strip of six vertices gives four triangles.
  attribute->setStripLength(0, kVertexCount);
  return attribute;
}

// The skinned graph: blending on, the skeleton's two blend matrices
// selected in order, the strip below.
igSkin* makeSkin() {
  auto* skin = makeNamed<igSkin>("igSkin", kCharacterSkin);
  auto* select = makeNamed<igBlendMatrixSelect>("igBlendMatrixSelect", "testActorBlend");
  if (!skin || !select) {
    // Either of the two may have been made without the other, so both are handed to releaseIfSet,
    // which passes over a null.
    Core::igObject::releaseIfSet(skin);
    Core::igObject::releaseIfSet(select);
    return nullptr;
  }
  auto* blending = Attrs::igVertexBlendStateAttr::instantiateFromPool(nullptr);
  blending->setEnabled(true);
  select->appendAttr(blending);
  blending->release();
  // The list is written for two joints. With a longer bone table the further entries would be zero
  // and select matrix 0 again, so it has to grow along with kCharacterBones.
  const int indices[kJointCount] = {0, 1};
  select->_blendMatrixIndices->appendArraySized(kJointCount, indices, sizeof(int));
  select->_skeletonTransform = Math::kIGIdentityMatrix;
  select->_skeletonInverseTransform = Math::kIGIdentityMatrix;
  makeGeometry("testActorStrip", makeStripAttr(), select);
  // The skin takes over the creating reference of the select node, which is why that node is not
  // released here.
  skin->_skinnedGraph = select;
  return skin;
}

}  // namespace

igAnimationDatabase* buildCharacter() {
  auto* database = makeNamed<igAnimationDatabase>("igAnimationDatabase", kCharacterName);
  igSkeleton* skeleton = makeSkeleton();
  igSkin* skin = makeSkin();
  auto* appearance = makeNamed<igAppearance>("igAppearance", kCharacterAppearance);
  auto* combiner = makeNamed<igAnimationCombiner>("igAnimationCombiner", kCharacterCombiner);
  // The parts are checked together after they have been made, so one failure releases whatever the
  // others produced and nothing half built is returned.
  if (!database || !skeleton || !skin || !appearance || !combiner) {
    for (Core::igObject* object : {static_cast<Core::igObject*>(database), static_cast<Core::igObject*>(skeleton),
                                   static_cast<Core::igObject*>(skin), static_cast<Core::igObject*>(appearance),
                                   static_cast<Core::igObject*>(combiner)})
      Core::igObject::releaseIfSet(object);
    return nullptr;
  }
  // The skin and the skeleton each end up with two holders: a field of the appearance or combiner,
  // and a list of the database. The added reference is for the field; the creating one passes to
  // the list through adopt, so no release follows.
  skin->addRef();
  appearance->_skin = skin;
  skeleton->addRef();
  combiner->_skeleton = skeleton;
  adopt(database->_skeletonList, skeleton);
  adopt(database->_skinList, skin);
  adopt(database->_appearanceList, appearance);
  adopt(database->_combinerList, combiner);
  return database;
}

}  // namespace Gap::Sg::discgen
