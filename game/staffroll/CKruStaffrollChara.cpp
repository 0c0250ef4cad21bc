/*
 * Ties morph nodes to numbered part slots, then picks one target of a part by rewriting all its
 * weights. A part has to be bound before a frame can be selected; until then a selection changes
 * nothing and the remembered frame stays 0.
 */
#include "game/staffroll/CKruStaffrollChara.h"

#include "game/stage/CSingerFace.h"

namespace staffroll {

using Gap::Sg::igMorphInstance2;

namespace {
bool IsPart(int32_t part) { return part >= 0 && part < kStaffPartCount; }
}  // namespace

CKruStaffrollChara::~CKruStaffrollChara() = default;

bool CKruStaffrollChara::BindPart(int32_t part, const char* name, Gap::Sg::igNode* root) {
  if (!IsPart(part) || name == nullptr) return false;
  if (root == nullptr) root = GetRootNode();
  if (root == nullptr) return false;
  igMorphInstance2* found = stage::CSingerFace::TakeMorphPart(root, name);
  if (found == nullptr) return false;
  _parts[part] = found;
  return true;
}

void CKruStaffrollChara::SelectPartFrame(int32_t part, int32_t frame) {
  igMorphInstance2* morph = GetPart(part);
  if (morph == nullptr) return;
  const int count = morph->getCoefficientCount();
  for (int i = 0; i < count; ++i) morph->setCoefficient(i, 0.0f);
  // A frame the part lacks leaves all weights at 0, yet it is still remembered below.
  if (frame >= 0 && frame < count) morph->setCoefficient(frame, 1.0f);
  _frames[part] = frame;
}

igMorphInstance2* CKruStaffrollChara::GetPart(int32_t part) const {
  return IsPart(part) ? _parts[part].get() : nullptr;
}

// Here -1 means a bad part number; a valid part without a selection answers 0.
int32_t CKruStaffrollChara::GetPartFrame(int32_t part) const { return IsPart(part) ? _frames[part] : -1; }

}  // namespace staffroll
