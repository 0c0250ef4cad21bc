/*
 * Builds stages and props as scene graphs and returns each as the bytes of one file. A maker gets
 * a scene and root from makeSceneRoot and hangs boxes and transforms below it; where a colour
 * moves, it also makes a coloured attribute set and passes the attribute to makeColourPumps, and
 * scene and pumps are written together. Empty bytes mean failure, which writeSceneFiles turns into
 * a message. The makers do not register the classes they use, so that has to happen first, as it
 * does in writeSceneFiles.
 */
#include "tools/discgen/igDiscStage.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "engine/utils/igDataPumpSource.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;
using Math::igVec4f;

// One stop of a colour ramp, its time in the units of kStageLoopEnd. Stops are given in rising
// time, as makeColourPumps takes the last one's time for the length.
struct ColourKey {
  int64_t time;
  igVec4f colour;
};

// An attribute set under `parent` holding a colour attribute; `colour` gets
// the attribute.
igAttrSet* makeColouredSet(const char* name, igGroup* parent, Attrs::igColorAttr*& colour) {
  // The caller gets the attribute as a borrowed pointer, good while the set lives, so that a pump
  // can be bound to it later.
  auto* set = makeNode<igAttrSet>("igAttrSet", name, parent);
  colour = Attrs::igColorAttr::instantiateFromPool(nullptr);
  set->appendAttr(colour);
  colour->release();  // the set holds it
  return set;
}

// A pump info named `name` with one pump moving the attribute's colour
// linearly through the keys, clamped; null when it cannot bind.
Utils::igDataPumpInfo* makeColourPumps(const char* name, Attrs::igColorAttr* colour,
                                       std::initializer_list<ColourKey> keys) {
  auto* source = Utils::igDataPumpVec4fSource::instantiateFromPool(nullptr);
  source->_timeList = Core::igLongList::instantiateFromPool(nullptr);
  source->_v4fList = Math::igVec4fList::instantiateFromPool(nullptr);
  source->_sourceCount = 1;
  for (const ColourKey& key : keys) {
    source->_timeList->appendArraySized(1, &key.time, Core::igLongList::kElementSize);
    source->_v4fList->appendArraySized(1, &key.colour, Math::igVec4fList::kElementSize);
    // Overwritten by each key, so the last one stays: for the stage light 0, then 2000000000, then
    // 4000000000.
    source->_timeDuration = key.time;
  }
  source->_timeMode = Utils::IG_UTILS_PLAY_MODE_CLAMP;
  auto* interface = Utils::igDataPumpVec4fLinearInterface::instantiateFromPool(nullptr);
  interface->_source = source;
  Utils::igDataPump* pump = makePump(interface, colour, "_color");
  if (!pump) return nullptr;
  auto* pumps = Utils::igDataPumpInfo::instantiateFromPool(nullptr);
  pumps->setName(name);
  pumps->addDataPump(pump);
  pump->release();
  return pumps;
}

igVec4f stageColour(const float (&colours)[3][4], int key) {
  return igVec4f(colours[key][0], colours[key][1], colours[key][2], colours[key][3]);
}
igVec4f stageColour(int key) { return stageColour(kStageColours, key); }

// The scene and its pumps written together; empty when the pumps failed.
std::string writeSceneWithPumps(igSceneInfo* scene, Utils::igDataPumpInfo* pumps) {
  // On this path the scene still belongs to this function and must be released here; otherwise
  // both objects go to writeInfoListBytes and neither is released here.
  if (!pumps) {
    scene->release();
    return {};
  }
  return writeInfoListBytes({scene, pumps});
}

}  // namespace

std::string writeStageBytes() {
  StageLook look{};
  // Twelve floats: three keys of four channels.
  std::copy(&kStageColours[0][0], &kStageColours[0][0] + 12, &look.light[0][0]);
  const uint32_t pillarColours[] = {rgba(220, 60, 60), rgba(60, 200, 90), rgba(70, 110, 230), rgba(230, 200, 50)};
  // Bit 0 of i picks the side in x and bit 1 the side in z, so the pillars stand at (-4, -4), (4,
  // -4), (-4, 4) and (4, 4).
  for (int i = 0; i < 4; ++i)
    look.pillars.push_back({(i & 1) ? 4.0f : -4.0f, (i & 2) ? 4.0f : -4.0f, pillarColours[i], 3});
  return writeStageBytes(look);
}

std::string writeStageBytes(const StageLook& look) {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("stage", kStageLoopEnd, root);
  Attrs::igColorAttr* light = nullptr;
  igAttrSet* lit = makeColouredSet("stageLight", root, light);
  // With no colour of its own the floor takes the one of the set above it, which the pump moves.
  // Its top lies at y = 0, where the pillars stand.
  makeGeometry("floor", makeBoxAttr(world(igVec3f(-6, -0.2f, -6)), world(igVec3f(6, 0, 6)), std::nullopt), lit);
  // Pillars hang from the root and not from the lit set, and bring their own colours. Each is 0.8
  // wide around its (x, z): one at 4 reaches from 3.6 to 4.4, within the floor's edge at 6.
  for (const StagePillar& p : look.pillars) {
    makeGeometry("pillar",
                 makeBoxAttr(world(igVec3f(p.x - 0.4f, 0, p.z - 0.4f)),
                             world(igVec3f(p.x + 0.4f, p.height, p.z + 0.4f)), p.colour),
                 root);
  }
  // Behind the singers' place and to its left, where no fixed camera looks
  // through it at a face.
  makeTranslation(kStagePropNode, world(igVec3f(-2, 1, -3)), root);
  makeTranslation(kStageSideNodes[0], world(igVec3f(-3, 0, -2)), root);
  makeTranslation(kStageSideNodes[1], world(igVec3f(3, 0, -2)), root);
  // The three colours sit at the start, middle and end of the loop. A look whose first and last
  // colours are equal, as in both looks built here, loops without a jump in the light.
  return writeSceneWithPumps(scene, makeColourPumps("stage", light,
                                                    {{0, stageColour(look.light, 0)},
                                                     {kStageLoopEnd / 2, stageColour(look.light, 1)},
                                                     {kStageLoopEnd, stageColour(look.light, 2)}}));
}

std::string writeTheaterStageBytes() {
  StageLook look{};
  const float light[3][4] = {{0.55f, 0.3f, 0.85f, 1.0f}, {0.85f, 0.35f, 0.7f, 1.0f}, {0.55f, 0.3f, 0.85f, 1.0f}};
  std::copy(&light[0][0], &light[0][0] + 12, &look.light[0][0]);
  const uint32_t colours[] = {rgba(250, 250, 250), rgba(240, 200, 60), rgba(60, 200, 220)};
  // An arc behind the singers' place, where no camera looks through one.
  for (int i = 0; i < 6; ++i) {
    // Six steps over half a turn: pillar 0 stands at (5, -2), pillar 2 at about (1.55, -4.85) and
    // pillar 5 at (-5, -2). The sine is not negative over this range, so the arc bends only
    // towards -z.
    const float angle = 3.1415927f * static_cast<float>(i) / 5.0f;
    look.pillars.push_back({5.0f * std::cos(angle), -2.0f - 3.0f * std::sin(angle), colours[i % 3], 4.0f});
  }
  return writeStageBytes(look);
}

std::string writePropBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("prop", kPropEnd, root);
  // The box is centred in x and z with its base at y = 0, so it stands on the node it is hung
  // from.
  makeGeometry(
      "box", makeBoxAttr(world(igVec3f(-0.3f, 0, -0.3f)), world(igVec3f(0.3f, 0.6f, 0.3f)), rgba(240, 220, 40)), root);
  return writeInfoListBytes({scene});
}

std::string writeOncePropBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("onceProp", kOncePropEnd, root);
  Attrs::igColorAttr* colour = nullptr;
  igAttrSet* fade = makeColouredSet("fade", root, colour);
  makeGeometry("box", makeBoxAttr(world(igVec3f(-0.2f, 0, -0.2f)), world(igVec3f(0.2f, 0.4f, 0.2f)), std::nullopt),
               fade);
  // Only alpha changes, from 1 to 0. The pump clamps, so past kOncePropEnd the colour holds at
  // fully transparent instead of starting again.
  return writeSceneWithPumps(
      scene,
      makeColourPumps("onceProp", colour, {{0, igVec4f(1, 0.2f, 0.2f, 1)}, {kOncePropEnd, igVec4f(1, 0.2f, 0.2f, 0)}}));
}

std::string writeResultStageBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("resultStages", kStageLoopEnd, root);
  // The first stage's floor takes its light from the file's one pump info,
  // which the second stage's selection names too.
  Attrs::igColorAttr* light = nullptr;
  igAttrSet* lit = makeColouredSet("resultLight", root, light);
  makeGeometry("floor", makeBoxAttr(world(igVec3f(-6, -0.2f, -6)), world(igVec3f(6, 0, 6)), std::nullopt), lit);
  // The second stage is a child of the root beside the lit set. Its floor has a fixed colour and
  // lies outside that set, so the pump does not reach it.
  auto* second = makeNode<igGroup>("igGroup", "resultStage1", root);
  makeGeometry("floor", makeBoxAttr(world(igVec3f(-6, -0.2f, -6)), world(igVec3f(6, 0, 6)), rgba(170, 120, 60)),
               second);
  return writeSceneWithPumps(
      scene,
      makeColourPumps("resultStages", light,
                      {{0, stageColour(0)}, {kStageLoopEnd / 2, stageColour(1)}, {kStageLoopEnd, stageColour(2)}}));
}

bool writeSceneFiles(std::initializer_list<DiscSceneMaker> makers, std::vector<DiscSceneFile>& files,
                     std::string& message) {
  // Registering is idempotent: the disc needs no more of its caller than a
  // started core.
  Attrs::igRegisterAttrsClasses();
  igRegisterSgClasses();
  Utils::igRegisterUtilsClasses();
  // Files come out in the order of the makers. After a failure, those already appended stay in
  // `files`.
  for (const DiscSceneMaker& maker : makers) {
    std::string bytes = maker.make();
    if (bytes.empty()) {
      message = std::string("the IGB writer failed for ") + maker.name;
      return false;
    }
    // The name is passed on as a pointer, so it must outlive the list, as string literals do.
    files.push_back({maker.id, maker.name, std::move(bytes)});
  }
  return true;
}

bool writeStageFiles(std::vector<DiscSceneFile>& files, std::string& message) {
  // writeStageBytes has two overloads; the type of DiscSceneMaker::make selects the one without
  // parameters, which builds the default look.
  return writeSceneFiles({{kDiscStageFile, "stage0714.igb", &writeStageBytes},
                          {kDiscPropFile, "prop1331.igb", &writePropBytes},
                          {kDiscOncePropFile, "prop1332.igb", &writeOncePropBytes},
                          {kDiscResultStageFile, "stage1354.igb", &writeResultStageBytes},
                          {kDiscCameraSceneFile, "camera2308.igb", &writeCameraSceneBytes},
                          {kDiscTheaterStageFile, "stage2305.igb", &writeTheaterStageBytes}},
                         files, message);
}

}  // namespace Gap::Sg::discgen
