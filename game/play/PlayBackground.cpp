// The session's background colour: the theater's choice as a viewing
// session starts, and the shared apply step.
#include "game/play/PlayBackground.h"

#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igVec4f.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/MainWindow.h"
#include "game/play/CPlayHud.h"
#include "game/stage/CKruPvChara.h"

namespace play {

void SetPlayBackground(const BackgroundChoice* choice) {
  CGameData& data = GetGameData();
  data.colour[0] = choice ? choice->rgb[0] : 0.0f;
  data.colour[1] = choice ? choice->rgb[1] : 0.0f;
  data.colour[2] = choice ? choice->rgb[2] : 0.0f;
  data.colour[3] = 1.0f;
  data.SetColoredBackground(choice != nullptr);
}

void ApplyPlayBackground() {
  CGameData& data = GetGameData();
  // Without a visual context the clear colour is skipped, but the shadow step below still runs.
  if (Gap::Gfx::igVisualContext* context = GetVisualContext()) {
    context->setClearColor(Gap::Math::igVec4f(data.colour[0], data.colour[1], data.colour[2], data.colour[3]));
  }
  // With the flag clear the shadow is left as it is, not switched back on.
  if (data.GetColoredBackground()) stage::GetPvCharacter().SetShadowVisible(false);
}

// Black with the flag clear is set first, so another play type, L not held or no complete pair all
// end on black. The result is applied in every case.
void SelectTheaterBackground() {
  CGameData& data = GetGameData();
  SetPlayBackground(nullptr);
  const int32_t playType = data.GetPlayType();
  if (playType == kPlayTheaterList || playType == kPlayTheaterSingle) {
    // A direction together with its face button; L must be held.
    static constexpr struct {
      int32_t face;
      BackgroundChoice choice;
    } kPairs[] = {
        {kPadTriangle, {kPadUp, {0.0f, 0.0f, 1.0f}}},
        {kPadSquare, {kPadLeft, {0.6f, 1.0f, 0.0f}}},
        {kPadCross, {kPadDown, {1.0f, 0.2f, 0.0f}}},
        {kPadCircle, {kPadRight, {1.0f, 1.0f, 0.0f}}},
    };
    const CPadState& pad = *GetPadState();
    if (pad.IsHeld(kPadL)) {
      for (const auto& pair : kPairs) {
        if (pad.IsHeld(pair.choice.button) && pad.IsHeld(pair.face)) {
          // The first match in table order wins: with up, triangle, left and square all held, the
          // triangle row gives blue and the square row is not looked at.
          SetPlayBackground(&pair.choice);
          break;
        }
      }
    }
  }
  ApplyPlayBackground();
}

}  // namespace play
