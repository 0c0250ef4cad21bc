#include "tools/discgen/igDiscEffects.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/attrs/igColorAttr.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;
using Math::igVec4f;

// One effect's look: `ringDots` dots on a circle of `radius`, and `spokes`
// lines of `spokeDots` dots from the centre out to the ring.
struct EffectStyle {
  int ringDots;
  float radius;
  int spokes;
  int spokeDots;
  igVec4f ring;
  igVec4f burst;
};

constexpr EffectStyle kStyles[kEffectKinds] = {
    {12, 1.0f, 0, 0, {1.0f, 0.9f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},   // a gold ring
    {0, 1.0f, 8, 3, {1.0f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.8f, 1.0f, 1.0f}},    // a blue star burst
    {16, 1.4f, 4, 2, {1.0f, 0.3f, 0.6f, 1.0f}, {1.0f, 0.8f, 0.9f, 1.0f}},   // a pink ring with a cross
    {10, 0.7f, 6, 2, {0.3f, 1.0f, 0.4f, 1.0f}, {0.9f, 1.0f, 0.5f, 1.0f}},   // a small green ring and burst
    {20, 1.8f, 0, 0, {0.6f, 0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},   // a wide violet ring
    {24, 2.2f, 12, 4, {1.0f, 0.5f, 0.1f, 1.0f}, {1.0f, 0.9f, 0.6f, 1.0f}},  // a large orange ring and burst
};

constexpr float kDotSize = 0.12f;
constexpr float kTwoPi = 6.2831855f;

// A dot: a small colourless box at (x, y), coloured by the set above it.
void addDot(float x, float y, float unit, igGroup* parent) {
  makeGeometry("dot",
               makeBoxAttr(igVec3f((x - kDotSize) * unit, (y - kDotSize) * unit, -kDotSize * unit),
                           igVec3f((x + kDotSize) * unit, (y + kDotSize) * unit, kDotSize * unit), std::nullopt),
               parent);
}

// A set colouring its dots with a colour attribute of its own; the attribute
// is handed out for a pump.
igAttrSet* makeColouredSet(const char* name, const igVec4f& colour, igGroup* parent, Attrs::igColorAttr** attr) {
  auto* set = makeNode<igAttrSet>("igAttrSet", name, parent);
  auto* colourAttr = Attrs::igColorAttr::instantiateFromPool(nullptr);
  colourAttr->setColor(colour.x, colour.y, colour.z, colour.w);
  set->appendAttr(colourAttr);
  colourAttr->release();
  *attr = colourAttr;
  return set;
}

// The colour fades from `colour` at 0 to clear at `length`, and holds.
Utils::igDataPumpInfo* makeFade(const char* name, Attrs::igColorAttr* attr, const igVec4f& colour, int64_t length) {
  auto* source = Utils::igDataPumpVec4fSource::instantiateFromPool(nullptr);
  source->_timeList = Core::igLongList::instantiateFromPool(nullptr);
  source->_v4fList = Math::igVec4fList::instantiateFromPool(nullptr);
  for (int64_t key : {int64_t{0}, length}) source->_timeList->appendArraySized(1, &key, Core::igLongList::kElementSize);
  for (const igVec4f& value : {colour, igVec4f(colour.x, colour.y, colour.z, 0.0f)})
    source->_v4fList->appendArraySized(1, &value, Math::igVec4fList::kElementSize);
  source->_timeMode = Utils::IG_UTILS_PLAY_MODE_CLAMP;
  source->_timeDuration = length;
  auto* interface = Utils::igDataPumpVec4fLinearInterface::instantiateFromPool(nullptr);
  interface->_source = source;
  auto* pump = Utils::igDataPump::instantiateFromPool(nullptr);
  pump->setInterface(interface);
  interface->release();
  pump->setDestination(attr, "_color");
  auto* info = Utils::igDataPumpInfo::instantiateFromPool(nullptr);
  info->setName(name);
  info->addDataPump(pump);
  pump->release();
  return info;
}

// One copy's shapes under a blended set appended to `parent`; the colour
// attributes of its ring and burst are handed out.
void addCopy(const EffectStyle& style, int copy, float unit, igGroup* parent, Attrs::igColorAttr** ring,
             Attrs::igColorAttr** burst) {
  const std::string name = "copy" + std::to_string(copy);
  igAttrSet* blended = makeBlendedSet(name.c_str(), parent);
  igAttrSet* ringSet = makeColouredSet("ring", style.ring, blended, ring);
  for (int i = 0; i < style.ringDots; ++i) {
    const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(style.ringDots);
    addDot(style.radius * std::cos(angle), style.radius * std::sin(angle), unit, ringSet);
  }
  igAttrSet* burstSet = makeColouredSet("burst", style.burst, blended, burst);
  for (int spoke = 0; spoke < style.spokes; ++spoke) {
    const float angle = kTwoPi * (static_cast<float>(spoke) + 0.5f) / static_cast<float>(style.spokes);
    for (int dot = 1; dot <= style.spokeDots; ++dot) {
      const float r = style.radius * static_cast<float>(dot) / static_cast<float>(style.spokeDots + 1);
      addDot(r * std::cos(angle), r * std::sin(angle), unit, burstSet);
    }
  }
}

// A scene info named `name` over a new root group; the caller releases it.
igSceneInfo* makeScene(const std::string& name, igGroup** root, int64_t length) {
  auto* scene = makeNamed<igSceneInfo>("igSceneInfo", name.c_str());
  *root = makeNode<igGroup>("igGroup", name.c_str());
  scene->setSceneGraph(*root);
  (*root)->release();  // the scene holds it
  scene->_animationEnd = length;
  return scene;
}

// The file of the infos; releases them. Empty when the writer fails.
std::string writeInfos(std::initializer_list<Core::igInfo*> infos, const std::vector<Core::igInfo*>& more) {
  auto* file = Core::igIGBFile::instantiateFromPool(nullptr);
  for (Core::igInfo* info : infos) file->addInfo(info);
  for (Core::igInfo* info : more) file->addInfo(info);
  int written = 0;
  std::string bytes = Core::igbgen::writeDirectoryBytes(file, false, &written);
  file->release();
  for (Core::igInfo* info : infos) info->release();
  for (Core::igInfo* info : more) info->release();
  return written > 0 ? bytes : std::string();
}

}  // namespace

std::string effectFileName(int kind) { return "effect" + std::to_string(17 + kind) + ".igb"; }
std::string effectCompanionName(int kind) { return "effect" + std::to_string(17 + kind) + "_still.igb"; }

bool writeEffectBytes(int kind, float unit, std::string& companion, std::string& effect, std::string& message) {
  if (kind < 0 || kind >= kEffectKinds) {
    message = "no effect " + std::to_string(kind);
    return false;
  }
  const EffectStyle& style = kStyles[kind];
  const int64_t length = kEffectLengths[kind];
  const std::string name = "effect" + std::to_string(17 + kind);

  igGroup* root = nullptr;
  igSceneInfo* scene = makeScene(name, &root, length);
  std::vector<Core::igInfo*> fades;
  for (int copy = 0; copy < kEffectCopies; ++copy) {
    Attrs::igColorAttr* ring = nullptr;
    Attrs::igColorAttr* burst = nullptr;
    addCopy(style, copy, unit, root, &ring, &burst);
    const std::string copyName = "copy" + std::to_string(copy);
    fades.push_back(makeFade((copyName + "ring").c_str(), ring, style.ring, length));
    fades.push_back(makeFade((copyName + "burst").c_str(), burst, style.burst, length));
  }
  effect = writeInfos({scene}, fades);

  igGroup* stillRoot = nullptr;
  igSceneInfo* still = makeScene(name + "_still", &stillRoot, 0);
  Attrs::igColorAttr* ring = nullptr;
  Attrs::igColorAttr* burst = nullptr;
  addCopy(style, 0, unit, stillRoot, &ring, &burst);
  companion = writeInfos({still}, {});

  if (!effect.empty() && !companion.empty()) return true;
  message = "the IGB writer failed for " + effectFileName(kind);
  return false;
}

bool writeSingleEffectBytes(int kind, const std::string& name, std::string& bytes, std::string& message) {
  if (kind < 0 || kind >= kEffectKinds) {
    message = "no effect " + std::to_string(kind);
    return false;
  }
  const EffectStyle& style = kStyles[kind];
  const int64_t length = kEffectLengths[kind];
  igGroup* root = nullptr;
  igSceneInfo* scene = makeScene(name, &root, length);
  Attrs::igColorAttr* ring = nullptr;
  Attrs::igColorAttr* burst = nullptr;
  addCopy(style, 0, kWorldScale, root, &ring, &burst);
  bytes = writeInfos(
      {scene}, {makeFade("copy0ring", ring, style.ring, length), makeFade("copy0burst", burst, style.burst, length)});
  if (!bytes.empty()) return true;
  message = "the IGB writer failed for " + name;
  return false;
}

}  // namespace Gap::Sg::discgen
