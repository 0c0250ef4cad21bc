// The per-note pop-ups of the play HUD: the grade word, the combo number and
// the score pop-ups, and the per-frame run of the pop-ups and the banner.
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CPlayHud.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// Runs the grade word and the combo number as small timed state machines, and places the score
// digits as sprites that rise and vanish. ShowGradeAt and ShowCombo only store a value and an
// anchor and reset the state; the drawing happens in the next UpdateGrade or RunComboPopup. Score
// digits are drawn at once by PlaceScorePopup and are cleared by UpdateBanners when their move
// ends. Sprites out of use are hidden and parked off screen.
constexpr int32_t kG = CPlayHud::kHudGroup;
// Where a pop-up sprite waits while unused.
constexpr float kParkX = -10.0f;
constexpr float kParkY = -20.0f;
constexpr int32_t kPopupDigits = 5;

// The number of digits from the highest non-zero one among the lowest
// `most`; 0 for a value whose lowest `most` digits are all 0.
int32_t SignificantDigits(int32_t value, int32_t most) {
  // Digit places count from 1, the units. For 305 and most 5, places 5 and 4 hold 0 and place 3
  // holds 3, so the result is 3; the inner zero is not examined.
  int32_t n = most;
  while (n > 0 && CPlayHud::DecimalDigit(value, n) == 0) --n;
  return n;
}

}  // namespace

Gap::Math::igVec2f CPlayHud::NoteScreenPoint(const Gap::Math::igVec3f& position) {
  return ui::CSpriteManager::WorldToScreen(stage::GetSceneCamera().GetOverlayViewMatrix(),
                                           stage::GetRenderLayers().GetLayerProjection(0), position);
}

void CPlayHud::ShowGrade(int32_t grade, const Gap::Math::igVec3f& position) {
  const Gap::Math::igVec2f screen = NoteScreenPoint(position);
  ShowGradeAt(grade, screen.x, screen.y);
}

// A call during a running pop-up starts it over, since state 1 is the first step whatever the
// state was before.
void CPlayHud::ShowGradeAt(int32_t grade, float screenX, float screenY) {
  grade_ = grade;
  gradeState_ = 1;
  // Near the right edge the word goes further left, so that it stays on screen.
  gradeAnchorX_ = screenX >= 440.0f ? screenX - 64.0f : screenX - 32.0f;
  gradeAnchorY_ = screenY - 40.0f;
}

// States go 1, 2, 3, 4 and back to 0, which is idle: place the word, wait 0.025 s, hold 0.4 s,
// fade for 0.2 s, then park. The times are counted down in frameTime, so each change falls on the
// first call at or past its time.
void CPlayHud::UpdateGrade(float frameTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (gradeState_) {
    case 1: {
      sprites.SetVisible(kG, 40, 0);
      // A fade left over from the previous word would go on changing the alpha set below.
      sprites.StopColorTween(kG, 40);
      sprites.SetColor(kG, 40, 255, 255, 255, 255);
      sprites.SetFrame(kG, 40, 0, 31 + grade_);
      // Grades 3 and 4 get their own horizontal shift, 8 pixels left and 8 right; the others move
      // 4 left.
      const float shift = grade_ == 3 ? -8.0f : grade_ == 4 ? 8.0f : -4.0f;
      sprites.SetPosition(kG, 40, gradeAnchorX_ + shift, gradeAnchorY_ + 12.0f);
      sprites.SetVisible(kG, 40, 1);
      gradeTimer_ = 0.025f;
      gradeState_ = 2;
      break;
    }
    case 2:
      gradeTimer_ -= frameTime;
      if (gradeTimer_ <= 0.0f) {
        sprites.SetScale(kG, 40, 1.0f);
        gradeTimer_ = 0.4f;
        gradeState_ = 3;
      }
      break;
    case 3:
      gradeTimer_ -= frameTime;
      if (gradeTimer_ <= 0.0f) {
        // A word hidden in the meantime, as by HidePopups, is not faded.
        if (sprites.IsVisible(kG, 40)) sprites.StartColorTween(kG, 40, 255, 255, 255, 128, 0.2f);
        gradeTimer_ = 0.2f;
        gradeState_ = 4;
      }
      break;
    case 4:
      gradeTimer_ -= frameTime;
      if (gradeTimer_ <= 0.0f) {
        sprites.StartMoveTween(kG, 40, 0.0f, kParkX, kParkY);
        sprites.SetVisible(kG, 40, 0);
        gradeState_ = 0;
      }
      break;
    default:
      break;
  }
}

// State 0 is the starting step here, unlike gradeState_, where 0 is idle; the idle combo state is
// kComboIdle.
void CPlayHud::ShowCombo(int32_t combo, const Gap::Math::igVec2f& screenPosition) {
  comboValue_ = combo;
  comboState_ = 0;
  comboTimer_ = 0.0f;
  comboAnchorX_ = screenPosition.x >= 440.0f ? screenPosition.x + 12.0f : screenPosition.x + 44.0f;
  comboAnchorY_ = screenPosition.y - 32.0f;
}

// Takes the same steps as UpdateGrade, on the four digit sprites 70 (units) to 73 (thousands).
// State 0 draws and falls to state 1 at once; its timer starts running down on the following call.
void CPlayHud::RunComboPopup(float frameTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (comboState_) {
    case 0: {
      for (int32_t id = 70; id <= 73; ++id) {
        sprites.SetVisible(kG, id, 0);
        sprites.StopColorTween(kG, id);
      }
      int32_t digits[4];
      for (int32_t n = 0; n < 4; ++n) digits[n] = DecimalDigit(comboValue_, n + 1);
      // One less than the number of digits shown, at most 3; each extra digit moves the whole
      // number 6 pixels right. For 123 the shift is 12, so the units, tens and hundreds land 4, 12
      // and 20 pixels left of the anchor.
      const int32_t count = comboValue_ < 10 ? 0 : comboValue_ < 100 ? 1 : comboValue_ < 1000 ? 2 : 3;
      const float shift = 6.0f * static_cast<float>(count);
      // Digit n shows when it or a higher one of the four is non-zero; the
      // units always show.
      for (int32_t n = 0; n < 4; ++n) {
        bool shown = n == 0;
        // For 105 the tens digit is 0, but the hundreds digit is not, so the tens are shown; the
        // thousands are hidden.
        for (int32_t m = n; m < 4 && !shown; ++m) shown = digits[m] != 0;
        const int32_t id = 70 + n;
        if (!shown) {
          sprites.SetVisible(kG, id, 0);
          continue;
        }
        sprites.SetFrame(kG, id, 1, digits[n]);
        sprites.SetPosition(kG, id, comboAnchorX_ - 16.0f - 8.0f * static_cast<float>(n) + shift,
                            comboAnchorY_ + 13.5f);
        sprites.SetScale(kG, id, 1.0f);
        sprites.SetColor(kG, id, 255, 255, 255, 255);
        sprites.SetVisible(kG, id, 1);
      }
      comboTimer_ = 0.025f;
      comboState_ = 1;
      break;
    }
    case 1:
      comboTimer_ -= frameTime;
      if (comboTimer_ <= 0.0f) {
        comboTimer_ = 0.4f;
        comboState_ = 2;
      }
      break;
    case 2:
      comboTimer_ -= frameTime;
      if (comboTimer_ <= 0.0f) {
        for (int32_t id = 70; id <= 73; ++id) {
          if (sprites.IsVisible(kG, id)) sprites.StartColorTween(kG, id, 255, 255, 255, 128, 0.2f);
        }
        comboTimer_ = 0.2f;
        comboState_ = 3;
      }
      break;
    case 3:
      comboTimer_ -= frameTime;
      if (comboTimer_ <= 0.0f) {
        // Hidden before the move, so that the digits are not seen jumping to the parking place.
        for (int32_t id = 70; id <= 73; ++id) {
          sprites.SetVisible(kG, id, 0);
          sprites.StartMoveTween(kG, id, 0.0f, kParkX, kParkY);
        }
        comboTimer_ = 0.0f;
        comboState_ = kComboIdle;
      }
      break;
    default:
      break;
  }
}

void CPlayHud::ShowScorePopup(int32_t points, float x, float y) { PlaceScorePopup(points, true, x, y); }

void CPlayHud::ShowHoldPopup(int32_t points, bool rise, float x, float y) { PlaceScorePopup(points, rise, x, y); }

// Draws into sprites 57 upward, units first. Without rise no move is started here, so the number
// lasts only until an UpdateBanners call finds sprite 57 at rest; to keep it up, it must be placed
// again.
void CPlayHud::PlaceScorePopup(int32_t points, bool rise, float x, float y) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // A shorter number would otherwise leave digits of a longer one on screen.
  for (int32_t id = 57; id <= 61; ++id) sprites.SetVisible(kG, id, 0);
  const int32_t n = SignificantDigits(points, kPopupDigits);
  const float y0 = y - 25.5f;
  // Centred on x: the units are rightmost, the plus sign leftmost.
  float x0 = x + 10.0f * (0.5f * static_cast<float>(n + 1) - 0.5f);
  // Digits 1 to n, then the plus sign in the next sprite.
  for (int32_t k = 1; k <= n + 1; ++k) {
    const int32_t id = 56 + k;
    // Frames 30 to 39 are the digits and 40 is the plus sign. For 300, n is 3 and the sprites
    // stand at x + 15, x + 5, x - 5 and, for the plus sign, x - 15.
    sprites.SetFrame(kG, id, 1, k <= n ? 30 + DecimalDigit(points, k) : 40);
    sprites.SetColor(kG, id, 255, 255, 255, 255);
    sprites.SetVisible(kG, id, 1);
    sprites.SetPosition(kG, id, x0, y0);
    if (rise) sprites.StartMoveTween(kG, id, 1.0f, x0, y0 - 30.0f);
    x0 -= 10.0f;
  }
}

void CPlayHud::HidePopups() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id : {70, 71, 72, 73, 40, 57, 58, 59, 60, 61}) sprites.SetVisible(kG, id, 0);
}

void CPlayHud::ShowPopups() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id : {70, 71, 72, 73, 40, 57, 58, 59, 60, 61}) sprites.SetVisible(kG, id, 1);
}

void CPlayHud::ParkPopups() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id : {70, 71, 72, 73, 40, 57, 58, 59, 60, 61}) sprites.SetPosition(kG, id, kParkX, kParkY);
}

// Runs only while live_ is set, which SetShown does when the HUD comes in and undoes when it goes
// out. UpdateGrade is not called from here and needs its own call each frame.
void CPlayHud::UpdateBanners(float frameTime) {
  if (!live_) return;
  RunComboPopup(frameTime);
  if (bannerActive_) RunBanner(frameTime);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The units sprite 57 stands for the whole number: its digits start their moves together with
  // the same duration of one second.
  if (!sprites.IsMoveTweening(kG, 57)) {
    for (int32_t id = 57; id <= 61; ++id) {
      sprites.SetVisible(kG, id, 0);
      sprites.SetPosition(kG, id, kParkX, kParkY);
    }
  }
}

}  // namespace play
