// The stack trace of a report: an abstract class without members that no
// platform class implements here, so no stack trace can be made (the default
// report handler says so instead).
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igStackTrace : public igObject {
  IG_DECLARE_META(igStackTrace)
};

}  // namespace Gap::Core
