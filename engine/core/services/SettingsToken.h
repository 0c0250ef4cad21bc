// A settings block of the driver database: assignments for one section
// (the default section when the block names none).
#pragma once

#include "engine/core/services/Token.h"

namespace Gap::Core {

class AssignmentList;
class igStringObj;

class SettingsToken : public Token {
  IG_DECLARE_META(SettingsToken)

 public:
  // Reflected fields, in registration order.
  AssignmentList* _assignments;
  // Empty when the block names no section.
  igStringObj* _sectionName;
};

static_assert(sizeof(SettingsToken) == 16, "header and two fields");

}  // namespace Gap::Core
