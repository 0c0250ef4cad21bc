#include "tools/viewer/ViewerTimeline.h"

#include <cstdio>
#include <cstring>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igTransform.h"
#include "game/app/AppClock.h"
#include "game/app/CObjectPool.h"
#include "game/app/GameTextConversion.h"
#include "game/app/main/StartupPicture.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/system/MessageDialog.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "platform/display/display.h"
#include "platform/utility/msg_dialog.h"
#include "tools/viewer/ViewerLoads.h"

namespace viewer {
namespace {

// Content ids of data/contents.tsv.
constexpr int32_t kPictureStageFile = 937;
constexpr int32_t kStageFile = 714;
constexpr int32_t kLoopingPropFile = 1331;
constexpr int32_t kOncePropFile = 1332;
constexpr int32_t kCameraSceneFile = 2308;

constexpr int32_t kPictureSlot = 0;
constexpr int32_t kStageSlot = 1;
constexpr int32_t kLoopingProp = 0;
constexpr int32_t kOnceProp = 1;
constexpr int32_t kCameraSlot = 0;
constexpr const char* kCameraName = "camera_01Shape";

// Frames that change what is shown; the captured ones are in the header.
constexpr int32_t kShowPicture = 0;
constexpr int32_t kShowStage = 20;
constexpr int32_t kShowEffects = 30;
constexpr int32_t kShowText = 45;
constexpr int32_t kDimOn = 60;
constexpr int32_t kDimOff = 70;
constexpr int32_t kFadeOut = 75;
constexpr int32_t kFadeBack = 100;
constexpr int32_t kDialogStart = 105;
// The fade to black lasts about twice the frames to kFadeFrame.
constexpr float kFadeSeconds = 0.33f;
// Updates the headless dialog stays before it answers "yes".
constexpr int kDialogUpdates = 20;

// Four fixed effect groups of five copies, on a grid in front of the stage
// (game units, as the disc's world).
constexpr int32_t kEffectGroups = 4;
constexpr float kEffectLeft = -48.0f;
constexpr float kEffectStepX = 24.0f;
constexpr float kEffectBottom = -4.0f;
constexpr float kEffectStepY = 14.0f;
constexpr float kEffectDepth = -120.0f;
// The ONCE prop stands beside the looping one, which stays at the origin.
constexpr float kOncePropX = 6.0f;

// data/viewer/lines.txt: the large line, the small line, the double-byte
// line, each ending with a line feed.
constexpr unsigned char kLinesUtf8[] = {
#include "ViewerLines.inc"
    0};
constexpr int32_t kLineCount = 3;
// A kanji of JIS X 0208 that no data/ text holds, so the glyph list lacks it
// and it shows as the substitute (U+9B31).
constexpr const char* kUnknownLine = "unknown \xE9\xAC\xB1 char";

struct State {
  int32_t load = 0;
  int32_t frame = 0;
  bool dialogOpen = false;
  stage::CStageManager stages;
  stage::CPropManager props;
  // The viewer's world (see MakeWorld) and the ONCE prop's place in it.
  Gap::Core::igSmartPointer<Gap::Sg::igTransform> world;
  Gap::Core::igSmartPointer<Gap::Sg::igTransform> onceParent;
  char lines[kLineCount + 1][kScreenPrintTextSize] = {};
};

State& GetState() {
  static State state;
  return state;
}

// In order, one poll a frame; the pool's and the managers' staged loads
// wait for each other, so one runs at a time.
const LoadStep kLoads[] = {
    {"the fixed effect groups",
     [] {
       if (GetObjectPool().LoadFixedGroups() != 1) return Poll::kBusy;
       return Finished(GetObjectPool().GetCount(kPoolFirstFixedGroup) > 0);
     }},
    {"the picture stage",
     [] {
       State& s = GetState();
       if (s.stages.Load(kPictureStageFile, kPictureSlot) == -1) return Poll::kBusy;
       return Finished(s.stages.IsPicture(kPictureSlot));
     }},
    {"the 3D stage",
     [] {
       State& s = GetState();
       if (s.stages.Load(kStageFile, kStageSlot) == -1) return Poll::kBusy;
       return Finished(s.stages.IsUsed(kStageSlot));
     }},
    {"the looping prop",
     [] {
       State& s = GetState();
       if (s.props.Load(kLoopingPropFile, kLoopingProp, stage::kPlayLoop, false, false) == -1) return Poll::kBusy;
       return Finished(s.props.GetNode(kLoopingProp) != nullptr);
     }},
    {"the ONCE prop",
     [] {
       State& s = GetState();
       if (s.props.Load(kOncePropFile, kOnceProp, stage::kPlayOnce, false, false) == -1) return Poll::kBusy;
       return Finished(s.props.GetNode(kOnceProp) != nullptr);
     }},
    {"the camera scene",
     [] {
       if (!stage::GetSceneCamera().LoadScene(kCameraSlot, kCameraSceneFile)) return Poll::kBusy;
       return Finished(stage::GetSceneCamera().GetScene(kCameraSlot) != nullptr);
     }},
};

// The text lines in game text: the file's lines, then the unknown one.
void ConvertLines(State& s) {
  const char* at = reinterpret_cast<const char*>(kLinesUtf8);
  for (int32_t line = 0; line < kLineCount && *at; ++line) {
    const char* end = std::strchr(at, '\n');
    const size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
    char utf8[kScreenPrintTextSize * 2] = {};
    std::memcpy(utf8, at, length < sizeof utf8 - 1 ? length : sizeof utf8 - 1);
    ui::Utf8ToGameText(s.lines[line], kScreenPrintTextSize - 1, utf8);
    at = end ? end + 1 : at + length;
  }
  ui::Utf8ToGameText(s.lines[kLineCount], kScreenPrintTextSize - 1, kUnknownLine);
}

void Enter(State& s) {
  // As the boot leaves its loading phase: the start-up picture goes, the
  // application clock runs.
  RemoveStartupPicture();
  ResumeAppClock();
  GetObjectPool().Init(&stage::GetRenderLayers());
  GetObjectPool().ResetLoadState();
  s.stages.Init();
  s.props.Init(&stage::GetRenderLayers());
  stage::GetSceneCamera().ResetLoadStep();
  ConvertLines(s);
}

// The world the stage, props and effects hang under (the stage manager
// resets its stage's own transform, so the stage hangs under this one
// instead); the camera scene's camera looks at the stage from in front.
void MakeWorld(State& s) {
  s.world = Gap::Sg::igTransform::instantiateFromPool(nullptr);
  s.world->release();
  stage::GetRenderLayers().AttachNode(s.world, 0);
  s.onceParent = Gap::Sg::igTransform::instantiateFromPool(nullptr);
  s.onceParent->release();
  Gap::Math::igMatrix44f::makeTranslation(s.onceParent->_m, Gap::Math::igVec3f(kOncePropX, 0.0f, 0.0f));
  s.world->appendChild(s.onceParent);
}

void ShowStage(State& s, int64_t now) {
  MakeWorld(s);
  s.stages.Select(kStageSlot, now);
  if (const stage::CStageManager::NodeRef node = s.stages.GetCurrentNode()) {
    stage::GetRenderLayers().DetachNode(node, 0);
    s.world->appendChild(node);
  }
  s.props.SetStartTime(-1, now);
  s.props.AttachToNode(kLoopingProp, s.world);
  s.props.AttachToNode(kOnceProp, s.onceParent);
  Gap::Math::igMatrix44f projection;
  Gap::Core::igStringRef name;
  name.adopt(Gap::Core::igInternShared(kCameraName));
  if (stage::GetSceneCamera().BindAnimation(nullptr, kCameraSlot, name, projection, now))
    stage::GetRenderLayers().SetProjection(projection);
  else
    std::fprintf(stderr, "stage_viewer: the camera scene has no %s\n", kCameraName);
}

void ShowEffects(const State& s, int64_t now) {
  for (int32_t group = 0; group < kEffectGroups; ++group) {
    for (int32_t copy = 0; copy < kPoolGroupCopies; ++copy) {
      const int32_t handle = GetObjectPool().Show(kPoolFirstFixedGroup + group, now, kPoolKeepLayer, s.world);
      GetObjectPool().SetModelPosition(handle, kEffectLeft + kEffectStepX * static_cast<float>(copy),
                                       kEffectBottom + kEffectStepY * static_cast<float>(group), kEffectDepth);
    }
  }
}

void PrintLines(const State& s) {
  const int32_t sizes[] = {0, 1, 0, 1};
  // The queue's colour falls back to its default after every draw, and the
  // default is transparent until set.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  for (int32_t line = 0; line <= kLineCount; ++line) {
    ScreenPrintSetFontSize(sizes[line]);
    ScreenPrintf(16, 16 + 24 * line, "%s", s.lines[line]);
  }
  ScreenPrintSetFontSize(0);
}

void Name(const char* name, int32_t frame) {
  std::printf("%s frame %d blank %u\n", name, frame, static_cast<unsigned>(sceDisplayGetVcount()));
}

void Play(State& s, int64_t now) {
  const int32_t frame = s.frame;
  switch (frame) {
    case kShowPicture:
      s.stages.Select(kPictureSlot, now);
      break;
    case kShowStage:
      ShowStage(s, now);
      break;
    case kShowEffects:
      ShowEffects(s, now);
      break;
    case kDimOn:
      ui::CUiContext::SetDimmed(1);
      break;
    case kDimOff:
      ui::CUiContext::SetDimmed(0);
      break;
    case kFadeOut:
      ui::GetSpriteManager().StartFade(0, 0, 0, 255, kFadeSeconds);
      break;
    case kFadeBack:
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
      break;
    case kDialogStart:
      platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, kDialogUpdates);
      s.dialogOpen = true;
      break;
    default:
      break;
  }
  if (s.dialogOpen && ShowMessageDialog(kMessageEditUnavailable) == 1) s.dialogOpen = false;
  if (frame >= kShowText && frame <= kLastFrame) PrintLines(s);
  UpdateStageClocks(now);
  const struct {
    int32_t frame;
    const char* name;
  } kNamed[] = {{kPictureFrame, "picture_stage"},
                {kStageFrame, "stage_props_effects"},
                {kTextFrame, "text"},
                {kDimFrame, "dim_overlay"},
                {kFadeFrame, "fade"},
                {kDialogFrame, "message_dialog"}};
  for (const auto& named : kNamed)
    if (named.frame == frame) Name(named.name, frame);
  ++s.frame;
}

}  // namespace

int32_t GetTimelineFrame() { return GetState().frame; }

void UpdateStageClocks(int64_t now) {
  State& s = GetState();
  s.stages.Update(now);
  s.props.Update(now);
}

void ViewerMode(ModeRecord* record) {
  State& s = GetState();
  switch (record->phase) {
    case kModeEnter:
      Enter(s);
      record->phase = kModeRun;
      break;
    case kModeRun:
      if (PollLoads(kLoads, s.load)) Play(s, static_cast<int64_t>(record->absoluteTime));
      break;
    default:
      record->active = 0;
      break;
  }
}

}  // namespace viewer
