// Room scripts assembled from their text form, put in a script archive and
// run by the script task against a room that records every call as a line
// ("position 0 1 2 3") and keeps the poses, motions and view it is given.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "game/room/script/CKruVRScript.h"
#include "game/room/script/IVRScriptRoom.h"
#include "game/room/support/CVRScriptSelection.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/roomscript/RoomScriptText.h"

namespace LumisongRoom::test {

// %g keeps six significant digits and drops trailing zeros, so 1.0f gives "1" and 1/30 gives
// "0.0333333". Expected lines in tests must be written in that form. The longest results, such as
// "-1.17549e-38", fit well within the 32 bytes.
inline std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
inline std::string Vec(const VRVector& v) { return Num(v.x) + " " + Num(v.y) + " " + Num(v.z); }

// Calls that act on the room add a line to the log, while the getters, UpdateLoader,
// TakeVisitModule and StoreView stay silent, so a test that counts lines should not expect them.
// The character index goes unchecked into arrays of two, so it must be 0 or 1 wherever a pose or
// motion is read or set.
class FakeRoom final : public IVRScriptRoom {
 public:
  float GetFrameTime() const override { return frameTime; }
  int32_t GetRoomSinger() const override { return singer; }
  // The offset of 1000 keeps a module number from being mistaken for a singer number in the log:
  // singer 3 has module 1003.
  int32_t GetSingerModule(int32_t s) const override { return 1000 + s; }
  CVRScriptSelection& GetSelection() override { return selection; }
  void StartFadeIn(int32_t colour, float seconds) override {
    Log("fade-in " + std::to_string(colour) + " " + Num(seconds));
  }
  void StartFadeOut(int32_t colour, float seconds) override {
    Log("fade-out " + std::to_string(colour) + " " + Num(seconds));
  }
  void AttachLoader() override { Log("attach-loader"); }
  // Answers 1 for as many calls as loadFrames holds, then 0 from there on. With loadFrames at 2
  // the answers are 1, 1, 0.
  int32_t UpdateLoader() override {
    if (loadFrames > 0) {
      --loadFrames;
      return 1;
    }
    return 0;
  }
  void LoadCharacter(int32_t c, int32_t s, int32_t module, int32_t set) override {
    Log("load-character " + std::to_string(c) + " singer " + std::to_string(s) + " module " + std::to_string(module) +
        " set " + std::to_string(set));
    // The countdown is set, not added to, so a second load begun during the first starts the wait
    // again instead of lengthening it.
    loadFrames = loadFramesPerLoad;
  }
  void LoadMotionSet(int32_t c, int32_t s, int32_t listId, int32_t set) override {
    Log("load-motion-set " + std::to_string(c) + " singer " + std::to_string(s) + " list " + std::to_string(listId) +
        " set " + std::to_string(set));
    loadFrames = loadFramesPerLoad;
  }
  // Unlike the character and motion set loads, this one leaves loadFrames alone, so it adds no
  // waiting.
  void LoadEffectGroup(int32_t group) override { Log("load-effect-group " + std::to_string(group)); }
  int32_t GetVisitSlot() const override { return visitSlot; }
  // Hands the prepared module out once. Slot and module go back to 255 and -1, so a second call
  // without a new PrepareVisitModule returns -1.
  int32_t TakeVisitModule() override {
    visitSlot = 255;
    const int32_t module = visitModule;
    visitModule = -1;
    return module;
  }
  // Only `a` decides the module: a = 3 makes TakeVisitModule return 503. The result is there at
  // once, with no loader frames in between.
  void PrepareVisitModule(int32_t c, int32_t kind, int32_t a, int32_t b) override {
    Log("visit " + std::to_string(c) + " " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b));
    visitSlot = c;
    visitModule = 500 + a;
  }
  // Gives back the last values passed to SetPosition and SetRotation, or zeros before the first of
  // them, and reports success for both characters.
  bool GetPose(int32_t c, VRVector& p, VRVector& r) const override {
    p = positions[c];
    r = rotations[c];
    return true;
  }
  void SetPosition(int32_t c, const VRVector& p) override {
    positions[c] = p;
    Log("position " + std::to_string(c) + " " + Vec(p));
  }
  void SetRotation(int32_t c, const VRVector& r) override {
    rotations[c] = r;
    Log("rotation " + std::to_string(c) + " " + Vec(r));
  }
  int32_t GetCurrentMotion(int32_t c) const override { return motions[c]; }
  void PlayMotion(int32_t c, int32_t listId, int32_t motion, float frames) override {
    // List and motion are folded into one number that GetCurrentMotion returns: list 2, motion 5
    // becomes 25. Pairs stay distinct as long as motion is 0 to 9.
    motions[c] = listId * 10 + motion;
    Log("motion " + std::to_string(c) + " " + std::to_string(listId) + " " + std::to_string(motion) + " " +
        Num(frames));
  }
  void ChangeMotion(int32_t c, int32_t index) override {
    // The index is stored as given, without the list folding that PlayMotion does, so both calls
    // write to the same field on different scales.
    motions[c] = index;
    Log("change-motion " + std::to_string(c) + " " + std::to_string(index));
  }
  // std::to_string turns a bool into an int, so flags appear in the log as 1 or 0, not as true or
  // false.
  void SetVisible(int32_t c, bool on) override { Log("visible " + std::to_string(c) + " " + std::to_string(on)); }
  void SetExpression(int32_t c, int32_t p) override {
    Log("expression " + std::to_string(c) + " " + std::to_string(p));
  }
  void SetMouthShape(int32_t c, int32_t s, float t) override {
    Log("mouth " + std::to_string(c) + " " + std::to_string(s) + " " + Num(t));
  }
  void SelectPartShape(int32_t c, int32_t g, int32_t s) override {
    Log("part-shape " + std::to_string(c) + " " + std::to_string(g) + " " + std::to_string(s));
  }
  void SetEyeShape(int32_t c, int32_t s, float t, float v) override {
    Log("eye " + std::to_string(c) + " " + std::to_string(s) + " " + Num(t) + " " + Num(v));
  }
  void Blink(int32_t c, int32_t type, float t) override {
    Log("blink " + std::to_string(c) + " " + std::to_string(type) + " " + Num(t));
  }
  // Only logged: the stored position does not change, so GetPose keeps answering the pose from
  // before the move. TurnCharacter treats the rotation the same way.
  void MoveCharacter(int32_t c, float t, const VRVector& v) override {
    Log("move " + std::to_string(c) + " " + Num(t) + " " + Vec(v));
  }
  void TurnCharacter(int32_t c, float t, const VRVector& v) override {
    Log("turn " + std::to_string(c) + " " + Num(t) + " " + Vec(v));
  }
  void ScaleCharacters() override { Log("scale-characters"); }
  void SetRigEye(const VRVector& v) override {
    // The eye stands for the whole view here. The other rig calls are logged but leave no state,
    // so StoreView and RestoreView carry the eye text and the effects only.
    camera = "eye " + Vec(v);
    Log("rig-eye " + Vec(v));
  }
  void SetRigTarget(const VRVector& v) override { Log("rig-target " + Vec(v)); }
  void SetRigAngles(const VRVector& v) override { Log("rig-angles " + Vec(v)); }
  void SetRigDistance(float d) override { Log("rig-distance " + Num(d)); }
  void MoveRigEye(float t, const VRVector& v) override { Log("rig-eye-move " + Num(t) + " " + Vec(v)); }
  void TurnRig(float t, const VRVector& v) override { Log("rig-turn " + Num(t) + " " + Vec(v)); }
  void MoveRigDistance(float t, float d) override { Log("rig-distance-move " + Num(t) + " " + Num(d)); }
  void MoveControllerTarget(float t, const VRVector& v) override { Log("controller-target " + Num(t) + " " + Vec(v)); }
  void SetFreeCamera(bool on) override { Log("free-camera " + std::to_string(on)); }
  void SetRigMode(int32_t m) override { Log("rig-mode " + std::to_string(m)); }
  void AimRigAtHead(int32_t c, const VRVector& v) override { Log("aim-head " + std::to_string(c) + " " + Vec(v)); }
  void SetHeadFollow(bool on, int32_t c, const VRVector& v) override {
    Log("head-follow " + std::to_string(on) + " " + std::to_string(c) + " " + Vec(v));
  }
  void SetControllerLimit(int32_t record, bool on, float lo, float hi) override {
    Log("limit " + std::to_string(record) + " " + std::to_string(on) + " " + Num(lo) + " " + Num(hi));
  }
  void StartEffect(int32_t id, int32_t c, int32_t kind, const VRVector& v) override {
    // Starting an id that is already running replaces its kind, so the map holds one entry for
    // each id.
    effects[id] = kind;
    Log("effect " + std::to_string(id) + " " + std::to_string(c) + " " + std::to_string(kind) + " " + Vec(v));
  }
  void StopEffect(int32_t id) override {
    // Erasing an id that is not running does nothing to the map, but the stop is still logged.
    effects.erase(id);
    Log("effect-stop " + std::to_string(id));
  }
  void AimEffect(int32_t id, const VRVector& v) override { Log("effect-axis " + std::to_string(id) + " " + Vec(v)); }
  void PlaceFurniture(int32_t m, const VRVector& v) override { Log("furniture " + std::to_string(m) + " " + Vec(v)); }
  void TurnFurniture(int32_t m, const VRVector& v) override {
    Log("furniture-turn " + std::to_string(m) + " " + Vec(v));
  }
  void LoadHandItem(int32_t slot, int32_t model, int32_t mode, bool a, bool b) override {
    Log("item-load " + std::to_string(slot) + " " + std::to_string(model) + " " + std::to_string(mode) + " " +
        std::to_string(a) + " " + std::to_string(b));
  }
  void ShowHandItem(int32_t slot, bool show) override {
    Log("item-show " + std::to_string(slot) + " " + std::to_string(show));
  }
  void PlaceHandItem(int32_t slot, const VRVector& v) override {
    Log("item-place " + std::to_string(slot) + " " + Vec(v));
  }
  void TurnHandItem(int32_t slot, const VRVector& v) override {
    Log("item-turn " + std::to_string(slot) + " " + Vec(v));
  }
  void PutHandItem(int32_t c, int32_t hand, int32_t slot) override {
    Log("hand-put " + std::to_string(c) + " " + std::to_string(hand) + " " + std::to_string(slot));
  }
  void TakeHandItem(int32_t c, int32_t hand) override {
    Log("hand-take " + std::to_string(c) + " " + std::to_string(hand));
  }
  void LoadSound(int32_t s) override { Log("sound-load " + std::to_string(s)); }
  void PlaySound(int32_t s) override { Log("sound-play " + std::to_string(s)); }
  void ResetAfterScript() override { Log("reset-after-script"); }
  bool IsKeepRoomState() const override { return keep; }
  // Returned by reference into the room, so what one script writes here is still there for the
  // next script that Start creates.
  tagVRScriptKept& GetKeptScript() override { return kept; }
  // Copies the view without logging it; poses and motions are not part of the copy. A later
  // StoreView overwrites the earlier one.
  void StoreView() override {
    keptCamera = camera;
    keptEffects = effects;
  }
  // The copies are kept, so restoring twice gives the same view. Without a StoreView before it,
  // this leaves an empty camera text and no effects.
  void RestoreView() override {
    camera = keptCamera;
    effects = keptEffects;
    Log("restore-view");
  }

  void Log(const std::string& line) { log.push_back(line); }
  // The lines logged since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> lines;
    // Swapping with an empty vector hands the lines over and clears the log in one step, so the
    // next Take starts from nothing.
    lines.swap(log);
    return lines;
  }

  float frameTime = 1.0f / 30.0f;
  int32_t singer = 0;
  int32_t loadFrames = 0;
  // A test sets this before a load to make UpdateLoader answer 1 for that many calls. At 0 loads
  // are finished at once.
  int32_t loadFramesPerLoad = 0;
  // 255 and -1 mean that no visit is waiting; TakeVisitModule returns to this same pair.
  int32_t visitSlot = 255;
  int32_t visitModule = -1;
  VRVector positions[2] = {};
  VRVector rotations[2] = {};
  int32_t motions[2] = {};
  std::string camera, keptCamera;
  std::map<int32_t, int32_t> effects, keptEffects;
  bool keep = false;
  tagVRScriptKept kept = {};
  CVRScriptSelection selection;
  std::vector<std::string> log;
};

// A test puts its scripts first, then starts one, runs its Init and steps it with Frame. The room
// belongs to the test, not to the script, so its state carries over when a second script is
// started within one test.
class VRScriptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }

  // Assembles the scripts and puts them in the script archive under their
  // ids; then the file loader starts.
  void PutScripts(const std::map<int32_t, std::string>& scripts) {
    ::discgen::KruArchiveWriter writer;
    for (const auto& [id, text] : scripts) {
      std::string bytes, message;
      // A failed ASSERT leaves only this helper, not the test that called it. The assembler's
      // message is printed with the failure.
      ASSERT_TRUE(koru2::roomscript::AssembleRoomScript(text, std::to_string(id), bytes, message)) << message;
      // Archive ids are 16 bits wide, so script ids must lie in 0 to 65535 to keep their value.
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(id), "room" + std::to_string(id) + ".bin", bytes));
    }
    // The archive has to be on the devices before the file loader's Init below.
    files_test::putDiscArchives(devices, writer.bytes());
    ASSERT_EQ(File::CKruFile::GetInstance()->Init(), 1);
  }

  // A new script task for file `id`.
  CKruVRScript& Start(int32_t id) {
    // The new script is built before the assignment destroys the old one, so for a moment both
    // exist and point at the same room. References returned by an earlier Start are dead
    // afterwards.
    script = std::make_unique<CKruVRScript>(id, &room);
    return *script;
  }

  // Init once a frame, the file loader pumped, until it answers 1: the
  // frames it took.
  int32_t InitScript() {
    // Counting starts at 1, so an Init that is done on its first call gives 1. The loader is
    // pumped only after an Init that has not finished, and the loop gives up after 199 calls.
    for (int32_t frame = 1; frame < 200; ++frame) {
      if (script->Init() == 1) return frame;
      File::CKruFile::GetInstance()->Update();
    }
    // A fatal ASSERT can't be used in a function that returns a value, so this records the failure
    // and the caller goes on with -1.
    ADD_FAILURE() << "Init did not finish";
    return -1;
  }

  // Runs one script to its Init with `text` as file 216.
  void InitWith(const std::string& text) {
    PutScripts({{216, text}});
    Start(216);
    InitScript();
    // Drops the lines logged during Init, so the test's first Take shows only what its own frames
    // did. A test that wants Init's lines calls the steps itself.
    room.Take();
  }

  // Table cases: script n is file 300 + n; StartCase runs its Init.
  void PutCases(const std::vector<std::string>& texts) {
    std::map<int32_t, std::string> scripts;
    // The position in the list gives the file id: the third text, n = 2, becomes file 302.
    for (size_t n = 0; n < texts.size(); ++n) scripts[kFirstCase + static_cast<int32_t>(n)] = texts[n];
    PutScripts(scripts);
  }
  // The log is emptied but the room is not reset: poses, motions, effects and the kept script from
  // the case before are still in place.
  void StartCase(size_t n) {
    Start(kFirstCase + static_cast<int32_t>(n));
    InitScript();
    room.Take();
  }
  static constexpr int32_t kFirstCase = 300;

  // The script goes first, so a file request it makes is already waiting when the loader is
  // updated in the same frame.
  void Frame() {
    script->Update();
    File::CKruFile::GetInstance()->Update();
  }

  io_test::DeviceSandbox devices;
  FakeRoom room;
  // Declared after the room so that it is destroyed before it: the script holds a pointer to the
  // room.
  std::unique_ptr<CKruVRScript> script;
};

}  // namespace LumisongRoom::test
