/*
 * Sets up and takes down what a new-game save scene has on screen: a full-screen picture, window 0
 * with its text lines, the notice banner and the opening fade. A scene polls LoadScenePicture
 * until it answers true, then StartScenePicture fades in. Lines are padded into the caller's
 * buffer before CreateSceneWindow lists them. No state is kept here: it lives in the sprite
 * manager, the UI context and the caller's lines.
 */
#include "game/hub/scenes/SystemDataSceneCommon.h"

#include <algorithm>
#include <cstdio>

#include "game/app/ClearColor.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

// The sprite group whose sprite 0 stands in for the picture.
constexpr int32_t kOverlayGroup = 13;
constexpr float kPictureDepth = 30.0f;
constexpr int32_t kPictureAnchor = 1;

}  // namespace

bool LoadScenePicture(int32_t slot, int32_t setNumber) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (!sprites.LoadSpriteSet(kScenePictureGroup, slot, setNumber)) return false;
  // A slot still free once the load reports done means failure. Answering true anyway ends the
  // caller's polling, so the scene runs on instead of waiting for ever.
  if (sprites.GetSetSlot(kScenePictureGroup, slot) == ui::kFreeSetSlot) {
    std::fprintf(stderr, "new game: sprite set %d cannot be loaded; the scene runs without its picture\n",
                 static_cast<int>(setNumber));
    return true;
  }
  if (sprites.GetSpriteIndex(kOverlayGroup, 0) < 0) {
    sprites.CreateSprite(kScenePictureGroup, slot, kScenePicture, 0, kPictureAnchor, 0.0f, 0.0f, kPictureDepth);
  }
  return true;
}

void FreeScenePicture(int32_t slot) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The sprite draws from the set, so it goes before the set is freed.
  sprites.DeleteSprite(kScenePictureGroup, kScenePicture);
  sprites.FreeSpriteSet(kScenePictureGroup, slot);
}

void ShowScenePicture(bool visible) {
  ui::GetSpriteManager().SetVisible(kScenePictureGroup, kScenePicture, visible ? 1 : 0);
}

void PadSceneLine(char (&line)[kSceneLineBytes], const char* text) {
  // A 3-byte text gets 61 spaces. snprintf counts bytes, not characters, so the cut that follows
  // is needed for a longer text.
  std::snprintf(line, kSceneLineBytes, "%-64s", text);
  ui::CutGameText(line, kSceneLineBytes - 1);
}

int32_t FillSceneLines(SceneLines& lines, const char* const* texts, int32_t count) {
  const int32_t written = std::clamp(count, 0, kSceneLineCount);
  for (int32_t line = 0; line < written; ++line) {
    PadSceneLine(lines[line], texts[line] != nullptr ? texts[line] : "");
  }
  return written;
}

void CreateSceneWindow(int32_t type, float columns, const SceneLines& lines, int32_t count, int32_t hints) {
  using ui::CUiContext;
  // A count of 0 still makes a one-row window, with no items; a count of 12 gives 9 rows and 9
  // items.
  const int32_t rows = std::clamp(count, 1, kSceneLineCount);
  CUiContext::CreateSizedWindow(kSceneWindow, 1, type, 0, -1.0f, -1.0f, columns, static_cast<float>(rows));
  if (hints >= 0) CUiContext::SetWindowButtonHints(kSceneWindow, hints);
  ui::CUiListMenu* list = CUiContext::GetWindowList(kSceneWindow, 0);
  if (list == nullptr) return;
  for (int32_t line = 0; line < count && line < kSceneLineCount; ++line) list->AddItem(lines[line], 0);
}

void SetSceneNotices(const int32_t* messages, int32_t count) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  if (count <= 0) return;
  banner.Start(0);
  for (int32_t i = 0; i < count; ++i) banner.Add(messages[i]);
  banner.SlideIn();
}

bool IsSceneWindowAnimating() { return ui::CUiContext::IsWindowAnimating(kSceneWindow); }

bool IsSceneFading() { return ui::GetSpriteManager().IsFading() != 0; }

void StartScenePicture(int32_t fadeLevel) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The screen is first covered at alpha 255, then the same grey runs to alpha 0, so the picture
  // appears from under a plain colour.
  sprites.SetFadeColor(fadeLevel, fadeLevel, fadeLevel, 255);
  sprites.StartFade(fadeLevel, fadeLevel, fadeLevel, 0, kSceneFadeSeconds);
  SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  ScreenPrintSetScale(1.0f, 1.0f);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ShowScenePicture(true);
}

void CloseScene(int32_t pictureSlot) {
  // The window points into the caller's lines, so this must run while they still exist.
  ui::CUiContext::DeleteWindow(kSceneWindow);
  FreeScenePicture(pictureSlot);
}

}  // namespace hub
