// The staff roll's singer: a character whose face, brows, hands and body
// are morph parts the roll selects one target of at a time (a frame).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igNode.h"
#include "game/stage/CKruCharacter.h"

namespace staffroll {

inline constexpr int32_t kStaffPartCount = 5;
// Parts in binding order.
inline constexpr const char* kStaffPartNames[kStaffPartCount] = {"faceShape", "mayuShape", "LhandShape", "RhandShape",
                                                                 "bodyShape1"};

class CKruStaffrollChara : public stage::CKruCharacter {
 public:
  CKruStaffrollChara() = default;
  ~CKruStaffrollChara() override;

  // Finds morph node `name` below `root` (the character's root node when
  // null); when found, the game alone sets its weights from now on (no
  // sequence), it is bound to the rendering context, its weights are 0 and
  // it becomes part `part`. True when found.
  bool BindPart(int32_t part, const char* name, Gap::Sg::igNode* root);
  // Every target of the part to weight 0, then target `frame` to 1 when
  // the part has it; remembers the frame. Nothing without the part.
  void SelectPartFrame(int32_t part, int32_t frame);

  Gap::Sg::igMorphInstance2* GetPart(int32_t part) const;
  int32_t GetPartFrame(int32_t part) const;

 private:
  Gap::Core::igSmartPointer<Gap::Sg::igMorphInstance2> _parts[kStaffPartCount];
  int32_t _frames[kStaffPartCount] = {};
};

}  // namespace staffroll
