// The face of a music-video singer: six morph parts of its models whose
// weights the game sets itself (no morph sequence plays them), and on them
// the expression presets, mouth and eye shapes with timed cross-fades, hand
// shapes, scripted eyelid movements and automatic blinking.
//
// The singer embeds one as its face state; its face operations forward
// here and its per-frame update calls Update. Every operation does nothing
// when the part it drives is not bound. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igMorphInstance2.h"

namespace Gap::Sg {
class igNode;
}  // namespace Gap::Sg
namespace ui {
class IRandomSource;
}  // namespace ui

namespace stage {

class CSingerFace {
 public:
  // The six parts, by the names the singer binds them under.
  enum Part : int32_t {
    kLeftHand = 0,   // "LhandShape", 8 targets
    kRightHand = 1,  // "RhandShape", 8 targets
    kFace = 2,       // "faceShape": 0..7 expressions, 8..15 mouth shapes, 16 eyelids closed
    kLeftEye = 3,    // "LeyeShape", 4 targets
    kRightEye = 4,   // "ReyeShape", 4 targets (always given the left eye's weights)
    kBrows = 5,      // "mayuShape", 6 targets
    kPartCount = 6,
  };
  static constexpr int32_t kExpressionCount = 21;  // presets 0..20
  static constexpr int32_t kNoExpression = 21;
  static constexpr int32_t kShapeCount = 8;  // mouth, eye and hand shapes 0..7
  static constexpr int32_t kNoShape = 8;
  static constexpr int32_t kExpressionTargets = 8;  // face targets 0..7
  static constexpr int32_t kMouthTarget = 8;        // face targets 8..15
  static constexpr int32_t kEyelidTarget = 16;
  static constexpr int32_t kEyeTargets = 4;
  static constexpr int32_t kBrowTargets = 6;
  // Blink modes.
  static constexpr int32_t kBlinkKeep = 0;   // the half goes the other way from the last one
  static constexpr int32_t kBlinkClose = 1;  // the half closes the eyes
  static constexpr int32_t kBlinkOpen = 2;   // the half opens them
  // Automatic blinking: each half lasts this long, and one starts when the
  // accumulator reaches the threshold.
  static constexpr float kAutoBlinkHalf = 0.05f;
  static constexpr float kAutoBlinkThreshold = 5.0f;

  // Table A: face targets 0..7 then the eyelid target (16) of each preset.
  static const float kExpressionFace[kExpressionCount][kExpressionTargets + 1];
  // Table B: brow targets 0..5 of each preset.
  static const float kExpressionBrows[kExpressionCount][kBrowTargets];
  // Which eye targets each eye shape 0..8 raises.
  static const uint8_t kEyeShapeFlags[kNoShape + 1][kEyeTargets];

  // No part bound; the fields of ResetFace (not animated).
  CSingerFace();
  CSingerFace(const CSingerFace&) = delete;
  CSingerFace& operator=(const CSingerFace&) = delete;

  // Whether expression `e` lets the eyes blink by themselves: every preset
  // and "none" but 1, 2, 4 and 14; nothing outside 0..21.
  static bool AutoBlinkAllowed(int32_t e);

  // The morph instance named `name` under `root`, taken over for the game:
  // its own sequence unbound, its geometry configured for the visual
  // context and every weight 0. Null when there is none.
  static Gap::Sg::igMorphInstance2* TakeMorphPart(Gap::Sg::igNode* root, const char* name);
  // Part n becomes the igMorphInstance2 named `name` under `root` (the
  // singer passes its body's root when the caller gives none): its morph
  // sequence switched off, its morphed geometry prepared for drawing, every
  // weight 0. False, part n empty, when absent (or n, root or name invalid).
  bool BindPart(int32_t part, const char* name, Gap::Sg::igNode* root);
  // Weight `target` of part n = `weight`; target -1 zeroes every weight (the
  // weight is then ignored); a target past the part's weights changes
  // nothing. False when the part is not bound.
  bool SetPartWeight(int32_t part, int32_t target, float weight);

  // Starts a blink half of `seconds` in `mode` (automatic blinking off);
  // negative seconds stop blinking: the eyes open at once (the eyelid
  // weight 0 unless the expression is 9 or 12) and automatic blinking is on
  // again when the expression allows it. Without a face part only the
  // blinking flag clears.
  void Blink(int32_t mode, float seconds);
  // Automatic blinking off, or on when the expression allows it; answers
  // the new value.
  bool SetAutoBlink(bool on);
  // Cross-fades the mouth to shape 0..7 (8: every mouth target to 0) over
  // `seconds`; the current shape, or one outside 0..8, does nothing.
  void SetMouthShape(int32_t shape, float seconds);
  // Hand part 0 or 1 takes shape 0..7 at once (that target 1, the others
  // 0; 8: all 0); the current shape, another part, an unbound part or a
  // shape outside 0..8 does nothing.
  void SelectPartShape(int32_t part, int32_t shape);
  // Cross-fades both eyes to shape 0..8 over `seconds`, the raised targets
  // reaching `weight`; needs the left eye part; the current shape, or one
  // outside 0..8, does nothing.
  void SetEyeShape(int32_t shape, float seconds, float weight);
  // Writes preset 0..20 to the face and brows (21: expressions and brows
  // 0, eyelids kept), then stops any blink; needs the face and brow parts;
  // the current preset, or one outside 0..21, does nothing.
  void SetExpression(int32_t e);
  // Animated: the neutral face through the operations above (eyes open,
  // mouth and eye shapes none at once, hands shape 2, no expression).
  // Otherwise only the fields go back to neutral, the weights stay.
  void ResetFace(bool animated);

  // The three tweens, in this order, each a frame of `frameTime` seconds.
  void UpdateBlink(float frameTime);
  void UpdateMouth(float frameTime);
  void UpdateEyeShape(float frameTime);
  // The face's share of the singer's update: the automatic-blink
  // accumulator (a random rate 0..1.99 a second, drawn from `rng`), the
  // three tweens, and the opening half that follows an automatic closing
  // one at once. Automatic blinking stays on throughout.
  void Update(float frameTime, ui::IRandomSource& rng);

  // Drops the parts and puts the fields back as ResetFace (not animated).
  void Release();

  Gap::Sg::igMorphInstance2* GetPart(int32_t part) const;
  // Weight `target` of part n; 0 when unbound or out of range.
  float GetPartWeight(int32_t part, int32_t target) const;
  int32_t GetExpression() const { return _expression; }
  int32_t GetMouthShape() const { return _mouthShape; }
  int32_t GetEyeShape() const { return _eyeShape; }
  // Shape of hand part 0 or 1.
  int32_t GetHandShape(int32_t hand) const { return _handShapes[hand & 1]; }
  float GetEyeWeight() const { return _eyeWeight; }
  bool IsBlinking() const { return _blinking != 0; }
  // True: the next blink half closes the eyes.
  bool AreEyesOpen() const { return _eyesOpen != 0; }
  bool GetAutoBlink() const { return _autoBlink != 0; }
  float GetBlinkTimer() const { return _blinkTimer; }
  float GetBlinkDuration() const { return _blinkDuration; }
  bool IsMouthTweening() const { return _mouthTweening != 0; }
  bool IsEyeTweening() const { return _eyeTweening != 0; }

 private:
  // The fields of ResetFace (not animated).
  void ResetFields();
  // The fraction of a tween after its timer moved on by `frameTime`.
  static float AdvanceTween(float& timer, float time, float frameTime);

  Gap::Core::igSmartPointer<Gap::Sg::igMorphInstance2> _parts[kPartCount];
  float _blinkDuration = 0.0f;
  float _blinkTimer = 0.0f;
  uint8_t _blinking = 0;
  uint8_t _eyesOpen = 1;
  uint8_t _autoBlink = 1;
  int32_t _mouthShape = kNoShape;
  float _mouthStart[kShapeCount] = {};
  float _mouthTime = 0.0f;
  float _mouthTimer = 0.0f;
  uint8_t _mouthTweening = 0;
  int32_t _handShapes[2] = {kNoShape, kNoShape};
  int32_t _eyeShape = kNoShape;
  uint8_t _eyeFlags[kEyeTargets] = {};
  float _eyeStart[kEyeTargets] = {};
  float _eyeWeight = 1.0f;
  float _eyeTime = 0.0f;
  float _eyeTimer = 0.0f;
  uint8_t _eyeTweening = 0;
  int32_t _expression = kNoExpression;
};

}  // namespace stage
